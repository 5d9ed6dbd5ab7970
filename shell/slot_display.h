// What the interactive program shows when the model code reports that a
// slot changed: it chooses the graphics mode, fits the views and rewrites
// the window title and the View-menu sensitivity; the control boxes add
// their part (closing a box bound to a replaced slot, the frame browser,
// the mode text) through box_hooks. Also the program interface that the
// interactive program installs at start-up.
#pragma once

#include <functional>
#include <string>

#include "model/ui_hooks.h"

// The control boxes' part, set by the box layer when it registers.
struct slot_box_hooks {
    std::function<void(int slot)> replaced;  // first: closes a box bound to the slot
    std::function<void(int slot)> shown;     // after the fits: the frame browser of slot A or B
    std::function<void(const std::string& text)> mode_text;  // the side panel's mode text
};
extern slot_box_hooks box_hooks;

// Shows the change: for a load graphics mode 2 (model A), 5 (model B) or 11
// (model C), every frame fitted as its source asks (a BPL file or the feed:
// 2D and 3D; a PDB file: the current frame, its 3D about its centre of
// mass; a 3DM file: the views it stored), the title, the frame browser and
// the View-menu sensitivity; for a 3D rebuild of A or B graphics mode 2 or 5
// and the 3D view fitted and drawn.
void show_slot_change(int slot, slot_change what);

// Makes the twelve View-menu buttons of the graphics modes sensitive as the
// filled slots allow (graphicsModes_sensitivity).
void update_sensitivity_graphicsModes();
// Sets the window title from stringA and stringB (refresh_toplevel_title).
void show_toplevel_title();

// The interface of the interactive program: its dialogs, the busy cursor,
// waits in the toolkit's event loop, show_slot_change and the mode text.
program_ui interactive_ui();
