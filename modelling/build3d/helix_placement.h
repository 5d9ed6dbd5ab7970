// Helices placed at their junctions before the loops are closed. The helix
// rebuild puts each helix where the 2D drawing points it; a helix joined to
// the one before or after it without a base (a join, or a bulge of the
// other strand) then has a link no strand can bridge, and helices of the
// drawing can run into each other in 3D. Each helix, with everything it
// encloses, is moved at its junction by the least move that mends this:
//
// 1. The helices (runs of stacked pairs), outermost first, 5' to 3', two
//    passes over; a helix that stayed and whose place costs what it did is
//    not looked at again. A helix moves with the run of nucleotides from its
//    outer 5' base to its outer 3' base, reaching over every pair that
//    crosses it (a pseudoknot moves whole).
// 2. A place costs the overlap of five coarse points of each nucleotide
//    with those of the rest, the clash of the two nucleotides of each of
//    its joins and their paired neighbours (their atoms, as the clash grid
//    scores them; the coarse points leave chain neighbours aside), and so
//    of the two anchors of a loop of one base at its ends (the coarse
//    points miss an O3' on the sugar beyond the base), the shortfall of its
//    strands beyond their reach, and a little of its move; a light touch is
//    left as it is.
// 3. A helix joined without a base on one side hangs on that link: its
//    place is one the link's five torsions give with the link's bond
//    geometry, so the link closes. The nearest first, moved down the
//    cost's gradient over the torsions; where that is not enough, also the
//    A-form stack and common and random torsions, the best of them moved
//    down the gradient.
// 4. A helix with strands on both sides moves down the cost's gradient as a
//    rigid body; where that is not enough, turns about the middle of its
//    outer pair are tried, the best of them moved down the gradient.
//    The many places of a search (3, 4) are ranked by a sample of the
//    coarse points; a descent sums only the points near the other side.
// 5. The cheapest place is kept; the run's nucleotides are moved and their
//    atoms rebuilt.
// 6. Last, once over: a helix whose coarse points touch the rest's lightly
//    where heavy atoms of its paired nucleotides come within 2.5 Å of those
//    of the rest's (an O3' on a phosphate) moves down the cost with those
//    atoms in it, from where it stands. The move is kept where it leaves
//    those atoms clearer, meets no others nearer, its strands within reach
//    and its coarse points no more than lightly touching.
#pragma once

#include "model/frame.h"
#include "modelling/build3d/backbone_chain.h"

struct placement_result {
    int helices = 0;  // helices
    int joined = 0;   // joins of no base closed (a join may count in both passes)
    int turned = 0;   // turns of a helix at a junction of strands
};

placement_result place_helices(frame_t* frame, const link_geometry& link);

// The most a strand of n nucleotides bridges from the O3' before it to the
// P after it with a backbone of standard geometry (Å).
double strand_reach(int n);
