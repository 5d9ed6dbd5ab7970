// A strand grown step by step along its chain (backbone_chain.h) from the
// anchor held in place, each step's five torsions taken from the staggered
// values backbones take.
//
// 1. Each partial strand kept (`beam` of them) is extended by every step of
//    the library. A step costs the distance of the new sugar from its place
//    on the way; for a loop, also how far the rest of the strand would fall
//    short of reaching the 3' anchor easily, and, for its last nucleotide,
//    the distance of its O3' and C3' from where the anchor's phosphate
//    wants them (home).
// 2. The cheapest few steps of each partial strand (`checked` of them) are
//    checked atom by atom against the held atoms and the strand's own
//    (clash_grid.h).
// 3. The best partial strands go on to the next step; the chain is left
//    with the best strand's torsions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "modelling/build3d/backbone_chain.h"
#include "modelling/build3d/clash_grid.h"

// Torsions of one step in chain order (radians).
using step_torsions = std::array<double, 5>;

// The steps a strand grows by: the staggered values of zeta, alpha and
// gamma with epsilon and beta of the A-form; the wide set adds the other
// common values of epsilon and beta.
std::vector<step_torsions> step_library(bool wide);

// A small deterministic generator: the same model gets the same strands.
struct splitmix {
    std::uint64_t s;
    std::uint64_t next();
    double uniform();  // 0 <= x < 1
};

struct growth {
    const std::vector<std::array<vec3, 3>>* way = nullptr;  // per step, the C5', C4', C3' to grow near
    double way_weight = 0.1;      // of a sugar's distance from its way (per Å²)
    const vec3* home = nullptr;   // a loop's: the O3' and C3' its last nucleotide goes to; null for a tail
    size_t steps = 0;             // steps grown (a loop leaves its last, into the 3' anchor, to the closure)
    const std::vector<step_torsions>* library = nullptr;
    int beam = 1;
    int checked = 4;              // cheapest steps of each partial strand checked atom by atom
    splitmix* rng = nullptr;      // set: each step spread a little and the costs jittered
    const step_torsions* first = nullptr;  // set: the first step is this one
};

// The strand's atoms (nucleotide and kind of each rider of the chain).
struct strand_atoms {
    std::vector<int> nuc;
    std::vector<std::uint8_t> kind;
    std::vector<vec3> pos;  // scratch
};
strand_atoms strand_atoms_of(const frame_t* frame, const backbone_chain& chain);

// Grows the chain's strand; its atoms are checked against `held`, which is
// left as it was.
void grow_strand(backbone_chain* chain, const growth& g, clash_grid* held, strand_atoms* atoms);
