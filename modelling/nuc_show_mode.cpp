// Nucleotide show mode and pair-membership marks.
#include "modelling/nuc_show_mode.h"

#include <cstdio>

namespace {

void mark(frame_t* f, int i, bool tertiary) {
    // Nucleotides count from 1, and a pair end outside the chain or the array is ignored.
    if (i < 1 || i > f->len || static_cast<size_t>(i) >= f->nucs.size()) return;
    if (tertiary) f->nucs[i].tpaired = 1;
    else f->nucs[i].paired = 1;
}

// Gives the last index a loop from 1 may reach, as element 0 is not used: n = 50 with 41 elements
// gives 40. An empty array gives 0 or -1, and the loop then does not run.
int count_of(int n, size_t size) { return n < 0 ? 0 : (static_cast<size_t>(n) < size ? n : static_cast<int>(size) - 1); }

}  // namespace

void set_nuc_location_indicators(frame_t* f) {
    const int last = f->nucs.empty() ? 0 : count_of(f->len, f->nucs.size());
    // Old marks are cleared first, since the loops below only set marks.
    for (int i = 1; i <= last; i++) f->nucs[i].paired = f->nucs[i].tpaired = 0;
    std::fprintf(stderr, "nbasepairs = %d, ntbasepair = %d\n", f->npairs, f->ntpairs);
    const int np = count_of(f->npairs, f->pairs.size());
    for (int k = 1; k <= np; k++) {
        // The ends of a compacted pair are not marked by it.
        if (f->pairs[k].compact == 1) continue;
        mark(f, f->pairs[k].base5, false);
        mark(f, f->pairs[k].base3, false);
    }
    const int nt = count_of(f->ntpairs, f->tpairs.size());
    for (int k = 1; k <= nt; k++) {
        mark(f, f->tpairs[k].base5, true);
        mark(f, f->tpairs[k].base3, true);
    }
}

void set_nucShowMode(frame_t* f, int mode) {
    // The marks are refreshed before modes 2 to 4 read them, and also when the mode is out of
    // range and shown stays unchanged.
    set_nuc_location_indicators(f);
    f->nuc_show_mode = mode;
    if (mode < 0 || mode > 4) return;
    const int last = f->nucs.empty() ? 0 : count_of(f->len, f->nucs.size());
    for (int i = 1; i <= last; i++) {
        nuc_rec& n = f->nucs[i];
        // A nucleotide in both kinds of pair is shown in modes 1, 2 and 3 and hidden in 0 and 4;
        // one in neither is shown in 1 and 4 only.
        switch (mode) {
            case 0: n.shown = 0; break;
            case 1: n.shown = 1; break;
            case 2: n.shown = n.paired; break;
            case 3: n.shown = n.tpaired; break;
            default: n.shown = (n.paired == 0 && n.tpaired == 0) ? 1 : 0; break;
        }
    }
}
