// The loop refinement box: the twin of the single-strand box over the loops
// of model A's current frame (each stem's own loop and the interior loops
// between its helical regions), with two buttons that show the current
// loop's job files in the text pane. No menu row opens it.
#pragma once

#include <X11/Intrinsic.h>

// The opener, on model A; refused at subset level.
void refine_loops(Widget w, XtPointer client_data, XtPointer call_data);
// "cancel", also the box's quit function.
void quit_refineLoop(Widget w, XtPointer client_data, XtPointer call_data);
