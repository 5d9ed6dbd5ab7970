// What the interactive program shows when the model code or a control box
// reports that a slot changed: the one place that chooses the graphics
// mode, fits the views, redraws them and rewrites the window title and the
// View-menu sensitivity for every kind of change; the control boxes add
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

// Shows the change. A slot's own windows are model A's (2D 1, 3D 2), model
// B's (3 and 4) or, for slot C, those of its first monomer (7 and 8).
//  1. loaded: graphics mode 2 (model A), 5 (model B) or 11 (model C), every
//     frame fitted as its source asks (a BPL file or the feed: 2D and 3D; a
//     PDB file: the current frame, its 3D about its centre of mass; a 3DM
//     file: the views it stored), the title, the frame browser and the
//     View-menu sensitivity; frame_added: the same for the new frame.
//  2. frame_chosen: the arrow panels follow the frame, both views drawn.
//  3. frames_changed, shown_3D: the slot's 3D refresh request (every window
//     for slot C); drawing_2D: its 2D window as its view stands;
//     drawing_2D_home: its 2D refresh request; marks: its 3D and 2D refresh
//     requests; overlay: the scene refresh.
//  4. rebuilt_3D: mode 2 or 5, the 3D view fitted and drawn; layout_2D:
//     every frame's 2D view fitted and redrawn; frame_layout_2D: the current
//     frame's 2D view fitted, the scene redrawn.
//  5. aligned: mode 8 and the A+B window (slot B), or mode 10 (slot C);
//     assembly: mode 11.
//  6. level, branch, subset: the views fitted to the molecule, the branch or
//     the selected subset, and redrawn.
//  7. working_copy: mode 8, the A+B window fitted to the copy and model A;
//     refining: mode 8 and the scene; superposed: the A+B window;
//     working_copy_done: mode 2, model A fitted as for subset;
//     compare_2D: mode 6 and the slot's 2D refresh request; comparing: mode
//     6, transplanted: mode 7, each with the scene.
void show_slot_change(int slot, slot_change what);

// Makes the twelve View-menu buttons of the graphics modes sensitive as the
// filled slots allow (graphicsModes_sensitivity).
void update_sensitivity_graphicsModes();
// Sets the window title from stringA and stringB (refresh_toplevel_title).
void show_toplevel_title();

// The interface of the interactive program: its dialogs, the busy cursor,
// waits in the toolkit's event loop, show_slot_change and the mode text.
program_ui interactive_ui();
