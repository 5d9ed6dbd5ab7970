// Display settings of the frames and their copies within a slot.
#include "model/display_settings.h"

#include "model/model_store.h"

// Pointers to members, so one loop can copy every listed flag; adding a flag here makes
// mk_3Dfeatures_common copy it too.
const std::array<frame_flag, 7> feature_flags_3D = {
    &frame_rec::nucs_mode,        &frame_rec::splinefit,   &frame_rec::helixfill,
    &frame_rec::hydrogens_mode,   &frame_rec::nuc_markers_mode,
    &frame_rec::show_obonds,      &frame_rec::show_cbonds,
};

namespace {

// Calls copy(to, from) for every frame of the slot other than the current one.
template <class Copy>
void to_other_frames(int slot, Copy copy) {
    // Without a current frame there is no source, so nothing is copied.
    const frame_t* cur = current_frame(slot);
    if (!cur) return;
    for (int h = 0; h < nBPL[slot]; h++) {
        if (h != Frame[slot]) copy(Model[slot][h], *cur);
    }
}

}  // namespace

void mk_3Dfeatures_common(int slot) {
    to_other_frames(slot, [](frame_t& to, const frame_t& from) {
        for (frame_flag flag : feature_flags_3D) to.*flag = from.*flag;
    });
}

// view3d is copied field by field, so whatever else it holds, such as the depth cue, stays each
// frame's own.
void mk_3Dparams_common(int slot) {
    to_other_frames(slot, [](frame_t& to, const frame_t& from) {
        to.backbone_width = from.backbone_width;
        to.cbond_width = from.cbond_width;
        to.nbond_width = from.nbond_width;
        for (int k = 0; k < 3; k++) to.backbone_color[k] = from.backbone_color[k];
        to.nuc_show_mode = from.nuc_show_mode;
        to.view3d.depth_range = from.view3d.depth_range;
        to.view3d.depth_centre = from.view3d.depth_centre;
    });
}

void toggle_hide_bases(int slot, int all_frames) {
    frame_t* cur = current_frame(slot);
    if (!cur) return;
    // The flip comes before the copy, so the other frames take the new state instead of each
    // flipping its own: with 0 here and 1 elsewhere, all end at 1.
    cur->points_mode = cur->points_mode ? 0 : 1;
    if (all_frames) to_other_frames(slot, [](frame_t& to, const frame_t& from) { to.points_mode = from.points_mode; });
}
