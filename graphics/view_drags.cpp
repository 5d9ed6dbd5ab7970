// Pointer arithmetic of the drawing areas.
#include "graphics/view_drags.h"

// Maps window numbers to views and model slots, and turns pointer motion into view steps. The
// switches and drag functions depend only on their arguments; drag_view_of supplies the view that
// selects a drag's step size. The pointer positions here are shared globals that other code sets
// and reads.
int mx_2D = 0, my_2D = 0;
int omx_2D = 0, omy_2D = 0;

drag_view drag_view_of(int window) {
    switch (window) {
    case 1: case 3: case 11: case 13: return drag_view::model2D;
    case 2: case 4: case 12: case 14: return drag_view::model3D;
    case 5: case 15: return drag_view::joint_ab;
    case 6: case 16: return drag_view::joint_tecto;
    case 7: return drag_view::mono2D;
    case 8: return drag_view::mono3D;
    default: return drag_view::none;
    }
}

int view_slot(int window) {
    switch (window) {
    case 1: case 2: case 11: case 12: return 0;
    case 3: case 4: case 13: case 14: return 1;
    case 7: case 8: return 2;
    default: return -1;
    }
}

// Unlike view_slot, this gives 15 slot 1 and 6 slot 2, while 8 gets -1.
int arm1_slot(int window) {
    switch (window) {
    case 1: case 2: case 11: case 12: return 0;
    case 3: case 4: case 13: case 14: case 15: return 1;
    case 6: case 7: return 2;
    default: return -1;  // glw05, glw08, glw006, glw008
    }
}

// Window 16 maps to slot 1 here but to -1 in arm1_slot.
int arm1x_slot(int window) {
    switch (window) {
    case 1: case 2: case 11: case 12: return 0;
    case 3: case 4: case 13: case 14: case 15: case 16: return 1;
    default: return -1;
    }
}

bool picks_in_2D(int window) {
    return window == 1 || window == 3 || window == 11 || window == 13 || window == 7;
}

bool pair_pick_armed(const frame_rec& f) {
    return f.bp_pick || f.tbp_pick || f.stem_pick || f.stem_stack_pick || f.pk_stack_pick ||
           f.stem_group_mode || f.stem_group_pick || f.reg_stack_pick || f.branch_pick ||
           f.hide_stem_pick || f.color_stem_pick;
}

int press_base_pick(const frame_rec& f, int window, bool atom_rule) {
    int base_pick = pair_pick_armed(f) ? 0 : 1;
    // The flags listed here keep base picking on even while nucleotides are shown.
    if (atom_rule && !picks_in_2D(window) && window != 6 && f.nucs_mode && !f.bb_dihedral_pick &&
        !f.bb_dihedral_mode && !f.dhc_motif_pick && !f.rot_seg_pick && !f.seg_group_add_pick) {
        base_pick = 0;
    }
    return base_pick;
}

// Y is subtracted because pointer y grows downwards: dx 10, dy 4 adds 5 to tx and takes 2 from ty.
void drag_translation(int dx, int dy, float* tx, float* ty) {
    *tx += dx * 0.5f;
    *ty -= dy * 0.5f;
}

// The axes cross over: vertical motion turns about X, horizontal motion about Y.
drag_turn drag_rotation_xy(drag_view v, int dx, int dy) {
    if (v == drag_view::joint_ab || v == drag_view::joint_tecto) {
        return {static_cast<float>(dy), static_cast<float>(dx)};
    }
    return {dy * 0.5f, dx * 0.5f};
}

float drag_rotation_z(drag_view v, int dx) {
    // mono2D is not included, so 10 pixels turn it 5 degrees but model2D 10.
    return v == drag_view::model2D ? static_cast<float>(dx) : dx * 0.5f;
}

float drag_zoom(drag_view v, int dx) {
    return v == drag_view::model2D || v == drag_view::model3D ? dx * 0.5f : static_cast<float>(dx);
}
