// Whole-slot edits of the 2D structure and the 3D rebuild after them.
#include "modelling/structure_edits.h"

#include <algorithm>
#include <vector>

#include "model/compaction.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/frame_build.h"

namespace {

// The frames an edit changes: the current one, or all of them.
std::vector<frame_t*> frames_of(int slot, int all_frames) {
    std::vector<frame_t*> v;
    if (slot < 0 || slot >= NSLOTS) return v;
    for (int h = 0; h < nBPL[slot]; h++) {
        if (all_frames || h == Frame[slot]) v.push_back(&Model[slot][h]);
    }
    return v;
}

// One rebuild however many of the frames have a model: the rebuild is of
// the current frame, and a second one would build the same model again.
void rebuild_if_3D(int slot, const std::vector<frame_t*>& frames) {
    if (std::any_of(frames.begin(), frames.end(), [](const frame_t* f) { return f->has_3D != 0; })) {
        rebuild_current_3D(slot);
    }
}

}  // namespace

int rebuild_current_3D(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f || !rebuild_3D_model(f)) return 0;
    slot_changed(slot, slot_change::rebuilt_3D);
    return 1;
}

int compact_slot(int slot, int all_frames) {
    const std::vector<frame_t*> frames = frames_of(slot, all_frames);
    const int ok = compact_stems(&slot, 1, all_frames);
    rebuild_if_3D(slot, frames);
    return ok;
}

int decompact_slot(int slot, int all_frames) {
    const std::vector<frame_t*> frames = frames_of(slot, all_frames);
    const int ok = decompact_stems(&slot, all_frames);
    rebuild_if_3D(slot, frames);
    return ok;
}

int set_region_stacking(frame_t* f, int stacked) {
    const std::vector<stem_t> before = f->stems;
    for (int s = 1; s <= f->nstems && s < static_cast<int>(f->stems.size()); s++) {
        for (region_rec& r : f->stems[s].regions) r.stacked_prev = r.stacked_next = stacked;
    }
    if (layout_2D(f)) return 1;
    f->stems = before;
    return 0;
}

int stack_all_regions(int slot, int stacked, int all_frames) {
    const std::vector<frame_t*> frames = frames_of(slot, all_frames);
    if (frames.empty()) return 0;
    int ok = 1;
    for (frame_t* f : frames) {
        if (!set_region_stacking(f, stacked)) ok = 0;
    }
    slot_changed(slot, slot_change::layout_2D);
    rebuild_if_3D(slot, frames);
    return ok;
}
