// Loops closed in torsion space against the held atoms.
#include "modelling/build3d/loop_closure.h"

#include <algorithm>
#include <cmath>

#include "modelling/build3d/ccd.h"
#include "modelling/build3d/least_squares_closure.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/strand_growth.h"
#include "modelling/build3d/strand_relax.h"

namespace {

constexpr int BEAM = 6;                 // partial strands kept by the wider starts
constexpr int MORE_BEAM = 3;            // ... by the further starts of a strand that still clashes
constexpr double WAY = 0.1;             // weight of a sugar's distance from the drawing's place (per Å²)
constexpr double LOOSE_WAY = 0.01;      // ... in the spread starts
constexpr double FRAY_MOVE = 1.0;        // the most a frayed nucleotide's C4' moves (Å)
constexpr int FRAY_STEPS = 100;          // steps drawing it back towards its place
constexpr double FRAY_PULL = 0.1;        // weight of its atoms' distances from their places (per Å²)
constexpr double FRAY_PULL_HARD = 1.0;   // ... where that leaves it too far
constexpr int FULL_STEPS = 10;           // a relief's last steps, scored on every atom (the rest on heavy atoms)

bool better(const loop_result& a, const loop_result& b) {
    if (a.closed != b.closed) return a.closed;
    if (!a.closed) return a.error < b.error;
    if (a.clashes.sound() != b.clashes.sound()) return a.clashes.sound();
    return a.clashes.score < b.clashes.score;
}

// The chain's conformation, to go back to.
struct kept_torsions {
    std::vector<double> c, s;
    void take(const backbone_chain& chain) {
        c = chain.tcos;
        s = chain.tsin;
    }
    void give(backbone_chain* chain) const {
        chain->tcos = c;
        chain->tsin = s;
        rebuild_chain(chain);
    }
};

// The strand's atoms placed on the chain, scored against the held ones.
clash_stats scored(const backbone_chain& chain, strand_atoms* s, clash_grid* held) {
    place_riders(chain, &s->pos);
    return held->score(s->nuc, s->kind, s->pos);
}

// The relief of a closed chain in up to `steps` steps, its end held closed,
// the heavy atoms first.
relax_options relief(int steps) {
    relax_options ro;
    ro.steps = steps;
    ro.closed_within = LOOP_CLOSED;
    ro.heavy_steps = std::max(0, steps - FULL_STEPS);
    return ro;
}

// Relieves the clashes of a closed chain as `ro` asks and closes what the
// relief leaves; r as scored.
void relieve(backbone_chain* chain, strand_atoms* s, clash_grid* held, double tolerance, const relax_options& ro,
             loop_result* r) {
    // The relief scores the strand first and leaves one that is sound as
    // it is; its stats hold for the strand as left.
    const relax_result relaxed = relax_strand(chain, held, s, ro);
    r->clashes = relaxed.clashes;
    if (relaxed.steps == 0 && r->clashes.sound()) return;
    lsq_options lsq;
    lsq.tolerance = tolerance;
    const lsq_result closing = close_by_least_squares(chain, lsq);
    r->error = closing.error;
    r->closed = r->error <= LOOP_CLOSED;
    if (closing.steps > 0) r->clashes = scored(*chain, s, held);
}

// Closes the chain as grown (by least squares, from far off by descent
// first) and, where it clashes, relieves its clashes with the end held
// closed; the result as scored.
loop_result settle(backbone_chain* chain, strand_atoms* s, clash_grid* held, double tolerance,
                   const loop_options& opt) {
    loop_result r;
    lsq_options lsq;
    lsq.tolerance = tolerance;
    // The first closure keeps the grown atoms near where they stand.
    lsq_options first = lsq;
    first.weigh_atoms = true;
    r.error = close_by_least_squares(chain, first).error;
    if (r.error > LOOP_CLOSED) {
        ccd_options ccd;
        ccd.tolerance = tolerance;
        close_by_ccd(chain, ccd);
        r.error = close_by_least_squares(chain, lsq).error;
    }
    r.closed = r.error <= LOOP_CLOSED;
    if (r.closed) relieve(chain, s, held, tolerance, relief(opt.relax), &r);
    return r;
}

// Anchors of a loop that fray.
enum fray_ends { FRAY_5 = 1, FRAY_3 = 2, FRAY_BOTH = 3 };

// The loop closed with its 5' or 3' anchor frayed, or both: each leaves
// its helix step and closes the loop with its own torsions as well,
// starting from where the step put it, then is drawn back towards its place
// with the loop held closed, clear of what it would clash with. Closed only
// where no frayed C4' moved more than FRAY_MOVE.
loop_result fray(const frame_t* f, const loop_span& loop, int ends, clash_grid* held, const link_geometry& link,
                 const loop_options& opt, backbone_chain* chain, strand_atoms* s) {
    loop_result r;
    r.span = loop;
    const int a = ends & FRAY_5 ? loop.first - 1 : loop.first, b = ends & FRAY_3 ? loop.last + 1 : loop.last;
    if (a < 1 || b > f->len || !make_backbone_chain(f, a, b, link, chain)) return r;
    auto frayed = [&](int nuc) { return ((ends & FRAY_5) && nuc == loop.first) || ((ends & FRAY_3) && nuc == loop.last); };
    *s = strand_atoms_of(f, *chain);
    r = settle(chain, s, held, opt.tolerance, opt);
    r.span = loop;
    if (!r.closed) return r;
    std::vector<vec3> home(chain->riders.size());
    std::vector<char> homed(chain->riders.size(), 0);
    for (size_t q = 0; q < chain->riders.size(); q++) {
        const chain_rider& x = chain->riders[q];
        if (!frayed(x.nuc)) continue;
        home[q] = to_vec(f->nucs[size_t(x.nuc)].atoms[x.index].pos);
        homed[q] = 1;
    }
    // Drawn back gently first, clear of what it would clash with; harder
    // where that leaves it too far.
    double moved = 0;
    for (const double pull : {FRAY_PULL, FRAY_PULL_HARD}) {
        relax_options ro = relief(FRAY_STEPS);
        ro.home = &home;
        ro.homed = &homed;
        ro.home_weight = pull;
        relieve(chain, s, held, opt.tolerance, ro, &r);
        moved = 0;
        for (const chain_step& st : chain->steps)
            if (frayed(st.nuc))
                moved = std::max(moved, distance(chain->atom[size_t(st.sugar[1])], to_vec(role_atom_pos(f, st.nuc, ROLE_C4))));
        if (moved <= FRAY_MOVE) break;
    }
    if (moved > FRAY_MOVE) r.closed = false;
    return r;
}

}  // namespace

std::vector<loop_span> find_loops(const frame_t* f, const link_geometry& link) {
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
            const bool closed_join = i == a + 1 && standard_link(f, a, i, link);
            if (!step && !closed_join) out.push_back({a, i});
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
    strand_atoms s = strand_atoms_of(f, chain);
    // The strand's place before the closure (the drawing's, carried by the
    // helix rebuild) is the way each start grows along; its end goes where
    // the 3' anchor's phosphate, as it stands, bonds the O3' and C3' before
    // it in an A-form step.
    std::vector<std::array<vec3, 3>> way;
    for (int i = loop.first + 1; i < loop.last; i++) {
        way.push_back({to_vec(role_atom_pos(f, i, ROLE_C5)), to_vec(role_atom_pos(f, i, ROLE_C4)),
                       to_vec(role_atom_pos(f, i, ROLE_C3))});
    }
    vec3 home[2];
    {
        const vec3 p = to_vec(role_atom_pos(f, loop.last, ROLE_P)), o5 = to_vec(role_atom_pos(f, loop.last, ROLE_O5));
        const vec3 c5 = to_vec(role_atom_pos(f, loop.last, ROLE_C5));
        home[0] = place_atom(c5, o5, p, link.o3_p, link.o3_p_o5, link.aform[2]);
        home[1] = place_atom(o5, p, home[0], distance(to_vec(role_atom_pos(f, loop.last - 1, ROLE_C3)),
                                                      to_vec(role_atom_pos(f, loop.last - 1, ROLE_O3))),
                             link.c3_o3_p, link.aform[1]);
    }
    const std::vector<step_torsions> narrow = step_library(false), wide = step_library(true);
    splitmix rng{std::uint64_t(loop.first) * 0x100000001b3ULL + std::uint64_t(loop.last)};
    // A bare link has five torsions for six degrees of freedom: what it
    // cannot close exactly its phosphate takes up.
    const double tolerance = loop.length() == 0 ? LOOP_CLOSED : opt.tolerance;
    growth g;
    g.way = &way;
    g.home = home;
    g.steps = chain.steps.size() - 1;
    // A short strand tries each first step in turn; a longer one a wider
    // search, then spread ones.
    const bool short_strand = loop.length() <= 2;
    int starts = loop.length() == 0 ? 1 : short_strand ? 1 + int(narrow.size()) : opt.starts;
    kept_torsions kept;
    for (int t = 0; t < starts; t++) {
        if (loop.length() > 0) {
            // The wide library for the one wider search; the spread starts
            // spread the narrow one's steps.
            g.library = short_strand || t != 1 ? &narrow : &wide;
            g.beam = short_strand || t == 0 ? 1 : t >= opt.starts ? MORE_BEAM : BEAM;
            g.rng = short_strand || t <= 1 ? nullptr : &rng;
            g.first = short_strand && t > 0 ? &narrow[size_t(t - 1)] : nullptr;
            // The spread starts leave the drawing's way more freely.
            g.way_weight = g.rng ? LOOSE_WAY : WAY;
            grow_strand(&chain, g, held, &s);
        }
        loop_result here = settle(&chain, &s, held, tolerance, opt);
        here.span = loop;
        here.tried = t + 1;
        if (t == 0 || better(here, best)) {
            best = here;
            kept.take(chain);
        }
        best.tried = t + 1;
        if (best.closed && best.clashes.sound()) break;
        // A longer strand that still clashes after its starts has more.
        if (t + 1 == opt.starts && loop.length() > 2) starts = opt.starts + opt.more_starts;
    }
    kept.give(&chain);
    // The closure kept, where it still clashes, is relieved further: the
    // starts' reliefs are short, to compare them.
    if (best.closed && !best.clashes.sound() && opt.finish > 0) {
        loop_result r = best;
        relieve(&chain, &s, held, tolerance, relief(opt.finish), &r);
        if (better(r, best))
            best = r;
        else
            kept.give(&chain);
    }
    // A bare link the five torsions cannot close, or a strand of one base,
    // frays on either side; the closure that is soundest is kept.
    if (loop.length() <= 1 && !best.closed) {
        for (const int ends : {FRAY_5, FRAY_3, FRAY_BOTH}) {
            backbone_chain frayed;
            strand_atoms fs;
            loop_result r = fray(f, loop, ends, held, link, opt, &frayed, &fs);
            if (!r.closed || (best.closed && !better(r, best))) continue;
            chain = std::move(frayed);
            s = std::move(fs);
            r.tried = best.tried;
            best = r;
        }
    }
    // A loop left open still keeps clear of what is held.
    if (!best.closed && loop.length() > 0) {
        relax_options ro = relief(opt.relax);
        ro.when_sound = true;
        best.clashes = relax_strand(&chain, held, &s, ro).clashes;
        best.error = end_error(chain);
        best.closed = best.error <= LOOP_CLOSED;
    }
    write_strand(f, chain, LOOP_CLOSED);
    for (size_t r = 0; r < chain.riders.size(); r++) {
        const chain_rider& x = chain.riders[r];
        held->add(x.nuc, s.kind[r], to_vec(f->nucs[size_t(x.nuc)].atoms[x.index].pos));
    }
    return best;
}
