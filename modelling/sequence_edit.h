// The rules of the sequence editor box: its Add and Delete modes as frame
// words, and Accept, Cancel and Reset. The box inserts and deletes nothing:
// its points are only ever cleared, and Accept rebuilds the structure from
// the unchanged sequence and pairs.
#pragma once

struct frame_t;

// Add (`seq_edit_mode` 1, `seq_edit_pick` 0) or Delete (the other way).
void set_sequence_edit_mode(frame_t* frame, bool add);
bool sequence_edit_adds(const frame_t* frame);

// Accept: the point of the mode (insertion in Add mode, else deletion)
// cleared, then the 2D rebuild of the slot's current frame and, when it has
// a 3D model, the 3D rebuild. Returns 1, or 0 for an empty slot or after the
// failing step's message.
int accept_sequence_edit(int slot);
// Cancel: both points cleared; the 2D drawing shows it
// (slot_change::drawing_2D_home).
void cancel_sequence_edit(frame_t* frame);
// Reset: there is no edited sequence to restore; the rebuild of Accept.
int reset_sequence_edit(int slot);
