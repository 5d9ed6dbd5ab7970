// Joint rotations of the superposed A+B view and of the tecto view, with
// their reset copies (4x4, column-major as OpenGL uses them).
#pragma once

constexpr int max_tecto_monomer_views = 20;

extern float cm_3Dab[16], cm_3Dab_reset[16];
extern float cm_3Dcdef[max_tecto_monomer_views][16];
extern float cm_3Dcdef_reset[max_tecto_monomer_views][16];
extern float cm_3Dcdef_all[16], cm_3Dcdef_all_reset[16];

// Sets cm_3Dab and its reset copy to the identity.
void init_cm3Dab_matrix();
// Sets every per-monomer tecto matrix, the joint one and their reset copies
// to the identity.
void init_cm3Dcdef_matrices();
