// The rules of the secondary and tertiary base-pair editing boxes: their
// four modes as pick-word tables, and what Accept, Cancel and Reset do to
// the frame. The boxes only bind widgets to these.
#pragma once

#include "model/frame.h"
#include "model/pick_words.h"

// The modes of both boxes, in the order of their radio toggles.
enum pair_edit_mode { pair_add = 0, pair_delete = 1, pair_inactivate = 2, pair_activate = 3 };

// Mode words: Add raises base_pick and the add word; the others the pair
// pick word and their own word.
const pick_mode_table& secondary_edit_modes();
const pick_mode_table& tertiary_edit_modes();

// The box's opening: keep_picking and Add mode raised, the pending list
// emptied.
void open_pair_edit(frame_t* frame, bool tertiary);
// The mode of the box's words, or pair_add when none matches.
int pair_edit_mode_of(const frame_t* frame, bool tertiary);

// The list edit of Accept in the frame's mode. Add: the pending pairs are
// appended behind the last pair (the list grown to count + pending + 50
// entries, tertiary + 10, when they would not fit), the list sorted by 5'
// base (equal bases keep their order) and the pending list emptied. Delete:
// the picked pairs are removed, the rest keeping their order. Inactivate,
// Activate: the picked pairs' inactive flag set or cleared, their picked
// flag cleared. npicks is cleared. Returns the number of pairs added,
// removed or changed.
int accept_pair_edit(frame_t* frame, bool tertiary);

// Cancel: npicks cleared; in Add mode the pending list emptied, else the
// picked flag of every pair of the box's list cleared; the program is told
// (slot_change::overlay).
void cancel_pair_edit(frame_t* frame, bool tertiary);

// The list as loaded or saved last: entries 1..saved count copied whole
// (every flag with them) and the count restored; the pending list emptied.
void restore_saved_pairs(frame_t* frame, bool tertiary);

// The box buttons on the slot's current frame. Each tells the program what
// changed and returns 1 when the frame's structure was rebuilt, 0 when only
// the pair list changed, -1 for an empty slot.
// Secondary Accept: the list edit, then the question "Regenerate 3D
// model?"; on yes the 2D rebuild and, when the frame has a 3D model, the 3D
// rebuild; on no only the 2D drawing shows the list
// (slot_change::drawing_2D).
int accept_editBasepair_rule(int slot);
// Tertiary Accept: the list edit; both views draw the tertiary pairs
// (slot_change::overlay). Returns 0.
int accept_editTBasepair_rule(int slot);
// Secondary Reset: both lists restored, then the 2D rebuild and the 3D
// rebuild when the frame has a model (no question).
int reset_editBasepair_rule(int slot);
// Tertiary Reset: the tertiary list restored and the 2D rebuild.
int reset_editTBasepair_rule(int slot);
