// Single-strand pre-refinement: damped springs between C1' points.
#include "modelling/pre_refine.h"

#include <cmath>
#include <cstring>

#include "model/layout_2d.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/nucleotides.h"

using namespace modelling_detail;

namespace {

// Walks the stem tree of one bound frame, inner stems first, and cuts its loops into strands
// between paired bases, which are relaxed as damped springs. The walk reads the frame through pmx,
// so it must be bound first. Each strand goes through relax, which moves it or, while walk_out is
// set, only records it; listing and moving therefore follow the same rules. Both pointers are
// shared by the whole file, so two walks cannot run at once. The relaxation itself takes its frame
// as an argument and ignores the binding.
frame_t* pmx = nullptr;  // the bound frame
// Where the stem walk sends its segments: relaxed, or only listed.
std::vector<prerefine_segment>* walk_out = nullptr;

// The row is raw storage, so the record is copied out and back rather than accessed through a cast
// pointer.
obond_rec get_obond(const frame_t* f, int j) {
    obond_rec o;
    std::memcpy(&o, f->nuc_aux[j].data(), sizeof o);
    return o;
}

void put_obond(frame_t* f, int j, const obond_rec& o) { std::memcpy(f->nuc_aux[j].data(), &o, sizeof o); }

// Must be checked before stem(), F() or L(), which index without a test.
bool stem_usable(int s) { return pmx && stem_ok(pmx, s); }

const stem_t& stem(int s) { return pmx->stems[s]; }

int a_of(int p) { return base5(pmx, p); }
int b_of(int p) { return base3(pmx, p); }
int F(int s) { return stem(s).first_pair; }
int L(int s) { return stem(s).last_pair; }

// Innermost pair of s without the compaction flag.
int Lstar(int s) {
    // Steps inwards to outwards past compaction pairs but never beyond the first pair: with pairs
    // 4 to 7 and compact set on 6 and 7 the result is 5.
    int p = L(s);
    while (p > F(s) && p >= 0 && size_t(p) < pmx->pairs.size() && pmx->pairs[p].compact == 1) p--;
    return p;
}

// 0 stands for no partner, so stem 0 cannot be one.
int partner(int c) { return stem_usable(c) ? stem(c).pk_partner : 0; }
bool is_first_pk(int c) { return partner(c) != 0 && !stem(c).pk_second; }

void relax(int first, int last, int type) {
    // Neighbours such as 12 and 13 have nothing between them; 12 to 14 has one inner nucleotide
    // and is kept.
    if (last - first <= 1) return;
    if (walk_out) walk_out->push_back({first, last, type});
    else pre_refine_segment(pmx, first, last, type);
}

}  // namespace

void setup_preRefineSStrands(frame_t* frame) { pmx = frame; }

int do_pre_refine(frame_t* frame) {
    setup_preRefineSStrands(frame);
    pre_refine_stem(0);
    return 1;
}

void pre_refine_stem(int s) {
    if (!stem_usable(s)) return;
    const stem_t& S = stem(s);
    const int n = S.nincl;
    if (n <= 0) return;
    for (int k = 0; k < n && k < 20; k++) {
        // Entry 0 of a second pseudoknot stem is its partner, whose own walk leads here; following
        // it back would recurse without end.
        if (k == 0 && S.pk_second) continue;
        const int c = S.incl[k];
        if (c != s) pre_refine_stem(c);
    }
    if (S.pk_partner == 0) pre_refine_bif_loop(s);
    else if (S.pk_second) pre_refine_bif_loop_pk2(s);
    else pre_refine_bif_loop_pk1(s);
    pre_refine_regions(s, s);
}

void pre_refine_bif_loop(int s) {
    if (!stem_usable(s)) return;
    const stem_t& S = stem(s);
    const int n = S.nincl < 20 ? S.nincl : 20;
    const int len = pmx->len;
    // n inner stems cut the loop into n + 1 strands.
    for (int k = 0; k <= n; k++) {
        int first, last;
        if (k == 0) {
            first = s == 0 ? 1 : a_of(L(s));
        } else {
            const int c = S.incl[k - 1];
            if (!stem_usable(c)) return;
            // Behind a pseudoknotted stem the strand resumes after the partner's 3' strand.
            first = partner(c) ? b_of(F(partner(c))) : b_of(F(c));
        }
        if (k < n) {
            if (!stem_usable(S.incl[k])) return;
            last = a_of(F(S.incl[k]));
        } else {
            last = s == 0 ? len : b_of(L(s));
        }
        // Only the chain's own tails move at their outer ends; a stem whose
        // pair sits at a chain end keeps that nucleotide.
        int type = 0;
        // With a first inner stem opening at base 6, segment 1 to 6 gets type 2: base 1 is free
        // and base 6 held.
        if (s == 0 && k == 0 && first == 1) type = 2;
        else if (s == 0 && k == n && last == len) type = 1;
        relax(first, last, type);
    }
}

void pre_refine_bif_loop_pk1(int s) {
    if (!stem_usable(s)) return;
    const stem_t& S = stem(s);
    const int n = S.nincl < 20 ? S.nincl : 20;
    for (int k = 0; k <= n; k++) {
        int first, last;
        if (k == 0) {
            // Starts at the innermost pair not added by compaction, so compacted pairs are relaxed
            // as part of the loop.
            first = a_of(Lstar(s));
        } else if (k < n) {
            const int c = S.incl[k - 1];
            if (!stem_usable(c)) return;
            first = is_first_pk(c) ? b_of(F(partner(c))) : b_of(F(c));
        } else {
            // The partner's 5' strand is the last element of the loop.
            const int c = S.incl[n - 1];
            if (!stem_usable(c)) return;
            first = a_of(Lstar(c));
        }
        if (k < n) {
            if (!stem_usable(S.incl[k])) return;
            last = a_of(F(S.incl[k]));
        } else {
            last = b_of(Lstar(s));
        }
        relax(first, last, 0);
    }
}

void pre_refine_bif_loop_pk2(int s) {
    if (!stem_usable(s)) return;
    const stem_t& S = stem(s);
    const int n = S.nincl < 20 ? S.nincl : 20;
    const int P = S.incl[0];
    if (!stem_usable(P)) return;
    for (int k = 0; k <= n; k++) {
        int first, last;
        if (k == 0) {
            first = a_of(Lstar(s));
            // Between the two crossing stems, the strand runs from this stem's 5' side to the
            // partner's 3' side.
            last = b_of(Lstar(P));
        } else {
            const int c = S.incl[k - 1];
            if (!stem_usable(c)) return;
            if (k < n) {
                // True when the strand resumes after c's own 3' strand; only the first stem of
                // another pseudoknot sends it past the partner's.
                const bool own = c == P || partner(c) == 0 || stem(c).pk_second;
                first = own ? b_of(F(c)) : b_of(F(partner(c)));
                if (!stem_usable(S.incl[k])) return;
                last = a_of(F(S.incl[k]));
            } else {
                first = (partner(c) != 0 && partner(c) != s) ? b_of(F(partner(c))) : b_of(F(c));
                last = b_of(Lstar(s));
            }
        }
        relax(first, last, 0);
    }
}

void pre_refine_regions(int, int s) {
    if (s == 0 || !stem_usable(s)) return;
    const stem_t& S = stem(s);
    const int nr = int(S.regions.size()) < S.nregions ? int(S.regions.size()) : S.nregions;
    for (int r = 0; r + 1 < nr; r++) {
        const region_rec& R = S.regions[r];
        const region_rec& Ri = S.regions[r + 1];
        // The 3' side runs the other way, so its ends are swapped: a region ending in pair 5-40
        // before one starting with 8-36 gives strands 5 to 8 and 36 to 40.
        relax(a_of(R.last_pair), a_of(Ri.first_pair), 0);
        relax(b_of(Ri.first_pair), b_of(R.last_pair), 0);
    }
}

std::vector<prerefine_segment> pre_refine_walk(int s) {
    std::vector<prerefine_segment> out;
    walk_out = &out;
    pre_refine_stem(s);
    // Must be reset before returning: it points at a local vector, and a later walk would record
    // instead of moving.
    walk_out = nullptr;
    return out;
}

std::vector<prerefine_segment> loop_strand_segments(frame_t* frame, int s) {
    std::vector<prerefine_segment> out;
    frame_t* const bound = pmx;
    pmx = frame;
    // Calls the loop rule directly, so neither inner stems nor interior loops are listed.
    if (stem_usable(s) && stem(s).nincl > 0) {
        walk_out = &out;
        if (stem(s).pk_partner == 0) pre_refine_bif_loop(s);
        else if (stem(s).pk_second) pre_refine_bif_loop_pk2(s);
        else pre_refine_bif_loop_pk1(s);
        walk_out = nullptr;
    } else if (stem_usable(s) && s != 0) {
        // A hairpin: its one loop strand between the closing pair's bases.
        const int c = a_of(L(s)), d = b_of(L(s));
        if (c >= 0 && d - c > 1) out.push_back({c, d, 0});
    }
    pmx = bound;
    return out;
}

void pre_refine_segment(frame_t* f, int first, int last, int type) {
    const int n = last - first - 1;
    if (!f || n <= 0) return;
    if (first < 0 || !nuc_ok(f, last) || size_t(last) >= f->nuc_aux.size() ||
        size_t(last) >= f->nuc_pts.size())
        return;
    // One tertiary-paired nucleotide, ends included, leaves the whole segment unmoved.
    for (int i = first; i <= last; i++)
        if (f->nucs[i].tpaired) return;

    // Starts from rest, so velocities of an earlier run do not carry over.
    for (int j = first; j <= last; j++) {
        obond_rec o = get_obond(f, j);
        o.eqlen = ob_eqlen;
        put_obond(f, j, o);
        std::memset(f->basevel(0, j), 0, 3 * sizeof(float));
    }
    int pass = 0;
    for (;;) {
        float err2 = 0;
        for (int j = first; j < last; j++) {
            obond_rec o = get_obond(f, j);
            const float* p = f->basepos(0, j);
            const float* q = f->basepos(0, j + 1);
            float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
            o.len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // Two coincident C1' points pull in no direction.
            for (int c = 0; c < 3; c++) o.dir[c] = o.len > 1e-6f ? d[c] / o.len : 0.0f;
            put_obond(f, j, o);
            err2 += (o.len - o.eqlen) * (o.len - o.eqlen);
        }
        // nuc_pts serves as the force sum, which must start at zero in each pass.
        for (int i = first; i <= last; i++) f->nuc_pts[i] = {0.0f, 0.0f, 0.0f};
        for (int j = first; j < last; j++) {
            const obond_rec o = get_obond(f, j);
            // Positive when stretched, pulling both ends together: 1 Å too long gives 100.
            const float m = ob_rfc * (o.len - o.eqlen);
            for (int c = 0; c < 3; c++) {
                const float fc = m * o.dir[c];
                // A held end gets no force and, starting at rest, never moves.
                if (!(j == first && type != 2)) f->nuc_pts[j][c] += fc;
                if (!(j + 1 == last && type != 1)) f->nuc_pts[j + 1][c] -= fc;
            }
        }
        for (int i = first; i <= last; i++) {
            float* v = f->basevel(0, i);
            // Damping takes 40 * 0.01 = 0.4 of the velocity per pass. All forces are already
            // summed, so the order of nucleotides does not matter.
            for (int c = 0; c < 3; c++) v[c] += (f->nuc_pts[i][c] - pre_refine_dfc * v[c]) * pre_refine_dt;
            float step[3] = {v[0] * pre_refine_dt, v[1] * pre_refine_dt, v[2] * pre_refine_dt};
            // All three points take the same step, so the triad shifts without turning.
            for (int k = 0; k < 3; k++) {
                float* pt = f->basepos(k, i);
                // The C1' velocity, read before its own point moves.
                for (int c = 0; c < 3; c++) pt[c] += step[c];
            }
        }
        pass++;
        const float rms = std::sqrt(err2 / float(n));
        // err2 was measured before this pass's step. Without convergence the loop ends after pass
        // 2001 and keeps the positions reached.
        if (rms < 0.1f || pass > pre_refine_max_passes) break;
    }
    for (int i = first; i <= last; i++) update_nuc(f, i);
}
