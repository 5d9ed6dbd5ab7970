// The 3D build: the one entry through which every route (BPL load, box
// rebuilds, the movie's end, the GA feed, the batch mode) gives a frame its
// full-atom model.
//
// 1. Pairs the build cannot place (over too few bases to close a loop, a
//    lone crossing pair) are kept as tertiary pairs (model/crossing_stems.h),
//    with their warning line.
// 2. The drawing is embedded in 3D and the helices rebuilt (embedding.h,
//    helix_submethod.h); second pseudoknot stems dock on their partners
//    (pseudoknot_docking.h).
// 3. Helices are placed at their junctions: joins of no base closed, helices
//    kept clear of each other and within reach of their strands
//    (helix_placement.h).
// 4. Coaxial stacks are opened at their nicks (coaxial_nicks.h); the last
//    join of stems joined without a base, in a ring or hanging on a strand,
//    is closed by turning all their joins at once (ring_closure.h).
// 5. Every loop is closed in torsion space, with the bond lengths and angles
//    of the reference forms, against the atoms held in place
//    (loop_closure.h); a loop that cannot close is left open and named in a
//    warning line. Free 5' and 3' tails are grown the same way (tails.h).
// 6. A pseudoknot whose loops no docking brings within reach, or whose
//    second stem the build leaves in other helices (crowded_knots.h), is
//    kept as tertiary pairs, with its warning line, and the frame built
//    again from step 2 (kept as first built when that fails).
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"
#include "modelling/build3d/loop_closure.h"

struct build_options {
    // The frame's helices are rebuilt already (the movie ran steps 1 and 2
    // itself): steps 3 to 5 only.
    bool from_helices = false;
    // Steps 3 to 5; off, the model stands as the helix sub-method placed it.
    bool close_loops = true;
};

struct build_report {
    bool built = false;
    int loops = 0;                  // loops closed or left open
    std::vector<loop_span> open;    // loops left open
    int contacts = 0;               // heavy-atom contacts of the loops' atoms under 2.2 Å
    std::vector<std::string> warnings;  // lines for the user, in order
};

// Builds the frame's 3D model. When no model can be built (missing
// reference data, a letter other than A, C, G, U, V, a pair outside the
// chain: message given) built is false and the frame's nucleotides are as
// they were.
build_report build_3d_model(frame_t* frame, const build_options& options = {});

// The warning line of loops left open, empty for none.
std::string open_loops_warning(const std::vector<loop_span>& open);
