// The frame browser: the side-panel box that chooses the current frame of
// model A or B by number, label, step buttons, a label list and timed
// automatic stepping forwards and backwards.
#pragma once

#include <string>

#include <X11/Intrinsic.h>

extern Widget form_BPL;       // "form_BPL"
extern Widget listboxBPL;     // "listCtrl": the label list row
extern Widget frame_value;    // frame number field
extern Widget struct_value;   // frame label field
extern Widget list_w;         // "struct_labels"
extern Widget frameStepWidget, dispTimeWidget;  // option menus "FrameStep", "dispTime "

extern int lm;                      // the browser's slot: 0 model A, 1 model B
extern int Frame_step[2];           // step of the step and auto buttons
extern int Frame_display_time[2];   // sixteenths of a second per automatic step
extern std::string struct_label[2]; // label shown in the label field
extern int stop_auto_step_fwd, stop_auto_step_bwd;  // stop requests of the chains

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
