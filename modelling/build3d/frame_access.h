// Range-checked reads of a frame's nucleotides, stems and pairs shared by the
// 3D modelling units.
#pragma once

#include <vector>

#include "model/frame.h"

namespace modelling_detail {

inline bool nuc_ok(const frame_t* f, int i) {
    return i >= 0 && i <= f->len + 1 && static_cast<size_t>(i) < f->nucs.size();
}

inline bool stem_ok(const frame_t* f, int s) {
    return s >= 0 && s <= f->nstems && static_cast<size_t>(s) < f->stems.size();
}

// 5' and 3' base of pair k, -1 when there is no such pair.
inline int base5(const frame_t* f, int k) {
    return k >= 0 && static_cast<size_t>(k) < f->pairs.size() ? f->pairs[k].base5 : -1;
}

inline int base3(const frame_t* f, int k) {
    return k >= 0 && static_cast<size_t>(k) < f->pairs.size() ? f->pairs[k].base3 : -1;
}

// Each nucleotide's partner in the frame's pairs, indexed 0..len + 1
// (0: unpaired); pairs naming a base outside the chain are left out.
inline std::vector<int> pair_partners(const frame_t* f) {
    std::vector<int> partner(static_cast<size_t>(f->len) + 2, 0);
    for (int k = 1; k <= f->npairs; k++) {
        const int a = base5(f, k), b = base3(f, k);
        if (a < 1 || b < 1 || a > f->len || b > f->len) continue;
        partner[static_cast<size_t>(a)] = b;
        partner[static_cast<size_t>(b)] = a;
    }
    return partner;
}

}  // namespace modelling_detail
