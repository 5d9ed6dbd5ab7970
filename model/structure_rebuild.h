// The 2D rebuild after a change of the secondary pairs, in its one order:
// free stems, find stems, inclusion tree from stem 0, stacking rules (and
// the compaction when the frame is compacted), layout from stem 0.
#pragma once

#include "model/frame.h"

// Returns 1, or 0 after the failure's message (a loop closing more stems
// than its lists hold, a layout that cannot be made); after a failed layout
// the drawing is as it was.
int rebuild_2D_structure(frame_t* frame);
