// Strands grown step by step from staggered torsions.
#include "modelling/build3d/strand_growth.h"

#include <algorithm>
#include <cmath>

#include "modelling/build3d/helix_placement.h"

namespace {

constexpr double DEG = M_PI / 180.0;
constexpr double CLASH_WEIGHT = 4;   // of a step's clash score against its other costs
constexpr double HARD_WEIGHT = 20;   // of each overlap or contact a step makes
constexpr double REACH_WEIGHT = 4;   // of the distance the rest of a loop falls short by (per Å²)
constexpr double HOME_WEIGHT = 3;    // of the last nucleotide's distance from its home (per Å²)
constexpr double EASY = 0.75;        // share of a strand's reach it bridges easily
constexpr double SPREAD = 30 * DEG;  // of a step's torsions, with a generator

// A step's torsions as cosines and sines, in the chain's order.
struct step_cs {
    double c[5], s[5];
};

void set_step_cs(backbone_chain* ch, size_t k, const step_cs& t) {
    for (size_t m = 0; m < 5; m++) {
        const size_t j = size_t(ch->steps[k].vars[m]);
        ch->tcos[j] = t.c[m];
        ch->tsin[j] = t.s[m];
    }
}

// A strand grown so far: its steps, what they cost, and its atoms.
struct partial_strand {
    std::vector<step_cs> steps;
    double cost = 0;
    std::vector<vec3> atoms;  // the chain's riders placed so far
};

struct option {
    double cost;
    size_t path;
    step_cs step;
};

// Sets the chain's first steps from the path and places its atoms up to
// the next step's.
void apply_path(backbone_chain* c, const partial_strand& path) {
    for (size_t k = 0; k < path.steps.size(); k++) set_step_cs(c, k, path.steps[k]);
    if (path.steps.size() < c->steps.size()) rebuild_chain(c, 3, size_t(c->steps[path.steps.size()].vars[0]) - 1);
}

size_t riders_before(const backbone_chain& c, size_t k) { return k == 0 ? 0 : c.steps[k - 1].riders_end; }

// A library step (epsilon, zeta, alpha, beta, gamma) in the chain's order
// (a backward chain meets the torsions the other way round), as cosines and
// sines.
step_cs in_chain_order(const backbone_chain& c, const step_torsions& t) {
    const bool backward = !c.closed && c.last < c.first;
    step_cs out;
    for (size_t m = 0; m < 5; m++) {
        const double a = t[backward ? 4 - m : m];
        out.c[m] = std::cos(a);
        out.s[m] = std::sin(a);
    }
    return out;
}

}  // namespace

std::uint64_t splitmix::next() {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double splitmix::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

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

strand_atoms strand_atoms_of(const frame_t* f, const backbone_chain& c) {
    strand_atoms s;
    for (const chain_rider& r : c.riders) {
        s.nuc.push_back(r.nuc);
        s.kind.push_back(atom_kind_of(f->nucs[size_t(r.nuc)].atoms[r.index].name));
    }
    return s;
}

void grow_strand(backbone_chain* c, const growth& g, clash_grid* held, strand_atoms* s) {
    std::vector<partial_strand> paths(1), next;
    std::vector<option> options, ranked;
    const size_t grown = std::min(g.steps, c->steps.size());
    std::vector<step_cs> lib_cs, first_cs;
    for (const step_torsions& t : *g.library) lib_cs.push_back(in_chain_order(*c, t));
    if (g.first) first_cs.push_back(in_chain_order(*c, *g.first));
    // With a single path the chain and the held atoms follow it step by
    // step: its atoms are held once, and the chain stands where it ends.
    const bool single = g.beam <= 1;
    const size_t base = held->size();
    size_t pushed = 0;  // riders of the single path held so far
    for (size_t k = 0; k < grown; k++) {
        const chain_step& st = c->steps[k];
        const size_t first = size_t(st.vars[0]), last = size_t(st.last);
        const size_t r0 = riders_before(*c, k), r1 = st.riders_end;
        const int rest = int(grown) - 1 - int(k);  // nucleotides grown after this one
        const std::vector<step_cs>& library = g.first && k == 0 ? first_cs : lib_cs;
        options.clear();
        for (size_t q = 0; q < paths.size(); q++) {
            const partial_strand& path = paths[q];
            if (!single) apply_path(c, path);
            ranked.clear();
            // Steps next in the library share their first torsions: the
            // atoms those place stand as the last step left them.
            const step_cs* before = nullptr;
            for (size_t e = 0; e < library.size(); e++) {
                step_cs t = library[e];
                if (g.rng) {
                    step_torsions spread = g.first && k == 0 ? *g.first : (*g.library)[e];
                    for (double& x : spread) x += SPREAD * (g.rng->uniform() - 0.5);
                    t = in_chain_order(*c, spread);
                }
                size_t from = 0;
                while (before && from < 5 && t.c[from] == before->c[from] && t.s[from] == before->s[from]) from++;
                set_step_cs(c, k, t);
                if (from < 5) rebuild_chain(c, size_t(st.vars[from]), last);
                before = g.rng ? nullptr : &library[e];
                double cost = 0;
                if (g.home && rest == 0) {
                    cost = HOME_WEIGHT * (distance2(c->atom[last], g.home[0]) + distance2(c->atom[size_t(st.sugar[2])], g.home[1]));
                } else {
                    if (g.way)
                        for (size_t m = 0; m < 3; m++)
                            cost += g.way_weight * distance2(c->atom[size_t(st.sugar[m])], (*g.way)[k][m]);
                    if (g.home) {
                        // From the O3' on, the rest reaches home easily, or
                        // falls short by so much.
                        const double short_by = distance(c->atom[last], g.home[0]) - EASY * strand_reach(rest);
                        if (short_by > 0) cost += REACH_WEIGHT * short_by * short_by;
                    }
                }
                if (g.rng) cost *= 1 + 0.5 * g.rng->uniform();
                ranked.push_back({cost, q, t});
            }
            const size_t n = std::min<size_t>(size_t(g.checked), ranked.size());
            std::partial_sort(ranked.begin(), ranked.begin() + long(n), ranked.end(),
                              [](const option& x, const option& y) { return x.cost < y.cost; });
            // The path's own atoms are held while its steps are checked.
            const size_t mark = held->size();
            for (size_t r = single ? pushed : 0; r < r0; r++)
                if (s->kind[r] & ATOM_HEAVY) held->add(s->nuc[r], s->kind[r], path.atoms[r]);
            if (single) pushed = r0;
            for (size_t m = 0; m < n; m++) {
                const option& o = ranked[m];
                set_step_cs(c, k, o.step);
                rebuild_chain(c, first, last);
                place_riders(*c, &s->pos, r0, r1);
                const clash_stats clash = held->score(s->nuc, s->kind, s->pos, r0, r1, true);
                const double hard = double(clash.overlaps + clash.contacts);
                options.push_back({path.cost + o.cost + CLASH_WEIGHT * clash.score + HARD_WEIGHT * hard, q, o.step});
            }
            if (!single) held->truncate(mark);
        }
        const size_t keep = std::min<size_t>(size_t(g.beam), options.size());
        std::partial_sort(options.begin(), options.begin() + long(keep), options.end(),
                          [](const option& x, const option& y) { return x.cost < y.cost; });
        next.clear();
        for (size_t m = 0; m < keep; m++) {
            const option& o = options[m];
            partial_strand grown_path = paths[o.path];
            grown_path.steps.push_back(o.step);
            grown_path.cost = o.cost;
            if (single) {
                set_step_cs(c, k, o.step);
            } else {
                apply_path(c, grown_path);
            }
            rebuild_chain(c, first, last);
            place_riders(*c, &s->pos, r0, r1);
            grown_path.atoms.resize(r1);
            std::copy(s->pos.begin() + long(r0), s->pos.begin() + long(r1), grown_path.atoms.begin() + long(r0));
            next.push_back(std::move(grown_path));
        }
        paths.swap(next);
    }
    held->truncate(base);
    apply_path(c, paths[0]);
    rebuild_chain(c);
}
