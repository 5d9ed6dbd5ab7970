// The rebuild chains the boxes run after an edit, each in one place: the 2D
// rebuild of a slot's current frame (model/structure_rebuild.h, then the
// program fits and draws the new layout) and the 3D rebuild from the new
// drawing (rebuild_current_3D of structure_edits.h: embedding with the
// helix sub-method, backbone closure, centre of mass over the current
// branch, spline; the program then selects graphics mode 2 or 5, fits and
// draws).
#pragma once

// The 2D rebuild of the slot's current frame; the program is told
// (slot_change::layout_2D). Returns 1, or 0 after the failure's message or
// for an empty slot.
int rebuild_2D(int slot);

// rebuild_2D, then, when the frame has a 3D model, rebuild_current_3D.
// Returns 1, or 0 when a step failed (the 3D step is not tried after a
// failed 2D step).
int rebuild_2D_and_3D(int slot);

// The drawing laid out again from stem 0 on the stems as they stand (after
// a change of stacking, not of pairs): pseudoknot chord types from the
// stacking links, then the layout; the program is told
// (slot_change::layout_2D). Returns 1, or 0 after the layout's message (the
// drawing is then as it was) or for an empty slot.
int relayout_2D(int slot);

// relayout_2D, then the 3D model built from the new drawing whether or not
// the frame had one (rebuild_current_3D). Returns 1, or 0 when a step failed.
int relayout_2D_and_rebuild_3D(int slot);
