// The 2D and 3D rebuild chains of the boxes.
#include "modelling/box_rebuilds.h"

#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/structure_rebuild.h"
#include "model/ui_hooks.h"
#include "modelling/structure_edits.h"

// Chains the rebuild steps on a slot's current frame, running the 3D step only after the 2D step
// has returned nonzero. An out-of-range or empty slot gives 0 before anything is touched;
// otherwise the layout_2D change is announced whether or not the step succeeded.
int rebuild_2D(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return 0;
    const int ok = rebuild_2D_structure(f);
    slot_changed(slot, slot_change::layout_2D);
    return ok;
}

int rebuild_2D_and_3D(int slot) {
    if (!rebuild_2D(slot)) return 0;
    const frame_t* f = current_frame(slot);
    // A frame without a 3D model is done once its 2D step succeeded.
    return f && f->has_3D ? rebuild_current_3D(slot) : 1;
}

int relayout_2D(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return 0;
    if (!f->stems.empty()) find_pk_cord_types(f, 0);
    const int ok = layout_2D(f);
    slot_changed(slot, slot_change::layout_2D);
    return ok;
}

int relayout_2D_and_rebuild_3D(int slot) { return relayout_2D(slot) ? rebuild_current_3D(slot) : 0; }
