// The rules of the stem-stacking and region-stacking boxes: their opening,
// the Accept that applies the picked pairs and rebuilds, Cancel and Reset to
// the saved stacking. The boxes only bind widgets to these.
#pragma once

#include "model/frame.h"

// "Pseudoknot full unstacking not allowed!..." (Delete of a pseudoknot's two stems)
extern const char* const pseudoknot_unstack_refusal;

// The box's opening: keep_picking and the box's pick word raised, Add mode,
// no stem or region waiting, the pending list emptied.
void open_stem_stacking(frame_t* frame);
void open_reg_stacking(frame_t* frame);

// Stacks (stem_stack_mode 1) or unstacks the two stems through the stacking
// rule (model/stem_stacking.h), which checks the pair and shows its refusal.
// A stacking already recorded is not recorded twice, and a full list refuses
// a new one with a message. Returns the stacking kind, 0 when refused.
int apply_stem_stacking(frame_t* frame, int stem1, int stem2);

// Stem box Accept on the slot's current frame: every pending pair in order
// through apply_stem_stacking; in Delete mode a pseudoknot's two stems are
// refused with pseudoknot_unstack_refusal and stay stacked, the other pairs
// still apply. Then no pair pending or stem waiting, the drawing laid out
// again and the 3D model rebuilt (relayout_2D_and_rebuild_3D), also when
// nothing was pending. Returns the pairs applied, -1 for an empty slot.
int accept_stem_stacking(int slot);

// Region box Accept: every pending pair in order through reg_stacking. At a
// pair it refuses ("Not a valid region pair.") Accept stops: that pair and
// the ones after it stay pending and the region waiting stays; the rebuild
// follows when a pair before it was applied, since those changed the stems.
// With every pair applied the pending list is emptied and the rebuild runs.
// Returns the pairs applied, -1 for an empty slot.
int accept_reg_stacking(int slot);

// Cancel: nothing pending, nothing waiting; the stacking accepted stays.
// The 2D drawing shows it (slot_change::drawing_2D).
void cancel_stem_stacking(frame_t* frame);
void cancel_reg_stacking(frame_t* frame);

// Stem box Reset: every current stacking undone, then every saved one made
// again (each recorded once), Add mode, the drawing laid out again (no 3D
// rebuild). Returns 1, or 0 for an empty slot or a failed layout.
int reset_stem_stacking(int slot);
// Region box Reset: the flags of every current region stacking cleared, the
// list emptied, then every saved region pair recorded and its flags set, Add
// mode, the drawing laid out again.
int reset_reg_stacking(int slot);

// The exterior single strands of the slot's current frame made helical,
// then its backbone spline and the centre of mass of the whole model; the
// program is told (slot_change::frames_changed). Nothing for an empty slot
// or a frame without a 3D model.
void do_sstrand_stacking(int slot);
