// Rotation segments moved by the segment position boxes.
#include "modelling/segment_position.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "model/frame.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "modelling/alignment.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tecto_assembly.h"

namespace {

// Steps rotation segments about or along the axis their option selects, and edits the table that
// holds them. segment_step finds the counter and the axis first, then moves the style's run
// through turn_run or shift_run and hands over to finish_step. The tecto functions repeat the
// single-frame operations over the frames of Model[2], and only a tecto step re-pairs the
// assembly. Current segments are pointers into a frame's rot_segments, so deleting an entry
// changes what pointers to later entries refer to.
constexpr int table_size = static_cast<int>(sizeof(frame_rec::rot_segments) / sizeof(rot_segment_rec));

// Index into the 28 counters: S rotation [2], X, Y, Z rotation [4] each,
// then the same for translation; -1 when the axis does not act.
int counter_index(const rot_segment_rec& s, move_kind kind, char axis) {
    if (!axis_acts(s.axis, axis)) return -1;
    const int base = kind == move_kind::rotation ? 0 : 14;
    if (axis == 'S') return base + s.axis;
    // Y rotation under axis_xyz_mp gives 0 + 2 + 4 + 2 = 8, and the same translation gives 22. The
    // highest index is Z translation under axis_xyz_com, 14 + 2 + 8 + 3 = 27.
    return base + 2 + 4 * (axis - 'X') + (s.axis - axis_xyz_3);
}

int chord_role(seg_box box) { return box == seg_box::tecto ? ROLE_O5 : ROLE_P; }

void copy3(const float* p, float out[3]) { std::copy(p, p + 3, out); }

// Origin and direction of a step about the axis under the segment's option;
// the midpoint and the centre are refreshed where the option uses them.
bool step_axis(const frame_t* f, rot_segment_rec& seg, char axis, seg_box box, float origin[3], float dir[3]) {
    // The role affects only the direction of option 0 and the midpoint and centre. Origins at an
    // end of the segment are asked for as P in both boxes.
    const int role = chord_role(box);
    const float* p5 = segment_end_atom(f, seg.first, ROLE_P);
    const float* p3 = segment_end_atom(f, seg.last, ROLE_P);
    switch (seg.axis) {
    case axis_s_35: {
        const float* a = segment_end_atom(f, seg.first, role);
        const float* b = segment_end_atom(f, seg.last, role);
        if (!p5 || !a || !b || !unit_between(a, b, dir)) return false;
        copy3(p5, origin);
        return true;
    }
    case axis_s_mpcom:
        // Recomputed at each step, since earlier steps may have moved the atoms that the stored
        // points came from.
        if (!update_seg_points(f, seg, box) || !unit_between(seg.midpoint, seg.com, dir)) return false;
        copy3(seg.midpoint, origin);
        return true;
    case axis_xyz_3:
    case axis_xyz_5: {
        const float* o = seg.axis == axis_xyz_3 ? p3 : p5;
        if (!o) return false;
        copy3(o, origin);
        break;
    }
    case axis_xyz_mp:
    case axis_xyz_com:
        if (!update_seg_points(f, seg, box)) return false;
        copy3(seg.axis == axis_xyz_mp ? seg.midpoint : seg.com, origin);
        break;
    default: return false;
    }
    // 'Y' gives (0, 1, 0). Any other letter than X, Y or Z would give a zero vector; segment_step
    // excludes that by looking up the counter first.
    for (int m = 0; m < 3; m++) dir[m] = axis - 'X' == m ? 1.0f : 0.0f;
    return true;
}

// Slot C counts from 1 and nBPL[2] is one past the last frame, so four monomers need nBPL[2] of at
// least 5.
frame_t* monomer(int m) { return m >= 1 && m < nBPL[2] ? &Model[2][m] : nullptr; }

}  // namespace

// Short segments can give an empty run: 7..7 under style 0 becomes 8..6, and the move loops then
// do nothing.
nuc_run style_run(const rot_segment_rec& s) {
    switch (s.style) {
    case 1: return {s.first, s.last};
    case 2: return {s.first, s.last - 1};
    case 3: return {s.first + 1, s.last};
    default: return {s.first + 1, s.last - 1};
    }
}

bool axis_acts(int option, char axis) {
    if (option == axis_s_35 || option == axis_s_mpcom) return axis == 'S';
    return option >= axis_xyz_3 && option <= axis_xyz_com && (axis == 'X' || axis == 'Y' || axis == 'Z');
}

std::int32_t* seg_counter(rot_segment_rec& s, move_kind kind, char axis) {
    const int k = counter_index(s, kind, axis);
    return k < 0 ? nullptr : &s.counters[k];
}

int seg_counter_value(const rot_segment_rec& s, move_kind kind, char axis) {
    const int k = counter_index(s, kind, axis);
    return k < 0 ? 0 : s.counters[k];
}

void zero_seg_counters(rot_segment_rec& s) { std::fill(std::begin(s.counters), std::end(s.counters), 0); }

bool axis_option_sensitive(const rot_segment_rec& s, int option) {
    if (option < 0 || option >= seg_axis_options) return false;
    return s.first != s.last || option == axis_xyz_3;
}

int initial_axis_option(const rot_segment_rec& s) { return s.first == s.last ? axis_xyz_3 : axis_s_35; }

void init_rot_segment(rot_segment_rec& s, int first, int last) {
    s = rot_segment_rec{};
    s.first = static_cast<std::int16_t>(first);
    s.last = static_cast<std::int16_t>(last);
    for (scale_param_rec& c : s.color) c.value = 255;
    s.color[2].value = 0;
    // Has to come after first and last are set, because the initial option depends on whether they
    // are equal.
    s.axis = initial_axis_option(s);
}

bool segment_fits(const frame_t* f, int first, int last) {
    return first >= 1 && first <= last && last <= f->len && static_cast<std::size_t>(last) < f->nucs.size();
}

bool update_seg_points(const frame_t* f, rot_segment_rec& s, seg_box box) {
    const int role = chord_role(box);
    // Both points go to locals first, so a failure of either leaves the stored pair unchanged and
    // matching.
    float mid[3], com[3];
    if (!get_seg_midpoint(f, s.first, s.last, mid, role) || !get_seg_com(f, s.first, s.last, com, role)) return false;
    copy3(mid, s.midpoint);
    copy3(com, s.com);
    return true;
}

bool segment_step(frame_t* f, rot_segment_rec& s, move_kind kind, char axis, int d, seg_box box) {
    std::int32_t* counter = seg_counter(s, kind, axis);
    float origin[3], dir[3];
    // Both tests come before the counter and the atoms are touched, so a refused step leaves the
    // two in agreement.
    if (!counter || !step_axis(f, s, axis, box, origin, dir)) return false;
    *counter += d;
    const nuc_run run = style_run(s);
    if (kind == move_kind::rotation) {
        turn_run(f, run, origin, dir, step_radians(d));
        const bool prerefine = box == seg_box::models_ab && s.prerefine == 1;
        finish_step(f, prerefine ? after_step::prerefine_run : after_step::spline, run);
    } else {
        // The direction has unit length, so d = 3 moves the run 1.5 Å and d = -1 moves it half an
        // ångström back.
        const float delta[3] = {d * seg_translation_unit * dir[0], d * seg_translation_unit * dir[1],
                                d * seg_translation_unit * dir[2]};
        shift_run(f, run, delta);
        finish_step(f, after_step::spline, run);
    }
    return true;
}

void reset_segment(frame_t* f, rot_segment_rec& s) {
    restore_reset_range(f, s.first, s.last);
    zero_seg_counters(s);
    do_splinefit(f);
}

rot_segment_rec* reset_all_segments(frame_t* f) {
    const int n = segment_count(f);
    for (int k = 0; k < n; k++) {
        rot_segment_rec& s = f->rot_segments[k];
        restore_reset_range(f, s.first, s.last);
        // Only the axis option and the counters go back; the segment's style and pre-refine flag
        // are kept.
        s.axis = initial_axis_option(s);
        zero_seg_counters(s);
    }
    do_splinefit(f);
    return n > 0 ? &f->rot_segments[n - 1] : nullptr;
}

int segment_count(const frame_t* f) { return std::max(0, std::min(f->nrot_segments, table_size)); }

int segment_index(const frame_t* f, const rot_segment_rec* s) {
    const int n = segment_count(f);
    for (int k = 0; k < n; k++) {
        // Compares addresses, not contents, so a copy of a segment or an entry of another frame's
        // table gives -1.
        if (s == &f->rot_segments[k]) return k;
    }
    return -1;
}

int delete_rot_segment(frame_t* f, int k) {
    const int n = segment_count(f);
    if (k < 0 || k >= n) return -1;
    // The ranges overlap, which std::copy permits here because the destination starts before the
    // source.
    std::copy(f->rot_segments + k + 1, f->rot_segments + n, f->rot_segments + k);
    f->nrot_segments = n - 1;
    if (n - 1 == 0) return -1;
    // With three entries, deleting index 2 makes 1 current, while deleting index 0 leaves 0, now
    // the former second entry.
    return k == n - 1 ? k - 1 : k;
}

int next_rot_segment(const frame_t* f, int current) {
    const int n = segment_count(f);
    if (n == 0) return -1;
    return current < 0 || current + 1 >= n ? 0 : current + 1;
}

std::string segment_mode_text(int number, int count, int first, int last) {
    char text[80];
    // Four ints of at most 11 characters and 22 fixed characters make 66, so the buffer holds any
    // input.
    std::snprintf(text, sizeof text, "\nSegment #%d of %d\nbases %d-%d", number, count, first, last);
    return text;
}

bool tecto_segment_step(rot_segment_rec* const* segs, int count, move_kind kind, char axis, int d) {
    // Monomer 1 alone decides whether the step counts. Another monomer whose option does not use
    // this axis is refused by its own segment_step, and that result is ignored.
    if (count < 1 || !segs[1] || !axis_acts(segs[1]->axis, axis)) return false;
    for (int m = 1; m <= count; m++) {
        if (frame_t* f = monomer(m); f && segs[m]) segment_step(f, *segs[m], kind, axis, d, seg_box::tecto);
    }
    // Runs once after all monomers have moved, so the pairing sees the whole assembly in its new
    // shape.
    do_tecto_pairing();
    return true;
}

void tecto_reset_segments(rot_segment_rec* const* segs, int count) {
    for (int m = 1; m <= count; m++) {
        if (frame_t* f = monomer(m); f && segs[m]) reset_segment(f, *segs[m]);
    }
}

void tecto_reset_all(rot_segment_rec** segs, int count) {
    for (int m = 1; m <= count; m++) {
        if (frame_t* f = monomer(m)) segs[m] = reset_all_segments(f);
    }
}

bool tecto_delete_segments(rot_segment_rec** segs, int count) {
    for (int m = 1; m <= count; m++) {
        frame_t* f = monomer(m);
        const int k = f && segs[m] ? segment_index(f, segs[m]) : -1;
        // Stopping here does not undo the deletions already made in lower-numbered monomers.
        if (k < 0) return false;
        const int next = delete_rot_segment(f, k);
        segs[m] = next >= 0 ? &f->rot_segments[next] : nullptr;
    }
    return true;
}

float get_closure_error(const frame_t* X, int nX, const frame_t* Y, int nY) {
    float Q[3][3];
    if (!segment_fits(X, nX, nX) || !segment_fits(Y, nY, nY) || !bp_template_partner(Q)) return -1;
    const float* p0 = X->basepos(0, nX);
    const float(*ax)[3] = X->nucs[nX].axes;
    float sum = 0;
    for (int k = 0; k < 3; k++) {
        float predicted[3];
        // Row k of Q holds the coordinates of the partner's triad point k in X's axes, measured
        // from the first triad point of nX.
        for (int m = 0; m < 3; m++) predicted[m] = p0[m] + Q[k][0] * ax[0][m] + Q[k][1] * ax[1][m] + Q[k][2] * ax[2][m];
        const float d = point_distance(predicted, Y->basepos(k, nY));
        sum += d * d;
    }
    // Distances of 1, 2 and 2 Å give sqrt(9 / 3), about 1.73. A real result is never negative,
    // which leaves -1 free to mark failure.
    return std::sqrt(sum / 3);
}

int do_auto_adjustCDEF(int nX, int nY) {
    // These tests make monomer(1) to monomer(4) non-null, which the loop below relies on.
    if (mono_count < 4 || nBPL[2] < 5) return 0;
    rot_segment_rec* segs[5] = {};
    for (int m = 1; m <= 4; m++) {
        frame_t* f = monomer(m);
        rot_segment_rec& s = f->rot_segments[0];
        s.first = 1;
        s.last = static_cast<std::int16_t>(std::min(45, f->len));
        s.axis = axis_s_mpcom;
        s.style = 2;
        zero_seg_counters(s);
        segs[m] = &s;
    }
    auto error = [&] { return get_closure_error(monomer(4), nX, monomer(1), nY); };
    float best = error();
    if (best < 0) return 0;
    std::fprintf(stderr, "initial_error = %8.3f\n", best);
    // Angle 0 is the placement on entry, and its error is the one to beat. The strict comparison
    // keeps the earlier angle on a tie.
    int best_angle = 0;
    tecto_segment_step(segs, 4, move_kind::rotation, 'S', -70);
    for (int a = -70; a <= 0; a++) {
        const float e = error();
        std::fprintf(stderr, "angle = %d, error = %8.3f\n", a, e);
        if (e >= 0 && e < best) {
            best = e;
            best_angle = a;
        }
        // The guard makes exactly 70 single steps, which bring the segments from -70 back to 0.
        // The final step of best_angle therefore starts from the entry placement, and the counters
        // end at best_angle.
        if (a < 0) tecto_segment_step(segs, 4, move_kind::rotation, 'S', 1);
    }
    tecto_segment_step(segs, 4, move_kind::rotation, 'S', best_angle);
    std::fprintf(stderr, "best_angle = %d, best_error = %8.3f\n", best_angle, best);
    return best_angle;
}

int tecto_select_segments(rot_segment_rec** segs, int count) {
    int handled = 0;
    for (int m = 1; m <= count; m++) {
        frame_t* f = monomer(m);
        if (!f || f->len < 1 || f->sequence.empty()) continue;
        handled = m;
        // A monomer without a current segment passes -1 and so gets the first entry; one at the
        // last entry wraps round to the first.
        const int next = next_rot_segment(f, segs[m] ? segment_index(f, segs[m]) : -1);
        if (next < 0) {
            segs[m] = nullptr;
            // Monomers after this one keep the segments they had. The return value is a monomer
            // number, not a count: if 2 is skipped and 1 and 3 are handled, it is 3.
            break;
        }
        segs[m] = &f->rot_segments[next];
    }
    return handled;
}
