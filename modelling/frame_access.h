// Range-checked reads of a frame's nucleotides, stems and pairs shared by the
// 3D modelling units.
#pragma once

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

}  // namespace modelling_detail
