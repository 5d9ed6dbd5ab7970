// The six model slots and the lifecycle of their frames.
#pragma once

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

// Current frame of a slot, or null when the slot is empty.
frame_t* current_frame(int slot);

// Allocates n cleared frames for an empty slot (each given init_model).
frame_t* new_slot_frames(int slot, int n);

void init_model(frame_t* frame);
stem_t* get_2D_space(frame_t* frame);
void free_2D_space(frame_t* frame);
void free_model(frame_t* frame);
void delete_model(int slot);
void copy_model(frame_t* dst, const frame_t* src);
void reset_3D(frame_t* frame);
int refresh_toplevel_title();
void update_sensitivity_graphicsModes();
