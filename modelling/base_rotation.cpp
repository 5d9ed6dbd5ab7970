// The base rotation steppers.
#include "modelling/base_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/frame.h"
#include "model/ui_hooks.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/segment_moves.h"

// Keeps bounded turn counters and turns a base by what its counter really moved. The step and
// reset functions change the counter first, pass the difference to turn_rotation_base for the
// frame's last_base, then announce the change. Turning by the difference keeps the model in line
// with a counter that stops at a bound.
param_rec initial_param() {
    param_rec p{3.14f, -3.14f, 0.0f, 0.0f, 0.0f};
    p.step = (p.max - p.min) * 0.1f;
    return p;
}

namespace {
float clamped(const param_rec& p, float v) { return std::min(p.max, std::max(p.min, v)); }
}  // namespace

float param_step(param_rec& p, int direction) {
    const float before = p.value;
    // With the value at 3.0 and a step of 0.628 the sum 3.628 is cut to 3.14, so the change
    // returned is 0.14, not the full step.
    p.value = clamped(p, p.value + (direction < 0 ? -p.step : p.step));
    return p.value - before;
}

float param_reset(param_rec& p) {
    const float before = p.value;
    p.value = p.reset;
    return p.value - before;
}

bool param_take(param_rec& p, const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // strtod also accepts "inf" and "nan", hence the finite test; end == s means that no number
    // was found.
    if (end == s || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t') end++;
    // Only blanks may follow the number: "1.5 " is taken, "1.5x" is refused.
    if (*end) return false;
    p.value = clamped(p, static_cast<float>(v));
    return true;
}

void param_set_increment(param_rec& p, float fraction) { p.step = (p.max - p.min) * fraction; }

std::string param_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.3f", value);
    return text;
}

bool turn_rotation_base(frame_t* f, int base, int bond, double radians) {
    // Nucleotides are indexed from 1, so nucs needs more than `base` entries.
    if (!f || !f->has_3D || base < 1 || base > f->len || static_cast<std::size_t>(base) >= f->nucs.size()) return false;
    if (bond != 0 && bond != 1) return false;
    // A counter already at its bound gives a change of 0, which counts as success without
    // rebuilding atoms or spline.
    if (radians == 0) return true;
    new_auto_rotate_base(f, base, bond, radians);
    update_nuc(f, base);
    finish_step(f, after_step::spline, {base, base});
    return true;
}

float step_rotation_base(frame_t* f, param_rec& p, int bond, int direction) {
    const float change = param_step(p, direction);
    if (f) turn_rotation_base(f, f->last_base, bond, change);
    frame_changed(f, slot_change::frames_changed);
    return change;
}

float reset_rotation_base(frame_t* f, param_rec& p, int bond) {
    const float change = param_reset(p);
    if (f) turn_rotation_base(f, f->last_base, bond, change);
    frame_changed(f, slot_change::frames_changed);
    return change;
}
