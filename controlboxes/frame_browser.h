// The frame browser: the side-panel box that chooses the current frame of
// model A or B by number, label, step buttons, a label list and timed
// automatic stepping forwards and backwards.
#pragma once

#include <string>

#include <X11/Intrinsic.h>

// The browser's own record: its widgets, its slot and settings, the label
// shown and the stop requests of its two automatic chains.
struct frame_browser_rec {
    Widget form_BPL = nullptr;      // "form_BPL"
    Widget listboxBPL = nullptr;    // "listCtrl": the label list row
    Widget frame_value = nullptr;   // frame number field
    Widget struct_value = nullptr;  // frame label field
    Widget list_w = nullptr;        // "struct_labels"
    Widget frameStepWidget = nullptr, dispTimeWidget = nullptr;  // option menus "FrameStep", "dispTime "

    int lm = 0;                            // the browser's slot: 0 model A, 1 model B
    int Frame_step[2] = {1, 1};            // step of the step and auto buttons
    int Frame_display_time[2] = {16, 16};  // sixteenths of a second per automatic step
    std::string struct_label[2];           // label shown in the label field
    int stop_auto_step_fwd = 0, stop_auto_step_bwd = 0;  // stop requests of the chains
};
frame_browser_rec& frame_browser();

// Set-up after slot 0 or 1 was loaded or replaced.
void init_BPLInfoDisplay(int slot);

// Reopen the browser for slot A or B (View menu, "A-CTRL", "B-CTRL").
void BPL_displayCtrlModelA(Widget w, XtPointer client_data, XtPointer call_data);
void BPL_displayCtrlModelB(Widget w, XtPointer client_data, XtPointer call_data);

// Shows the current frame of the browser's slot in its 2D and 3D windows.
void loadFrame();

void first_frame(Widget, XtPointer, XtPointer);
void step_fwd(Widget, XtPointer, XtPointer);
void auto_fwd(Widget, XtPointer, XtPointer);
void stop(Widget, XtPointer, XtPointer);
void last_frame(Widget, XtPointer, XtPointer);
void step_bwd(Widget, XtPointer, XtPointer);
void auto_bwd(Widget, XtPointer, XtPointer);
void quit_BPL(Widget, XtPointer, XtPointer);
void getFrameNumberCB(Widget, XtPointer, XtPointer);
void getStructLabelCB(Widget, XtPointer, XtPointer);
void my_proc(Widget, XtPointer, XtPointer);
void setFrameStep(Widget, XtPointer, XtPointer);
void setDispTime(Widget, XtPointer, XtPointer);

// Ticks of the two automatic chains (one-shot toolkit timeouts).
void auto_step_fwd(XtPointer client_data, XtIntervalId* id);
void auto_step_bwd(XtPointer client_data, XtIntervalId* id);
// True while a chain of that direction runs (a tick is pending).
bool auto_step_running(bool forward);

void updateFrameNumber();
void updateStructLabel();
void update_frameStep_selection();
void update_dispTime_selection();
void value_aid();
void init_3Dtoggles(int slot);
