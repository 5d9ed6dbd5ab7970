// Commands of the control boxes by name, and the hooks they serve.
#include "controlboxes/controlbox_commands.h"

#include "controlboxes/alignment_boxes.h"
#include "controlboxes/bb_dihedrals_box.h"
#include "controlboxes/belly_group_box.h"
#include "controlboxes/branch_box.h"
#include "controlboxes/colour_boxes.h"
#include "controlboxes/dhc_box.h"
#include "controlboxes/display_param_boxes.h"
#include "controlboxes/distance_boxes.h"
#include "controlboxes/frame_browser.h"
#include "controlboxes/group_position_boxes.h"
#include "controlboxes/hbond_box.h"
#include "controlboxes/joint_refine_chooser.h"
#include "controlboxes/length_boxes.h"
#include "controlboxes/loop_refine_box.h"
#include "controlboxes/molecule_level.h"
#include "controlboxes/movie_box.h"
#include "controlboxes/pair_edit_boxes.h"
#include "controlboxes/pick_only_boxes.h"
#include "controlboxes/pseudoknot_box.h"
#include "controlboxes/segment_position_box.h"
#include "controlboxes/side_panel.h"
#include "controlboxes/sstrand_refine_box.h"
#include "controlboxes/stacking_boxes.h"
#include "controlboxes/subset_box.h"
#include "controlboxes/subset_replacement_box.h"
#include "controlboxes/pick_news_table.h"
#include "graphics/graphics_modes.h"
#include "shell/command_registry.h"
#include "shell/slot_display.h"

// Connects command names, pick news and display hooks to the functions of the control boxes. Named
// commands are stored for lookup, while pick handlers turn a report into a call on the box that
// shows it. The hooks let the slot display close a box, refresh the information display and set
// the mode text without calling those functions by name. Nothing is opened here; the work starts
// when a command, a pick or a hook is triggered.
void register_controlbox_commands() {
    // The string is the lookup key. If a function is renamed, its string must stay as it is or the
    // callers that look it up must change too.
    register_command("BPL_displayCtrlModelA", BPL_displayCtrlModelA);
    register_command("BPL_displayCtrlModelB", BPL_displayCtrlModelB);
    register_command("clear_panel", clear_panel);
    register_command("set_level0", set_level0);
    register_command("wind_auto_mode", wind_auto_mode);
    register_command("wind_movie_mode", wind_movie_mode);
    register_command("edit_basepairSecondary", edit_basepairSecondary);
    register_command("edit_basepairTertiary", edit_basepairTertiary);
    register_command("edit_hydrogen_bonding", edit_hydrogen_bonding);
    register_command("edit_dihedral_constraints", edit_dihedral_constraints);
    register_command("backbone_dihedrals", backbone_dihedrals);
    register_command("edit_segment_position", edit_segment_position);
    register_command("edit_segment_positionModelC", edit_segment_positionModelC);
    // Here the report's details matter: frame, rotation record and number are all passed on, so
    // the segment box need not look up what was picked.
    take_pick_news(pick_news::rot_segment,
                   [](const pick_report& r) { initialize_new_segment(r.frame, r.rot, r.number); });
    register_command("edit_stem_group_position", edit_stem_group_position);
    register_command("edit_seg_group_position", edit_seg_group_position);
    // The report is dropped on purpose in this handler and the next; the reset functions take no
    // arguments and so depend on state kept elsewhere.
    take_pick_news(pick_news::stem_group, [](const pick_report&) { reset_allTextFields(); });
    take_pick_news(pick_news::seg_group, [](const pick_report&) { reset_allSegGrpTextFields(); });
    register_command("edit_pseudoknot_stacking", edit_pseudoknot_stacking);
    // The frame is passed with the stem number, because a number alone does not say which model
    // the stem belongs to.
    take_pick_news(pick_news::pknot_stem, [](const pick_report& r) { follow_pknot_stem(r.frame, r.number); });
    register_command("backboneWidth", backboneWidth);
    register_command("cbondWidth", cbondWidth);
    register_command("nbondWidth", nbondWidth);
    register_command("dq_clip", dq_clip);
    register_command("backboneColor", backboneColor);
    register_command("colorStem", colorStem);
    register_command("color_segment", color_segment);
    register_command("stem_hide_show", stem_hide_show);
    register_command("edit_sstrand_helicity", edit_sstrand_helicity);
    register_command("branch", branch);
    register_command("edit_stem_stacking", edit_stem_stacking);
    register_command("edit_reg_stacking", edit_reg_stacking);
    register_command("subsets", subsets);
    register_command("replace_Bsubset_with_Asubset", replace_Bsubset_with_Asubset);
    // Number 1 updates the first end value and every other number the second. A further kind of
    // subset end would therefore land in the E2 branch unless a test is added.
    take_pick_news(pick_news::subset_end, [](const pick_report& r) {
        if (r.number == 1) updateE1Value();
        else updateE2Value();
    });
    register_command("edit_stem_length", edit_stem_length);
    register_command("edit_tail_pairing", edit_tail_pairing);
    // A stem pick is what enables editing here, so the buttons follow the pick and not the opening
    // of the box.
    take_pick_news(pick_news::stem_length_stem, [](const pick_report&) { activate_stemLength_edit_buttons(); });
    register_command("refineGlobal3DmodelAB", refineGlobal3DmodelAB);
    register_command("atom_atom_distance", atom_atom_distance);
    register_command("base_base_distance", base_base_distance);
    register_command("specify_com", specify_com);
    // Over the shell's pick set-ups of the same names.
    register_command("setup_local_alignment", setup_local_alignment);
    register_command("setup_basepair_alignment", setup_basepair_alignment);
    register_command("refine_sstrand_local_context", refine_sstrand_local_context);
    register_command("refine_sstrand_global_context", refine_sstrand_global_context);
    register_command("refine_loops", refine_loops);
    register_command("define_bg_globalLocalMode", define_bg_globalLocalMode);
    // The colour boxes install their own three handlers, which keeps their pick functions private
    // to their file.
    take_colour_box_news();
    // Slot 0 opens the browser of model A and slot 1 that of model B; other values open nothing.
    // The callbacks get three null arguments, so on this path they cannot take the slot from
    // client data.
    open_frame_browser = [](int slot) {
        if (slot == 0) BPL_displayCtrlModelA(nullptr, nullptr, nullptr);
        if (slot == 1) BPL_displayCtrlModelB(nullptr, nullptr, nullptr);
    };
    // Plain functions are assigned to these hooks, so they hold no captured state and their
    // targets last as long as the program.
    box_hooks.replaced = close_box_bound_to;
    box_hooks.shown = init_BPLInfoDisplay;
    // The lambda adapts a string to the character pointer setProcessNames takes. The pointer
    // belongs to the caller's string and must not be kept after that string is gone.
    box_hooks.mode_text = [](const std::string& text) { setProcessNames(text.c_str()); };
}
