// Pseudoknot extensions, intra-pseudoknot turns and the realignment of the
// pseudoknots of a loop. Turns are about unit axes through a point, angles in
// whole degrees turned into radians by dividing by 57.3.
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/pseudoknots.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/geometry.h"
#include "model/layout_2d.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/point_grid.h"

int pknot_phi = 0;
int pknot_psi = 0;
int pknot_zeta = -50;
int pknot_beta = -50;

namespace {

using namespace modelling_detail;

void midpoint(const float* a, const float* b, float out[3]) {
    for (int k = 0; k < 3; k++) out[k] = (a[k] + b[k]) * 0.5f;
}

// Turns the triads of first..last by angle (radians) about the axis through X.
void turn_range(frame_t* f, int first, int last, const float* X, double angle, const float* axis,
                bool rebuild) {
    for (int i = first; i <= last; i++) {
        if (nuc_ok(f, i)) turn_triad(f, i, X, axis, angle);
        if (rebuild) update_nuc(f, i);
    }
}

void copy3(const float* p, float out[3]) { std::memcpy(out, p, 3 * sizeof(float)); }

// Position of an atom of nucleotide i as its triad places it now; its C1'
// when the nucleotide has no such atom (the 5' end has no phosphate).
void atom_now(frame_t* f, int i, int role, float out[3]) {
    update_nuc(f, i);
    const nuc_rec& n = f->nucs[i];
    const atom_rec& a = n.atoms[n.role[role]];
    if (std::strncmp(a.name, role_name[role], sizeof a.name) == 0) copy3(a.pos, out);
    else copy3(f->basepos(0, i), out);
}

// Reach of a single strand of n bases across a loop, with some slack for
// the closure (Å per backbone step).
float loop_reach(int n) { return 5.5f * static_cast<float>(n + 1); }

// The paired nucleotide nearest before i (step -1) or after it (step 1), or
// -1 when only a chain end lies there.
int paired_beyond(const frame_t* f, int i, int step) {
    for (int k = i + step; k >= 1 && k <= f->len; k += step)
        if (f->nucs[k].paired) return k;
    return -1;
}

// Atoms closer than this overlap.
constexpr double CLASH = 1.0;
// The farthest a pseudoknot group slides (Å).
constexpr float MAX_SHIFT = 6.0f;

// Overlaps of the atoms of nucleotides first..last, shifted by v, with the
// rest of the model (the bonds across the group's ends aside).
class group_clashes {
public:
    group_clashes(const frame_t* f, int first, int last) : f_(f), first_(first), last_(last) {
        std::vector<vec3> pts;
        for (int i = 1; i <= f->len; i++) {
            if (i >= first && i <= last) continue;
            const nuc_rec& n = f->nucs[i];
            for (int a = 0; a < std::min(n.atom_count, MAX_NUC_ATOMS); a++) {
                pts.push_back({n.atoms[a].pos[0], n.atoms[a].pos[1], n.atoms[a].pos[2]});
                owner_.push_back(i);
            }
        }
        grid_.build(pts, CLASH);
    }
    int count(const float v[3]) const {
        int n = 0;
        for (int i = first_; i <= last_; i++) {
            const nuc_rec& nuc = f_->nucs[i];
            for (int a = 0; a < std::min(nuc.atom_count, MAX_NUC_ATOMS); a++) {
                const float* p = nuc.atoms[a].pos;
                const vec3 q = {p[0] + v[0], p[1] + v[1], p[2] + v[2]};
                grid_.visit_within(q, CLASH, [&](int j, double) {
                    const int o = owner_[size_t(j)];
                    if (o != first_ - 1 && o != last_ + 1) n++;
                });
            }
        }
        return n;
    }

private:
    const frame_t* f_;
    int first_, last_;
    std::vector<int> owner_;
    point_grid grid_;
};

// Shifts the pseudoknot group from..to of a stem's loop (at most MAX_SHIFT),
// where the loop before it or after it cannot reach across, by a move that
// brings both within reach of their strands (else as near as it can).
void shift_into_reach(frame_t* f, int from, int to) {
    const int prev = paired_beyond(f, from, -1), next = paired_beyond(f, to, 1);
    if (prev < 0 || next < 0) return;
    float o3_prev[3], p_from[3], o3_to[3], p_next[3];
    atom_now(f, prev, ROLE_O3, o3_prev);
    atom_now(f, from, ROLE_P, p_from);
    atom_now(f, to, ROLE_O3, o3_to);
    atom_now(f, next, ROLE_P, p_next);
    const float reach_before = loop_reach(from - prev - 1), reach_after = loop_reach(next - to - 1);
    auto excess = [&](const float v[3]) {
        float a[3], b[3];
        for (int m = 0; m < 3; m++) {
            a[m] = p_from[m] + v[m] - o3_prev[m];
            b[m] = p_next[m] - o3_to[m] - v[m];
        }
        return std::max(0.0f, std::sqrt(scalar_prod(a, a)) - reach_before) +
               std::max(0.0f, std::sqrt(scalar_prod(b, b)) - reach_after);
    };
    float v[3] = {0, 0, 0};
    const float excess0 = excess(v);
    float now = excess0;
    if (now <= 0.0f) return;
    for (float step : {1.0f, 0.5f, 0.25f}) {
        for (int pass = 0; pass < 24 && now > 0.0f; pass++) {
            int best = -1;
            float best_excess = now;
            for (int k = 0; k < 6; k++) {
                float w[3] = {v[0], v[1], v[2]};
                w[k / 2] += k % 2 ? -step : step;
                if (std::sqrt(scalar_prod(w, w)) > MAX_SHIFT) continue;
                const float e = excess(w);
                if (e < best_excess - 1e-4f) {
                    best = k;
                    best_excess = e;
                }
            }
            if (best < 0) break;
            v[best / 2] += best % 2 ? -step : step;
            now = best_excess;
        }
    }
    if (now > 0.0f && now >= excess0) return;  // no shift helps
    // The shift is taken only where it builds no atom of the group into the
    // rest of the model; else the largest part of it that does not.
    const group_clashes clashes(f, from, to);
    const float none[3] = {0, 0, 0};
    const int before = clashes.count(none);
    for (float part : {1.0f, 0.75f, 0.5f, 0.25f}) {
        const float w[3] = {part * v[0], part * v[1], part * v[2]};
        if (excess(w) >= excess0 || clashes.count(w) > before) continue;
        for (int i = from; i <= to; i++) {
            if (!nuc_ok(f, i)) continue;
            for (int r = 0; r < 3; r++)
                for (int m = 0; m < 3; m++) f->basepos(r, i)[m] += w[m];
            update_nuc(f, i);
        }
        return;
    }
}

}  // namespace

// A second stem stacked on its partner takes the slots beyond the partner's
// innermost pair that the extensions would fill.
static bool stacked_pseudoknot(const frame_t* f, int s) {
    const stem_t& S = f->stems[s];
    if (S.pk_partner == 0 || !stem_ok(f, S.pk_partner)) return false;
    const int second = S.pk_second ? s : S.pk_partner;
    return f->stems[second].stack_inner == f->stems[second].pk_partner;
}

void generate_pseudoknot_helical_extensions(frame_t* f) {
    for (int s = 1; s <= f->nstems && stem_ok(f, s); s++) {
        const stem_t& S = f->stems[s];
        if (S.pk_partner == 0 || stacked_pseudoknot(f, s)) continue;
        if (S.pk_second == 0) {
            const int x = base5(f, S.last_pair);
            for (int i = x + 1; i <= x + S.pk_ext_fwd; i++) do_fwd_helical(i, i - 1, f);
        } else {
            const int y = base3(f, S.last_pair);
            for (int i = y - 1; i >= y - S.pk_ext_bwd; i--) do_bwd_helical(i, i + 1, f);
        }
    }
}

void do_all_intra_pseudoknot_rotations(frame_t* f) {
    for (int s = 1; s <= f->nstems && stem_ok(f, s); s++) {
        if (f->stems[s].pk_partner != 0 && f->stems[s].pk_second != 0) do_intra_pseudoknot_rotations(s, f);
    }
}

void do_intra_pseudoknot_rotations(int s, frame_t* f) {
    if (!stem_ok(f, s)) return;
    stem_t& S = f->stems[s];
    if (S.pk_partner == 0 || S.pk_second == 0 || !stem_ok(f, S.pk_partner)) return;
    const stem_t& P = f->stems[S.pk_partner];
    S.pk_angle_x = pknot_phi;
    S.pk_angle_y = pknot_psi;
    S.pk_angle_z = pknot_zeta;
    S.pk_angle_v = pknot_beta;

    const int a_in = base5(f, P.last_pair), c_in = base3(f, P.last_pair), c_out = base3(f, P.first_pair);
    const int b_out = base5(f, S.first_pair), d_out = base3(f, S.first_pair);
    const int b_in = base5(f, S.last_pair), d_in = base3(f, S.last_pair);
    for (int i : {a_in, c_in, c_out, b_out, d_out, b_in, d_in}) {
        if (!nuc_ok(f, i)) return;
    }
    // The second stem's strands and its extension.
    auto turn_strands = [&](const float* X, double angle, const float* axis) {
        turn_range(f, b_out, b_in, X, angle, axis, false);
        turn_range(f, d_in, d_out, X, angle, axis, false);
        turn_range(f, d_in - S.pk_ext_bwd, d_in - 1, X, angle, axis, false);
    };
    float X[3], M2[3], axis[3];

    midpoint(f->basepos(0, a_in), f->basepos(0, c_in), X);
    midpoint(f->basepos(0, b_in), f->basepos(0, d_in), M2);
    if (unit_between(X, M2, axis)) turn_strands(X, pknot_phi / 57.3, axis);

    copy3(f->basepos(0, a_in), X);
    if (unit_between(X, f->basepos(0, c_in), axis)) turn_strands(X, pknot_psi / 57.3, axis);

    // The loop between the partner's 3' strand and this stem's 3' strand.
    copy3(f->basepos(0, d_in), X);
    if (unit_between(X, f->basepos(0, c_out), axis)) turn_range(f, c_out + 1, d_in - 1, X, pknot_zeta / 57.3, axis, true);

    // The loop between the two 5' strands.
    copy3(f->basepos(0, a_in), X);
    if (unit_between(X, f->basepos(0, b_out), axis)) turn_range(f, a_in + 1, b_out - 1, X, pknot_beta / 57.3, axis, true);
}

void realign_pseudoknots(int s, frame_t* f) {
    if (!stem_ok(f, s)) return;
    const stem_t& L = f->stems[s];
    const int ref = base5(f, L.last_pair);
    if (!nuc_ok(f, ref)) return;
    const int n = std::max(0, std::min(L.loop.nspkcord, 20));
    for (int e = 0; e < n; e++) {
        const int F = L.loop.spkcord[e].s1, G = L.loop.spkcord[e].s2;
        if (!stem_ok(f, F) || !stem_ok(f, G)) continue;
        const int from = base5(f, f->stems[F].first_pair);
        const int to = base3(f, f->stems[G].first_pair);
        if (!nuc_ok(f, from) || !nuc_ok(f, to) || from >= to) continue;

        // Where `to` would be had it kept its recorded place relative to ref.
        const float* r0 = f->basepos(0, ref);
        const float(*ax)[3] = f->nucs[ref].axes;
        const float* rel = f->nucs[to].rel_triad2[0];
        float T[3];
        for (int k = 0; k < 3; k++) T[k] = r0[k] + rel[0] * ax[0][k] + rel[1] * ax[1][k] + rel[2] * ax[2][k];

        float X[3], D[3], E[3], nrm[3];
        // The turn is about the group's first phosphate, where the strand
        // before it joins (about its C1' that join would open).
        atom_now(f, from, ROLE_P, X);
        if (!unit_between(X, f->basepos(0, to), D) || !unit_between(X, T, E)) continue;
        vector_prod(D, E, nrm);
        float sn = std::sqrt(scalar_prod(nrm, nrm));
        if (!std::isfinite(sn)) continue;
        if (sn > 1e-7f) {  // else already aligned
            const float axis[3] = {nrm[0] / sn, nrm[1] / sn, nrm[2] / sn};
            if (sn > 1.0f) sn = 1.0f;
            turn_range(f, from, to, X, std::asin(sn), axis, true);
        }
        // In a stem's loop both strands beside the group end on that stem.
        if (s != 0) shift_into_reach(f, from, to);
    }
}

void close_second_stem_loops(frame_t* f) {
    for (int s = 1; s <= f->nstems && stem_ok(f, s); s++) {
        const stem_t& S = f->stems[s];
        if (S.pk_partner == 0 || S.pk_second == 0 || !stem_ok(f, S.pk_partner)) continue;
        const int n = std::max(0, std::min(S.nincl, 20));
        if (n < 2 || !stem_ok(f, S.incl[1]) || !stem_ok(f, S.incl[n - 1])) continue;
        const int c = base3(f, f->stems[S.pk_partner].first_pair);
        const int first = base5(f, f->stems[S.incl[1]].first_pair);
        const stem_t& T = f->stems[S.incl[n - 1]];
        const int e = base3(f, T.pk_partner && !T.pk_second && stem_ok(f, T.pk_partner)
                                   ? f->stems[T.pk_partner].first_pair
                                   : T.first_pair);
        if (!nuc_ok(f, c) || !nuc_ok(f, first) || !nuc_ok(f, e) || !(c < first && first <= e)) continue;
        float X[3], D[3], E[3], nrm[3];
        atom_now(f, e, ROLE_O3, X);  // where the strand after e joins
        if (!unit_between(X, f->basepos(0, first), D) || !unit_between(X, f->basepos(0, c), E)) continue;
        vector_prod(D, E, nrm);
        const float sn = std::sqrt(scalar_prod(nrm, nrm));
        if (!(sn > 1e-6f) || !std::isfinite(sn)) continue;
        const float axis[3] = {nrm[0] / sn, nrm[1] / sn, nrm[2] / sn};
        turn_range(f, first, e, X, std::atan2(sn, scalar_prod(D, E)), axis, true);
    }
}

void realign_all_pseudoknots(frame_t* f) {
    for (int s = 0; s <= f->nstems && stem_ok(f, s); s++) {
        const stem_t& S = f->stems[s];
        if (S.pk_partner == 0 && S.loop.nspkcord > 0) realign_pseudoknots(s, f);
    }
}

void rotate_preceeding_pkpartners(frame_t* f) {
    for (int p = 1; p <= f->nstems && stem_ok(f, p); p++) {
        const stem_t& P = f->stems[p];
        if (P.pk_partner == 0 || P.pk_second != 0 || !stem_ok(f, P.pk_partner)) continue;
        const stem_t& S = f->stems[P.pk_partner];
        const int a_out = base5(f, P.first_pair), a_in = base5(f, P.last_pair);
        const int c_in = base3(f, P.last_pair), c_out = base3(f, P.first_pair);
        const int b_in = base5(f, S.last_pair), d_in = base3(f, S.last_pair);
        bool ok = true;
        for (int i : {a_out, a_in, c_in, c_out, b_in, d_in}) ok = ok && nuc_ok(f, i);
        if (!ok) continue;
        float MS[3], MP[3], axis[3];
        midpoint(f->basepos(0, b_in), f->basepos(0, d_in), MS);
        midpoint(f->basepos(0, a_in), f->basepos(0, c_in), MP);
        if (unit_between(MS, MP, axis)) {
            turn_range(f, a_out, a_in, MS, 50 / 57.3, axis, false);
            turn_range(f, c_in, c_out, MS, 50 / 57.3, axis, false);
        }
        float X[3];
        copy3(f->basepos(0, b_in), X);
        if (unit_between(X, f->basepos(0, d_in), axis)) {
            turn_range(f, a_out, a_in, X, -20 / 57.3, axis, false);
            turn_range(f, c_in, c_out, X, -20 / 57.3, axis, false);
        }
    }
}

void recompute_loop_backbone(int s, frame_t* f) {
    if (!stem_ok(f, s)) return;
    loop_param_rec& L = f->stems[s].loop;
    const int n = std::max(0, std::min(L.nspkcord, 20));
    for (int e = 0; e < n; e++) L.spkcord[e].len2D = L.spkcord[e].len3D;
    if (s != 0) bif_params(&L);
}
