// Pick state, the base-pick and pair-pick tables, and the actions of the
// tables that belong to the picking itself: alignment choices, the segment
// pick of the colour box, the rotation base, pair marks.
#include "graphics/pick_dispatch.h"

#include <algorithm>
#include <iterator>

#include "graphics/canvas.h"
#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/pair_pick_actions.h"
#include "graphics/pick_news.h"
#include "graphics/pick_list_edits.h"
#include "graphics/pick_reports.h"
#include "graphics/rigid_move_picks.h"
#include "model/geometry.h"
#include "model/ui_hooks.h"

namespace {

// Any k other than 0 lands in pick2, so callers must have brought npicks to 0 or 1 first, as
// record_base_pick does.
int& pick_entry(frame_t* f, int k) { return k == 0 ? f->pick1 : f->pick2; }

// Stems count from 1, so 0 can mean no stem. Both the declared count and the vector size are
// checked; get_picked_stem also uses this test to end its loop.
bool valid_stem(const frame_t* f, int s) {
    return s >= 1 && s <= f->nstems && static_cast<std::size_t>(s) < f->stems.size();
}

// Both views of the model picked in: 3D first, then 2D.
void refresh_picked_views(int window) {
    refresh_picked_3D(window);
    refresh_picked_2D(window);
}

// Rows 10 and 11: the segment of the local alignment and the base of the
// base-pair alignment; one definition per arming.
void pick_alignment_segment(frame_t* f, int window) {
    // The two ends are sorted, so picks 30 and 12 store the segment 12 to 30 whichever came first.
    f->npicks = 0;
    f->align_segment[0] = static_cast<std::int16_t>(std::min(f->pick1, f->pick2));
    f->align_segment[1] = static_cast<std::int16_t>(std::max(f->pick1, f->pick2));
    f->align_seg_set = 1;
    // Dropping these three words disarms the pick, so further presses cannot overwrite the segment
    // until it is armed again.
    f->align_seg_pick = f->keep_picking = f->base_pick = 0;
    refresh_picked_2D(window);
}

void pick_alignment_base(frame_t* f, int window) {
    f->npicks = 0;
    // The table runs this row at one pick, so the base just hit is in pick1.
    f->bp_align_pair = f->pick1;
    f->bp_align_set = 1;
    f->bp_align_mode = f->keep_picking = f->base_pick = 0;
    refresh_picked_2D(window);
}

// Row 15: the segment colour box's one-base pick, by its sub-mode.
void segment_pick(frame_t* f, int window) {
    // The row matches only at npicks 1, so the count goes back to 0 on every path, even when no
    // segment is found; otherwise the next press would count as a second pick and miss the row.
    f->npicks = 0;
    const int b = f->last_base;
    // The sub-modes exclude one another in this order: colour, delete, rotate. In each, a base
    // outside every matching segment ends the pick with nothing changed.
    if (f->seg_color_mode) {
        color_segment_rec* seg = nullptr;
        if (!get_color_segment(f, &seg, b)) return;
        pick_report r{pick_news::segment_colour, f};
        r.segment = seg;
        r.chosen = true;
        report_pick(r);
    } else if (f->seg_delete_mode) {
        int index = 0;
        segment_list_ref list;
        // The lookup returns both the list holding the segment and its index there, so one removal
        // call serves whichever list it came from.
        if (!get_del_segment(f, b, &index, &list)) return;
        remove_segment(list, index);
        refresh_picked_views(window);
    } else if (f->rot_seg_mode) {
        rot_segment_rec* seg = nullptr;
        if (!get_rot_segment(f, &seg, b)) return;
        protseg_global = seg;
        // The matrices are computed before the report and the redraw, so both run with the newly
        // chosen segment already set up.
        get_segment_rotation_matrices(f, seg);
        pick_report r{pick_news::rot_segment, f};
        r.rot = seg;
        report_pick(r);
        refresh_picked_3D(window);
    }
}

// Row 26: the base the base-rotation box turns, with its context of five
// bases on each side and their mean C1' as the context's centre.
void pick_rotation_base(frame_t* f, int window) {
    const int b = f->last_base;
    f->rot_base = b;
    f->show_context = f->isolate_context = 0;
    // The window is cut off at the ends of the sequence: in a chain of 100, base 50 gives 45 to
    // 55, while base 3 gives 1 to 8.
    f->rot_base_first = std::max(1, b - 5);
    f->rot_base_last = std::min(f->len, b + 5);
    // The C1' sum reads nucs for the whole window, so it runs only when the last index exists;
    // otherwise rot_base_centre keeps its earlier value.
    if (f->rot_base_last >= f->rot_base_first && static_cast<std::size_t>(f->rot_base_last) < f->nucs.size()) {
        float sum[3] = {0, 0, 0};
        for (int i = f->rot_base_first; i <= f->rot_base_last; i++) {
            for (int k = 0; k < 3; k++) sum[k] += f->basepos(0, i)[k];
        }
        // The divisor is the number of bases actually in the window, 8 for the range 1 to 8, so a
        // window cut short at a chain end still has a true mean.
        const float n = static_cast<float>(f->rot_base_last - f->rot_base_first + 1);
        for (int k = 0; k < 3; k++) f->rot_base_centre[k] = sum[k] / n;
    }
    f->npicks = 0;
    refresh_picked_3D(window);
}

void mark_picked_pair(frame_t* f, int, const pair_pick& p) {
    // Entry 0 is not a pair and is never marked. The mark is set, not toggled, so picking the same
    // pair twice leaves it marked.
    if (p.pair >= 1 && static_cast<std::size_t>(p.pair) < f->pairs.size()) f->pairs[p.pair].picked = 1;
}

void mark_picked_tpair(frame_t* f, int, const pair_pick& p) {
    if (p.pair >= 1 && static_cast<std::size_t>(p.pair) < f->tpairs.size()) f->tpairs[p.pair].picked = 1;
}

// A stem row's word is up (or stem_pick): the pair's stem is needed.
bool stem_wanted(const frame_t* f) {
    // The bp, tbp and region words are absent here; a region pick looks up its stem separately in
    // picked_basepair_action.
    return f->stem_pick || f->color_stem_pick || f->hide_stem_pick || f->stem_stack_pick ||
           f->stem_length_pick || f->pk_stack_pick || f->stem_group_mode;
}

}  // namespace

bool press_in_model_A(int window) {
    const int panel = panel_of_window(window);
    // Panels 1 and 2 belong to model A; every other panel is treated as model B by the refresh
    // functions below.
    return panel == 1 || panel == 2;
}

void refresh_picked_2D(int window) {
    if (press_in_model_A(window)) refresh_2DmodelA();
    else refresh_2DmodelB();
}

void refresh_picked_3D(int window) {
    if (press_in_model_A(window)) refresh_3DmodelA();
    else refresh_3DmodelB();
}

// The actions both base-pick tables share.
namespace {
void run_add_basepair(frame_t* f, int) { add_basepair(f); }
void run_add_tbasepair(frame_t* f, int) { add_tbasepair(f); }
void run_add_segment(frame_t* f, int) {
    // The count is cleared before the segment is added, so the next press starts a new segment.
    f->npicks = 0;
    add_segment(f);
    refresh_scene();
}
void run_def_subset(frame_t* f, int) { def_subset(f); }
void run_def_bellygroups(frame_t* f, int) { def_bellygroups(f); }
void run_nuc_display(frame_t* f, int) { report_nuc_display(f); }
void run_base_dihedrals(frame_t* f, int) { report_base_dihedrals(f); }
void run_segment_dihedrals(frame_t* f, int) { report_segment_dihedrals(f); }
void run_dhc_motif(frame_t* f, int) { report_starting_dhc_motif_base(f); }
}  // namespace

const std::vector<base_pick_row>& base_pick_table() {
    // Order matters, because base_pick_row_for takes the first row whose word is up and whose pick
    // count fits. Row numbers start at 1, and subset_pick has two rows so that each end gets its
    // own response. The list is built once, on the first call, and the reference stays valid
    // afterwards.
    static const std::vector<base_pick_row> rows = {
        {&frame_rec::bp_add_mode, 2, run_add_basepair},
        {&frame_rec::tbp_add_mode, 2, run_add_tbasepair},
        {&frame_rec::seg_pick, 2, run_add_segment},
        {&frame_rec::bp_align_pick, 2, align_basepair_pick},
        {&frame_rec::rot_seg_pick, 2, add_rot_segment},
        {&frame_rec::seg_group_add_pick, 2, add_seg_group_member},
        {&frame_rec::seg_group_del_pick, 1, del_seg_group_member},
        {&frame_rec::seg_group_axis_pick, 1, get_seg_group_axis},
        {&frame_rec::seg_group_stack, 2, stack_seg_group},
        {&frame_rec::align_seg_pick, 2, pick_alignment_segment},
        {&frame_rec::bp_align_mode, 1, pick_alignment_base},
        {&frame_rec::subset_pick, 1, [](frame_t* f, int) { report_pick({pick_news::subset_end, f, 1}); }},
        {&frame_rec::subset_pick, 2,
         [](frame_t* f, int) {
             // The second end is reported before def_subset runs, while both picks are still as
             // the user made them.
             report_pick({pick_news::subset_end, f, 2});
             def_subset(f);
         }},
        {&frame_rec::bg_pick, 2, run_def_bellygroups},
        {&frame_rec::seg_mode, 1, segment_pick},
        {&frame_rec::nuc_display_pick, 1, run_nuc_display},
        {&frame_rec::bb_distance_pick, 2, report_base_distance},
        {&frame_rec::bb_dihedral_pick, 1, run_base_dihedrals},
        {&frame_rec::bb_dihedral_mode, 2, run_segment_dihedrals},
        {&frame_rec::dhc_motif_pick, 1, run_dhc_motif},
        {&frame_rec::com_pick, 1, compute_specified_com},
        {&frame_rec::ss_helicity_pick, 2, sstrand_helicity_pick},
        {&frame_rec::insert_pick, 2, [](frame_t* f, int) { add_insert_segment(f); }},
        {&frame_rec::replace_pick, 2, [](frame_t* f, int) { add_replace_segment(f); }},
        {&frame_rec::remake_pick, 2, [](frame_t* f, int) { add_remake_segment(f); }},
        {&frame_rec::rot_base_active, 1, pick_rotation_base},
    };
    return rows;
}

const std::vector<base_pick_row>& base_pick_table_3D() {
    // This table has its own order and fewer rows: words such as seg_mode, insert_pick or
    // rot_base_active have none, so a 3D hit on them is recorded but starts no action. The subset
    // row fires only at the second pick, and the two any_picks rows fire whatever the count is.
    static const std::vector<base_pick_row> rows = {
        {&frame_rec::com_pick, 1, compute_specified_com},
        {&frame_rec::nuc_display_pick, 1, run_nuc_display},
        {&frame_rec::bb_dihedral_pick, 1, run_base_dihedrals},
        {&frame_rec::dhc_motif_pick, 1, run_dhc_motif},
        {&frame_rec::seg_group_del_pick, any_picks, del_seg_group_member},
        {&frame_rec::seg_group_axis_pick, any_picks, get_seg_group_axis},
        {&frame_rec::bb_distance_pick, 2, report_base_distance},
        {&frame_rec::rot_seg_pick, 2, add_rot_segment},
        {&frame_rec::seg_pick, 2, run_add_segment},
        {&frame_rec::bp_align_pick, 2, align_basepair_pick},
        {&frame_rec::seg_group_add_pick, 2, add_seg_group_member},
        {&frame_rec::bp_add_mode, 2, run_add_basepair},
        {&frame_rec::tbp_add_mode, 2, run_add_tbasepair},
        {&frame_rec::subset_pick, 2, run_def_subset},
        {&frame_rec::bg_pick, 2, run_def_bellygroups},
        {&frame_rec::bb_dihedral_mode, 2, run_segment_dihedrals},
        {&frame_rec::ss_helicity_pick, 2, sstrand_helicity_pick},
    };
    return rows;
}

int base_pick_row_for(const frame_rec& f, const std::vector<base_pick_row>& table) {
    for (std::size_t k = 0; k < table.size(); k++) {
        const int picks = table[k].picks;
        // The word is read through a pointer to member. The result is the index plus one, leaving
        // 0 for no match: with only subset_pick up in the 2D table, one pick gives row 12 and two
        // picks give row 13.
        if (f.*table[k].word && (picks == any_picks || picks == f.npicks)) return static_cast<int>(k) + 1;
    }
    return 0;
}

const std::vector<pair_pick_row>& pair_pick_table() {
    // The first word that is up wins, so the stem and region actions take precedence over plain
    // pair marks when several are armed.
    static const std::vector<pair_pick_row> rows = {
        {&frame_rec::color_stem_pick, color_stem_action},
        {&frame_rec::hide_stem_pick, hide_stem_action},
        {&frame_rec::stem_stack_pick, stem_stack_action},
        {&frame_rec::stem_length_pick, stem_length_action},
        {&frame_rec::pk_stack_pick, pk_stack_action},
        {&frame_rec::stem_group_mode, stem_group_action},
        {&frame_rec::reg_stack_pick, reg_stack_action},
        {&frame_rec::bp_pick, mark_picked_pair},
        {&frame_rec::tbp_pick, mark_picked_tpair},
    };
    return rows;
}

int pair_pick_row_for(const frame_rec& f) {
    const std::vector<pair_pick_row>& table = pair_pick_table();
    for (std::size_t k = 0; k < table.size(); k++) {
        // Pair rows carry no pick count: one hit is enough to run the action.
        if (f.*table[k].word) return static_cast<int>(k) + 1;
    }
    return 0;
}

void start_base_pick(frame_t* f) {
    // A count of 1 survives, as it is a first end waiting for its partner; a completed 2 or a
    // negative value starts over.
    if (f->npicks > 1 || f->npicks < 0) f->npicks = 0;
}

void record_base_pick(frame_t* f, int base) {
    start_base_pick(f);
    f->last_base = base;
    // Presses on bases 41, 57 and 60 fill pick1, then pick2, then pick1 again if no action reset
    // the count between them. The old pick2 stays until it is overwritten, so npicks tells which
    // entries are current.
    pick_entry(f, f->npicks) = base;
    f->npicks++;
}

void base_pick_hit(frame_t* f, int base, int window) { base_pick_hit(f, base, window, base_pick_table()); }

void base_pick_hit(frame_t* f, int base, int window, const std::vector<base_pick_row>& table) {
    record_base_pick(f, base);
    // The redraw comes before the action, so it shows the new last_base but not yet what the
    // action changes.
    refresh_scene();
    // With neither word up the pick is good for one press: it disarms itself and no table row
    // runs, so an action needs keep_picking or nuc_display_pick.
    if (!f->keep_picking && !f->nuc_display_pick) {
        f->base_pick = 0;
        f->npicks = 0;
        return;
    }
    const int row = base_pick_row_for(*f, table);
    // Rows are numbered from 1, hence the minus one. The action must reset npicks itself if it
    // wants a fresh start; a completed pair is otherwise reset at the next press.
    if (row && table[row - 1].action) table[row - 1].action(f, window);
}

// npicks and pick1 are left alone, so after a press on empty space the user can still pick the
// second end.
void base_pick_miss(frame_t* f) { f->last_base = 0; }

void picked_basepair_action(frame_t* f, int p, int window) {
    // The stored value is the index plus one, so pair 7 is kept as 8 and 0 stands for none. The
    // pick handed to the actions carries the plain index 7.
    if (f->bp_pick) f->picked_pair = p + 1;
    else if (f->tbp_pick) f->picked_tpair = p + 1;

    pair_pick pick{p, 0, 0};
    if (stem_wanted(f)) {
        pick.stem = get_picked_stem(f, p);
        // A pair outside every stem counts as a miss, which also clears the picked pair stored
        // just above, and no action runs.
        if (!pick.stem) return pair_pick_miss(f);
    }
    if (f->stem_group_pick || f->reg_stack_pick) {
        if (!get_picked_stem(f, p)) return pair_pick_miss(f);
        // The region may still be 0 here, when the stem is found but none of its regions holds the
        // pair; the action then receives 0.
        pick.region = get_picked_reg(f, p);
    }
    // A branch pick ends here and never reaches the table, even when one of the table's words is
    // up. With branch_isolate set, the new branch is stored without a redraw.
    if (f->branch_pick) {
        const int s = get_picked_stem(f, p);
        if (!s) return pair_pick_miss(f);
        f->branch_sel = s;
        if (!f->branch_isolate) {
            refresh_picked_3D(window);
            refresh_picked_2D(window);
        }
        return;
    }
    const std::vector<pair_pick_row>& table = pair_pick_table();
    const int row = pair_pick_row_for(*f);
    if (row && table[row - 1].action) table[row - 1].action(f, window, pick);
}

void pickable_pairs(const frame_t* f, const std::function<void(int, const pair_rec&)>& visit) {
    const bool tertiary = f->tbp_pick != 0;
    const std::vector<pair_rec>& pairs = tertiary ? f->tpairs : f->pairs;
    // Pairs count from 1, so the last index is size minus one; an empty list gives -1 and no
    // visit.
    const int n = std::min(tertiary ? f->ntpairs : f->npairs, static_cast<int>(pairs.size()) - 1);
    // Stem picks leave out pairs whose compact is 1, so they cannot be hit. The index passed on is
    // still the position in the full list, so callers may use it directly.
    const bool skip_compacted = !tertiary && (f->stem_pick || f->stem_stack_pick);
    for (int k = 1; k <= n; k++) {
        if (!(skip_compacted && pairs[k].compact == 1)) visit(k, pairs[k]);
    }
}

void pair_pick_miss(frame_t* f) {
    f->picked_tpair = 0;
    f->picked_pair = 0;
    // Stem 0 stands for the whole molecule, so a missed stem pick brings later branch passes back
    // to all bases.
    if (f->stem_pick || f->stem_stack_pick) f->branch_stem = 0;
}

// The first stem whose range of pairs contains k is returned, and 0 when there is none.
int get_picked_stem(const frame_t* f, int k) {
    const int npairs = static_cast<int>(f->pairs.size());
    for (int i = 1; valid_stem(f, i); i++) {
        const stem_t& s = f->stems[i];
        int top = s.last_pair;
        // For a stem with a pk_partner, compact pairs at its end do not count. With first_pair 10,
        // last_pair 16 and pairs 15 and 16 compact, top falls to 14 and pair 15 is not found in
        // this stem. If all are compact, top ends below first_pair and nothing matches.
        if (s.pk_partner) {
            while (top >= s.first_pair && top >= 0 && top < npairs && f->pairs[top].compact == 1) top--;
        }
        if (s.first_pair <= k && k <= top) return i;
    }
    return 0;
}

std::int32_t get_picked_reg(frame_t* f, int k) {
    const int s = get_picked_stem(f, k);
    if (!s) return 0;
    std::vector<region_rec>& regions = f->stems[s].regions;
    for (std::size_t r = 0; r < regions.size(); r++) {
        if (regions[r].first_pair <= k && k <= regions[r].last_pair) {
            // The stem number is written into the region as a side effect, which is why this
            // function needs a frame it can change while get_picked_stem does not.
            regions[r].stem = s;
            return region_ref(s, static_cast<int>(r));
        }
    }
    return 0;
}

int get_rot_segment(frame_t* f, rot_segment_rec** segment, int base) {
    const std::int16_t b = static_cast<std::int16_t>(base);
    // The count is held to the size of the fixed array, so a count out of range cannot lead the
    // loop past it.
    const int n = std::max(0, std::min(f->nrot_segments, static_cast<int>(std::size(f->rot_segments))));
    for (int k = 0; k < n; k++) {
        // Both ends are inclusive, and where segments overlap the earliest in the list wins. The
        // pointer handed out leads into the frame's own array, so changes made through it alter
        // the stored segment.
        if (f->rot_segments[k].first <= b && b <= f->rot_segments[k].last) {
            *segment = &f->rot_segments[k];
            return 1;
        }
    }
    // The caller's pointer is left untouched when nothing matches, so the return value must be
    // tested first.
    return 0;
}
