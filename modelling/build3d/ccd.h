// Cyclic coordinate descent: closes a loop's backbone chain
// (backbone_chain.h) by turning one torsion at a time, from the 3' end to the
// 5' end, by the angle that brings the chain's end nearest to the 3'
// anchor's atoms (Canutescu and Dunbrack's closed form).
//
// 1. For each variable torsion, last first: the end's three atoms are
//    turned about its bond by the best angle for them, capped at max_turn
//    so that the change spreads over the strand.
// 2. After each sweep the chain is rebuilt from its torsions and the end's
//    error measured; the descent stops when it is within tolerance, when 20
//    sweeps in a row gain less than 2 % each while still ten tolerances
//    away, or after max_sweeps.
#pragma once

#include "modelling/build3d/backbone_chain.h"

struct ccd_options {
    double tolerance = 0.01;  // end error (Å) that ends the descent
    int max_sweeps = 400;
    double max_turn = 0.2;    // the most one torsion turns in one step (radians)
};

struct ccd_result {
    int sweeps = 0;
    double error = 0;  // end error after (Å)
};

ccd_result close_by_ccd(backbone_chain* chain, const ccd_options& options = {});
