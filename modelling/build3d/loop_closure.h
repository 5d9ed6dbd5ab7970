// Loops closed in torsion space. A loop is the strand between two paired
// nucleotides held in place (its anchors), or the bare link between two
// paired nucleotides that are not one step of a helix.
//
// 1. find_loops lists the loops of the model that are not closed, shortest
//    first.
// 2. close_loop grows the loop's strand from its 5' anchor (strand_growth.h)
//    along the strand's place before the closure, closes its chain by least
//    squares (least_squares_closure.h; by cyclic coordinate descent first,
//    ccd.h, from far off) and scores it against the held atoms
//    (clash_grid.h); one that clashes is relieved along the clash score's
//    gradient with its end held closed (strand_relax.h), scored on its heavy
//    atoms but in its last steps.
// 3. Where it still clashes it starts again (each first step in turn for a
//    strand of one or two; for a longer one a wider search, then starts that
//    spread the narrow search's steps, more of them where those still
//    clash) and keeps the least clashing closure, relieved further where
//    it still clashes.
// 4. A bare link or a strand of one base that no start closes frays: its
//    5' anchor, its 3' anchor or both leave their helix steps and close it
//    with their own torsions, then are drawn back towards their places with
//    the loop held closed; kept where no frayed anchor moved more than 1 Å.
// 5. Where nothing closes, the start that comes nearest is kept. The strand
//    is stored in the nucleotides' records and its atoms are held from then
//    on.
#pragma once

#include <vector>

#include "model/frame.h"
#include "modelling/build3d/backbone_chain.h"
#include "modelling/build3d/clash_grid.h"

// A chain whose end lies this near its 3' anchor's atoms is closed; its
// last link takes up the rest (Å).
constexpr double LOOP_CLOSED = 0.1;

struct loop_span {
    int first = 0, last = 0;  // the anchors; the strand is first+1 .. last-1
    int length() const { return last - first - 1; }
};

// The loops of the frame's model, shortest first (then 5' to 3'): every run
// of unpaired nucleotides between two paired ones, and the links between
// paired nucleotides that are neither a step of a helix nor closed with the
// reference step's geometry.
std::vector<loop_span> find_loops(const frame_t* frame, const link_geometry& link);

struct loop_options {
    int starts = 8;            // starts of a strand of three or more
    int more_starts = 16;      // further spread starts of one that still clashes after them
    double tolerance = 0.01;   // end error the descent aims at (Å)
    int relax = 40;            // steps of clash relief of a strand that clashes
    int finish = 300;          // further steps for the closure kept, where it still clashes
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
