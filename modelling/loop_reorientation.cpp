// Loop-strand tilt, re-orientation ranges, half-turns of stacked loops and
// straight loop extension.
#include "modelling/loop_reorientation.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/geometry.h"
#include "model/layout_2d.h"
#include "model/matrix4.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/pre_refine.h"

using namespace modelling_detail;

namespace {

struct nuc_range {
    // Both ends belong to the range, as the >= and <= of test_reorientation show.
    int first, last;
};

// The ranges of the last find_reorientation_segments.
std::vector<nuc_range> reorsegs;

// 0 means no partner: a link of 0 and a link that fails stem_ok both end up as 0, so callers can
// index f->stems with any other result.
int partner_of(const frame_t* f, int s) {
    const int p = f->stems[s].pk_partner;
    return p != 0 && stem_ok(f, p) ? p : 0;
}

// Innermost pair of s without the compaction flag.
int inner_uncompacted(const frame_t* f, int s) {
    // Walks back from last_pair towards first_pair past pairs flagged compact. With pairs 5 to 9
    // and the flag on 8 and 9 the result is 7. The walk stops at first_pair even when that pair is
    // flagged too, and a negative index ends it at once.
    const stem_t& S = f->stems[s];
    int p = S.last_pair;
    while (p > S.first_pair && p >= 0 && static_cast<size_t>(p) < f->pairs.size() && f->pairs[p].compact == 1) p--;
    return p;
}

void midpoint(const float* a, const float* b, float* out) {
    for (int m = 0; m < 3; m++) out[m] = 0.5f * (a[m] + b[m]);
}

// Triads of first..last through m, atoms rebuilt.
void move_triads(frame_t* f, int first, int last, const mat4& m) {
    // All three points of a triad are moved before update_nuc, because the atoms are rebuilt from
    // the triad and would otherwise come from a half-moved one.
    for (int i = first; i <= last; i++) {
        for (int k = 0; k < 3; k++) m4_apply(m, f->basepos(k, i), f->basepos(k, i));
        update_nuc(f, i);
    }
}

// An empty strand (first > last) fails here, so callers leave directly adjacent pairs alone. Only
// the two ends go through nuc_ok, not the nucleotides between them.
bool range_ok(const frame_t* f, int first, int last) {
    return first >= 1 && first <= last && last <= f->len && nuc_ok(f, first) && nuc_ok(f, last);
}

}  // namespace

int rotate_bif_loop(frame_t* f, int s) {
    if (!stem_ok(f, s) || s == 0) return 0;
    const int P = partner_of(f, s);
    if (P == 0) return 0;
    const stem_t& S = f->stems[s];
    // The index is checked before the flag is read. A stem whose innermost pair is not compacted
    // is left as it is.
    if (S.last_pair < 0 || static_cast<size_t>(S.last_pair) >= f->pairs.size() || f->pairs[S.last_pair].compact != 1)
        return 0;
    const int inner = inner_uncompacted(f, s);
    int first, last, pivot;
    float bias = triple_strand_bias;
    // The pivot is the base of s next to the strand and stays in place itself. For a first stem
    // with inner 5' base 12 and P's outer 5' base 20, the strand is 13 to 19 about 12. For a
    // second stem with inner 3' base 40 and P's outer 3' base 34, it is 35 to 39 about 40, with
    // the tilt reversed.
    if (S.pk_second) {
        pivot = base3(f, inner);
        first = base3(f, f->stems[P].first_pair) + 1;
        last = pivot - 1;
        bias = -bias;
    } else {
        pivot = base5(f, inner);
        first = pivot + 1;
        last = base5(f, f->stems[P].first_pair) - 1;
    }
    if (!range_ok(f, first, last) || !nuc_ok(f, pivot)) return 0;
    // P's direction in the drawing: from the middle of its outer pair to
    // the middle of its inner pair.
    const stem_t& Q = f->stems[P];
    // Order matters for the sums below: outer 5', outer 3', inner 5', inner 3'.
    const int q[4] = {base5(f, Q.first_pair), base3(f, Q.first_pair), base5(f, Q.last_pair), base3(f, Q.last_pair)};
    for (int b : q) {
        if (b < 0 || static_cast<size_t>(b) >= f->xy.size()) return 0;
    }
    // Half the difference of the sums equals the inner middle minus the outer middle. Middles at
    // (0, 0) and (0, 10) give dx 0, dy 10 and phi 90 degrees.
    const float dx = 0.5f * (f->xy[q[2]][0] + f->xy[q[3]][0] - f->xy[q[0]][0] - f->xy[q[1]][0]);
    const float dy = 0.5f * (f->xy[q[2]][1] + f->xy[q[3]][1] - f->xy[q[0]][1] - f->xy[q[1]][1]);
    const float phi = std::atan2(dy, dx) * 57.29578f;
    const float* c = f->basepos(0, pivot);
    const float cx = c[0], cy = c[1], cz = c[2];
    // Read from the last factor back: the pivot goes to the origin, P's direction is turned onto
    // the x axis, the tilt is made about x, and the last two steps are undone. The factors must
    // keep this order, or the strand would turn about another line.
    mat4 m = m4_translate(cx, cy, cz);
    m = m4_mul(m, m4_rotate(phi, 0, 0, 1));
    m = m4_mul(m, m4_rotate(bias, 1, 0, 0));
    m = m4_mul(m, m4_rotate(-phi, 0, 0, 1));
    m = m4_mul(m, m4_translate(-cx, -cy, -cz));
    move_triads(f, first, last, m);
    return 1;
}

int pre_rotate_bif_loop(frame_t* f) {
    if (f->nucs.empty()) return 0;
    int n = 0;
    for (int s = 1; s <= f->nstems; s++) n += rotate_bif_loop(f, s);
    return n;
}

int find_reorientation_segments(frame_t* f) {
    reorsegs.clear();
    // The first stem that fails stem_ok ends the search; later stems are not looked at.
    for (int s = 1; s <= f->nstems && stem_ok(f, s); s++) {
        const stem_t& S = f->stems[s];
        const bool second = S.pk_second && partner_of(f, s);
        // A first pseudoknot stem gets no range of its own unless it also has a stack_link.
        if (!second && S.stack_link == 0) continue;
        const int first = base5(f, S.first_pair), last = base3(f, S.first_pair);
        if (first < 0 || last < first) continue;
        // Tested before the push, so exactly max_reorsegs ranges are kept and the message appears
        // only when one more qualifies.
        if (static_cast<int>(reorsegs.size()) >= max_reorsegs) {
            std::fputs("max number of reorsegs exceeded\n", stderr);
            break;
        }
        reorsegs.push_back({first, last});
    }
    return static_cast<int>(reorsegs.size());
}

int test_reorientation(int i) {
    for (const nuc_range& r : reorsegs) {
        if (i >= r.first && i <= r.last) return 1;
    }
    return 0;
}

int reflect_tb_stem_stacking_loops(frame_t* f) {
    if (f->nucs.empty()) return 0;
    int n = 0;
    for (int s = 1; s <= f->nstems && stem_ok(f, s); s++) {
        const stem_t& S = f->stems[s];
        const int t = S.stack_inner;
        // The stacking must be recorded from both sides, and stems with a pseudoknot partner are
        // passed over.
        if (partner_of(f, s) || S.nincl <= 0 || t <= 0 || !stem_ok(f, t) || f->stems[t].stack_link != s) continue;
        const int nincl = S.nincl < 20 ? S.nincl : 20;
        // T has to be the first or last inner stem, since only then does one strand run directly
        // from S's inner pair to T's outer pair. When T is the only inner stem both tests hold and
        // the 5' strand is taken: with c = 10 and o5 = 15, nucleotides 11 to 14 turn.
        const bool first_inner = S.incl[0] == t;
        if (!first_inner && S.incl[nincl - 1] != t) continue;
        const int c = base5(f, S.last_pair), d = base3(f, S.last_pair);
        const int o5 = base5(f, f->stems[t].first_pair), o3 = base3(f, f->stems[t].first_pair);
        if (!nuc_ok(f, c) || !nuc_ok(f, d) || !nuc_ok(f, o5) || !nuc_ok(f, o3)) continue;
        const int first = first_inner ? c + 1 : o3 + 1;
        const int last = first_inner ? o5 - 1 : d - 1;
        if (!range_ok(f, first, last)) continue;
        float M[3], M2[3], u[3];
        midpoint(f->basepos(0, c), f->basepos(0, o5), M);
        midpoint(f->basepos(0, d), f->basepos(0, o3), M2);
        for (int m = 0; m < 3; m++) u[m] = M2[m] - M[m];
        const float l = std::sqrt(scalar_prod(u, u));
        // Coinciding midpoints give no axis direction, and dividing by l would spoil the
        // coordinates.
        if (l <= 1e-6f) continue;
        for (float& v : u) v /= l;
        for (int i = first; i <= last; i++) {
            for (int k = 0; k < 3; k++) {
                float* p = f->basepos(k, i);
                const float v[3] = {p[0] - M[0], p[1] - M[1], p[2] - M[2]};
                // dd is the point's distance along the axis from M. The half-turn keeps that part
                // and negates the part across it: with M at the origin and u = (1, 0, 0), the
                // point (2, 3, 0) has dd = 2 and goes to (2, -3, 0).
                const float dd = scalar_prod(v, u);
                // P -> M + d u - (P - M - d u)
                for (int m = 0; m < 3; m++) p[m] = 2.0f * (M[m] + dd * u[m]) - p[m];
            }
            update_nuc(f, i);
        }
        n++;
    }
    return n;
}

int extend_3primeside_of_stem(frame_t* f, int s) {
    if (f->nucs.empty() || !stem_ok(f, s)) return 0;
    int n = 0;
    for (const prerefine_segment& g : loop_strand_segments(f, s)) {
        if (!nuc_ok(f, g.first) || !nuc_ok(f, g.last)) continue;
        float start[3], u[3];
        std::memcpy(start, f->basepos(0, g.first), sizeof start);
        const float* end = f->basepos(0, g.last);
        for (int m = 0; m < 3; m++) u[m] = end[m] - start[m];
        const float l = std::sqrt(scalar_prod(u, u));
        if (l <= 1e-6f) continue;
        for (float& v : u) v /= l;
        // Both end bases stay where they are; the last one gives only the direction, so the gap
        // before it is whatever the spacing leaves. In a strand 10 to 14, base 12 lands 2 *
        // rob_eqlen from base 10.
        for (int i = g.first + 1; i < g.last; i++) {
            const float step = rob_eqlen * static_cast<float>(i - g.first);
            const float* c1 = f->basepos(0, i);
            float shift[3];
            // The shift is worked out in full before any point moves, because c1 points at the
            // triad's own first point, which the loop below changes.
            for (int m = 0; m < 3; m++) shift[m] = start[m] + step * u[m] - c1[m];
            for (int k = 0; k < 3; k++) {
                float* p = f->basepos(k, i);
                for (int m = 0; m < 3; m++) p[m] += shift[m];
            }
            update_nuc(f, i);
            n++;
        }
    }
    return n;
}
