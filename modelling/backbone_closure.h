// Backbone closure, the last step of a model's 3D build: the helices and
// every unpaired nucleotide are moved as rigid bodies until each O3'-P link
// between two bodies has a bond's length and no atoms of two bodies overlap
// (hydrogens included). Loops then bridge their anchors, stems joined
// without a base meet, and every pair keeps the geometry the helix rebuild
// gave it.
//
// A body is a set of paired nucleotides held together by their pairs and by
// links that are already closed (a helix, or stems stacked across a closed
// join whose atoms do not overlap); every unpaired nucleotide is a body of
// its own. The largest body stays in place. While links and contacts are
// first met, the O3' before each short loop between two bodies is held
// within 90% of what the loop's nucleotides and links reach end to end of
// the P after it, so that the loop is not closed only by straightening its
// links (which a refined strand could not keep). At the end, where links and
// contacts hold each other in a deadlock, contacts are relaxed to little
// more than a bond so that links close and no atoms overlap; a body still
// wedged among others after that is shifted clear of them. Last, a loop
// whose links stay long or pass through another nucleotide's atoms (drawn
// between stacked bases while atoms were free to pass) is swung about its
// anchors to where it threads nothing and its links close. Where links stay
// long or threading, or atoms overlap, all of it is done once more from the
// same start along another path (the single nucleotides not first turned
// towards their neighbours), and the end with fewer flaws is kept.
#pragma once

#include "model/frame.h"

struct closure_result {
    int bodies = 0;
    int passes = 0;            // projection passes run
    double link_max = 0;       // longest O3'-P link between two bodies after (Å)
    double contact_min = 0;    // closest heavy atoms of two bodies after (Å), 0 = none close
};

// Closes the frame's backbone (triads moved, atoms rebuilt). A frame without
// a 3D model is left alone.
closure_result close_backbone(frame_t* frame);
