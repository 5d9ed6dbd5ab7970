// Rotation segments and segment-group edits chosen by base picks.
#include "graphics/rigid_move_picks.h"

#include <algorithm>
#include <iterator>

#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/pick_news.h"
#include "graphics/views_joint.h"
#include "model/frame.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/segment_moves.h"
#include "modelling/segment_position.h"
#include "modelling/tecto_assembly.h"

rot_segment_rec* xprotseg_global[MONO_TABLE_SIZE] = {};

namespace {

void report_rot_segment(frame_t* f, rot_segment_rec* s, int monomer) {
    pick_report r{pick_news::rot_segment, f, monomer};
    r.rot = s;
    report_pick(r);
}

const char* const seg_group_mode_text = "SEGMENT_GROUP GL_POSITION";

void refresh_model_views(int window) {
    refresh_picked_3D(window);
    refresh_picked_2D(window);
}

// Entry nrot_segments of the frame's 20 as a new segment first..last, or
// null when the list is full or the chain does not hold the range.
rot_segment_rec* new_rot_segment(frame_t* f, int first, int last) {
    if (f->nrot_segments < 0) f->nrot_segments = 0;
    if (f->nrot_segments >= static_cast<int>(std::size(f->rot_segments)) || !segment_fits(f, first, last)) return nullptr;
    rot_segment_rec& s = f->rot_segments[f->nrot_segments];
    init_rot_segment(s, first, last);
    get_segment_rotation_matrices(f, &s);
    f->nrot_segments++;
    return &s;
}

// The words of a finished segment-group pick and the box's fresh counters.
void end_seg_group_pick(frame_t* f, std::int32_t frame_rec::*word) {
    f->base_pick = f->keep_picking = f->npicks = 0;
    f->*word = 0;
    set_status_text(status_line::mode, seg_group_mode_text);
    report_pick({pick_news::seg_group, f});
}

bool in_member(const seg_group_rec& g, int n, int b) {
    for (int k = 0; k < n; k++) {
        if (g.member[k].first <= b && b <= g.member[k].last) return true;
    }
    return false;
}

int member_count(const seg_group_rec& g) {
    return std::max(0, std::min(g.count, static_cast<int>(std::size(g.member))));
}

}  // namespace

void add_rot_segment(frame_t* f, int window) {
    const int first = std::min(f->pick1, f->pick2), last = std::max(f->pick1, f->pick2);
    f->npicks = 0;
    f->rot_seg_pick = 0;
    if (!segment_fits(f, first, last)) return;
    rot_segment_rec* s = new_rot_segment(f, first, last);
    if (!s) {
        confirm_msg("Sorry - max number of segments is 20.");
        return;
    }
    protseg_global = s;
    set_status_text(status_line::mode, segment_mode_text(f->nrot_segments, f->nrot_segments, first, last));
    const int monomers = std::min(tecto_monomer_count(), MAX_MONOMERS);
    if (monomers > 0 && f == &Model[2][1]) {
        f->has_2D = 1;
        xprotseg_global[1] = s;
        report_rot_segment(f, s, 1);
        update_reset_positions(f, first, last);
        // A monomer whose chain is shorter than the range, or whose table is
        // full, gets no segment and stays out of the moves.
        for (int i = 2; i <= monomers; i++) {
            frame_t* m = &Model[2][i];
            rot_segment_rec* t = new_rot_segment(m, first, last);
            xprotseg_global[i] = t;
            if (!t) continue;
            report_rot_segment(m, t, i);
            update_reset_positions(m, first, last);
        }
        refresh_scene();
        return;
    }
    report_rot_segment(f, s, 0);
    update_reset_positions(f, first, last);
    refresh_model_views(window);
}

void add_seg_group_member(frame_t* f, int window) {
    seg_group_rec& g = f->seg_group;
    const int n = member_count(g);
    // The group holds 20 members; a full group takes no more.
    if (n < static_cast<int>(std::size(g.member))) {
        color_segment_rec& m = g.member[n];
        m.first = static_cast<std::int16_t>(std::min(f->pick1, f->pick2));
        m.last = static_cast<std::int16_t>(std::max(f->pick1, f->pick2));
        m.red.value = m.green.value = 255;
        m.blue.value = 0;
        g.count = n + 1;
    }
    refresh_model_views(window);
    end_seg_group_pick(f, &frame_rec::seg_group_add_pick);
}

void del_seg_group_member(frame_t* f, int window) {
    seg_group_rec& g = f->seg_group;
    const int n = member_count(g);
    for (int k = 0; k < n; k++) {
        if (g.member[k].first <= f->last_base && f->last_base <= g.member[k].last) {
            std::copy(g.member + k + 1, g.member + n, g.member + k);
            g.count = n - 1;
            break;
        }
    }
    refresh_model_views(window);
    f->base_pick = f->keep_picking = f->npicks = 0;
    f->seg_group_del_pick = 0;
    set_status_text(status_line::mode, seg_group_mode_text);
    restore_reset_positions(f);
    report_pick({pick_news::seg_group, f});
}

void get_seg_group_axis(frame_t* f, int window) {
    seg_group_axis_origin = {f->last_base, ROLE_P};
    refresh_model_views(window);
    end_seg_group_pick(f, &frame_rec::seg_group_axis_pick);
}

void stack_seg_group(frame_t* f, int) {
    f->seg_group_stack = 0;
    const int n = member_count(f->seg_group);
    if (!in_member(f->seg_group, n, f->pick1) && !in_member(f->seg_group, n, f->pick2)) {
        confirm_msg("neither choice is a target base!");
        return;
    }
    // No base can be the reference base (it would have to lie before a
    // member's first and after its last base), so the stacking always ends
    // here with the message and changes nothing.
    confirm_msg("neither choice is a ref base!");
}

void align_basepair_pick(frame_t* f, int) {
    // The current segment counts only when it is one of this frame's.
    const rot_segment_rec* s = protseg_global;
    const int n = std::max(0, std::min(f->nrot_segments, static_cast<int>(std::size(f->rot_segments))));
    if (s < f->rot_segments || s >= f->rot_segments + n) s = nullptr;
    if (align_basepair_segment(f, s)) refresh_scene();
}

void sstrand_helicity_pick(frame_t* f, int) { extend_sstrand_helicity(f); }
