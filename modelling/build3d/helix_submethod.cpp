// Helix sub-method: record loops relative to their closing bases, rebuild
// every region as stepped A-form strands, put the loops back, finish the
// pseudoknots and the exterior single strands, rebuild all atoms.
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/helix_submethod.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "model/geometry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/pseudoknot_docking.h"
#include "modelling/build3d/pseudoknots.h"
#include "modelling/build3d/reference_data.h"

float xfwd_helical_coords[3][3];
float xbwd_helical_coords[3][3];

namespace {

using namespace modelling_detail;

int nregions_of(const frame_t* f, int s) {
    const stem_t& S = f->stems[s];
    return std::max(0, std::min<int>(S.nregions, static_cast<int>(S.regions.size())));
}

int nincl_of(const frame_t* f, int s) { return std::max(0, std::min(f->stems[s].nincl, 20)); }

int incl_of(const frame_t* f, int s, int k) {
    const int t = f->stems[s].incl[k];
    return stem_ok(f, t) ? t : -1;
}

// Outer 5' and 3' bases of stem t (its first pair).
int o5(const frame_t* f, int t) { return stem_ok(f, t) ? base5(f, f->stems[t].first_pair) : -1; }
int o3(const frame_t* f, int t) { return stem_ok(f, t) ? base3(f, f->stems[t].first_pair) : -1; }

int partner_of(const frame_t* f, int t) {
    const int p = stem_ok(f, t) ? f->stems[t].pk_partner : 0;
    return p != 0 && stem_ok(f, p) ? p : 0;
}

bool second_pk(const frame_t* f, int t) { return partner_of(f, t) != 0 && f->stems[t].pk_second != 0; }
bool first_pk(const frame_t* f, int t) { return partner_of(f, t) != 0 && f->stems[t].pk_second == 0; }

// The last base of inner stem t on its 3' side: its outer 3' base, or that
// of its partner when t starts a pseudoknot.
int end3_of(const frame_t* f, int t) { return first_pk(f, t) ? o3(f, partner_of(f, t)) : o3(f, t); }

// Bases of region r of stem s: anchor a, top t, and their partners b, d.
struct region_bases {
    int a, t, b, d;
};

region_bases bases_of(const frame_t* f, int s, int r) {
    const region_rec& g = f->stems[s].regions[r];
    return {base5(f, g.first_pair), base5(f, g.last_pair), base3(f, g.first_pair), base3(f, g.last_pair)};
}

// Triad of i = C1'(j) + coords[r] along j's stored axes.
void place_from(frame_t* f, int i, int j, const float coords[3][3]) {
    float p0[3], ax[3][3], c[3][3];
    std::memcpy(p0, f->basepos(0, j), sizeof p0);
    std::memcpy(ax, f->nucs[j].axes, sizeof ax);
    std::memcpy(c, coords, sizeof c);
    for (int r = 0; r < 3; r++) {
        float* p = f->basepos(r, i);
        for (int m = 0; m < 3; m++) p[m] = p0[m] + c[r][0] * ax[0][m] + c[r][1] * ax[1][m] + c[r][2] * ax[2][m];
    }
}

void relative_triad(frame_t* f, int i, int j, float out[3][3]) {
    const float* p0 = f->basepos(0, j);
    const float(*ax)[3] = f->nucs[j].axes;
    float rel[3][3];
    for (int r = 0; r < 3; r++) {
        const float* p = f->basepos(r, i);
        const float d[3] = {p[0] - p0[0], p[1] - p0[1], p[2] - p0[2]};
        for (int k = 0; k < 3; k++) rel[r][k] = scalar_prod(d, ax[k]);
    }
    std::memcpy(out, rel, sizeof rel);
}

// Records i..last (ascending) relative to x, x's frame refreshed first.
void record_range(frame_t* f, int first, int last, int x) {
    if (first > last || !nuc_ok(f, x)) return;
    get_triads(f, x, 'V');
    for (int i = first; i <= last; i++) get_nuc_relcoords(i, x, f);
}

void generate_range(frame_t* f, int first, int last, int x) {
    for (int i = first; i <= last; i++) generate_nuc(i, x, f);
}

// The loop closed by stem s, cut into the segments recorded relative to its
// closing base: [first, last] as recorded, [gen_first, gen_last] as put back
// (a segment that starts at a pseudoknot's outer 3' base leaves that base to
// its own stem; the last segment of a second stem includes its innermost 3'
// base only in the record). pk_o3 gets the bases whose first record is also
// kept in rel_triad2.
struct loop_seg {
    int first, last, gen_first, gen_last;
};

std::vector<loop_seg> loop_segments(const frame_t* f, int s, std::vector<int>* pk_o3) {
    const stem_t& S = f->stems[s];
    const int c = base5(f, S.last_pair);
    const int d = base3(f, S.last_pair);
    const int n = nincl_of(f, s);
    std::vector<loop_seg> segs;
    auto add = [&segs](int first, int last, bool skip_first) {
        segs.push_back({first, last, skip_first ? first + 1 : first, last});
    };
    if (n == 0) {
        add(c + 1, d - 1, false);
        return segs;
    }
    for (int k = 0; k < n; k++) {
        if (incl_of(f, s, k) < 0) return {};  // a broken tree records nothing
    }
    const int P = partner_of(f, s);
    if (P == 0) {
        // s(T): after the inner stem, or from the outer 3' base of the
        // second stem of a pseudoknot that T starts.
        auto start = [&](int T, bool* skip) {
            *skip = false;
            if (first_pk(f, T)) {
                const int b = o3(f, partner_of(f, T));
                *skip = true;
                if (pk_o3) pk_o3->push_back(b);
                return b;
            }
            return o3(f, T) + 1;
        };
        bool skip = false;
        add(c + 1, o5(f, incl_of(f, s, 0)), false);
        for (int k = 1; k < n; k++) {
            const int st = start(incl_of(f, s, k - 1), &skip);
            add(st, o5(f, incl_of(f, s, k)), skip);
        }
        const int st = start(incl_of(f, s, n - 1), &skip);
        add(st, d - 1, skip);
    } else if (!second_pk(f, s)) {
        const int after_P = base5(f, f->stems[P].last_pair) + 1;
        auto start1 = [&](int T, bool* skip) {
            *skip = false;
            if (T == P) return after_P;
            if (first_pk(f, T)) {
                *skip = true;
                return o3(f, partner_of(f, T));
            }
            return o3(f, T) + 1;
        };
        bool skip = false;
        const int i0 = incl_of(f, s, 0);
        add(c + 1, o5(f, i0) - (i0 == P ? 1 : 0), false);
        for (int k = 1; k < n; k++) {
            const int st = start1(incl_of(f, s, k - 1), &skip);
            add(st, o5(f, incl_of(f, s, k)), skip);
        }
        const int T = incl_of(f, s, n - 1);
        add(T == P ? after_P : o3(f, T) + 1, d - 1, false);
    } else {
        auto start3 = [&](int T, bool* skip) {
            *skip = false;
            if (T != P && first_pk(f, T)) {
                *skip = true;
                return o3(f, partner_of(f, T));
            }
            return o3(f, T) + 1;
        };
        bool skip = false;
        for (int k = 1; k < n; k++) {
            const int st = start3(incl_of(f, s, k - 1), &skip);
            add(st, o5(f, incl_of(f, s, k)), skip);
        }
        const int st = start3(incl_of(f, s, n - 1), &skip);
        add(st, d, skip);
        segs.back().gen_last = d - 1;
    }
    return segs;
}

// ---- joins without a base between them ------------------------------------
//
// Two helices joined with no base between them cannot be joined later by
// refining a single strand (there is none): the second is placed so that
// the link between them is a bond, continuing the helix of the first (as a
// stem stacked there by the user does) where that keeps its other end in
// reach, else moved straight onto the link.

// Region r > 0 of stem s follows region r-1 with no base on one side of the
// loop between them (a bulge).
bool bulge_only(const frame_t* f, int s, int r) {
    const region_bases in = bases_of(f, s, r), out = bases_of(f, s, r - 1);
    return in.a == out.t + 1 || in.b + 1 == out.d;
}

// How inner stem s of a loop without pseudoknot partner meets the helix
// before it with no base between them: on its 5' side (after base j, the
// loop's closing base or the 3' end of the stem before it) or, for the last
// stem of a loop, on its 3' side (before base j, the closing pair's 3'
// base). A join may stack the stem coaxially only while the helix end it
// meets is free: a stem that met its own predecessor without a gap holds
// the end that both its strands leave from.
struct stem_join {
    int side = 0;  // 0 none, 5 or 3
    int j = 0;
    bool coaxial = false;
};

stem_join join_of(const frame_t* f, int s) {
    stem_join J;
    const int S = f->stems[s].parent;
    if (!stem_ok(f, S) || partner_of(f, S) != 0 || second_pk(f, s) || f->stems[s].stack_link != 0) return J;
    const int n = nincl_of(f, S);
    int k = 0;
    while (k < n && incl_of(f, S, k) != s) k++;
    if (k == n) return J;
    const int c = base5(f, f->stems[S].last_pair), d = base3(f, f->stems[S].last_pair);
    // The base before place i, 0 for the exterior loop's 5' end.
    auto before = [&](int i) {
        if (i == 0) return S == 0 ? 0 : c;
        const int T = incl_of(f, S, i - 1);
        return T < 0 ? 0 : end3_of(f, T);
    };
    auto joined5 = [&](int i) {
        const int p = before(i);
        return p > 0 && p + 1 == o5(f, incl_of(f, S, i));
    };
    if (joined5(k)) {
        J.side = 5;
        J.j = before(k);
        J.coaxial = k == 0 || !joined5(k - 1);
    } else if (S != 0 && k == n - 1 && partner_of(f, s) == 0 && o3(f, s) + 1 == d) {
        J.side = 3;
        J.j = d;
        J.coaxial = !joined5(0);
    }
    return J;
}

// Position of an atom of nucleotide i as its triad places it (the atoms
// themselves are rebuilt only at the end).
void atom_at(frame_t* f, int i, int role, float out[3]) {
    float triad[9];
    for (int k = 0; k < 3; k++) std::memcpy(triad + 3 * k, f->basepos(k, i), 3 * sizeof(float));
    triad_atom(f->nucs[i], triad, role, out);
}

// O3' of a to P of b.
float link_span(frame_t* f, int a, int b) {
    float o3[3], p[3];
    atom_at(f, a, ROLE_O3, o3);
    atom_at(f, b, ROLE_P, p);
    const float d[3] = {o3[0] - p[0], o3[1] - p[1], o3[2] - p[2]};
    return std::sqrt(scalar_prod(d, d));
}

// Length of the O3'-P bond (Å).
constexpr float BOND_O3P = 1.6f;

// Reach of a single strand of n bases between two fixed ones.
float strand_reach(int n) { return 6.0f * static_cast<float>(n + 1); }

// Closes the join of inner stem s (its anchor not yet stepped on): the
// stem continues the helix it meets (a coaxial stack), or else it moves
// straight until the O3'-P link of the join has a bond's length. Either
// move turns or shifts the stem's other end, so it is made only when the
// strand there stays within reach of a single strand, or gets no longer.
void close_join(frame_t* f, int s, const stem_join& J) {
    const int S = f->stems[s].parent;
    const int n = nincl_of(f, S);
    int k = 0;
    while (k < n && incl_of(f, S, k) != s) k++;
    const int a = o5(f, s), b = o3(f, s);
    if (k == n || !nuc_ok(f, a) || !nuc_ok(f, b)) return;
    // The strand at the stem's other end.
    int from, to;
    if (J.side == 5) {
        from = b;
        to = k + 1 < n ? o5(f, incl_of(f, S, k + 1)) : base3(f, f->stems[S].last_pair);
    } else {
        from = k > 0 ? end3_of(f, incl_of(f, S, k - 1)) : base5(f, f->stems[S].last_pair);
        to = a;
    }
    // A pseudoknot group is realigned afterwards: its far end is not kept.
    const bool measured = partner_of(f, s) == 0 && nuc_ok(f, from) && nuc_ok(f, to) && from < to;
    auto other_span = [&] {
        generate_nuc(b, a, f);
        return link_span(f, from, to);
    };
    float kept[3][3];
    for (int r = 0; r < 3; r++) std::memcpy(kept[r], f->basepos(r, a), sizeof kept[r]);
    auto restore = [&] {
        for (int r = 0; r < 3; r++) std::memcpy(f->basepos(r, a), kept[r], sizeof kept[r]);
    };
    const float before = measured ? other_span() : 0.0f;
    auto keeps = [&] {
        if (!measured) return true;
        const float after = other_span();
        return after <= strand_reach(to - from - 1) || after <= before;
    };
    if (J.coaxial) {
        do_fwd_helical(a, J.side == 5 ? J.j : base5(f, f->stems[S].last_pair), f);
        if (keeps()) return;
        restore();
    }
    // The straight move: the join's link shrinks to a bond along its line,
    // the stem moving against it on its 5' side and along it on its 3' side.
    float o3p[3], p[3];
    if (J.side == 5) {
        atom_at(f, J.j, ROLE_O3, o3p);
        atom_at(f, a, ROLE_P, p);
    } else {
        generate_nuc(b, a, f);
        atom_at(f, b, ROLE_O3, o3p);
        atom_at(f, J.j, ROLE_P, p);
    }
    const float v[3] = {p[0] - o3p[0], p[1] - o3p[1], p[2] - o3p[2]};
    const float len = std::sqrt(scalar_prod(v, v));
    if (!(len > BOND_O3P) || !std::isfinite(len)) return;
    const float shift = (J.side == 5 ? -1.0f : 1.0f) * (len - BOND_O3P) / len;
    for (int r = 0; r < 3; r++)
        for (int m = 0; m < 3; m++) f->basepos(r, a)[m] += shift * v[m];
    if (!keeps()) restore();
}

// Region r of stem s continues the helix of region r-1 across a bulge (no
// base on the other side): the bulge's bases need room between their two
// anchors, which the straight helix puts a bond apart. The region is bent
// about the joined link, as real bulges kink the helix, by the least angle
// (up to 40 degrees) that opens the anchors as far apart as the bases would
// keep them stacked in the helix (at most 12 Å): a bulge base squeezed
// into less room turns its phosphate into the O3' before it.
void open_bulge(frame_t* f, int s, int r) {
    const region_bases in = bases_of(f, s, r), out = bases_of(f, s, r - 1);
    const bool bulge3 = in.a == out.t + 1;  // the bases lie on the 3' strand
    const int n = bulge3 ? out.d - in.b - 1 : in.a - out.t - 1;
    if (n <= 0) return;
    // The joined link and the bulge's anchors: p below it, q in this region.
    const int j5 = bulge3 ? out.t : in.b, j3 = bulge3 ? in.a : out.d;
    const int p = bulge3 ? out.d : out.t, q = bulge3 ? in.b : in.a;
    float kept[3][3];
    for (int k = 0; k < 3; k++) std::memcpy(kept[k], f->basepos(k, in.a), sizeof kept[k]);
    auto restore = [&] {
        for (int k = 0; k < 3; k++) std::memcpy(f->basepos(k, in.a), kept[k], sizeof kept[k]);
    };
    generate_nuc(in.b, in.a, f);
    float o3h[3], ph[3], H[3], qpos[3], up[3];
    atom_at(f, j5, ROLE_O3, o3h);
    atom_at(f, j3, ROLE_P, ph);
    for (int m = 0; m < 3; m++) H[m] = 0.5f * (o3h[m] + ph[m]);
    // Up the helix: from the last pair below the bulge to the first above it.
    for (int m = 0; m < 3; m++)
        up[m] = 0.5f * (f->basepos(0, in.a)[m] + f->basepos(0, in.b)[m]) -
                0.5f * (f->basepos(0, out.t)[m] + f->basepos(0, out.d)[m]);
    atom_at(f, q, bulge3 ? ROLE_O3 : ROLE_P, qpos);
    const float lever[3] = {qpos[0] - H[0], qpos[1] - H[1], qpos[2] - H[2]};
    float axis[3];
    vector_prod(lever, up, axis);
    const float la = std::sqrt(scalar_prod(axis, axis));
    if (!(la > 1e-6f) || !std::isfinite(la)) return;
    for (float& x : axis) x /= la;
    // The bulge's anchors as a straight strand through its bases holds them.
    const int from = bulge3 ? in.b : p, to = bulge3 ? p : in.a;
    float triad[9], stacked[9], o3s[3], ps[3];
    for (int k = 0; k < 3; k++) std::memcpy(triad + 3 * k, f->basepos(k, from), 3 * sizeof(float));
    helical_steps(triad, n + 1, stacked);
    triad_atom(f->nucs[from], triad, ROLE_O3, o3s);
    triad_atom(f->nucs[to], stacked, ROLE_P, ps);
    const float d[3] = {ps[0] - o3s[0], ps[1] - o3s[1], ps[2] - o3s[2]};
    const float want = std::min(std::sqrt(scalar_prod(d, d)), 12.0f);
    auto opening = [&] {
        generate_nuc(in.b, in.a, f);
        return bulge3 ? link_span(f, in.b, p) : link_span(f, p, in.a);
    };
    for (int deg = 5; deg <= 40; deg += 5) {
        restore();
        for (int k = 0; k < 3; k++) {
            float* pt = f->basepos(k, in.a);
            const float v[3] = {pt[0] - H[0], pt[1] - H[1], pt[2] - H[2]};
            float w[3];
            rotate_3Dvector(v, deg / 57.3, axis, w);
            for (int m = 0; m < 3; m++) pt[m] = H[m] + w[m];
        }
        if (opening() >= want) return;
    }
}

// ---- movie pauses ------------------------------------------------------------
//
// A pause runs a local event loop, in which any callback may run: the movie
// box's Reset may start a new rebuild of the same frame, nested in the pause,
// and a load or delete may free the frame. Every rebuild in progress has a
// record here; a newer rebuild of its frame, the frame's release or its abort
// word mark it dead, and a dead rebuild returns from its pause without
// touching the frame again. Nothing is held across a pause but the frame
// pointer and indices.

struct movie_run {
    const frame_t* frame;
    bool dead;
    held_frame held;  // reads as null once the store has let the frame go
    bool gone() const { return dead || !held; }
};

std::vector<movie_run*> runs;

struct run_guard {
    movie_run run;
    bool superseded = false;  // a paused rebuild of the frame was abandoned
    explicit run_guard(frame_t* f) : run{f, false, f} {
        for (movie_run* r : runs) {
            if (r->frame == f && !r->gone()) {
                r->dead = true;
                superseded = true;
            }
        }
        runs.push_back(&run);
    }
    ~run_guard() { runs.erase(std::find(runs.begin(), runs.end(), &run)); }
    run_guard(const run_guard&) = delete;
    run_guard& operator=(const run_guard&) = delete;
};

movie_run* run_of(const frame_t* f) {
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if ((*it)->frame == f) return *it;
    }
    return nullptr;
}

// Waits until the user asks for the next step. Returns true to go on, false
// when the rebuild is abandoned (the abort word is cleared then).
bool wait_for_step(frame_t* f, movie_run* run) {
    // Answered by a step word, the abort request, the end of the movie mode
    // or the frame's release (looked at first: a released frame is not read).
    const auto answered = [f, run] {
        return run->gone() || f->movie_bp_step || f->movie_stem_step || f->movie_word || !f->movie_mode;
    };
    if (!answered()) local_wait(answered);
    if (run->gone()) return false;
    if (f->movie_word != 0) {
        f->movie_word = 0;
        return false;
    }
    return true;
}

// Region pause (stem_step false) or stem pause.
bool movie_pause(frame_t* f, movie_run* run, bool stem_step) {
    int& step = stem_step ? f->movie_stem_step : f->movie_bp_step;
    if (f->movie_mode == 0 || step == 0) return true;
    show_substitution(f);
    step = 0;
    return wait_for_step(f, run);
}

int gen_stem(int s, frame_t* f, movie_run* run, int depth) {
    if (!stem_ok(f, s) || depth > f->nstems + 1) return 1;
    const int nreg = nregions_of(f, s);
    if (second_pk(f, s)) {
        for (int r = nreg - 1; r >= 0; r--) {
            generate_region_downward(r, s, f);
            if (!movie_pause(f, run, false)) return 0;
        }
    } else {
        for (int r = 0; r < nreg; r++) {
            generate_region_upward(r, s, f);
            if (!movie_pause(f, run, false)) return 0;
        }
    }
    if (!movie_pause(f, run, true)) return 0;
    const int n = nincl_of(f, s);
    for (int k = second_pk(f, s) ? 1 : 0; k < n; k++) {
        const int t = incl_of(f, s, k);
        if (t > 0 && !gen_stem(t, f, run, depth + 1)) return 0;
    }
    return 1;
}

void get_stem_relcoords_at(int s, frame_t* f, int depth) {
    if (!stem_ok(f, s) || depth > f->nstems + 1) return;
    const int nreg = nregions_of(f, s);
    for (int r = 0; r < nreg; r++) get_reg_relcoords(r, s, f);
    const int n = nincl_of(f, s);
    for (int k = second_pk(f, s) ? 1 : 0; k < n; k++) {
        const int t = incl_of(f, s, k);
        if (t > 0) get_stem_relcoords_at(t, f, depth + 1);
    }
}

}  // namespace

// ---- step triads and frames ----------------------------------------------------

int get_frame(const float* triad, float axes[3][3]) {
    if (triad_frame(triad, triad + 3, triad + 6, axes)) return 1;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) axes[r][c] = r == c ? 1.0f : 0.0f;
    }
    return 0;
}

void helical_steps(const float* triad, int steps, float* out) {
    const float(*coords)[3] = steps > 0 ? xfwd_helical_coords : xbwd_helical_coords;
    float t[9];
    std::memcpy(t, triad, sizeof t);
    for (int n = 0; n < std::abs(steps); n++) {
        float ax[3][3], next[9];
        get_frame(t, ax);
        for (int r = 0; r < 3; r++)
            for (int m = 0; m < 3; m++)
                next[3 * r + m] = t[m] + coords[r][0] * ax[0][m] + coords[r][1] * ax[1][m] + coords[r][2] * ax[2][m];
        std::memcpy(t, next, sizeof t);
    }
    std::memcpy(out, t, sizeof t);
}

void triad_atom(const nuc_rec& n, const float* triad, int role, float out[3]) {
    const int a = n.role[role];
    float ax[3][3];
    if (a < 0 || a >= n.atom_count || a >= MAX_NUC_ATOMS || !triad_frame(triad, triad + 3, triad + 6, ax)) {
        std::memcpy(out, triad, 3 * sizeof(float));
        return;
    }
    const float* loc = n.atoms[a].loc;
    for (int m = 0; m < 3; m++) out[m] = triad[m] + loc[0] * ax[0][m] + loc[1] * ax[1][m] + loc[2] * ax[2][m];
}

void make_helical_coords() {
    const float* a = &A_triad.p[0][0];
    const float* u = &U_triad.p[0][0];
    float F[3][3];
    get_frame(a, F);
    for (int q = 0; q < 3; q++) {
        const float d[3] = {u[3 * q] - a[0], u[3 * q + 1] - a[1], u[3 * q + 2] - a[2]};
        for (int k = 0; k < 3; k++) xfwd_helical_coords[q][k] = scalar_prod(d, F[k]);
    }
    get_frame(u, F);
    for (int q = 0; q < 3; q++) {
        const float d[3] = {a[3 * q] - u[0], a[3 * q + 1] - u[1], a[3 * q + 2] - u[2]};
        for (int k = 0; k < 3; k++) xbwd_helical_coords[q][k] = scalar_prod(d, F[k]);
    }
}

void do_fwd_helical(int i, int j, frame_t* frame) {
    if (!nuc_ok(frame, i) || !nuc_ok(frame, j) || i == j) return;
    get_triads(frame, j, 'V');
    place_from(frame, i, j, xfwd_helical_coords);
}

void do_bwd_helical(int i, int j, frame_t* frame) {
    if (!nuc_ok(frame, i) || !nuc_ok(frame, j) || i == j) return;
    get_triads(frame, j, 'V');
    place_from(frame, i, j, xbwd_helical_coords);
}

static void x_helical_step(nuc_rec* target, nuc_rec* ref, const float coords[3][3]) {
    if (!target || !ref || target == ref) return;
    for (int k = 0; k < 3; k++) {
        if (ref->triad_atom[k] < 0 || ref->triad_atom[k] >= MAX_NUC_ATOMS) return;
        if (target->triad_atom[k] < 0 || target->triad_atom[k] >= MAX_NUC_ATOMS) return;
    }
    float triad[9];
    for (int k = 0; k < 3; k++) std::memcpy(triad + 3 * k, ref->atoms[ref->triad_atom[k]].pos, 3 * sizeof(float));
    float ax[3][3];
    if (triad_frame(triad, triad + 3, triad + 6, ax)) std::memcpy(ref->axes, ax, sizeof ax);
    for (int r = 0; r < 3; r++) {
        float* p = target->atoms[target->triad_atom[r]].pos;
        for (int m = 0; m < 3; m++) {
            p[m] = triad[m] + coords[r][0] * ref->axes[0][m] + coords[r][1] * ref->axes[1][m] +
                   coords[r][2] * ref->axes[2][m];
        }
    }
}

void xdo_fwd_helical(nuc_rec* target, nuc_rec* ref) { x_helical_step(target, ref, xfwd_helical_coords); }
void xdo_bwd_helical(nuc_rec* target, nuc_rec* ref) { x_helical_step(target, ref, xbwd_helical_coords); }

// ---- relative triads -------------------------------------------------------------

void get_nuc_relcoords(int i, int j, frame_t* frame) {
    if (!nuc_ok(frame, i) || !nuc_ok(frame, j)) return;
    relative_triad(frame, i, j, frame->nucs[i].rel_triad);
}

void get_nuc_b2relcoords(int i, int j, frame_t* frame) {
    if (!nuc_ok(frame, i) || !nuc_ok(frame, j)) return;
    relative_triad(frame, i, j, frame->nucs[i].rel_triad2);
}

void generate_nuc(int i, int j, frame_t* frame) {
    if (!nuc_ok(frame, i) || !nuc_ok(frame, j) || i == j) return;
    get_triads(frame, j, 'V');
    place_from(frame, i, j, frame->nucs[i].rel_triad);
}

// ---- recording -------------------------------------------------------------------

void get_reg_relcoords(int r, int s, frame_t* f) {
    if (!stem_ok(f, s) || r < 0 || r >= nregions_of(f, s)) return;
    const int nreg = nregions_of(f, s);
    const region_bases g = bases_of(f, s, r);
    record_range(f, g.b, g.b, g.a);
    if (!second_pk(f, s) && r < nreg - 1) {
        const region_bases next = bases_of(f, s, r + 1);
        record_range(f, g.t + 1, next.a, g.t);
        record_range(f, next.b + 1, g.d - 1, g.t);
    }
    if (second_pk(f, s) && r > 0) {
        const region_bases outer = bases_of(f, s, r - 1);
        record_range(f, outer.t, g.a - 1, g.a);
        record_range(f, g.b + 1, outer.d, g.a);
    }
    if (r == nreg - 1) {
        const int c = base5(f, f->stems[s].last_pair);
        std::vector<int> pk_o3;
        for (const loop_seg& seg : loop_segments(f, s, &pk_o3)) record_range(f, seg.first, seg.last, c);
        if (nuc_ok(f, c)) {
            get_triads(f, c, 'V');
            for (int b : pk_o3) get_nuc_b2relcoords(b, c, f);
        }
    }
}

void get_stem_relcoords(int s, frame_t* frame) { get_stem_relcoords_at(s, frame, 0); }

// ---- rebuilding ------------------------------------------------------------------

void generate_region_upward(int r, int s, frame_t* f) {
    if (!stem_ok(f, s) || r < 0 || r >= nregions_of(f, s)) return;
    const stem_t& S = f->stems[s];
    const int nreg = nregions_of(f, s);
    const region_bases g = bases_of(f, s, r);

    // Anchor: continues the helix of the parent or of an earlier sibling
    // stacked on this stem, or of the region before it; else stays put.
    if (r == 0) {
        const int U = S.stack_link;
        if (U > 0 && U < s && stem_ok(f, U)) {
            if (U == S.parent) do_fwd_helical(g.a, base5(f, f->stems[U].last_pair), f);
            else do_fwd_helical(g.a, o3(f, U), f);
        } else if (const stem_join J = join_of(f, s); J.side != 0) {
            close_join(f, s, J);
        }
    } else if (S.regions[r].stacked_prev) {
        do_fwd_helical(g.a, bases_of(f, s, r - 1).t, f);
    } else if (bulge_only(f, s, r)) {
        do_fwd_helical(g.a, bases_of(f, s, r - 1).t, f);
        open_bulge(f, s, r);
    }
    for (int i = g.a + 1; i <= g.t; i++) do_fwd_helical(i, i - 1, f);
    generate_nuc(g.b, g.a, f);
    for (int i = g.b - 1; i >= g.d; i--) do_bwd_helical(i, i + 1, f);

    if (r < nreg - 1) {
        const region_bases next = bases_of(f, s, r + 1);
        generate_range(f, g.t + 1, next.a, g.t);
        generate_range(f, next.b + 1, g.d - 1, g.t);
    } else {
        const int c = base5(f, S.last_pair);
        for (const loop_seg& seg : loop_segments(f, s, nullptr)) generate_range(f, seg.gen_first, seg.gen_last, c);
    }
}

void generate_region_downward(int r, int s, frame_t* f) {
    if (!stem_ok(f, s) || r < 0 || r >= nregions_of(f, s)) return;
    const stem_t& S = f->stems[s];
    const int nreg = nregions_of(f, s);
    const region_bases g = bases_of(f, s, r);
    const bool innermost = r == nreg - 1;

    if (!innermost) {
        // The record of d(r) was overwritten by the interior loop of the
        // region inside (relative to that region's anchor); t(r) and d(r)
        // still keep their pair geometry, so take d(r) from t(r) afresh.
        record_range(f, g.d, g.d, g.t);
    }
    if (innermost) {
        const int P = partner_of(f, s);
        if (P != 0 && S.stack_inner == P) dock_second_stem(f, s, P, g.t);
    } else {
        do_bwd_helical(g.t, bases_of(f, s, r + 1).a, f);
    }
    for (int i = g.t - 1; i >= g.a; i--) do_bwd_helical(i, i + 1, f);
    generate_nuc(g.d, g.t, f);
    for (int i = g.d + 1; i <= g.b; i++) do_fwd_helical(i, i - 1, f);

    if (innermost) {
        const int c = base5(f, S.last_pair);
        for (const loop_seg& seg : loop_segments(f, s, nullptr)) generate_range(f, seg.gen_first, seg.gen_last, c);
    }
    if (r > 0) {
        const region_bases outer = bases_of(f, s, r - 1);
        for (int i = g.a - 1; i >= outer.t; i--) generate_nuc(i, g.a, f);
        generate_range(f, g.b + 1, outer.d, g.a);
    }
}

int generate_stem(int s, frame_t* frame) {
    if (movie_run* run = run_of(frame)) return gen_stem(s, frame, run, 0);
    run_guard guard(frame);
    return gen_stem(s, frame, &guard.run, 0);
}

void generate_free_ends(frame_t* f) {
    if (f->stems.empty()) return;
    const int n = nincl_of(f, 0);
    const int start = n > 0 ? o5(f, incl_of(f, 0, 0)) : f->len;
    for (int i = start - 1; i >= 1; i--) do_bwd_helical(i, i + 1, f);
    if (n > 0) {
        const int T = incl_of(f, 0, n - 1);
        const int P = partner_of(f, T);
        const int from = P != 0 ? o3(f, P) : o3(f, T);
        for (int i = from + 1; i <= f->len; i++) do_fwd_helical(i, i - 1, f);
    }
}

int do_stacking(frame_t* f, int first, int last) {
    if (first >= last || first < 0 || last > f->len || !nuc_ok(f, last)) return 0;
    get_triads(f, last, 'V');
    for (int j = last + 1; j <= f->len; j++) get_nuc_relcoords(j, last, f);
    for (int k = first; k < last; k++) {
        do_fwd_helical(k + 1, k, f);
        update_nuc(f, k + 1);
    }
    for (int j = last + 1; j <= f->len; j++) {
        generate_nuc(j, last, f);
        update_nuc(f, j);
    }
    return 0;
}

void impose_single_strand_helicity(frame_t* f) {
    if (f->stems.empty()) return;
    const int n = nincl_of(f, 0);
    if (n == 0) {
        do_stacking(f, 1, f->len);
        return;
    }
    for (int k = 0; k < n; k++) {
        if (incl_of(f, 0, k) < 0) return;
    }
    do_stacking(f, 1, o5(f, incl_of(f, 0, 0)));
    for (int k = 1; k < n; k++) {
        const int A = incl_of(f, 0, k - 1), B = incl_of(f, 0, k);
        if (partner_of(f, A) != 0 && partner_of(f, B) != 0) {
            const int first = o3(f, partner_of(f, A));
            do_fwd_helical(first, first - 1, f);
            update_nuc(f, first);
            do_stacking(f, first, o5(f, B));
        }
    }
    const int T = incl_of(f, 0, n - 1);
    int first = o3(f, T);
    if (const int P = partner_of(f, T)) {
        first = o3(f, P);
        do_fwd_helical(first, first - 1, f);
        update_nuc(f, first);
    }
    do_stacking(f, first, f->len);
}

void show_substitution(frame_t* f) {
    update_all_nucs(f);
    do_splinefit(f);
    const int slot = slot_of(f);
    if (slot >= 0) slot_changed(slot, slot_change::frames_changed);
}

int do_helixSubMethod(frame_t* f) {
    if (!f || f->len < 1 || f->nucs.size() < static_cast<size_t>(f->len) + 2) return 0;
    run_guard guard(f);
    movie_run* run = &guard.run;
    // A rebuild started while another of this frame is paused (the movie
    // box's Reset) takes its place; an abort request was meant for that one.
    if (guard.superseded) f->movie_word = 0;
    if (f->movie_mode != 0 && !wait_for_step(f, run)) return 0;
    make_helical_coords();
    if (!f->stems.empty()) {
        get_stem_relcoords(0, f);
        if (!gen_stem(0, f, run, 0)) return 0;
        generate_pseudoknot_helical_extensions(f);
        do_all_intra_pseudoknot_rotations(f);
        close_second_stem_loops(f);
        realign_all_pseudoknots(f);
        impose_single_strand_helicity(f);
    }
    update_all_nucs(f);
    define_reset_triangles(f);
    return 1;
}

int movie_rebuild_paused(const frame_t* frame) {
    for (movie_run* r : runs) {
        if (r->frame == frame && !r->gone()) return 1;
    }
    return 0;
}

// ---- debug dumps -----------------------------------------------------------------

void output_abscoords(int tag, int i, frame_t* f) {
    if (!nuc_ok(f, i)) return;
    std::fprintf(stderr, "token=%d,base_no=%d:\n", tag, i);
    for (int k = 0; k < 3; k++) {
        const float* p = f->basepos(k, i);
        std::fprintf(stderr, "%8.3f%8.3f%8.3f\n", p[0], p[1], p[2]);
    }
}

void output_all_abscoords(frame_t* f) {
    for (int i = 1; i <= f->len; i++) output_abscoords(0, i, f);
}

// ---- loop refinement walk ------------------------------------------------------

void refine_region_loop(int, int, frame_t*) {}

namespace {

void refine_branch_loops_at(int s, frame_t* f, int depth, std::vector<branch_loop_step>& out) {
    if (!stem_ok(f, s) || depth > f->nstems + 1) return;
    for (int k = 0; k < nincl_of(f, s); k++) {
        if (k == 0 && second_pk(f, s)) continue;
        const int t = incl_of(f, s, k);
        if (t > 0 && t != s) refine_branch_loops_at(t, f, depth + 1, out);
    }
    if (s == 0) return;
    for (int r = nregions_of(f, s) - 1; r >= 0; r--) {
        out.push_back({s, r});
        refine_region_loop(r, s, f);
    }
}

}  // namespace

std::vector<branch_loop_step> refine_branch_loops(int s, frame_t* frame) {
    std::vector<branch_loop_step> out;
    if (frame) refine_branch_loops_at(s, frame, 0, out);
    return out;
}
