// The side panel: at most one control box at a time, its mode label, the
// pick-mode words of the frames, and the one protocol by which every box is
// opened and closed.
#pragma once

#include <cstdint>
#include <vector>

#include <X11/Intrinsic.h>

#include "graphics/overlays_3d.h"
#include "model/frame.h"
#include "model/pick_words.h"

// The quit function of the open box, or null.
XtCallbackProc open_box_quit();
// The box form managed in the side panel, or null.
Widget shown_box_form();
// The box form of that widget name in the side panel, or null before its
// box made it.
Widget box_form(const char* name);

// Mode label text: a compound string (tag "charset", line ends break lines)
// on white; a null text restores the label's first background. Returns null.
char* setProcessNames(const char* text);

// Empties the label and unmanages the box form; controlbox_quit stays.
void clear_sidepanel();

// Puts the form (or nothing) in the side panel in place of the one there.
void show_box_form(Widget form);

// A form of that name in the side panel, unmanaged, from position 4 (of 40)
// to the bottom, offsets 2. Every box makes its form through it, once.
Widget create_myForm(const char* name);

// The "CLEAR ", "A-CTRL" and "B-CTRL" row of the frame browser's form,
// below its list row.
Widget create_panelDisplayCtrl(Widget form, Widget list_row);

// CLEAR: empties the label, lowers the pick words of the current frames of
// A and B, runs the open box's quit function and empties the side panel.
void clear_panel(Widget w, XtPointer client_data, XtPointer call_data);

// lower_picking_flags, picking_flag_words, pick_word and the mode tables
// of the boxes: model/pick_words.h.

// What a control box declares; open_controlbox does the rest.
struct controlbox_spec {
    // Binds the box to the slot and its current frame, makes the form on
    // first use (create_myForm) and resets the box's own state.
    void (*setup)(int* slot) = nullptr;
    Widget* form = nullptr;        // the box form, set by setup
    XtCallbackProc quit = nullptr; // called with three null arguments
    const char* prompt = nullptr;  // mode text; null when the box posts its own
    std::vector<pick_word> picks;  // raised in the slot's current frame
    int layout[3] = {-1, -1, -1};  // graphics mode for slot A, B, C; -1 keeps it
    // false: the layout's mode is only what the scene refresh draws, the
    // panels shown stay as they are.
    bool layout_panels = true;
    box_overlay overlay = box_overlay::none;  // drawn while the form is shown
    bool inside_subset = false;    // leaves the subset box open
    bool subset_box = false;       // this is the subset box
    bool both_models = false;      // works on the current frames of A and B
    // The open box's quit function runs before this box's setup (boxes
    // whose setup replaces slot B, which the open box may still use).
    bool quit_first = false;
    // Optional: 0 refuses the opening (the check posted its message) and
    // leaves the open box as it was.
    int (*usable)(int slot) = nullptr;
};

// Opens the box for the slot: setup, the open box's quit function (once),
// quit function recorded, form swapped in, prompt, pick words, layout.
void open_controlbox(const controlbox_spec& box, int slot);

// The second half of a quit function: lowers the frame's pick words (when
// given), unmanages the box form, clears controlbox_quit and the label.
void close_controlbox(frame_rec* frame);

// Makes the quit function the open box's without a bound frame (the frame
// browser, which takes the panel over on its own).
void set_controlbox_quit(XtCallbackProc quit);

// Runs the open box's quit function, if any, once.
void call_controlbox_quit();

// Runs the quit function of the open box when it was opened on the slot
// (the slot has just been loaded anew; its former frames still exist).
void close_box_bound_to(int slot);
