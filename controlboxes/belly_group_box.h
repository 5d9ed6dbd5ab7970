// The active-segment (belly-group) refinement box: the user defines the
// segments of model A that may move (picked one by one, all single strands
// or the entire molecule), chooses a minimisation or dynamics, runs it on a
// working copy in slot B as often as wanted, each run from the last
// result, and accepts (the copy replaces model A's frame) or aborts.
#pragma once

#include <X11/Intrinsic.h>

#include "modelling/tinker_job.h"

// The menu callback; the client data points to the slot (model A).
void define_bg_globalLocalMode(Widget w, XtPointer client_data, XtPointer call_data);
// "QUIT", also the box's quit function.
void quit_bg(Widget w, XtPointer client_data, XtPointer call_data);

// What the box's runs take: the job its first preparation wrote (with the
// belly groups and their unit) and the gradient chosen.
const tinker_job& bellygroup_job();
float bellygroup_rms_grad();
