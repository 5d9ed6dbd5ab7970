// The colour segments of a frame's current extent (molecule, branch,
// subset) and the move of picked segments into them.
#pragma once

#include <cstdint>

#include "model/frame.h"

// One segment list of a frame: its entries, its count and its capacity.
struct segment_list_ref {
    color_segment_rec* items = nullptr;
    std::int32_t* count = nullptr;
    int cap = 0;
};

// The colour list and the picked list of the current extent; empty refs
// for a branch index outside the table.
void extent_segment_lists(frame_t* frame, segment_list_ref* colours, segment_list_ref* picked);

// Accept of the segment colour box: npicks 0; the picked segments of the
// extent, in order, appended to its colour segments (as many as there is
// room for; a full list refuses the rest with a message) and the picked
// list emptied. Returns the number moved; 0 when none were picked.
int accept_picked_segments(frame_t* frame);
