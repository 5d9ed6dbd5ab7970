// Joint rotations, centres and model matrices of the A+B and tecto views.
#include "graphics/views_joint.h"

#include <algorithm>
#include <cmath>

#include "graphics/views_3d.h"
#include "model/matrix4.h"
#include "model/model_store.h"
#include "modelling/centre_of_mass.h"

// Holds the joint rotations of the two shared windows and turns them, with the frames'
// coordinates, into centres, scales and model matrices. For A+B, ab_view_centre yields the point p
// that ab_model_matrix moves to the origin. For the tecto view the order is fixed:
// new_get_com_all, then rescale3DTECTO, then tecto_model_matrix, each reading what the earlier
// ones left in joint_views. The update functions fold an incremental angle into a stored matrix
// and leave the angle itself unchanged.
joint_views_rec joint_views;

namespace {

// m := R_axis(angle) . m, the angle chosen by the axis letter.
void fold(float* m, char axis, float ax, float ay, float az) {
    const float angle = axis == 'X' ? ax : axis == 'Y' ? ay : az;
    // Multiplying from the left applies the new turn after the stored rotation, so it goes about
    // the fixed view axes and not the model's own. The product is complete before it is stored, so
    // m can be both source and target.
    if (axis == 'X' || axis == 'Y' || axis == 'Z') m4_store(m4_mul(m4_axis_rotation(axis, angle), m4_from(m)), m);
}

}  // namespace

// Needed before the first fold: static storage starts as zeros, and a zero matrix stays zero under
// any rotation. The reset copy is what reset_rotate brings back.
void init_cm3Dab_matrix() {
    m4_store(m4_identity(), joint_views.cm_3Dab_reset);
    m4_store(m4_identity(), joint_views.cm_3Dab);
}

void init_cm3Dcdef_matrices() {
    for (int k = 0; k < max_tecto_monomer_views; k++) {
        m4_store(m4_identity(), joint_views.cm_3Dcdef[k]);
        m4_store(m4_identity(), joint_views.cm_3Dcdef_reset[k]);
    }
    m4_store(m4_identity(), joint_views.cm_3Dcdef_all);
    m4_store(m4_identity(), joint_views.cm_3Dcdef_all_reset);
}

void updatemat3Dab(char axis) {
    joint_views_rec& v = joint_views;
    fold(v.cm_3Dab, axis, v.rx_3Dab, v.ry_3Dab, v.rz_3Dab);
}

void updatemat3Dcdef_all(char axis) {
    joint_views_rec& v = joint_views;
    fold(v.cm_3Dcdef_all, axis, v.rx_3Dcdef_all, v.ry_3Dcdef_all, v.rz_3Dcdef_all);
}

void updatemat3Dcdef(int index, char axis) {
    if (index < 0 || index >= max_tecto_monomer_views) return;
    joint_views_rec& v = joint_views;
    // All monomers share one set of angles; only the matrix is chosen by index, so index 2 turns
    // monomer 3.
    fold(v.cm_3Dcdef[index], axis, v.rx_3Dcdef, v.ry_3Dcdef, v.rz_3Dcdef);
}

int AB_test(int window, const frame_t* frame) {
    return panel_of_window(window) == 5 && frame && frame == current_frame(1) ? 0 : 1;
}

int CDEF_test(int window, const frame_t* frame) {
    if (panel_of_window(window) != 6) return 1;
    // The count is tested first, so Model[2][1] is not touched when the slot holds no monomer.
    return nBPL[2] > 1 && frame == &Model[2][1] ? 1 : 0;
}

void ab_view_centre(frame_t* a, float p[3]) {
    // src is a pointer, not a copy, so what center_of_mass stores in view3d.com further down still
    // reaches p. The tests are in order of priority: alignment kinds 1 and 3 win over the rotation
    // base, which wins over a subset. An aligned frame of another kind falls through to the later
    // tests.
    const float* src = a->view3d.com;
    if (a->aligned && a->align_kind == 1) {
        src = a->align_centre;
    } else if (a->aligned && a->align_kind == 3) {
        center_of_mass(a, 0);
    } else if (a->rot_base_active && a->isolate_context) {
        src = a->rot_base_centre;
    } else if (subset_rec* sub = a->selected_subset()) {
        src = sub->com;
    } else {
        center_of_mass(a, a->branch_stem);
    }
    std::copy(src, src + 3, p);
}

void ab_model_matrix(const frame_t* x, const frame_t* a, const float p[3], float out[16]) {
    const view_3d_rec& v = x->view3d;
    // Read from the right: p goes to the origin, then come the joint turn, x's user translation,
    // A's scale and x's centre. The translation lies inside the scale, so with scale 4 a user_t of
    // 0.5 moves the picture by 2. The frame's own rot takes no part.
    mat4 m = m4_mul(m4_translate(v.centre[0], v.centre[1], v.centre[2]),
                    m4_scale(a->view3d.scale[0], a->view3d.scale[1], a->view3d.scale[2]));
    m = m4_mul(m, m4_translate(v.user_t[0], v.user_t[1], v.user_t[2]));
    m = m4_mul(m, m4_from(joint_views.cm_3Dab));
    m4_store(m4_mul(m, m4_translate(-p[0], -p[1], -p[2])), out);
}

// The unused frame 0 is counted in nBPL, so 5 frames mean 4 monomers, and 0 or 1 means none.
int tecto_monomer_count() { return nBPL[2] > 1 ? nBPL[2] - 1 : 0; }

void new_get_com_all() {
    double sum[3] = {0, 0, 0};
    long count = 0;
    for (int m = 1; m <= tecto_monomer_count(); m++) {
        frame_t& f = Model[2][m];
        if (!f.has_3D) continue;
        for (int i = 1; i <= f.len && static_cast<size_t>(i) < f.nucs.size(); i++) {
            for (int k = 0; k < 3; k++) {
                const float* q = f.basepos(k, i);
                for (int c = 0; c < 3; c++) sum[c] += q[c];
                // Counts points, not nucleotides: two monomers of 10 nucleotides give 60.
                count++;
            }
        }
    }
    if (count == 0) return;
    for (int c = 0; c < 3; c++) joint_views.com_all[c] = static_cast<float>(sum[c] / count);
}

void rescale3DTECTO(unsigned w, unsigned h) {
    joint_views_rec& v = joint_views;
    float d2 = 0.0f;
    for (int m = 1; m <= tecto_monomer_count(); m++) {
        frame_t& f = Model[2][m];
        if (!f.has_3D) continue;
        for (int i = 1; i <= f.len && static_cast<size_t>(i) < f.nucs.size(); i++) {
            const float* q = f.basepos(0, i);
            const float dx = q[0] - v.com_all[0], dy = q[1] - v.com_all[1], dz = q[2] - v.com_all[2];
            d2 = std::max(d2, dx * dx + dy * dy + dz * dz);
        }
    }
    // The radius is taken from the first point of each nucleotide only. If the farthest lies 50
    // from com_all, the diameter is 100, and an 800 x 600 window gives 0.9 * 600 / 100 = 5.4 with
    // the centre at 400, 300.
    const float diameter = 2.0f * std::sqrt(d2);
    const float side = static_cast<float>(std::min(w, h));
    // A single point or an empty window keeps a finite scale.
    const float scale = diameter > 0.0f && side > 0.0f ? 0.9f * side / diameter : 1.0f;
    v.all_xtrans3D = static_cast<float>(w) / 2.0f;
    v.all_ytrans3D = static_cast<float>(h) / 2.0f;
    v.all_ztrans3D = 0.0f;
    v.all_xscale3D = v.all_yscale3D = v.all_zscale3D = scale;
}

void tecto_model_matrix(float out[16]) {
    const joint_views_rec& v = joint_views;
    mat4 m = m4_mul(m4_translate(v.all_xtrans3D, v.all_ytrans3D, v.all_ztrans3D),
                    m4_scale(v.all_xscale3D, v.all_yscale3D, v.all_zscale3D));
    // The user translation comes after the rotation, so it follows the window's axes, and is
    // multiplied by the fit: 5 units at scale 5.4 move the picture by 27.
    m = m4_mul(m, m4_translate(v.trans_3Dcdef_all[0], v.trans_3Dcdef_all[1], v.trans_3Dcdef_all[2]));
    m = m4_mul(m, m4_from(v.cm_3Dcdef_all));
    m4_store(m4_mul(m, m4_translate(-v.com_all[0], -v.com_all[1], -v.com_all[2])), out);
}
