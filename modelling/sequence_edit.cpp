// The rules of the sequence editor box.
#include "modelling/sequence_edit.h"

#include "model/frame.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/box_rebuilds.h"

// Keeps the editor's mode in two frame words that hold opposite values, and uses that mode to
// choose which point accepting clears before the slot is rebuilt.
void set_sequence_edit_mode(frame_t* f, bool add) {
    if (!f) return;
    f->seq_edit_mode = add ? 1 : 0;
    f->seq_edit_pick = add ? 0 : 1;
}

// Only the pick word decides; a null frame reads as Delete mode.
bool sequence_edit_adds(const frame_t* f) { return f && f->seq_edit_pick == 0; }

int accept_sequence_edit(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return 0;
    (sequence_edit_adds(f) ? f->seq_insert_point : f->seq_delete_point) = 0;
    return rebuild_2D_and_3D(slot);
}

void cancel_sequence_edit(frame_t* f) {
    if (!f) return;
    f->seq_insert_point = f->seq_delete_point = 0;
    frame_changed(f, slot_change::drawing_2D_home);
}

int reset_sequence_edit(int slot) { return rebuild_2D_and_3D(slot); }
