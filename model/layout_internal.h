// Small helpers shared by the 2D layout units: 2D vector arithmetic, base and
// row access with bounds checks, and the failure message.
#pragma once

#include <cmath>
#include <string>

#include "model/layout_2d.h"

namespace layout_detail {

inline vec2f operator+(vec2f a, vec2f b) { return {a.x + b.x, a.y + b.y}; }
inline vec2f operator-(vec2f a, vec2f b) { return {a.x - b.x, a.y - b.y}; }
inline vec2f operator*(vec2f a, float k) { return {a.x * k, a.y * k}; }
inline vec2f operator*(float k, vec2f a) { return {a.x * k, a.y * k}; }
inline vec2f operator-(vec2f a) { return {-a.x, -a.y}; }
inline float length(vec2f a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline vec2f midpoint(vec2f a, vec2f b) { return a + (b - a) * 0.5f; }

// Below this a chord or a direction has no usable length.
constexpr float MIN_LEN = 1e-5f;

// Unit vector of v; false (out untouched) when v has no length.
inline bool unit_of(vec2f v, vec2f* out) {
    const float d = length(v);
    if (!(d > MIN_LEN) || !std::isfinite(d)) return false;
    *out = v * (1.0f / d);
    return true;
}

// Raised by a read or write outside rows 0..len+1 or outside the pair list;
// layout_2D checks it at the end.
extern bool index_fault;

inline bool row_ok(const frame_t* f, int i) {
    return i >= 0 && i <= f->len + 1 && static_cast<size_t>(i) < f->xy.size();
}
inline vec2f get_xy(const frame_t* f, int i) {
    if (!row_ok(f, i)) {
        index_fault = true;
        return {0.0f, 0.0f};
    }
    return {f->xy[i][0], f->xy[i][1]};
}
inline void set_xy(frame_t* f, int i, vec2f p) {
    if (!row_ok(f, i)) {
        index_fault = true;
        return;
    }
    f->xy[i][0] = p.x;
    f->xy[i][1] = p.y;
}

inline bool pair_ok(const frame_t* f, int k) {
    return k >= 0 && k <= f->npairs && static_cast<size_t>(k) < f->pairs.size();
}
inline int base5(const frame_t* f, int k) {
    if (pair_ok(f, k)) return f->pairs[k].base5;
    index_fault = true;
    return 0;
}
inline int base3(const frame_t* f, int k) {
    if (pair_ok(f, k)) return f->pairs[k].base3;
    index_fault = true;
    return 0;
}

// Stem s when it exists (0..nstems, and the spare record after the last).
inline bool stem_ok(const frame_t* f, int s) {
    return s >= 0 && s <= f->nstems + 1 && static_cast<size_t>(s) < f->stems.size();
}

// Shows a layout failure (dialog, or a line on standard error) and gives 0;
// while messages are held it only keeps the text.
int layout_fail(const std::string& text);
extern bool messages_held;

}  // namespace layout_detail
