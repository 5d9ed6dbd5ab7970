// Molecule, branch and subset levels of a frame.
#include "modelling/structure_levels.h"

#include <algorithm>

#include "modelling/centre_of_mass.h"

// Returns a frame to the whole molecule, chooses the centre of mass for the current level and
// decides which nucleotides that level covers. The shared state is level, branch_stem and the
// selected subset: base_in_level tests the subset's segments first at level 2 and otherwise relies
// on branch_base_range, which turns the branch stem into a range of bases.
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

// The whole chain is written first, so stem 0 or an index outside the lists leaves 1..len; with
// len 0 that is 1..0 and the result is false.
bool branch_base_range(const frame_t* f, int* first, int* last) {
    *first = 1;
    *last = f->len;
    const int s = f->branch_stem;
    if (s > 0 && s < static_cast<int>(f->stems.size())) {
        const int p = f->stems[s].first_pair;
        if (p >= 0 && p < static_cast<int>(f->pairs.size())) {
            *first = f->pairs[p].base5;
            *last = f->pairs[p].base3;
        }
    }
    return *first >= 1 && *first <= *last;
}

bool base_in_level(const frame_t* f, int n) {
    if (f->level == 2) {
        if (const subset_rec* sub = f->selected_subset()) {
            const int nseg = std::clamp(static_cast<int>(sub->nsegments), 0, 200);
            for (int q = 0; q < nseg; q++)
                if (sub->segments[q].first <= n && n <= sub->segments[q].last) return true;
            return false;
        }
    }
    int first, last;
    return branch_base_range(f, &first, &last) && first <= n && n <= last && n <= f->len;
}
