// Free tails grown from their anchors.
#include "modelling/build3d/tails.h"

#include <algorithm>

#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/strand_growth.h"
#include "modelling/build3d/strand_relax.h"

namespace {

constexpr int BEAM = 2;  // partial tails kept
constexpr int RELIEF = 300;  // steps of relief of a tail that clashes: it has one start

bool paired(const frame_t* f, int i) { return f->nucs[size_t(i)].paired != 0; }

}  // namespace

std::vector<tail_span> tail_spans(const frame_t* f) {
    std::vector<tail_span> out;
    // Zero serves as no pair found yet, which works because nucleotides count from 1. With pairs
    // between 5 and 20 in a chain of 25, the spans are {5, 1} and {20, 25}; a paired end
    // nucleotide gives no span on its side.
    int first = 0, last = 0;
    for (int i = 1; i <= f->len; i++)
        if (paired(f, i)) {
            if (!first) first = i;
            last = i;
        }
    if (!first) return out;
    if (first > 1) out.push_back({first, 1});
    if (last < f->len) out.push_back({last, f->len});
    return out;
}

void mark_tail_atoms(const frame_t* f, const tail_span& t, std::vector<std::vector<char>>* moving) {
    const int lo = std::min(t.anchor, t.far), hi = std::max(t.anchor, t.far);
    for (int i = lo; i <= hi; i++) {
        const bool anchor = i == t.anchor;
        if (anchor && t.far > t.anchor) continue;  // a 3' tail turns about its anchor's O3'
        const nuc_rec& n = f->nucs[size_t(i)];
        std::vector<char>& m = (*moving)[size_t(i)];
        // Growing the list keeps marks set earlier and fills the new places with 0, so marks of
        // several spans add up.
        m.resize(MAX_NUC_ATOMS, 0);
        for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++)
            if (!anchor || is_phosphate_role(atom_role(n.atoms[a].name))) m[size_t(a)] = 1;
    }
}

bool grow_tail(frame_t* f, const tail_span& t, clash_grid* held, const link_geometry& link) {
    backbone_chain chain;
    if (!make_tail_chain(f, t.anchor, t.far, link, &chain)) return false;
    strand_atoms s = strand_atoms_of(f, chain);
    // The way is copied out before growth, since write_strand later overwrites the positions it is
    // read from.
    std::vector<std::array<vec3, 3>> way;
    for (const chain_step& st : chain.steps) {
        way.push_back({to_vec(role_atom_pos(f, st.nuc, ROLE_C5)), to_vec(role_atom_pos(f, st.nuc, ROLE_C4)),
                       to_vec(role_atom_pos(f, st.nuc, ROLE_C3))});
    }
    const std::vector<step_torsions> library = step_library(false);
    // With no home set, a step costs only its sugar's distance from the way, and the tail's last
    // step is grown like the others.
    growth g;
    g.way = &way;
    g.steps = chain.steps.size();
    g.library = &library;
    g.beam = BEAM;
    // The narrow library holds 27 steps, so each partial tail has 27 ranked by distance and 8
    // scored for clashes; two partial tails then offer 16 candidates, of which BEAM go on.
    g.checked = 8;  // a free tail takes any of its nearest steps that keeps it clear
    grow_strand(&chain, g, held, &s);
    relax_options ro;
    ro.steps = RELIEF;
    relax_strand(&chain, held, &s, ro);
    write_strand(f, chain);
    // The atoms are held only after write_strand, so that later strands are checked against the
    // positions as stored in the records. Riders and s.kind run in the same order.
    for (size_t r = 0; r < chain.riders.size(); r++) {
        const chain_rider& x = chain.riders[r];
        held->add(x.nuc, s.kind[r], to_vec(f->nucs[size_t(x.nuc)].atoms[x.index].pos));
    }
    return true;
}
