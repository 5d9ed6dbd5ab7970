// Second pseudoknot stems docked on their partners. The stem is a rigid
// function of its innermost 5' base t (its 5' strand steps back from t, its
// 3' strand follows from t's partner), so the ends of its loops are known
// before it is grown, and a bend of the junction is chosen on t alone.
#include "modelling/build3d/pseudoknot_docking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "model/geometry.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"

using namespace modelling_detail;

namespace {

// Å per backbone step a loop is given when the stems are placed, and the
// most a single strand reaches (the closure needs some slack).
constexpr float REACH_EASY = 5.5f;
constexpr float REACH = 6.0f;
// A short strand reaches less (strand_end_to_end): the loop is given a
// share of that.
constexpr float SHARE_EASY = 0.85f;
constexpr float SHARE = 0.95f;
// A join of no base has nothing to bridge it: it must close.
constexpr float JOIN_EASY = 1.8f;
constexpr float JOIN = 2.0f;
constexpr int MAX_BEND = 180;  // degrees
constexpr int BEND_STEP = 5;
// Heavy atoms of the two stems kept at least this far apart by a bend (or
// as far as the straight stack keeps them, when that is less).
constexpr float CLEAR = 2.2f;
// The least distances of heavy atoms a bend may leave, in turn, where no
// bend reaches with the stems farther apart.
constexpr float CROWDED[] = {2.0f, 1.8f, 1.6f, 1.4f, 1.2f};
// Nucleotides whose C1' atoms are farther apart have no atoms this close.
constexpr float NEAR_C1 = 16.0f;

struct triad {
    float p[3][3];
};

triad triad_of(frame_t* f, int i) {
    triad t;
    for (int k = 0; k < 3; k++) std::memcpy(t.p[k], f->basepos(k, i), sizeof t.p[k]);
    return t;
}

triad stepped(const triad& from, int steps) {
    triad t;
    helical_steps(&from.p[0][0], steps, &t.p[0][0]);
    return t;
}

// The triad that rel places in the frame of triad ref.
triad placed_from(const triad& ref, const float rel[3][3]) {
    float ax[3][3];
    get_frame(&ref.p[0][0], ax);
    triad t;
    for (int r = 0; r < 3; r++)
        for (int m = 0; m < 3; m++)
            t.p[r][m] = ref.p[0][m] + rel[r][0] * ax[0][m] + rel[r][1] * ax[1][m] + rel[r][2] * ax[2][m];
    return t;
}

triad turned(const triad& t, const float X[3], const float axis[3], double radians) {
    triad out;
    for (int r = 0; r < 3; r++) {
        const float v[3] = {t.p[r][0] - X[0], t.p[r][1] - X[1], t.p[r][2] - X[2]};
        float w[3];
        rotate_3Dvector(v, radians, axis, w);
        for (int m = 0; m < 3; m++) out.p[r][m] = X[m] + w[m];
    }
    return out;
}

bool is_heavy(const char* name) {
    const char* c = name;
    while (*c >= '0' && *c <= '9') c++;
    return *c != '\0' && *c != 'H';
}

// The heavy atoms of nucleotide i were its triad t.
struct nuc_atoms {
    int i;
    float c1[3];
    std::vector<std::array<float, 3>> heavy;
    int o3 = -1, p = -1;  // places of its O3' and P in heavy
    float radius = 0;     // of its heavy atoms about c1
};

nuc_atoms atoms_of(const frame_t* f, int i, const triad& t) {
    nuc_atoms out{i, {t.p[0][0], t.p[0][1], t.p[0][2]}, {}};
    const nuc_rec& n = f->nucs[i];
    float ax[3][3];
    if (!triad_frame(t.p[0], t.p[1], t.p[2], ax)) return out;
    for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++) {
        if (!is_heavy(n.atoms[a].name)) continue;
        if (a == n.role[ROLE_O3]) out.o3 = int(out.heavy.size());
        if (a == n.role[ROLE_P]) out.p = int(out.heavy.size());
        const float* loc = n.atoms[a].loc;
        std::array<float, 3> q;
        for (int m = 0; m < 3; m++) q[m] = t.p[0][m] + loc[0] * ax[0][m] + loc[1] * ax[1][m] + loc[2] * ax[2][m];
        out.heavy.push_back(q);
        out.radius = std::max(out.radius, point_distance(q.data(), out.c1));
    }
    return out;
}

// The O3' of `from` and the P of `to`: a link, or the nick of a stack where
// `to` stands where `from`'s chain neighbour would.
struct link_atoms {
    int from = 0, to = 0;
    bool holds(const nuc_atoms& x, size_t a, const nuc_atoms& y, size_t b) const {
        return (x.i == from && y.i == to && int(a) == x.o3 && int(b) == y.p) ||
               (y.i == from && x.i == to && int(b) == y.o3 && int(a) == x.p);
    }
};

// Least distance of the heavy atoms of two nucleotides, the O3'-P link of
// chain neighbours and the atoms of the nick aside, or `within` (at most
// NEAR_C1) where none are nearer; once it is under `enough` the rest is not
// looked at.
float least_distance(const nuc_atoms& x, const nuc_atoms& y, const link_atoms& nick, float enough = 0,
                     float within = NEAR_C1) {
    within = std::min(within, NEAR_C1);
    if (point_distance(x.c1, y.c1) > NEAR_C1) return within;
    const nuc_atoms& lo = x.i < y.i ? x : y;
    const nuc_atoms& hi = x.i < y.i ? y : x;
    const link_atoms link{lo.i, lo.i + 1};
    // Atoms are set aside only between chain neighbours or across the nick.
    const bool aside =
        hi.i == lo.i + 1 || (nick.from == lo.i && nick.to == hi.i) || (nick.from == hi.i && nick.to == lo.i);
    float least2 = within * within;
    for (size_t a = 0; a < lo.heavy.size(); a++) {
        // An atom farther from hi's C1' than hi's radius and the least
        // distance so far (with a margin for rounding) meets none nearer.
        if (point_distance(lo.heavy[a].data(), hi.c1) > hi.radius + std::sqrt(least2) + 1e-3f) continue;
        for (size_t b = 0; b < hi.heavy.size(); b++) {
            if (aside && (link.holds(lo, a, hi, b) || nick.holds(lo, a, hi, b))) continue;
            const float* p = lo.heavy[a].data();
            const float* q = hi.heavy[b].data();
            const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
            least2 = std::min(least2, dx * dx + dy * dy + dz * dz);
        }
        if (least2 < enough * enough) break;
    }
    return std::sqrt(least2);
}

// A pseudoknot being docked: its partner P placed, the second stem s to
// come from t. Loops run from the O3' of `from` to the P of `to`.
struct pk_dock {
    frame_t* f;
    int t, b_out, d_in, last_pair, pairs;
    struct loop {
        int from, to;
    };
    std::vector<loop> loops;
    std::vector<nuc_atoms> partner;  // the partner's strands as placed
    // A stack on the partner leaves a nick on the strand it does not join:
    // the atoms about it stand a link apart, which the coaxial nick step
    // opens. They are not a contact of the two stems.
    link_atoms nick;

    // The second stem's 5' strand (t first), and its 3' strand (d_in first),
    // as grown from triad T of t.
    void grow(const triad& T, std::vector<triad>* s5, std::vector<triad>* s3) const {
        s5->clear();
        s3->clear();
        for (int k = 0; k < pairs; k++) s5->push_back(stepped(T, -k));
        const triad D = placed_from(T, f->nucs[d_in].rel_triad);
        for (int k = 0; k < pairs; k++) s3->push_back(stepped(D, k));
    }

    // Tiers of a placement, best first: every loop easily within a short
    // strand's reach, within it, within a long strand's reach, beyond it.
    enum { SHORT_EASY, SHORT, REACHED, NOT_REACHED };
    struct fit {
        int tier;
        float excess;        // sum over the loops of their span beyond a long strand's reach
        float short_excess;  // ... beyond a short strand's reach
        float short_easy;    // ... beyond its easy reach
        float clearance;     // least distance of heavy atoms of the two stems
    };

    // The fit of the stem grown from T; its clearance only when asked for
    // (the loops' reach is cheap to measure, the atoms of two stems not).
    fit measure(const triad& T, bool clearance = true) const {
        std::vector<triad> s5, s3;
        grow(T, &s5, &s3);
        auto now = [&](int i) { return i == t ? s5.front() : i == b_out ? s5.back() : i == d_in ? s3.front() : triad_of(f, i); };
        fit r{SHORT_EASY, 0.0f, 0.0f, 0.0f, 1e30f};
        for (const loop& l : loops) {
            float o3[3], p[3];
            const triad x = now(l.from), y = now(l.to);
            triad_atom(f->nucs[l.from], &x.p[0][0], ROLE_O3, o3);
            triad_atom(f->nucs[l.to], &y.p[0][0], ROLE_P, p);
            const float span = point_distance(o3, p), steps = float(l.to - l.from);
            const bool join = l.to == l.from + 1;
            const float end_to_end = strand_end_to_end(l.to - l.from - 1);
            r.excess += std::max(0.0f, span - (join ? JOIN : REACH * steps));
            r.short_excess += std::max(0.0f, span - (join ? JOIN : std::min(REACH * steps, SHARE * end_to_end)));
            r.short_easy += std::max(0.0f, span - (join ? JOIN_EASY : std::min(REACH_EASY * steps, SHARE_EASY * end_to_end)));
        }
        r.tier = r.excess > 0 ? NOT_REACHED : r.short_excess > 0 ? REACHED : r.short_easy > 0 ? SHORT : SHORT_EASY;
        if (clearance) r.clearance = clearance_of(s5, s3);
        return r;
    }

    // Least distance of heavy atoms of the second stem grown as s5, s3 and
    // of its partner; once under `enough` it is not looked for further.
    float clearance_of(const std::vector<triad>& s5, const std::vector<triad>& s3, float enough = 0) const {
        float least = 1e30f;
        for (int k = 0; k < pairs && least >= enough; k++) {
            for (const nuc_atoms& x : {atoms_of(f, base5(f, last_pair - k), s5[size_t(k)]),
                                       atoms_of(f, base3(f, last_pair - k), s3[size_t(k)])})
                for (const nuc_atoms& y : partner) least = std::min(least, least_distance(x, y, nick, enough, least));
        }
        return least;
    }
};

// True when candidate a (bent by angle_a degrees) is better than b.
bool better(const pk_dock::fit& a, float angle_a, const pk_dock::fit& b, float angle_b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.tier == pk_dock::NOT_REACHED && a.excess != b.excess) return a.excess < b.excess;
    if (a.tier == pk_dock::REACHED && a.short_excess != b.short_excess) return a.short_excess < b.short_excess;
    if (angle_a != angle_b) return angle_a < angle_b;
    return a.short_easy < b.short_easy;
}

// A placement of the second stem: the triad of t, how well its loops reach,
// and the bend (degrees) from its straight stack.
struct docking {
    triad T;
    pk_dock::fit r;
    float angle;
};

// The pseudoknot of second stem s (grown from t) on its partner P, or false
// when a base is missing or no loop of it runs without a stem of its own.
bool dock_of(frame_t* f, int s, int P, int t, pk_dock* d) {
    const stem_t& S = f->stems[s];
    const stem_t& SP = f->stems[P];
    const int a_out = base5(f, SP.first_pair), a_in = base5(f, SP.last_pair);
    const int c_in = base3(f, SP.last_pair), c_out = base3(f, SP.first_pair);
    *d = pk_dock{f, t, base5(f, S.first_pair), base3(f, S.last_pair), S.last_pair, S.last_pair - S.first_pair + 1, {}, {}, {}};
    for (int i : {a_out, a_in, c_in, c_out, d->b_out, d->d_in})
        if (!nuc_ok(f, i)) return false;
    if (d->pairs < 1 || !(a_in < d->b_out && t < c_in && c_out < d->d_in)) return false;
    auto unpaired = [f](int from, int to) {
        for (int i = from + 1; i < to; i++)
            if (f->nucs[i].paired) return false;
        return true;
    };
    for (const pk_dock::loop& l : {pk_dock::loop{a_in, d->b_out}, pk_dock::loop{t, c_in}, pk_dock::loop{c_out, d->d_in}})
        if (unpaired(l.from, l.to)) d->loops.push_back(l);
    if (d->loops.empty()) return false;
    for (int k = SP.first_pair; k <= SP.last_pair; k++)
        for (int i : {base5(f, k), base3(f, k)})
            if (nuc_ok(f, i)) d->partner.push_back(atoms_of(f, i, triad_of(f, i)));
    return true;
}

// What is known of the bends of one stack, by turn vector: how its loops
// fit and, once measured, its clearance, exact or (cut short) only under
// the least distance it was measured for.
struct bend_known {
    bool measured = false;
    pk_dock::fit r{};
    bool cleared = false, exact = false;
    float clearance = 0;
};
using bends_known = std::map<std::array<float, 3>, bend_known>;

// The least bend about X of the stem grown from T0 that brings its loops
// within reach, keeping heavy atoms of the two stems `least` apart.
docking bend_into_reach(const pk_dock& d, const triad& T0, const float X[3], float least,
                        const pk_dock::fit& straight, bends_known* known) {
    // A bend is a turn vector (axis times degrees): whole bends of the 26
    // axes of a cube's faces, edges and corners first, then the best one
    // refined in finer steps.
    struct bend {
        float v[3];
        float angle;
        pk_dock::fit r;
    };
    bend best{{0, 0, 0}, 0.0f, straight};
    // A bend is kept when its loops fit better and it keeps the stems far
    // enough apart; the clearance is measured only for a better fit.
    auto consider = [&](const float v[3]) {
        bend b{{v[0], v[1], v[2]}, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), straight};
        if (!(b.angle > 1e-3f) || b.angle > MAX_BEND) return false;
        const float axis[3] = {v[0] / b.angle, v[1] / b.angle, v[2] / b.angle};
        const triad T = turned(T0, X, axis, b.angle / 57.3);
        bend_known& k = (*known)[{v[0], v[1], v[2]}];
        if (!k.measured) {
            k.r = d.measure(T, false);
            k.measured = true;
        }
        b.r = k.r;
        if (!better(b.r, b.angle, best.r, best.angle)) return false;
        const float enough = least - 1e-3f;
        if (!k.exact && !(k.cleared && k.clearance < enough)) {
            std::vector<triad> s5, s3;
            d.grow(T, &s5, &s3);
            k.clearance = d.clearance_of(s5, s3, enough);
            k.cleared = true;
            k.exact = k.clearance >= enough;
        }
        b.r.clearance = k.clearance;
        if (b.r.clearance < enough) return false;
        best = b;
        return true;
    };
    for (int angle = BEND_STEP; angle <= MAX_BEND && best.r.tier != pk_dock::SHORT_EASY; angle += BEND_STEP)
        for (int x = -1; x <= 1; x++)
            for (int y = -1; y <= 1; y++)
                for (int z = -1; z <= 1; z++) {
                    const float n = std::sqrt(float(x * x + y * y + z * z));
                    if (n == 0) continue;
                    const float v[3] = {angle * x / n, angle * y / n, angle * z / n};
                    consider(v);
                }
    for (float step : {2.0f, 1.0f, 0.5f}) {
        for (int pass = 0; pass < 40; pass++) {
            bool moved = false;
            for (int k = 0; k < 6; k++) {
                float v[3] = {best.v[0], best.v[1], best.v[2]};
                v[k / 2] += k % 2 ? -step : step;
                moved = consider(v) || moved;
            }
            if (!moved) break;
        }
    }
    docking out{T0, best.r, best.angle};
    if (best.angle > 0) {
        const float axis[3] = {best.v[0] / best.angle, best.v[1] / best.angle, best.v[2] / best.angle};
        out.T = turned(T0, X, axis, best.angle / 57.3);
    }
    return out;
}

// The join of no base from the partner's outer 3' base to the stem's
// innermost 3' base, closed by a stack beyond the partner's outer pair.
constexpr int OUTER_JOIN = 4;

// The second stem stacked from T0, bent where its loops need: about its own
// atom of a join of no base that T0 closes, which so stays closed (a 3'
// join: the O3' of t; a 5' join: the P of b_out; the outer join: the P of
// d_in), else about the middle of its innermost pair.
docking dock_from(const pk_dock& d, const triad& T0, int join) {
    const pk_dock::fit straight = d.measure(T0);
    if (straight.tier == pk_dock::SHORT_EASY) return {T0, straight, 0.0f};
    std::vector<triad> s5, s3;
    d.grow(T0, &s5, &s3);
    float X[3];
    if (join == 3) {
        triad_atom(d.f->nucs[d.t], &T0.p[0][0], ROLE_O3, X);
    } else if (join == 5) {
        triad_atom(d.f->nucs[d.b_out], &s5.back().p[0][0], ROLE_P, X);
    } else if (join == OUTER_JOIN) {
        triad_atom(d.f->nucs[d.d_in], &s3.front().p[0][0], ROLE_P, X);
    } else {
        for (int m = 0; m < 3; m++) X[m] = 0.5f * (s5.front().p[0][m] + s3.front().p[0][m]);
    }
    const float least = std::min(CLEAR, straight.clearance);
    bends_known known;
    docking best = bend_into_reach(d, T0, X, least, straight, &known);
    // Where no bend that keeps the stems that far apart brings the loops
    // within what strands of their lengths reach (the closure bridges no
    // more), the stems may come closer, a step at a time (never
    // overlapping): a step's bend is taken where it brings the loops better
    // within reach, until one brings them within it.
    for (float crowded : CROWDED) {
        if (best.r.tier < pk_dock::REACHED || crowded >= least) continue;
        const docking closer = bend_into_reach(d, T0, X, crowded, straight, &known);
        if (closer.r.tier < best.r.tier) best = closer;
    }
    return best;
}

unplaced_watch* open_watch = nullptr;

}  // namespace

unplaced_watch::unplaced_watch(const frame_t* frame) : frame_(frame), outer_(open_watch) { open_watch = this; }

unplaced_watch::~unplaced_watch() { open_watch = outer_; }

std::vector<unplaced_knot> unplaced_watch::unplaced(const frame_t* f) const {
    auto beyond_reach = [f](const std::pair<int, int>& l) {
        const float* o3 = role_atom_pos(f, l.first, ROLE_O3);
        const float* p = role_atom_pos(f, l.second, ROLE_P);
        if (!o3 || !p) return false;
        const int steps = l.second - l.first;
        return point_distance(o3, p) > (steps == 1 ? JOIN : REACH * float(steps));
    };
    std::vector<unplaced_knot> out;
    for (const note& n : notes_) {
        bool seen = false;
        for (const unplaced_knot& k : out) seen = seen || k.second == n.knot.second;
        if (!seen && std::any_of(n.loops.begin(), n.loops.end(), beyond_reach)) out.push_back(n.knot);
    }
    return out;
}

void dock_second_stem(frame_t* f, int s, int P, int t) {
    const stem_t& S = f->stems[s];
    const stem_t& SP = f->stems[P];
    const int a_in = base5(f, SP.last_pair), c_in = base3(f, SP.last_pair);
    if (!nuc_ok(f, t) || !nuc_ok(f, a_in) || !nuc_ok(f, c_in)) return;
    // The stacks tried: on the partner's 3' strand with the 3' join closed
    // (as the 2D drawing stacks them); on its 5' strand with the 5' join
    // closed, when that join has no base (also tried when both have none);
    // else beyond the innermost pair with a level left free for the loop;
    // and beyond the outer pair when the outer join has no base.
    const bool join3 = c_in == t + 1;
    const bool join5 = SP.pk_place == 0 && base5(f, S.first_pair) == a_in + 1;
    // The nick of a stack: on the 3' join's, the partner's 5' strand runs on
    // into the stem's 3' strand; on the 5' join's, the stem's 3' strand into
    // the partner's 3' strand.
    struct start {
        triad T0;
        int join;
        link_atoms nick;
    };
    std::vector<start> starts;
    if (join3) starts.push_back({stepped(triad_of(f, c_in), -1), 3, {a_in, base3(f, S.last_pair)}});
    if (join5)
        starts.push_back({stepped(triad_of(f, a_in), std::max(1, S.last_pair - S.first_pair + 1)), 5,
                          {base3(f, S.first_pair), c_in}});
    if (starts.empty()) starts.push_back({stepped(triad_of(f, c_in), -2), 0, {}});
    // Beyond the partner's outer pair, when the partner's 3' strand runs on
    // into the stem's 3' strand without a base: t one step before the
    // partner's outer 5' base, whose P then faces t's O3' across the nick.
    const int a_out = base5(f, SP.first_pair), c_out = base3(f, SP.first_pair);
    if (nuc_ok(f, a_out) && c_out + 1 == base3(f, S.last_pair))
        starts.push_back({stepped(triad_of(f, a_out), -1), OUTER_JOIN, {t, a_out}});
    pk_dock d{};
    docking best{starts.front().T0, {}, 0.0f};
    if (dock_of(f, s, P, t, &d)) {
        for (size_t k = 0; k < starts.size(); k++) {
            d.nick = starts[k].nick;
            const docking here = dock_from(d, starts[k].T0, starts[k].join);
            if (k == 0 || better(here.r, here.angle, best.r, best.angle)) best = here;
        }
        // Two joins of no base hold the stem fast: no bend of it helps the
        // loop left beyond reach.
        int joins = 0;
        for (const pk_dock::loop& l : d.loops) joins += l.to == l.from + 1;
        if (open_watch && open_watch->frame_ == f && joins >= 2 && best.r.tier == pk_dock::NOT_REACHED) {
            unplaced_watch::note n{{s, P}, {}};
            for (const pk_dock::loop& l : d.loops) n.loops.push_back({l.from, l.to});
            open_watch->notes_.push_back(n);
        }
    }
    for (int m = 0; m < 3; m++) std::memcpy(f->basepos(m, t), best.T.p[m], sizeof best.T.p[m]);
}
