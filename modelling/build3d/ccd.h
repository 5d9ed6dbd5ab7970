// Cyclic coordinate descent: closes a backbone chain (backbone_chain.h) by
// turning one torsion at a time, from the 3' end to the 5' end, by the angle
// that brings the chain's end nearest to the 3' anchor's atoms.
//
// 1. For each variable torsion, last first: the end's three atoms are
//    turned about its bond by the best angle for them (a closed form), or
//    by a turn a little short of it that leaves the torsion nearer one of
//    its staggered values, the turn capped at max_turn.
// 2. After each sweep the chain is rebuilt from its torsions and the end's
//    error measured; the descent stops when it is within tolerance, when a
//    sweep gains too little, or after max_sweeps.
#pragma once

#include "modelling/build3d/backbone_chain.h"

struct ccd_options {
    double tolerance = 0.01;  // end error (Å) that counts as closed
    int max_sweeps = 400;
    double max_turn = 0.5;    // the most one torsion turns in one step (radians)
    // Until the end is within `staggered_until` (Å), each turn also keeps
    // its torsion near the staggered values backbones take (a weight of
    // this much against the closure's gain); the last sweeps close alone.
    double stagger = 0.0;
    double staggered_until = 0.3;
};

struct ccd_result {
    int sweeps = 0;
    double error = 0;  // end error after (Å)
    bool closed = false;
};

ccd_result close_by_ccd(backbone_chain* chain, const ccd_options& options = {});

// Grows the chain from its 5' anchor one nucleotide at a time: the five
// torsions into each nucleotide of the strand (epsilon and zeta before it,
// its alpha, beta, gamma) are turned, by `sweeps` sweeps of the same
// descent, so that its C5', C4' and C3' come nearest to way[k] (k counts
// the strand's nucleotides from 0). The chain is rebuilt after.
void follow_waypoints(backbone_chain* chain, const std::vector<std::array<vec3, 3>>& way, int sweeps = 8);
