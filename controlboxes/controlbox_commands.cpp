// Commands of the control boxes by name, and the hooks they serve.
#include "controlboxes/controlbox_commands.h"

#include "controlboxes/branch_box.h"
#include "controlboxes/colour_boxes.h"
#include "controlboxes/display_param_boxes.h"
#include "controlboxes/frame_browser.h"
#include "controlboxes/molecule_level.h"
#include "controlboxes/movie_box.h"
#include "controlboxes/pair_edit_boxes.h"
#include "controlboxes/pick_only_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "shell/command_registry.h"
#include "shell/slot_display.h"

void register_controlbox_commands() {
    register_command("BPL_displayCtrlModelA", BPL_displayCtrlModelA);
    register_command("BPL_displayCtrlModelB", BPL_displayCtrlModelB);
    register_command("clear_panel", clear_panel);
    register_command("set_level0", set_level0);
    register_command("wind_auto_mode", wind_auto_mode);
    register_command("wind_movie_mode", wind_movie_mode);
    register_command("edit_basepairSecondary", edit_basepairSecondary);
    register_command("edit_basepairTertiary", edit_basepairTertiary);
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
    install_colour_box_hooks();
    open_frame_browser = [](int slot) {
        if (slot == 0) BPL_displayCtrlModelA(nullptr, nullptr, nullptr);
        if (slot == 1) BPL_displayCtrlModelB(nullptr, nullptr, nullptr);
    };
    box_hooks.replaced = close_box_bound_to;
    box_hooks.shown = init_BPLInfoDisplay;
    box_hooks.mode_text = [](const std::string& text) { setProcessNames(text.c_str()); };
}
