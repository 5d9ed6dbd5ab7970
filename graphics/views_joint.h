// Joint rotations of the superposed A+B view and of the tecto view, the folds
// into them, the common centres and model matrices of both pictures, the
// tecto fit and the two tests that keep a shared window from being cleared
// between the frames of one picture. Plain arithmetic: no GL here.
#pragma once

#include "model/frame.h"

constexpr int max_tecto_monomer_views = 20;

// The joint state of the two shared windows.
struct joint_views_rec {
    // A+B window: joint rotation, its home copy and the incremental angles (deg).
    float cm_3Dab[16], cm_3Dab_reset[16];
    float rx_3Dab, ry_3Dab, rz_3Dab;

    // Tecto window: one matrix per monomer 1..20 (index = monomer - 1), the
    // joint matrix, home copies and angles; the common centre, fit and user
    // translation.
    float cm_3Dcdef[max_tecto_monomer_views][16];
    float cm_3Dcdef_reset[max_tecto_monomer_views][16];
    float rx_3Dcdef, ry_3Dcdef, rz_3Dcdef;
    float cm_3Dcdef_all[16], cm_3Dcdef_all_reset[16];
    float rx_3Dcdef_all, ry_3Dcdef_all, rz_3Dcdef_all;
    float com_all[3];
    float all_xtrans3D, all_ytrans3D, all_ztrans3D;
    float all_xscale3D = 1.0f, all_yscale3D = 1.0f, all_zscale3D = 1.0f;
    float trans_3Dcdef_all[3];
};
extern joint_views_rec joint_views;

// Sets cm_3Dab and its home copy to the identity (start-up, graphics mode 8).
void init_cm3Dab_matrix();
// Sets every tecto matrix and home copy to the identity.
void init_cm3Dcdef_matrices();

// m := R_axis(angle) . m for 'X', 'Y', 'Z'; another letter changes nothing.
void updatemat3Dab(char axis);
void updatemat3Dcdef_all(char axis);
// Monomer matrix index (0..19); an index outside the 20 matrices is ignored.
void updatemat3Dcdef(int index, char axis);

// The two no-clear tests, AB_test and CDEF_test, are declared in views_3d.h.

// Common centre p of the A+B picture, from model A's current frame (A's
// centre of mass is recomputed where the rules ask for it).
void ab_view_centre(frame_t* a, float p[3]);
// M_X = T(X.trans) . S(A.scale) . T(X.user_trans) . cm_3Dab . T(-p).
void ab_model_matrix(const frame_t* x, const frame_t* a, const float p[3], float out[16]);

// Monomers of the tecto assembly in slot C: frames 1..count (frame 0
// unused); the tecto loaders give the slot mono_count + 1 frames.
int tecto_monomer_count();
// com_all = mean of the three triad points of nucleotides 1..len of every
// monomer; left as it was when there is none.
void new_get_com_all();
// Fits the assembly to a window of w x h: the trans and scale globals.
void rescale3DTECTO(unsigned w, unsigned h);
// T(all trans) . S(all scale) . T(trans_3Dcdef_all) . cm_3Dcdef_all . T(-com_all).
void tecto_model_matrix(float out[16]);
