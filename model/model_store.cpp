// Model slots: allocation, defaults, copies and freeing of frames.
#include "model/model_store.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "model/text_format.h"

// Keeps the frames of the slots in private vectors and mirrors each vector's address and length
// into the plain tables Model and nBPL, which the rest of this code reads. Before load_slot,
// add_frame or delete_model moves or drops stored frames, the held references into them are
// cleared by address; mirror then brings the tables up to date. replace_frame writes in place and
// needs neither step. Optional text tables travel in a slot_tables and go in last. The remaining
// procedures set up, empty, copy or reset the arrays of one frame.
frame_t* Model[NSLOTS];
int nBPL[NSLOTS];
int Frame[NSLOTS];
std::vector<bpl_t> BPL[NSLOTS];
std::string BPL_name[NSLOTS];
std::string M3D_name[NSLOTS];
std::vector<std::string> BPL_description[NSLOTS];
int BPL_source_type[NSLOTS];
std::string BPL_source_path[NSLOTS];
std::string Sequence[NSLOTS];
int nBases[NSLOTS];

std::string seq_name;
std::string stringA, stringB;
std::string title;
int loading_model;

// Static storage starts at zero, which is slot_source::none, the first enumerator.
slot_source model_source[NSLOTS];


namespace {

// The frames of each slot; Model and nBPL mirror them.
std::vector<frame_t> slot_frames[NSLOTS];

bool valid_slot(int slot) { return slot >= 0 && slot < NSLOTS; }

// Must follow every step that can change the vector's address or length; until then Model may
// point at storage the vector no longer uses.
void mirror(int slot) {
    std::vector<frame_t>& v = slot_frames[slot];
    Model[slot] = v.empty() ? nullptr : v.data();
    nBPL[slot] = static_cast<int>(v.size());
}

// Works by address range, so it has to run while the vector still holds the frames, before any
// move or reserve.
void release_slot_frames(int slot) {
    const std::vector<frame_t>& v = slot_frames[slot];
    if (!v.empty()) release_held_frames(v.data(), v.size());
}

// Takes the tables by value so that their contents can be moved out. nBases is derived here from
// the sequence and so cannot drift from it. A title given for a slot other than 0 or 1 is dropped,
// though the joined title is still rebuilt.
void set_tables(int slot, slot_tables t) {
    if (t.lists) BPL[slot] = std::move(*t.lists);
    if (t.sequence) {
        Sequence[slot] = std::move(*t.sequence);
        nBases[slot] = static_cast<int>(Sequence[slot].size());
    }
    if (t.description) BPL_description[slot] = std::move(*t.description);
    if (t.bpl_name) BPL_name[slot] = std::move(*t.bpl_name);
    if (t.m3d_name) M3D_name[slot] = std::move(*t.m3d_name);
    if (t.source_type) BPL_source_type[slot] = *t.source_type;
    if (t.source_path) BPL_source_path[slot] = std::move(*t.source_path);
    if (t.seq_name) seq_name = std::move(*t.seq_name);
    if (t.title && slot == 0) stringA = std::move(*t.title);
    if (t.title && slot == 1) stringB = std::move(*t.title);
    if (t.title) refresh_toplevel_title();
}

// The held references, in a list whose head needs no construction.
held_frame* held_head = nullptr;

}  // namespace

// Links this object at the head of the list. It must not be linked already, which is why
// assignment calls drop first. A null frame is not linked at all, and drop relies on that to
// return early.
void held_frame::hold(frame_t* frame) {
    frame_ = frame;
    if (!frame_) return;
    prev_ = nullptr;
    next_ = held_head;
    if (held_head) held_head->prev_ = this;
    held_head = this;
}

void held_frame::drop() {
    if (!frame_) return;
    // Without a predecessor this object is the head, so the head itself has to move on.
    if (prev_) prev_->next_ = next_;
    else held_head = next_;
    if (next_) next_->prev_ = prev_;
    frame_ = nullptr;
    prev_ = next_ = nullptr;
}

void release_held_frames(const frame_t* first, std::size_t n) {
    // std::less orders pointers into unrelated arrays, for which the built-in < promises no
    // result.
    const std::less<const frame_t*> before;
    for (held_frame* h = held_head; h;) {
        // Read before drop, which clears next_.
        held_frame* next = h->next_;
        if (!before(h->frame_, first) && before(h->frame_, first + n)) h->drop();
        h = next;
    }
}

frame_t* current_frame(int slot) {
    if (!valid_slot(slot) || nBPL[slot] == 0 || !Model[slot]) return nullptr;
    // delete_model leaves Frame as it was, so the index is checked against the present count and
    // not taken as valid.
    if (Frame[slot] < 0 || Frame[slot] >= nBPL[slot]) return nullptr;
    return &Model[slot][Frame[slot]];
}

// Compares addresses only and never reads through the pointer.
int slot_of(const frame_t* frame) {
    const std::less<const frame_t*> before;
    for (int s = 0; s < NSLOTS; s++) {
        const std::vector<frame_t>& v = slot_frames[s];
        if (!v.empty() && !before(frame, v.data()) && before(frame, v.data() + v.size())) return s;
    }
    return -1;
}

std::vector<frame_t> load_slot(int slot, slot_record rec) {
    if (!valid_slot(slot)) return {};
    release_slot_frames(slot);
    // Moving a vector hands over its storage, so the former frames keep their addresses until the
    // caller frees them.
    std::vector<frame_t> former = std::move(slot_frames[slot]);
    slot_frames[slot] = std::move(rec.frames);
    // Has to come before mirror, since reserve can move the frames to new storage.
    if (rec.capacity > slot_frames[slot].size()) slot_frames[slot].reserve(rec.capacity);
    mirror(slot);
    // An index outside the new frames, negative ones included, falls back to frame 0.
    Frame[slot] = rec.current >= 0 && rec.current < nBPL[slot] ? rec.current : 0;
    model_source[slot] = rec.source;
    set_tables(slot, std::move(rec.tables));
    return former;
}

int replace_frame(int slot, int index, frame_t&& frame, slot_source source, slot_tables tables) {
    if (!valid_slot(slot) || index < 0 || index >= nBPL[slot]) return 0;
    // Assigns into the existing element: its address stays the same, so Model and the held
    // references remain valid and now show the new contents.
    slot_frames[slot][static_cast<std::size_t>(index)] = std::move(frame);
    model_source[slot] = source;
    set_tables(slot, std::move(tables));
    return 1;
}

frame_t* add_frame(int slot, frame_t&& frame, std::size_t capacity, slot_tables tables) {
    if (!valid_slot(slot)) return nullptr;
    std::vector<frame_t>& v = slot_frames[slot];
    // Only a full vector reallocates on push_back. With 3 frames, room for 3 and `capacity` 0 the
    // room becomes 4; with `capacity` 10 it becomes 10, and the next additions leave the frames
    // where they are.
    if (v.size() == v.capacity()) {
        release_slot_frames(slot);
        v.reserve(std::max(capacity, v.size() + 1));
    }
    v.push_back(std::move(frame));
    mirror(slot);
    Frame[slot] = nBPL[slot] - 1;
    set_tables(slot, std::move(tables));
    return &v.back();
}

int set_current_frame(int slot, int index) {
    if (!valid_slot(slot) || index < 0 || index >= nBPL[slot]) return 0;
    Frame[slot] = index;
    return 1;
}

void delete_model(int slot) {
    if (!valid_slot(slot) || slot_frames[slot].empty()) return;
    release_slot_frames(slot);
    // Taken out first, so that nothing reaches the frames while they go.
    std::vector<frame_t> gone = std::move(slot_frames[slot]);
    slot_frames[slot] = {};
    // Model and nBPL already read as empty when `gone` is destroyed at the end of the function.
    mirror(slot);
    model_source[slot] = slot_source::none;
}

frame_t* new_slot_frames(int slot, int n) {
    slot_record rec;
    // A negative count is taken as zero; the slot then ends up empty and the result is null.
    rec.frames.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    for (frame_t& f : rec.frames) init_model(&f);
    load_slot(slot, std::move(rec));
    return Model[slot];
}

slot_record current_frame_copy(int from) {
    slot_record rec;
    const frame_t* src = current_frame(from);
    // The record stays without frames, and loading it would empty the target slot, so callers
    // should check rec.frames first.
    if (!src) return rec;
    rec.frames.resize(1);
    frame_t& f = rec.frames[0];
    copy_model(&f, src);
    f.cur_subset = -1;
    set_field_text(f.name, field_text(src->name) + "_cpy");  // cut to the field
    rec.source = model_source[from];
    return rec;
}

// The maximum comes before the minimum in the arguments. The start value also goes into `saved`.
static void set_scale(scale_param_rec& s, int max, int min, int value, int step) {
    s.max = static_cast<std::int16_t>(max);
    s.min = static_cast<std::int16_t>(min);
    s.value = s.saved = static_cast<std::int16_t>(value);
    s.step = static_cast<std::int16_t>(step);
    s.decimals = 0;
}

static void identity16(float* m) {
    // Indices 0, 5, 10 and 15 are the diagonal, whether the matrix is read by rows or by columns.
    for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void init_model(frame_t* frame) {
    // Read before the wipe below, which would lose it; a caller that wants the default pair lists
    // sets alloc_lists first.
    const bool lists = frame->alloc_lists != 0;
    *frame = frame_t();  // zeroes the whole image and empties every array

    for (auto& c : frame->backbone_color) set_scale(c, 255, 0, 255, 25);
    set_scale(frame->backbone_width, 10, 1, 2, 1);
    set_scale(frame->cbond_width, 10, 1, 2, 1);
    set_scale(frame->nbond_width, 10, 1, 2, 1);
    view_3d_rec& v = frame->view3d;
    set_scale(v.depth_range, 1500, 100, 1000, 40);
    set_scale(v.depth_centre, 1000, -1000, -350, 100);
    set_scale(v.depth_cue, 255, 10, 255, 10);
    identity16(v.rot);
    identity16(v.rot_home);
    v.speed = v.speed_reset = 1.0f;
    v.amplitude = v.amplitude_reset = 90.0f;
    v.axis = 'X';
    frame->spline_atom = 2;
    frame->nuc_markers_mode = 1;
    frame->splinefit = 1;
    frame->show_obonds = 1;
    frame->show_cbonds = 1;
    frame->hconk = frame->hconk_reset = 20.0f;
    frame->tconk = frame->tconk_reset = 30.0f;

    if (lists) {
        frame->pair_cap = 100;
        frame->pairs.assign(100, pair_rec{});
        frame->pairs_saved.assign(100, pair_rec{});
        frame->tpair_cap = 20;
        frame->tpairs.assign(20, pair_rec{});
        frame->tpairs_saved.assign(20, pair_rec{});
    }
}

// len, nstems, pair_cap and tpair_cap must be set beforehand, because they size the arrays;
// earlier contents are overwritten. The returned pointer holds only until stems is resized or
// replaced.
stem_t* get_2D_space(frame_t* frame) {
    // Room beyond the rows 0..len+1 that a model file stores: a len of 76 gives 128 rows, 0..127.
    const size_t rows = static_cast<size_t>(frame->len) + 52;
    frame->sequence.assign(rows, '\0');
    frame->xy.assign(rows, xy_row{});
    frame->xy_saved.assign(rows, xy_row{});
    frame->pairs.assign(frame->pair_cap, pair_rec{});
    frame->pairs_saved.assign(frame->pair_cap, pair_rec{});
    frame->tpairs.assign(frame->tpair_cap, pair_rec{});
    frame->tpairs_saved.assign(frame->tpair_cap, pair_rec{});
    // Room for stems 0..nstems and the one after the last, which the
    // coaxial-stacking layout writes.
    frame->stems.assign(static_cast<size_t>(frame->nstems) + 2, stem_t{});
    return frame->stems.data();
}

// Empties the arrays but leaves the counts and has_2D alone, so neither may be used to index them
// until get_2D_space has run again.
void free_2D_space(frame_t* frame) {
    frame->sequence = {};
    frame->xy = {};
    frame->xy_saved = {};
    frame->pairs = {};
    frame->pairs_saved = {};
    frame->tpairs = {};
    frame->tpairs_saved = {};
    frame->stems = {};
}

// Empties just the groups that has_2D and has_3D announce, and leaves both flags set as they were.
void free_model(frame_t* frame) {
    if (frame->has_2D) free_2D_space(frame);
    if (frame->has_3D) {
        frame->nucs = {};
        frame->spline_pts = {};
        frame->nuc_pts = {};
        for (auto& v : frame->nuc_vecs) v = {};
        frame->nuc_aux = {};
        frame->pair_aux = {};
        frame->tpair_aux = {};
    }
}

// A frame owns every array it uses, so the member-wise copy is deep; the
// selected subset is an index and so names the copy's own subset_list entry.
void copy_model(frame_t* dst, const frame_t* src) {
    if (dst == src) return;
    *dst = *src;
}

void reset_3D(frame_t* frame) {
    if (frame->nucs.empty()) return;
    // Nucleotides count from 1, so entry 0 is left alone. Each one gets its three triad points
    // back from reset_triad, the copy that saving a model refreshes.
    for (int i = 1; i <= frame->len; i++) {
        for (int k = 0; k < 3; k++) {
            std::memcpy(frame->basepos(k, i), frame->nucs[i].reset_triad[k], sizeof(float) * 3);
        }
    }
}

int refresh_toplevel_title() {
    title = stringA + "            " + stringB + " ";
    return 1;
}

std::array<bool, 12> graphicsModes_sensitivity() {
    std::array<bool, 12> on{};
    // With models A and C loaded and B empty, buttons 0..2 and 9..11 are on, and 3..8 are off.
    for (int b = 0; b < 12; b++) {
        if (b <= 2) on[b] = nBPL[0] != 0;
        else if (b <= 5) on[b] = nBPL[1] != 0;
        else if (b <= 8) on[b] = nBPL[0] != 0 && nBPL[1] != 0;
        else on[b] = nBPL[2] != 0;
    }
    return on;
}
