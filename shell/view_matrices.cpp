// Identity set-up of the superposed and tecto view matrices.
#include "shell/view_matrices.h"

// Current view matrices and their reset copies for the joint views, each 16 floats, all set to
// identity by the two init functions.
float cm_3Dab[16], cm_3Dab_reset[16];
float cm_3Dcdef[max_tecto_monomer_views][16];
float cm_3Dcdef_reset[max_tecto_monomer_views][16];
float cm_3Dcdef_all[16], cm_3Dcdef_all_reset[16];

static void set_identity(float* m) {
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so row or column order makes no
    // difference.
    for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void init_cm3Dab_matrix() {
    set_identity(cm_3Dab_reset);
    set_identity(cm_3Dab);
}

void init_cm3Dcdef_matrices() {
    for (int k = 0; k < max_tecto_monomer_views; k++) {
        set_identity(cm_3Dcdef[k]);
        set_identity(cm_3Dcdef_reset[k]);
    }
    set_identity(cm_3Dcdef_all);
    set_identity(cm_3Dcdef_all_reset);
}
