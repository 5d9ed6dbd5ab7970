// A loop's backbone chain (backbone_chain.h) closed by damped least squares
// over all its torsions at once: each step is the least change of the
// torsions (in the sum of their squares) that moves the end onto the 3'
// anchor's atoms as the end's Jacobian predicts, so the strand keeps the
// shape it was given and the change spreads over every torsion.
//
// 1. The end's error e (9 coordinates) and Jacobian J (9 x n).
// 2. The step J^T (J J^T + lambda I)^-1 e, scaled so that no torsion turns
//    by more than max_turn.
// 3. A step that brings the end nearer is kept and lambda falls; one that
//    does not is taken back and lambda grows.
// 4. Until the error is within tolerance, or steps no longer gain.
// With weigh_atoms each torsion's change is weighed by how far it moves the
// chain's atoms (the sum of their squared distances from its axis, as they
// stand at the start): the least change is then nearly the least move of
// the atoms, and a strand grown clear of its neighbours stays near where
// it was grown.
//
// The same step with a score's gradient added (null_space_step) turns the
// torsions down that gradient while the end stays where it is, or closes.
#pragma once

#include <vector>

#include "modelling/build3d/backbone_chain.h"

struct lsq_options {
    double tolerance = 0.01;  // end error (Å) that ends the closure
    int max_steps = 40;
    double max_turn = 0.35;   // radians, the most one torsion turns in a step
    bool weigh_atoms = false;  // each torsion weighed by the move of the atoms it turns
};

struct lsq_result {
    int steps = 0;
    double error = 0;  // end error after (Å)
};

lsq_result close_by_least_squares(backbone_chain* chain, const lsq_options& options = {});

// The torsion step -eta * gradient, less its part that would move the end,
// plus the least step that closes the end's present error; every torsion's
// turn then capped at max_turn (the whole step scaled). `jac` is the end's
// Jacobian as end_jacobian gives it.
std::vector<double> null_space_step(const backbone_chain& chain, const std::vector<double>& jac,
                                    const std::vector<double>& gradient, double eta, double max_turn);
