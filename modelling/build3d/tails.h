// Free 5' and 3' tails grown in torsion space from the paired nucleotide
// they hang on: each tail's steps are taken near the helical place the
// helix rebuild gave it, clear of the held atoms (strand_growth.h), with
// the bond lengths and angles of the reference forms.
//
// 1. tail_spans: the 5' tail before the first paired nucleotide and the 3'
//    tail after the last.
// 2. grow_tail grows a tail's chain (backbone_chain.h: backward for the 5'
//    tail, forward for the 3' tail), relieves what of it still clashes
//    (strand_relax.h), stores it in the records and adds its atoms to the
//    held ones.
#pragma once

#include <vector>

#include "model/frame.h"
#include "modelling/build3d/backbone_chain.h"
#include "modelling/build3d/clash_grid.h"

struct tail_span {
    int anchor = 0;  // the paired nucleotide it hangs on
    int far = 0;     // its free end (1 or len)
};

// The frame's tails (none for a chain without pairs).
std::vector<tail_span> tail_spans(const frame_t* frame);

// The atoms a tail moves (every atom of its nucleotides and, for a 5' tail,
// its anchor's phosphate), marked as loop_atoms marks them.
void mark_tail_atoms(const frame_t* frame, const tail_span& tail, std::vector<std::vector<char>>* moving);

// Grows the tail; false (nothing changed) when a nucleotide lacks a
// backbone atom.
bool grow_tail(frame_t* frame, const tail_span& tail, clash_grid* held, const link_geometry& link);
