// Loops closed in torsion space against the held atoms.
#include "modelling/build3d/loop_closure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "modelling/build3d/ccd.h"
#include "modelling/build3d/helix_placement.h"
#include "modelling/build3d/nucleotides.h"

namespace {

constexpr double DEG = M_PI / 180.0;
constexpr double LINK_TOL = 0.05;    // an O3'-P this close to a bond's length is closed (Å)
constexpr int CHECKED = 4;           // candidates of a step whose atoms are checked
constexpr int BEAM = 6;              // partial strands kept after the first start
constexpr double CLASH_WEIGHT = 4;   // of a candidate's clash score against its distance from the way
constexpr double REACH_WEIGHT = 4;   // of the distance the rest of the strand falls short by (per Å²)
constexpr double HOME_WEIGHT = 3;    // of the last nucleotide's distance from its home
constexpr double EASY = 0.75;        // share of a strand's reach it bridges easily
constexpr double WAY_WEIGHT = 0.1;   // of a sugar's distance from its way (per Å²)

double link_length(const frame_t* f, int a, int b) {
    const float* o3 = role_atom_pos(f, a, ROLE_O3);
    const float* p = role_atom_pos(f, b, ROLE_P);
    return o3 && p ? distance(to_vec(o3), to_vec(p)) : 1e9;
}

// A small deterministic generator: the same model gets the same loops.
struct splitmix {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
};

// Torsions of one step (epsilon, zeta, alpha, beta, gamma; radians).
using step_torsions = std::array<double, 5>;

// The steps a strand grows by: the staggered values of zeta, alpha and
// gamma with epsilon and beta of the A-form; the wide set adds the other
// values of epsilon and beta.
std::vector<step_torsions> step_library(bool wide) {
    std::vector<step_torsions> out;
    const std::vector<double> eps = wide ? std::vector<double>{-155, -95} : std::vector<double>{-155};
    const std::vector<double> beta = wide ? std::vector<double>{180, 140, -140} : std::vector<double>{180};
    for (double e : eps)
        for (double z : {-70.0, 70.0, 180.0})
            for (double a : {-68.0, 68.0, 180.0})
                for (double b : beta)
                    for (double g : {54.0, 180.0, -60.0}) out.push_back({e * DEG, z * DEG, a * DEG, b * DEG, g * DEG});
    return out;
}

struct strand_scratch {
    std::vector<int> nuc;
    std::vector<std::uint8_t> kind;
    std::vector<vec3> pos;
};

// A strand grown so far: its steps, what they cost, and its atoms.
struct partial_strand {
    std::vector<step_torsions> steps;
    double cost = 0;
    std::vector<vec3> atoms;  // riders of its nucleotides, in chain order
};

// Grows the strand one nucleotide at a time from its 5' anchor, keeping the
// `beam` best partial strands: each is extended by the library's steps
// that bring the new nucleotide's sugar near its place on the way and leave
// the rest able to reach the 3' anchor easily (the last nucleotide goes
// where the anchor's phosphate wants the O3' and C3' before it, home); the
// best few of those are checked against the held atoms and the strand's
// own. With rng set, each step is spread a little and the costs jittered.
// The chain is left with the best strand's torsions.
void grow_strand(backbone_chain* c, const std::vector<std::array<vec3, 3>>& way, const vec3 home[2],
                 clash_grid* held, strand_scratch* s, const std::vector<step_torsions>& library, int beam,
                 splitmix* rng, const step_torsions* first_step = nullptr) {
    std::vector<partial_strand> paths(1), next;
    const std::vector<step_torsions> first_only = first_step ? std::vector<step_torsions>{*first_step} : library;
    struct option {
        double cost;
        size_t path;
        step_torsions step;
    };
    std::vector<option> options, ranked;
    for (int i = c->first + 1; i < c->last; i++) {
        const size_t k = size_t(i - c->first - 1);
        const size_t p = size_t(c->index(i, CH_P)), c3 = size_t(c->index(i, CH_C3));
        const size_t r0 = c->rider_start[k], r1 = c->rider_start[k + 1];
        const int rest = c->last - i - 1;  // nucleotides after i before b
        options.clear();
        for (size_t q = 0; q < paths.size(); q++) {
            const partial_strand& path = paths[q];
            for (size_t m = 0; m < path.steps.size(); m++)
                for (size_t t = 0; t < 5; t++) c->set_torsion(size_t(c->index(c->first + 1 + int(m), CH_P)) + t, path.steps[m][t]);
            rebuild_chain(c, 3, p - 1);
            ranked.clear();
            for (const step_torsions& lib : k == 0 ? first_only : library) {
                step_torsions t = lib;
                if (rng)
                    for (double& x : t) x += 30 * DEG * (rng->uniform() - 0.5);
                for (size_t m = 0; m < 5; m++) c->set_torsion(p + m, t[m]);
                rebuild_chain(c, p, c3 + 1);
                double cost = 0;
                if (rest == 0) {
                    cost = HOME_WEIGHT * (distance2(c->atom[c3 + 1], home[0]) + distance2(c->atom[c3], home[1]));
                } else {
                    for (size_t m = 0; m < 3; m++) cost += WAY_WEIGHT * distance2(c->atom[c3 - 2 + m], way[k][m]);
                    // From the O3' on, the rest of the strand reaches home
                    // easily, or falls short by so much.
                    const double short_by = distance(c->atom[c3 + 1], home[0]) - EASY * strand_reach(rest);
                    if (short_by > 0) cost += REACH_WEIGHT * short_by * short_by;
                }
                if (rng) cost *= 1 + 0.5 * rng->uniform();
                ranked.push_back({cost, q, t});
            }
            const size_t n = std::min<size_t>(CHECKED, ranked.size());
            std::partial_sort(ranked.begin(), ranked.begin() + long(n), ranked.end(),
                              [](const option& x, const option& y) { return x.cost < y.cost; });
            // The path's own atoms are held while its steps are checked.
            const size_t mark = held->size();
            for (size_t r = c->rider_start[0]; r < r0; r++) held->add(s->nuc[r], s->kind[r], path.atoms[r]);
            for (size_t m = 0; m < n; m++) {
                const option& o = ranked[m];
                for (size_t t = 0; t < 5; t++) c->set_torsion(p + t, o.step[t]);
                rebuild_chain(c, p, c3 + 1);
                place_riders_of(*c, i, &s->pos);
                const double clash = held->score(s->nuc, s->kind, s->pos, r0, r1).score;
                options.push_back({path.cost + o.cost + CLASH_WEIGHT * clash, q, o.step});
            }
            held->truncate(mark);
        }
        const size_t keep = std::min<size_t>(size_t(beam), options.size());
        std::partial_sort(options.begin(), options.begin() + long(keep), options.end(),
                          [](const option& x, const option& y) { return x.cost < y.cost; });
        next.clear();
        for (size_t m = 0; m < keep; m++) {
            const option& o = options[m];
            partial_strand grown = paths[o.path];
            grown.steps.push_back(o.step);
            grown.cost = o.cost;
            for (size_t q = 0; q < grown.steps.size(); q++)
                for (size_t t = 0; t < 5; t++) c->set_torsion(size_t(c->index(c->first + 1 + int(q), CH_P)) + t, grown.steps[q][t]);
            rebuild_chain(c, 3, c3 + 1);
            place_riders_of(*c, i, &s->pos);
            grown.atoms.resize(r1);
            std::copy(s->pos.begin() + long(r0), s->pos.begin() + long(r1), grown.atoms.begin() + long(r0));
            next.push_back(std::move(grown));
        }
        paths.swap(next);
    }
    const partial_strand& best = paths[0];
    for (size_t q = 0; q < best.steps.size(); q++)
        for (size_t t = 0; t < 5; t++) c->set_torsion(size_t(c->index(c->first + 1 + int(q), CH_P)) + t, best.steps[q][t]);
    rebuild_chain(c);
}

bool better(const loop_result& a, const loop_result& b) {
    if (a.closed != b.closed) return a.closed;
    if (!a.closed) return a.error < b.error;
    if (a.clashes.sound() != b.clashes.sound()) return a.clashes.sound();
    return a.clashes.score < b.clashes.score;
}

}  // namespace

std::vector<loop_span> find_loops(const frame_t* f) {
    std::vector<loop_span> out;
    std::vector<int> partner(size_t(f->len) + 2, 0);
    for (int k = 1; k <= f->npairs; k++) {
        const int a = f->pairs[size_t(k)].base5, b = f->pairs[size_t(k)].base3;
        if (a < 1 || b < 1 || a > f->len || b > f->len) continue;
        partner[size_t(a)] = b;
        partner[size_t(b)] = a;
    }
    int a = 0;
    for (int i = 1; i <= f->len; i++) {
        if (!partner[size_t(i)]) continue;
        if (a > 0) {
            const bool step = i == a + 1 && partner[size_t(a)] == partner[size_t(i)] + 1;
            const bool bare = i == a + 1;
            if (!step && !(bare && std::abs(link_length(f, a, i) - 1.607) < LINK_TOL)) out.push_back({a, i});
        }
        a = i;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const loop_span& x, const loop_span& y) { return x.length() < y.length(); });
    return out;
}

std::vector<std::vector<char>> loop_atoms(const frame_t* f, const std::vector<loop_span>& loops) {
    std::vector<std::vector<char>> out(size_t(f->len) + 2);
    for (const loop_span& l : loops) {
        for (int i = l.first + 1; i <= l.last; i++) {
            const nuc_rec& n = f->nucs[size_t(i)];
            std::vector<char>& m = out[size_t(i)];
            m.resize(MAX_NUC_ATOMS, 0);
            for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++)
                if (i < l.last || is_phosphate_role(atom_role(n.atoms[a].name))) m[size_t(a)] = 1;
        }
    }
    return out;
}

loop_result close_loop(frame_t* f, const loop_span& loop, clash_grid* held, const link_geometry& link,
                       const loop_options& opt) {
    loop_result best;
    best.span = loop;
    backbone_chain chain;
    if (!make_backbone_chain(f, loop.first, loop.last, link, &chain)) return best;
    strand_scratch s;
    for (const chain_rider& r : chain.riders) {
        s.nuc.push_back(r.nuc);
        s.kind.push_back(atom_kind_of(f->nucs[size_t(r.nuc)].atoms[r.index].name));
    }
    // The strand's place before the closure (the drawing's, carried by the
    // helix rebuild) is the way each start grows along.
    std::vector<std::array<vec3, 3>> way;
    for (int i = loop.first + 1; i < loop.last; i++) {
        way.push_back({to_vec(role_atom_pos(f, i, ROLE_C5)), to_vec(role_atom_pos(f, i, ROLE_C4)),
                       to_vec(role_atom_pos(f, i, ROLE_C3))});
    }
    // Home of the strand's end: the O3' and C3' that the 3' anchor's
    // phosphate, as it stands, bonds in an A-form step.
    vec3 home[2];
    {
        const vec3 p = to_vec(role_atom_pos(f, loop.last, ROLE_P)), o5 = to_vec(role_atom_pos(f, loop.last, ROLE_O5));
        const vec3 c5 = to_vec(role_atom_pos(f, loop.last, ROLE_C5));
        home[0] = place_atom(c5, o5, p, link.o3_p, link.o3_p_o5, link.aform[2]);
        home[1] = place_atom(o5, p, home[0], 1.424, link.c3_o3_p, link.aform[1]);
    }
    const std::vector<step_torsions> narrow = step_library(false), wide = step_library(true);
    std::vector<double> best_cos, best_sin;
    splitmix rng{std::uint64_t(loop.first) * 0x100000001b3ULL + std::uint64_t(loop.last)};
    ccd_options ccd;
    // A bare link has five torsions for six degrees of freedom: what it
    // cannot close exactly its phosphate takes up.
    ccd.tolerance = loop.length() == 0 ? opt.bare_tolerance : opt.tolerance;
    ccd.max_turn = 0.2;
    // A short strand tries each first step in turn; a longer one a wider
    // search, then spread ones.
    const bool short_strand = loop.length() <= 2;
    const int starts = short_strand ? 1 + int(narrow.size()) : opt.starts;
    for (int t = 0; t < starts; t++) {
        if (loop.length() > 0 && short_strand) {
            grow_strand(&chain, way, home, held, &s, narrow, 1, nullptr, t == 0 ? nullptr : &narrow[size_t(t - 1)]);
        } else if (loop.length() > 0) {
            grow_strand(&chain, way, home, held, &s, t == 0 ? narrow : wide, t == 0 ? 1 : BEAM, t <= 1 ? nullptr : &rng);
        }
        if (std::getenv("SW_GROWN")) { place_riders(chain, &s.pos); auto g = held->score(s.nuc, s.kind, s.pos); std::fprintf(stderr, "grown %d-%d err %.2f score %.2f contacts %d overlaps %d\n", loop.first, loop.last, end_error(chain), g.score, g.contacts, g.overlaps); }
        const ccd_result r = close_by_ccd(&chain, ccd);
        loop_result here;
        here.span = loop;
        // What the descent leaves of the end's error the last link takes.
        here.closed = r.error <= opt.closed_within;
        here.error = r.error;
        if (here.closed) {
            place_riders(chain, &s.pos);
            here.clashes = held->score(s.nuc, s.kind, s.pos);
        }
        if (std::getenv("SW_DEBUG"))
            std::fprintf(stderr, "loop %d-%d start %d closed %d sweeps %d err %.3f score %.2f contacts %d overlaps %d\n",
                         loop.first, loop.last, t, r.closed, r.sweeps, r.error, here.clashes.score,
                         here.clashes.contacts, here.clashes.overlaps);
        if (t == 0 || better(here, best)) {
            best = here;
            best_cos = chain.tcos;
            best_sin = chain.tsin;
        }
        best.tried = t + 1;
        if (best.closed && best.clashes.sound()) break;
        if (loop.length() == 0) break;  // a bare link has one closure
    }
    chain.tcos = best_cos;
    chain.tsin = best_sin;
    rebuild_chain(&chain);
    // A strand that still clashes is polished: one torsion is turned at a
    // time, the chain closed again, and the turn kept where the strand
    // clashes less.
    for (int m = 0; m < opt.polish && best.closed && !best.clashes.sound(); m++) {
        const size_t v = size_t(chain.variables[size_t(rng.next() % chain.variables.size())]);
        const double turn = (rng.uniform() - 0.5) * 120 * DEG;
        chain.turn_torsion(v, std::cos(turn), std::sin(turn));
        rebuild_chain(&chain);
        const ccd_result r = close_by_ccd(&chain, ccd);
        loop_result here = best;
        here.closed = r.error <= opt.closed_within;
        if (here.closed) {
            place_riders(chain, &s.pos);
            here.clashes = held->score(s.nuc, s.kind, s.pos);
            here.error = r.error;
        }
        if (here.closed && here.clashes.score < best.clashes.score) {
            best = here;
            best_cos = chain.tcos;
            best_sin = chain.tsin;
        } else {
            chain.tcos = best_cos;
            chain.tsin = best_sin;
            rebuild_chain(&chain);
        }
    }
    write_strand(f, chain);
    for (size_t r = 0; r < chain.riders.size(); r++) {
        const chain_rider& x = chain.riders[r];
        held->add(x.nuc, s.kind[r], to_vec(f->nucs[size_t(x.nuc)].atoms[x.index].pos));
    }
    return best;
}
