// The Refine row of the A+B panel: a chooser of the refinement type for a
// joint refinement of models A and B. Models A and B are not refined
// together: a choice closes the chooser and says so, and changes nothing.
#pragma once

#include <X11/Intrinsic.h>

// Menu command; client data points to the host (0, the local host, is the
// only one).
void refineGlobal3DmodelAB(Widget w, XtPointer client_data, XtPointer call_data);

void setup_refinetypeModelAB();
void quit_refinetypeModelAB(Widget, XtPointer, XtPointer);
// A chooser button; client data points to the type (0 to 3).
void do_globalAB(Widget w, XtPointer client_data, XtPointer call_data);
