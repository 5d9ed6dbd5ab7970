// Cursor walk and branch choice of the branch box.
#include "model/branch_level.h"

#include <algorithm>

namespace {
// Stem 0 stands for the whole molecule and fails this test, so callers must handle it themselves.
// The table size is checked as well as nstems, since either may be the smaller.
bool valid_stem(const frame_t* f, int s) {
    return s >= 1 && s <= f->nstems && static_cast<std::size_t>(s) < f->stems.size();
}

// The 5' and 3' bases of the stem's outer pair, or false.
bool outer_pair(const frame_t* f, int s, int* b5, int* b3) {
    const int p = f->stems[s].first_pair;
    if (p < 0 || static_cast<std::size_t>(p) >= f->pairs.size()) return false;
    *b5 = f->pairs[p].base5;
    *b3 = f->pairs[p].base3;
    return true;
}

// The last stem whose outer pair starts inside stem b's outer pair.
int last_nested_stem(const frame_t* f, int b) {
    int b5 = 0, b3 = 0;
    if (!outer_pair(f, b, &b5, &b3)) return b;
    int k = b;
    for (int s = b + 1; valid_stem(f, s); s++) {
        int s5 = 0, s3 = 0;
        // The early stop relies on stems being numbered by their 5' base. With b's outer pair at
        // 10-50 and later stems starting at 15, 30 and 60, k ends on the stem at 30.
        if (!outer_pair(f, s, &s5, &s3) || s5 <= b5 || s5 >= b3) break;
        k = s;
    }
    return k;
}
}  // namespace

int branch_walk_limit(const frame_t* f) {
    const int n = std::max(0, std::min(f->nstems, static_cast<int>(f->stems.size()) - 1));
    const int b = f->branch_stem;
    if (!valid_stem(f, b)) return n;
    const int nbr3 = f->stems[b].nbr3;
    // Every stem numbered between branch_stem and its 3' neighbour is nested in branch_stem: for
    // stem 2 with neighbour 5 the walk ends at 4.
    const int limit = nbr3 > 0 ? nbr3 - 1 : last_nested_stem(f, b);
    return std::min(limit, n);
}

int branch_forward(frame_t* f) {
    if (f->branch_sel >= branch_walk_limit(f)) return 0;
    f->branch_sel++;
    return 1;
}

int branch_backward(frame_t* f) {
    if (f->branch_sel == 0) return 0;
    // The cursor stays where it is and only the branch widens to the parent's, so the next
    // Backward can step to an earlier stem.
    if (f->branch_sel == f->branch_stem) {
        branch_unisolate_cursor(f);
        return 2;
    }
    f->branch_sel--;
    return 1;
}

int branch_isolate_cursor(frame_t* f) {
    if (f->branch_sel == 0) return 0;
    f->branch_isolate = 1;
    f->branch_stem = f->branch_sel;
    f->level = 1;
    return 1;
}

int branch_unisolate_cursor(frame_t* f) {
    if (f->branch_sel == 0) return 0;
    f->branch_isolate = 0;
    f->branch_stem = valid_stem(f, f->branch_sel) ? f->stems[f->branch_sel].parent : 0;
    return 1;
}
