// A strand's clashes relieved in torsion space. The strand's atoms (the
// riders of its chain, backbone_chain.h) are scored against the held atoms
// and each other (clash_grid.h); the torsions turn down the score's
// gradient, each step less what would move a loop's end and plus what
// closes it (least_squares_closure.h), so the bond lengths and angles stay
// and a closed loop stays closed.
//
// 1. The score, its gradient at every atom and, through the chain, at every
//    torsion.
// 2. The step down that gradient in the end's null space, its largest turn
//    at most max_turn; a loop then closed again by a few least-squares
//    steps.
// 3. A step that lowers the score (with the end's error weighed in), or
//    that makes the strand sound with its end closed, is kept and the next
//    one's length is the step over the gradient's change along it (Barzilai
//    and Borwein; longer by half where the gradient did not grow along it);
//    one that does not is taken back and the next is cut to 0.4.
// 4. Until the strand is sound (no contact, no overlap), or after `steps`;
//    a strand sound at the start is left as it is (but with when_sound).
//    Riders given homes add their squared distances from them to the score.
// With heavy_steps, the first steps score the heavy atoms alone, each
// against the heavy atoms held, until those are sound; the steps after them
// score every atom, as do the stats of the strand as left.
#pragma once

#include "modelling/build3d/backbone_chain.h"
#include "modelling/build3d/clash_grid.h"
#include "modelling/build3d/strand_growth.h"

struct relax_options {
    int steps = 40;
    double max_turn = 0.3;       // radians
    double closed_within = 0.1;  // a sound step is kept when the end lies this near (Å)
    bool when_sound = false;     // relieve the clashes of a strand that is sound at the start too
    // Riders drawn to places of their own: rider r with homed[r] towards
    // home[r], weighing home_weight per Å² in the score. The relief then
    // takes all its steps: a sound strand can still come nearer home.
    const std::vector<vec3>* home = nullptr;
    const std::vector<char>* homed = nullptr;
    double home_weight = 1;
    int heavy_steps = 0;  // of the first steps, scored on the heavy atoms (not with homes)
};

struct relax_result {
    clash_stats clashes;  // of the strand as left
    double error = 0;     // a loop's end error as left (Å)
    int steps = 0;        // 0: left as it was
};

relax_result relax_strand(backbone_chain* chain, clash_grid* held, strand_atoms* atoms,
                          const relax_options& options = {});
