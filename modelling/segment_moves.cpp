// Rigid segment moves and single-strand helicity.
#include "modelling/segment_moves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/frame.h"
#include "model/geometry.h"
#include "model/matrix4.h"
#include "modelling/alignment.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/pre_refine.h"

namespace {

// Moves pieces of one frame as rigid bodies by rewriting the triad points that basepos gives and
// then calling update_nuc, which rebuilds the atoms from them. A nucleotide's triad therefore has
// to be set before its update_nuc call. Where nucleotides must follow one that is placed by other
// code, their relative coordinates are recorded before the move and replayed after it. The run
// moves, the restores and the two stem functions leave the spline to their caller, while
// finish_step and the segment functions end with do_splinefit.
bool has_nuc(const frame_t* f, int i) { return i >= 1 && i <= f->len && static_cast<std::size_t>(i) < f->nucs.size(); }

bool inside(const rot_segment_rec* s, int b) { return s->first <= b && b <= s->last; }

// Nucleotides from..to (either order) follow nucleotide ref rigidly: record
// them relative to ref now, regenerate them after ref has moved.
void record_relative(frame_t* f, int from, int to, int ref) {
    for (int i = std::min(from, to); i <= std::max(from, to); i++) {
        if (has_nuc(f, i) && i != ref) get_nuc_relcoords(i, ref, f);
    }
}

// Works only on coordinates that record_relative stored against the same ref. Each nucleotide is
// generated from ref itself, not from its neighbour, so the order of the loop does not matter.
void regenerate_relative(frame_t* f, int from, int to, int ref) {
    for (int i = std::min(from, to); i <= std::max(from, to); i++) {
        if (!has_nuc(f, i) || i == ref) continue;
        generate_nuc(i, ref, f);
        update_nuc(f, i);
    }
}

}  // namespace

// The rounded divisor makes 180 degrees 3.14136 radians, slightly less than pi. Step angles and
// counters agree only to that precision.
double step_radians(int degrees) { return degrees / 57.3; }

void turn_run(frame_t* f, nuc_run run, const float o[3], const float axis[3], double radians) {
    // A run that starts below 1 is cut to 1, and the loop ends at the first index the frame does
    // not hold.
    for (int i = std::max(run.first, 1); i <= run.last && has_nuc(f, i); i++) {
        turn_triad(f, i, o, axis, radians);
        update_nuc(f, i);
    }
}

void shift_run(frame_t* f, nuc_run run, const float delta[3]) {
    for (int i = std::max(run.first, 1); i <= run.last && has_nuc(f, i); i++) {
        for (int k = 0; k < 3; k++) {
            float* p = f->basepos(k, i);
            for (int m = 0; m < 3; m++) p[m] += delta[m];
        }
        update_nuc(f, i);
    }
}

// Only prerefine_run reads `moved`; the other policies ignore it. The spline fit stands after the
// switch because it must see the final atoms under every policy.
void finish_step(frame_t* f, after_step policy, nuc_run moved) {
    switch (policy) {
    case after_step::spline: break;
    case after_step::prerefine_run:
        setup_preRefineSStrands(f);
        pre_refine_segment(f, moved.first, moved.last, 0);
        break;
    case after_step::strands:
        generate_free_ends(f);  // places triads only
        update_all_nucs(f);
        do_pre_refine(f);
        break;
    }
    do_splinefit(f);
}

void update_reset_positions(frame_t* f, int first, int last) {
    for (int i = std::max(first, 1); i <= last && has_nuc(f, i); i++) {
        // Only the triads are saved, not the atoms, which is why a restore has to call update_nuc
        // for each nucleotide.
        for (int k = 0; k < 3; k++) std::memcpy(f->nucs[i].reset_triad[k], f->basepos(k, i), sizeof(float[3]));
    }
}

void restore_reset_positions(frame_t* f) { restore_reset_range(f, 1, f->len); }

void restore_reset_range(frame_t* f, int first, int last) {
    for (int i = std::max(first, 1); i <= last && has_nuc(f, i); i++) {
        for (int k = 0; k < 3; k++) std::memcpy(f->basepos(k, i), f->nucs[i].reset_triad[k], sizeof(float[3]));
        update_nuc(f, i);
    }
}

int align_basepair_segment(frame_t* f, const rot_segment_rec* seg) {
    if (!seg) return 0;
    const bool in1 = inside(seg, f->pick1), in2 = inside(seg, f->pick2);
    // Equal flags mean that both picks or neither lie inside. For a segment 5..12 with picks 8 and
    // 20, m is 8 and fixed is 20.
    if (in1 == in2) return 0;
    const int m = in1 ? f->pick1 : f->pick2;
    const int fixed = in1 ? f->pick2 : f->pick1;
    if (!has_nuc(f, m) || !has_nuc(f, fixed)) return 0;
    float Q[3][3];
    if (!bp_template_partner(Q)) return 0;
    get_triads(f, m, 'V');
    // The offsets must be taken while m is still in its old place. Recorded after
    // place_bp_partner, they would describe the distance to the new place, and the rest of the
    // segment would stay behind.
    record_relative(f, seg->first, seg->last, m);
    place_bp_partner(f, fixed, f, m, Q);
    get_triads(f, m, 'V');
    update_nuc(f, m);
    regenerate_relative(f, seg->first, seg->last, m);
    do_splinefit(f);
    return 1;
}

void extend_sstrand_helicity(frame_t* f) {
    const int a = f->pick1, e = f->pick2;
    if (has_nuc(f, a) && has_nuc(f, e)) {
        update_nuc(f, a);
        // The walk goes down the chain when pick1 is above pick2. Equal picks place nothing, but
        // the picks are still cleared and the spline refitted.
        const int step = a < e ? 1 : -1;
        for (int n = a; n != e; n += step) {
            const int next = n + step;
            if (f->nucs[next].paired) {
                get_triads(f, next, 'V');
                // With picks 10 and 20 and 14 the first paired base, 11 to 13 are placed singly,
                // 14 is placed from 13, and 15..20 follow 14. The test against e matters because
                // the range is taken in either order: at next = 20 it would span 20..21 and drag
                // 21 along.
                if (next != e) record_relative(f, next + step, e, next);
                if (step > 0) do_fwd_helical(next, n, f);
                else do_bwd_helical(next, n, f);
                update_nuc(f, next);
                if (next != e) regenerate_relative(f, next + step, e, next);
                break;
            }
            if (step > 0) do_fwd_helical(next, n, f);
            else do_bwd_helical(next, n, f);
            update_nuc(f, next);
        }
    }
    f->npicks = 0;
    f->last_base = 0;
    do_splinefit(f);
}

int turn_segment(frame_t* f, rot_segment_rec* seg, int step) {
    if (!seg) return 0;
    const int total = seg->value.value;
    // The clamp applies to the running total, not the step: from 175 a step of +1 turns 5 degrees,
    // and from 180 it turns none.
    const int turned = std::clamp(total + 10 * step, -180, 180) - total;
    seg->value.value = static_cast<std::int16_t>(total + turned);
    if (turned == 0) return 0;
    // Q1 and Q2 are shared state, so they must have been computed for this segment before the
    // call.
    const mat4 M = m4_mul(m4_mul(m4_from(Q2), m4_rotate(static_cast<float>(turned), 0.0f, 0.0f, 1.0f)), m4_from(Q1));
    for (int i = seg->first + 1; i < seg->last; i++) {
        if (!has_nuc(f, i)) continue;
        for (int k = 0; k < 3; k++) {
            float* p = f->basepos(k, i);
            float q[3];
            m4_apply(M, p, q);
            std::memcpy(p, q, sizeof q);
        }
        update_nuc(f, i);
    }
    // The spline follows the rebuilt atoms.
    do_splinefit(f);
    return turned;
}

namespace {

// Moves nucleotides lo..hi rigidly: `lead` (lo or hi) onto the C1' point
// `onto`, then turned about it so that the direction from lead to `tail`
// (the other end) becomes `axis_dir`.
void place_stem(frame_t* f, int lo, int hi, int lead, int tail, const float* onto, const float* axis_dir) {
    float shift[3], d2[3], axis[3];
    // Taken before the loop, because the loop overwrites the lead's own triad.
    for (int c = 0; c < 3; c++) shift[c] = onto[c] - f->basepos(0, lead)[c];
    const bool has_dir = unit_between(f->basepos(0, lead), f->basepos(0, tail), d2);
    float angle = 0.0f;
    if (has_dir) {
        vector_prod(axis_dir, d2, axis);
        const float n = std::sqrt(scalar_prod(axis, axis));
        if (n > 1e-6f) {
            for (float& v : axis) v /= n;
            // A turn about axis_dir x d2 carries axis_dir onto d2, so the opposite sign is needed.
            // With axis_dir along x and d2 along y the axis is z and the angle -90 degrees, which
            // brings y to x. The clamp keeps a rounded product just above 1 from making acos
            // return NaN.
            angle = -std::acos(std::clamp(scalar_prod(axis_dir, d2), -1.0f, 1.0f));
        }
    }
    for (int i = lo; i <= hi; i++) {
        for (int k = 0; k < 3; k++) {
            float* p = f->basepos(k, i);
            float v[3], r[3];
            // This equals the point minus the lead's old C1', so the lead's own C1' gives zero and
            // lands on `onto` whatever the angle.
            for (int c = 0; c < 3; c++) v[c] = p[c] + shift[c] - onto[c];
            if (angle != 0.0f) {
                rotate_3Dvector(v, angle, axis, r);
            } else {
                std::memcpy(r, v, sizeof r);
            }
            for (int c = 0; c < 3; c++) p[c] = onto[c] + r[c];
        }
        update_nuc(f, i);
    }
}

// Four A-form steps built on from nucleotide `from` (forward or backward),
// each from the one before.
std::vector<nuc_rec> helical_steps(frame_t* f, int from, bool forward) {
    // The steps are built in copies of the starting nucleotide. The vector never grows, so `ref`
    // may point into it from one step to the next.
    std::vector<nuc_rec> dum(4, f->nucs[static_cast<size_t>(from)]);
    nuc_rec* ref = &f->nucs[static_cast<size_t>(from)];
    for (nuc_rec& d : dum) {
        if (forward) xdo_fwd_helical(&d, ref);
        else xdo_bwd_helical(&d, ref);
        xupdate_nuc(d);
        ref = &d;
    }
    return dum;
}

const float* c1_of(const nuc_rec& n) { return n.atoms[n.triad_atom[0]].pos; }

}  // namespace

int do_fwd_stem_helical(int b, frame_t* f) {
    if (!has_nuc(f, b - 1) || !has_nuc(f, b)) return 0;
    int q = 0;
    for (int s = 1; s <= f->nstems && static_cast<size_t>(s) < f->stems.size() && !q; s++) {
        const pair_rec& o = f->pairs[static_cast<size_t>(f->stems[s].first_pair)];
        if (o.base5 == b) q = o.base3;
    }
    // A q of 0, meaning no stem was found, fails here too. place_stem indexes b..q without checks,
    // so both ends must exist.
    if (!has_nuc(f, q) || q <= b) return 0;
    const std::vector<nuc_rec> dum = helical_steps(f, b - 1, true);
    float d1[3];
    if (!unit_between(c1_of(dum[0]), c1_of(dum[2]), d1)) return 0;
    // For b = 10 the four steps stand for 10..13, so dum[0] is the place for 10 and the direction
    // runs towards the place for 12.
    place_stem(f, b, q, b, q, c1_of(dum[0]), d1);
    if (has_nuc(f, q + 1)) {
        nuc_rec ref = dum[2];
        xdo_fwd_helical(&f->nucs[static_cast<size_t>(q + 1)], &ref);
        update_nuc(f, q + 1);
    }
    return q;
}

int do_bwd_stem_helical(int b, frame_t* f) {
    if (!has_nuc(f, b - 1) || !has_nuc(f, b)) return 0;
    int p = 0;
    for (int s = 1; s <= f->nstems && static_cast<size_t>(s) < f->stems.size() && !p; s++) {
        const pair_rec& o = f->pairs[static_cast<size_t>(f->stems[s].first_pair)];
        if (o.base3 == b - 1) p = o.base5;
    }
    if (!has_nuc(f, p) || p >= b - 1) return 0;
    // Built backwards from b: the fourth step first, each earlier one from
    // the next; dum[3] is where b - 1 goes.
    std::vector<nuc_rec> back = helical_steps(f, b, false);
    // For b = 30 the steps come out as 29, 28, 27, 26. Reversed, back[3] is the place for 29 and
    // back[1] the place for 27.
    std::reverse(back.begin(), back.end());
    float d1[3];
    if (!unit_between(c1_of(back[3]), c1_of(back[1]), d1)) return 0;
    place_stem(f, p, b - 1, b - 1, p, c1_of(back[3]), d1);
    if (has_nuc(f, p - 1)) {
        nuc_rec ref = back[1];
        xdo_bwd_helical(&f->nucs[static_cast<size_t>(p - 1)], &ref);
        update_nuc(f, p - 1);
    }
    return p;
}
