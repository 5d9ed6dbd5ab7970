// Molecule, branch and subset levels of a frame.
#include "modelling/structure_levels.h"

#include "modelling/centre_of_mass.h"

int set_molecule_level(frame_t* f) {
    const int was = f->level;
    if (was == 1) {
        f->keep_picking = 0;
        f->stem_pick = 0;
        f->stem_pick_state = 0;
        f->branch_select_pick = 0;
    }
    f->cur_subset = -1;
    f->level = 0;
    f->branch_stem = 0;
    if (f->has_3D) center_of_mass(f, 0);
    return was;
}

void level_center_of_mass(frame_t* f) {
    if (f->level == 2) center_of_mass_subset(f);
    else center_of_mass(f, f->branch_stem);
}
