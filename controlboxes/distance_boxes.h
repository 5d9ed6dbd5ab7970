// The atom-atom distance, base-base distance and centre-of-mass boxes of
// model A's and model B's 3D windows: the pick actions of the views do the
// measuring (or choose the centre); the boxes raise the pick words, show a
// prompt and offer Quit.
#pragma once

#include <X11/Intrinsic.h>

// Openers (client data: the slot, 0 or 1).
void atom_atom_distance(Widget w, XtPointer client_data, XtPointer call_data);
void base_base_distance(Widget w, XtPointer client_data, XtPointer call_data);
void specify_com(Widget w, XtPointer client_data, XtPointer call_data);

// Bind the box to the slot's current frame, make its form on first use and
// lower the frame's pick words.
void setup_aaDistance(int* slot);
void setup_bbDistance(int* slot);
void setup_specifyCOM(int* slot);

// "Quit" and the quit functions: the box's words lowered, the side panel
// emptied, the slot's 3D then 2D view redrawn.
void quit_aaDistance(Widget w, XtPointer client_data, XtPointer call_data);
void quit_bbDistance(Widget w, XtPointer client_data, XtPointer call_data);
void quit_specifyCOM(Widget w, XtPointer client_data, XtPointer call_data);
