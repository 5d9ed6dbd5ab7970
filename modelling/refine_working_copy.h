// The working copy of the refinement boxes: they never refine model A in
// place. Model A's current frame is copied into slot B as its one frame,
// the refinement layer and the Tinker writers are bound to that copy, and
// the box's Accept copies it back over the frame it came from; quitting
// empties slot B again.
#pragma once

#include "model/model_store.h"

struct refine_working_copy {
    held_frame copy;    // frame 0 of slot B
    held_frame target;  // model A's current frame when the copy was made
    // Slot B was made by make_working_copy (and is emptied by the discard);
    // false when the box works on model B as it stands (the joint A+B case).
    bool owned = false;
};

// Whether a working copy may take slot B: at once when the slot is empty
// or holds the working copy of a box (a box opened anew starts over), else
// after the loaders' "Model B exists! Replace it?". 1 to go on.
int may_replace_model_B();

// Empties slot B and gives it one frame, a deep copy of model A's current
// frame, with the title "ModelB: '<name>'(working copy)"; binds the
// refinement runs (setup_rna_tinker, which clears the copy's stepping
// words) and the Tinker writers (setup_utils_tinker) to it. Returns the
// copy, or null (nothing changed) when model A has no current frame with a
// 3D model.
frame_t* make_working_copy(refine_working_copy& wc);

// The joint A+B case: model B's current frame is the working copy as it
// stands, model A's current frame the target; binds the same layers.
// Returns the copy, or null when either model is missing.
frame_t* adopt_working_copy(refine_working_copy& wc);

// Copies the working copy over its target frame in place (references to
// that frame stay good). Returns 1, or 0 when the copy or the target has
// gone meanwhile (nothing changed).
int accept_working_copy(refine_working_copy& wc);

// Empties slot B when it holds this copy, and the title no longer names
// a model B; forgets copy and target.
void discard_working_copy(refine_working_copy& wc);
