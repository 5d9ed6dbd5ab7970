// Loops closed in torsion space. A loop is the strand between two paired
// nucleotides held in place (its anchors), or the bare link between two
// paired nucleotides that are not one step of a helix.
//
// 1. find_loops lists the loops of the model, shortest first.
// 2. close_loop builds the loop's backbone chain (backbone_chain.h) from
//    its A-form start and from other starts, closes each by cyclic
//    coordinate descent (ccd.h), scores each closed strand against the held
//    atoms (clash_grid.h) and keeps the least clashing one; where no start
//    closes, the one that comes nearest. The strand is stored in the
//    nucleotides' records and its atoms are held from then on.
#pragma once

#include <cstdint>
#include <vector>

#include "model/frame.h"
#include "modelling/build3d/backbone_chain.h"
#include "modelling/build3d/clash_grid.h"

struct loop_span {
    int first = 0, last = 0;  // the anchors; the strand is first+1 .. last-1
    int length() const { return last - first - 1; }
};

// The loops of the frame's model, shortest first (then 5' to 3'): the links
// between paired nucleotides that are not a step of a helix and are not
// closed, and every run of unpaired nucleotides between two paired ones.
std::vector<loop_span> find_loops(const frame_t* frame);

struct loop_options {
    int starts = 8;            // starts tried at most (a strand of one or two: one per first step)
    double tolerance = 0.01;   // end error of a closed chain (Å)
    double bare_tolerance = 0.1;  // ... of a bare link between two paired nucleotides
    double closed_within = 0.1;   // end error that still counts as closed (the last link takes it up)
    int polish = 60;              // turns tried on a strand that still clashes
    double good_enough = 2.0;  // a closed strand with no contact and a clash score below this is kept at once (Å²)
};

struct loop_result {
    loop_span span;
    bool closed = false;
    double error = 0;      // end error of the strand kept (Å)
    clash_stats clashes;   // of the strand kept
    int tried = 0;         // starts tried
};

// Closes the loop against the held atoms and adds its atoms to them. A loop
// whose nucleotides lack a backbone atom is left as it is (tried 0).
loop_result close_loop(frame_t* frame, const loop_span& loop, clash_grid* held, const link_geometry& link,
                       const loop_options& options = {});

// The atoms of the frame that the loops move (every atom of a strand's
// nucleotides, the phosphate atoms of each loop's 3' anchor), by nucleotide
// and atom index.
std::vector<std::vector<char>> loop_atoms(const frame_t* frame, const std::vector<loop_span>& loops);
