// Fixtures of the 3D drawing tests: samples built to full-atom models in a
// slot, and the recorded ops read back as primitives with the colour, width
// and dashing in force.
#pragma once

#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/draw_3d_nuc.h"
#include "graphics/recording_canvas.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/bpl_load.h"
#include "modelling/build3d/reference_data.h"
#include "support/test_support.h"

namespace g3d {

inline bool reference_data() {
    if (phetrna_data_flag) return true;
    const std::string dir = reference_residue_copy("G2_residue.dir");
    if (dir.empty()) return false;
    REFNUCDIR = dir;
    return load_ref_data() == 1;
}

// Loads a BPL file into the slot and builds every frame's 3D model; the
// slot's current frame, or null.
inline frame_t* load_sample(int slot, const std::string& path) {
    interactive_mode_flag = 0;
    if (!reference_data()) return nullptr;
    delete_model(slot);
    Frame[slot] = 0;
    if (!load_BPL_path(slot, path)) return nullptr;
    return current_frame(slot);
}

inline frame_t* load_named(int slot, const std::string& name) {
    return load_sample(slot, source_dir() + "/samples/BPLfiles/" + name + ".bpl");
}

inline void empty_slot(int slot) {
    delete_model(slot);
    Frame[slot] = 0;
}

// One primitive as drawn, with the state in force at its begin (colour:
// the colour of its first vertex; vcolour: each vertex's).
struct drawn {
    prim kind;
    std::vector<float> colour;
    float width;
    bool dashed;
    std::vector<std::array<float, 3>> v;
    std::vector<std::vector<float>> vcolour;
};

inline std::vector<drawn> primitives(const RecordingCanvas& c) {
    std::vector<drawn> out;
    std::vector<float> colour{1, 1, 1};
    float width = 1;
    bool dashed = false;
    drawn* open = nullptr;
    for (const canvas_op& op : c.ops) {
        switch (op.kind) {
        case op_kind::color:
            colour = {op.v[0], op.v[1], op.v[2]};
            if (open && open->v.empty()) open->colour = colour;
            break;
        case op_kind::line_width: width = op.v[0]; break;
        case op_kind::enable:
            if (op.v[0] == static_cast<float>(cap::line_stipple)) dashed = true;
            break;
        case op_kind::disable:
            if (op.v[0] == static_cast<float>(cap::line_stipple)) dashed = false;
            break;
        case op_kind::begin:
            out.push_back({static_cast<prim>(static_cast<int>(op.v[0])), colour, width, dashed, {}, {}});
            open = &out.back();
            break;
        case op_kind::vertex:
            if (open) {
                open->v.push_back({op.v[0], op.v[1], op.v.size() > 2 ? op.v[2] : 0.0f});
                open->vcolour.push_back(colour);
            }
            break;
        case op_kind::end: open = nullptr; break;
        default: break;
        }
    }
    return out;
}

inline bool same_point(const std::array<float, 3>& a, const float* b) {
    return b && a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// A two-point line between the points p and q, either way round.
inline bool joins(const drawn& d, const float* p, const float* q) {
    if (d.v.size() != 2) return false;
    return (same_point(d.v[0], p) && same_point(d.v[1], q)) || (same_point(d.v[0], q) && same_point(d.v[1], p));
}

inline bool joins_trace(const drawn& d, const frame_t* f, int i, int j) {
    return joins(d, trace_pos(f, i), trace_pos(f, j));
}

inline bool colour_is(const drawn& d, float r, float g, float b) {
    return d.colour.size() >= 3 && d.colour[0] == r && d.colour[1] == g && d.colour[2] == b;
}

}  // namespace g3d
