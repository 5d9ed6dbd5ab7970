// The one path of every load into a model slot. The loader reads and checks
// its file and builds everything (2D layout, 3D model) into a slot_record
// apart from the store; ask_replace then asks before a filled slot is
// replaced, and commit_slot_load puts the record in with one call, makes the
// working-tree links and tells the program once. A failure before the
// commit leaves the slot, the globals and the working tree as they were.
#pragma once

#include <functional>

#include "model/model_store.h"

// When the slot holds frames: "Model A exists! Replace it?" (slot 0) or
// "Model B exists! Replace it?" (any other slot). 1 to go on (also for an
// empty slot), 0 to keep the model.
int ask_replace(int slot);

// Puts the record into the slot, runs after_swap (the links into the working
// tree), then tells the program (slot_change::loaded). The slot's former
// frames are freed last.
void commit_slot_load(int slot, slot_record rec, const std::function<void()>& after_swap = nullptr);
