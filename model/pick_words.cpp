// Pick-mode words of a frame and the mode tables of the boxes.
#include "model/pick_words.h"

#include <algorithm>

const std::vector<pick_word>& picking_flag_words() {
    static const std::vector<pick_word> words = {
        &frame_rec::keep_picking,        &frame_rec::base_pick,
        &frame_rec::bp_add_mode,         &frame_rec::bp_pick,
        &frame_rec::bp_delete_mode,      &frame_rec::tbp_add_mode,
        &frame_rec::tbp_pick,            &frame_rec::tbp_delete_mode,
        &frame_rec::stem_pick,           &frame_rec::stem_stack_pick,
        &frame_rec::reg_stack_pick,      &frame_rec::stem_length_pick,
        &frame_rec::branch_pick,         &frame_rec::branch_isolate,
        &frame_rec::stem_group_pick,     &frame_rec::stem_group_mode,
        &frame_rec::pk_stack_pick,       &frame_rec::color_stem_pick,
        &frame_rec::hide_stem_pick,      &frame_rec::seg_pick,
        &frame_rec::seg_mode,            &frame_rec::seg_delete_mode,
        &frame_rec::seg_color_mode,      &frame_rec::seg_state,
        &frame_rec::bp_align_pick,       &frame_rec::rot_seg_pick,
        &frame_rec::rot_seg_mode,        &frame_rec::seg_group_mode,
        &frame_rec::seg_group_add_pick,  &frame_rec::seg_group_del_pick,
        &frame_rec::seg_group_axis_pick, &frame_rec::seg_group_stack,
        &frame_rec::subset_pick,         &frame_rec::seq_edit_pick,
        &frame_rec::seq_edit_mode,       &frame_rec::bb_distance_pick,
        &frame_rec::atom_pick,           &frame_rec::aa_distance_pick,
        &frame_rec::hbond_pick,          &frame_rec::hb_add_mode,
        &frame_rec::hb_delete_mode,      &frame_rec::rot_base_active,
        &frame_rec::align_seg_pick,
    };
    return words;
}

void lower_picking_flags(frame_rec* frame) {
    if (!frame) return;
    for (pick_word w : picking_flag_words()) frame->*w = 0;
}

void raise_pick_words(frame_rec* frame, const std::vector<pick_word>& words) {
    if (!frame) return;
    for (pick_word w : words) frame->*w = 1;
}

namespace {
bool raised_in(const std::vector<pick_word>& raised, pick_word w) {
    return std::find(raised.begin(), raised.end(), w) != raised.end();
}
}  // namespace

int set_pick_mode(frame_rec* frame, const pick_mode_table& table, int mode) {
    if (!frame || mode < 0 || mode >= static_cast<int>(table.raised.size())) return 0;
    const std::vector<pick_word>& raised = table.raised[static_cast<size_t>(mode)];
    for (pick_word w : table.words) frame->*w = raised_in(raised, w) ? 1 : 0;
    return 1;
}

int current_pick_mode(const frame_rec* frame, const pick_mode_table& table) {
    if (!frame) return -1;
    for (size_t m = 0; m < table.raised.size(); m++) {
        const bool all = std::all_of(table.words.begin(), table.words.end(), [&](pick_word w) {
            return (frame->*w != 0) == raised_in(table.raised[m], w);
        });
        if (all) return static_cast<int>(m);
    }
    return -1;
}
