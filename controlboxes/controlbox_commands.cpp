// Commands of the control boxes by name, and the hooks they serve.
#include "controlboxes/controlbox_commands.h"

#include "controlboxes/frame_browser.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"

void register_controlbox_commands() {
    register_command("BPL_displayCtrlModelA", BPL_displayCtrlModelA);
    register_command("BPL_displayCtrlModelB", BPL_displayCtrlModelB);
    register_command("clear_panel", clear_panel);
    hooks::init_BPLInfoDisplay = init_BPLInfoDisplay;
    open_frame_browser = [](int slot) {
        if (slot == 0) BPL_displayCtrlModelA(nullptr, nullptr, nullptr);
        if (slot == 1) BPL_displayCtrlModelB(nullptr, nullptr, nullptr);
    };
    install_sidepanel_hooks();
}
