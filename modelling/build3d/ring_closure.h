// Rings of joins closed. Where the stems of a multiple loop follow each
// other without a base (a four-way junction of joins, say), each hangs on
// the join before it (helix_placement.h) and the last join, back to the
// stem that closes the loop, is left as the places allow. Such a join is
// closed by turning every join of the ring at once:
//
// 1. From the open join, back along the stems joined without a base, to the
//    paired nucleotide the ring starts from (a stem a pair crosses, and
//    there is no ring). Where a strand comes first, the stems hang free on
//    it: the chain starts where an A-form link into the first stem would
//    leave the strand's last nucleotide, and that link is the strand's loop's
//    to close, later.
// 2. The ring's chain (backbone_chain.h): every join with the torsions it
//    has, each stem a rigid block between them.
// 3. Damped least squares over the joins' torsions (and a rigid move of
//    them all, where the stems hang free) closes it by the least move of
//    the stems (of a sample of their atoms too, where they hang free),
//    cyclic coordinate descent (ccd.h) the rest of the way; a closure that
//    brings the stems into contact with other helices (beyond a few atoms)
//    is not kept.
#pragma once

#include "model/frame.h"
#include "modelling/build3d/backbone_chain.h"

// Returns the number of rings closed.
int close_rings(frame_t* frame, const link_geometry& link);
