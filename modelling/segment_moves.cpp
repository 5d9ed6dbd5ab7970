// Rigid segment moves and single-strand helicity.
#include "modelling/segment_moves.h"

#include <algorithm>
#include <cstring>

#include "model/frame.h"
#include "model/geometry.h"
#include "modelling/alignment.h"
#include "modelling/helix_submethod.h"
#include "modelling/nucleotides.h"
#include "modelling/pre_refine.h"

namespace {

bool has_nuc(const frame_t* f, int i) { return i >= 1 && i <= f->len && static_cast<std::size_t>(i) < f->nucs.size(); }

bool inside(const rot_segment_rec* s, int b) { return s->first <= b && b <= s->last; }

// Nucleotides from..to (either order) follow nucleotide ref rigidly: record
// them relative to ref now, regenerate them after ref has moved.
void record_relative(frame_t* f, int from, int to, int ref) {
    for (int i = std::min(from, to); i <= std::max(from, to); i++) {
        if (has_nuc(f, i) && i != ref) get_nuc_relcoords(i, ref, f);
    }
}

void regenerate_relative(frame_t* f, int from, int to, int ref) {
    for (int i = std::min(from, to); i <= std::max(from, to); i++) {
        if (!has_nuc(f, i) || i == ref) continue;
        generate_nuc(i, ref, f);
        update_nuc(f, i);
    }
}

}  // namespace

double step_radians(int degrees) { return degrees / 57.3; }

void turn_triad(frame_t* f, int i, const float o[3], const float axis[3], double radians) {
    if (i < 0 || static_cast<std::size_t>(i) >= f->nucs.size()) return;
    for (int k = 0; k < 3; k++) {
        float* p = f->basepos(k, i);
        const float v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
        float w[3];
        rotate_3Dvector(v, radians, axis, w);
        for (int m = 0; m < 3; m++) p[m] = o[m] + w[m];
    }
}

void turn_run(frame_t* f, nuc_run run, const float o[3], const float axis[3], double radians) {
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
    if (in1 == in2) return 0;
    const int m = in1 ? f->pick1 : f->pick2;
    const int fixed = in1 ? f->pick2 : f->pick1;
    if (!has_nuc(f, m) || !has_nuc(f, fixed)) return 0;
    float Q[3][3];
    if (!bp_template_partner(Q)) return 0;
    get_triads(f, m, 'V');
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
        const int step = a < e ? 1 : -1;
        for (int n = a; n != e; n += step) {
            const int next = n + step;
            if (f->nucs[next].paired) {
                get_triads(f, next, 'V');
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
