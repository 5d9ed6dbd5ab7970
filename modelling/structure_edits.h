// Edits of the 2D structure of a whole slot (compaction, stacking or
// unstacking of every helical region) and the 3D rebuild that follows them
// when the slot has a 3D model.
#pragma once

#include "model/frame.h"

// Rebuilds the 3D model of the slot's current frame from its 2D drawing
// (rebuild_3D_model) and tells the program (slot_change::rebuilt_3D).
// Returns 1, or 0 when the slot is empty or no model could be built.
int rebuild_current_3D(int slot);

// compact_stems (with the redraw) or decompact_stems on the current frame
// of the slot, or on every frame with all_frames 1; then, when one of those
// frames has a 3D model, the current frame's model is rebuilt once.
// Returns what the compaction returned.
int compact_slot(int slot, int all_frames);
int decompact_slot(int slot, int all_frames);

// Sets both stacking flags of every region of stems 1..nstems (stem 0, the
// exterior loop, keeps its own) and lays the drawing out again from stem 0.
// Returns 1, or 0 when the layout failed (message shown): the frame's stems
// and drawing are then as they were.
int set_region_stacking(frame_t* frame, int stacked);

// set_region_stacking on the current frame of the slot, or on every frame
// in order with all_frames 1; the program is told of the new layouts
// (slot_change::layout_2D), and when one of those frames has a 3D model the
// current frame's model is rebuilt once. Returns 1, or 0 when a layout
// failed.
int stack_all_regions(int slot, int stacked, int all_frames);
