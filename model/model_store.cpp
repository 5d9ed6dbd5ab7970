// Model slots: allocation, defaults, copies and freeing of frames.
#include "model/model_store.h"

#include <cstring>

#include "model/ui_hooks.h"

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

frame_t* current_frame(int slot) {
    if (slot < 0 || slot >= NSLOTS || nBPL[slot] == 0 || !Model[slot]) return nullptr;
    return &Model[slot][Frame[slot]];
}

frame_t* new_slot_frames(int slot, int n) {
    delete_model(slot);
    Model[slot] = new frame_t[n]();
    nBPL[slot] = n;
    for (int i = 0; i < n; i++) init_model(&Model[slot][i]);
    return Model[slot];
}

static void set_scale(scale_param_rec& s, int max, int min, int value, int step) {
    s.max = static_cast<std::int16_t>(max);
    s.min = static_cast<std::int16_t>(min);
    s.value = s.saved = static_cast<std::int16_t>(value);
    s.step = static_cast<std::int16_t>(step);
    s.decimals = 0;
}

static void identity16(float* m) {
    for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void init_model(frame_t* frame) {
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

stem_t* get_2D_space(frame_t* frame) {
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

void delete_model(int slot) {
    if (nBPL[slot] == 0) return;
    hooks::call(hooks::frames_released, Model[slot], nBPL[slot]);
    for (int i = 0; i < nBPL[slot]; i++) free_model(&Model[slot][i]);
    delete[] Model[slot];
    Model[slot] = nullptr;
    nBPL[slot] = 0;
}

// A frame owns every array it uses, so the member-wise copy is deep; the
// selected subset is an index and so names the copy's own subset_list entry.
void copy_model(frame_t* dst, const frame_t* src) {
    if (dst == src) return;
    *dst = *src;
}

void reset_3D(frame_t* frame) {
    if (frame->nucs.empty()) return;
    for (int i = 1; i <= frame->len; i++) {
        for (int k = 0; k < 3; k++) {
            std::memcpy(frame->basepos(k, i), frame->nucs[i].reset_triad[k], sizeof(float) * 3);
        }
    }
}

int refresh_toplevel_title() {
    title = stringA + "            " + stringB + " ";
    hooks::call(hooks::set_title, title);
    return 1;
}

void update_sensitivity_graphicsModes() {
    std::array<bool, 12> on{};
    for (int b = 0; b < 12; b++) {
        if (b <= 2) on[b] = nBPL[0] != 0;
        else if (b <= 5) on[b] = nBPL[1] != 0;
        else if (b <= 8) on[b] = nBPL[0] != 0 && nBPL[1] != 0;
        else on[b] = nBPL[2] != 0;
    }
    hooks::call(hooks::set_mode_sensitivity, on);
}
