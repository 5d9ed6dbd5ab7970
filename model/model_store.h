// The six model slots and the lifecycle of their frames. The store owns the
// slots: every other unit reads the slot tables below and changes a slot or
// its current frame only through the procedures of this unit. A loader
// builds a slot_record apart from the store and puts it in with one call.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/frame.h"

constexpr int NSLOTS = 6;  // 0 model A, 1 model B, 2 model C (tecto), 3..5

extern frame_t* Model[NSLOTS];  // the slot's frame array, nBPL[slot] records
extern int nBPL[NSLOTS];        // frames of the slot; 0 = empty
extern int Frame[NSLOTS];       // current frame of the slot
extern std::vector<bpl_t> BPL[NSLOTS];  // the base-pair lists as read
extern std::string BPL_name[NSLOTS];    // BPL base name, no folders, no extension
extern std::string M3D_name[NSLOTS];    // 3DM file name, empty when none
extern std::vector<std::string> BPL_description[NSLOTS];  // up to 60 lines with line ends
extern int BPL_source_type[NSLOTS];     // 1 from a BPL folder, 2 external path
extern std::string BPL_source_path[NSLOTS];
extern std::string Sequence[NSLOTS];    // as read from the BPL file
extern int nBases[NSLOTS];

extern std::string seq_name;  // sequence name of the last BPL file read
extern std::string stringA, stringB;  // model A and model B parts of the title
extern std::string title;
extern int loading_model;  // the slot the next loader fills

// Where the model of a slot came from; the program chooses its views by it.
enum class slot_source { none, bpl, model_file, pdb, ga_feed, tecto };
extern slot_source model_source[NSLOTS];

// The slot tables a load replaces; a table left unset keeps its contents.
struct slot_tables {
    std::optional<std::vector<bpl_t>> lists;               // BPL
    std::optional<std::string> sequence;                   // Sequence and nBases
    std::optional<std::vector<std::string>> description;   // BPL_description
    std::optional<std::string> bpl_name, m3d_name;         // BPL_name, M3D_name
    std::optional<int> source_type;                        // BPL_source_type
    std::optional<std::string> source_path;                // BPL_source_path
    std::optional<std::string> seq_name;                   // the global seq_name
    std::optional<std::string> title;  // stringA (slot 0) or stringB (slot 1)
};

// A slot's contents built apart from the store.
struct slot_record {
    std::vector<frame_t> frames;
    int current = 0;           // index of the current frame
    std::size_t capacity = 0;  // room for this many frames at least
    slot_source source = slot_source::none;
    slot_tables tables;
};

// Current frame of a slot, or null when the slot is empty.
frame_t* current_frame(int slot);
// The slot holding the frame, or -1 (a frame built apart).
int slot_of(const frame_t* frame);

// Puts the record into the slot in one step: its frames (which keep their
// addresses) replace the slot's, its current frame and source become the
// slot's, and the tables it sets replace the slot's. References held to the
// former frames are cleared. Returns the former frames, to be freed by the
// caller once the program has been told (a box bound to them may still
// read them meanwhile).
std::vector<frame_t> load_slot(int slot, slot_record rec);
// Replaces frame `index` of the slot by `frame` in place, so that
// references to it stay; the tables set replace the slot's and the source
// becomes the slot's. Returns 0 when there is no such frame.
int replace_frame(int slot, int index, frame_t&& frame, slot_source source, slot_tables tables);
// Appends the frame and makes it current, first growing the room of the
// slot to `capacity` frames when it is full (the frames then move, and
// references held to them are cleared). The tables set replace the slot's.
// Returns the frame as stored.
frame_t* add_frame(int slot, frame_t&& frame, std::size_t capacity, slot_tables tables);
// Makes frame `index` current; 0 when the slot has no such frame.
int set_current_frame(int slot, int index);
// Empties the slot (nothing when it is empty); the other tables stay.
void delete_model(int slot);
// Replaces the slot by n frames with their defaults; returns the first.
frame_t* new_slot_frames(int slot, int n);
// The record of a model copy: one frame, a deep copy of the current frame of
// slot `from` named "<name>_cpy", with no subset selected (its other level
// words kept) and the source of `from`. It sets no table, so the slot it is
// loaded into keeps its base-pair lists, description, 3DM name and title.
// No frame when `from` has no current frame.
slot_record current_frame_copy(int from);

// A reference to a frame of a slot that reads as null once the frame has
// left the store (its slot was reloaded or emptied, or its frames moved), so
// that work which outlives a callback never reaches a freed frame.
class held_frame {
public:
    held_frame() = default;
    held_frame(frame_t* frame) { hold(frame); }  // NOLINT: a reference reads as the frame
    held_frame(const held_frame& other) { hold(other.frame_); }
    held_frame& operator=(const held_frame& other) { return *this = other.frame_; }
    held_frame& operator=(frame_t* frame) {
        drop();
        hold(frame);
        return *this;
    }
    ~held_frame() { drop(); }

    frame_t* get() const { return frame_; }
    operator frame_t*() const { return frame_; }  // NOLINT
    frame_t* operator->() const { return frame_; }

private:
    friend void release_held_frames(const frame_t* first, std::size_t n);
    void hold(frame_t* frame);
    void drop();
    frame_t* frame_ = nullptr;
    held_frame* prev_ = nullptr;
    held_frame* next_ = nullptr;
};

// Clears every held_frame that refers into frames first..first+n-1; the store
// calls it before it frees or moves them.
void release_held_frames(const frame_t* first, std::size_t n);

void init_model(frame_t* frame);
stem_t* get_2D_space(frame_t* frame);
void free_2D_space(frame_t* frame);
void free_model(frame_t* frame);
void copy_model(frame_t* dst, const frame_t* src);
void reset_3D(frame_t* frame);
// Formats `title` from stringA and stringB; the program shows it. Returns 1.
int refresh_toplevel_title();
// The sensitivity of the twelve View-menu buttons of the graphics modes:
// 0..2 with model A, 3..5 with model B, 6..8 with both, 9..11 with model C.
std::array<bool, 12> graphicsModes_sensitivity();
