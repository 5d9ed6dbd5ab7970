// The 2D-to-3D commands of the 2D panels: Automatic embeds the current
// frame at once; Movie opens the movie box and lets the user watch the
// helix sub-method rebuild the model region by region or stem by stem.
#pragma once

#include <X11/Intrinsic.h>

// Menu callbacks; client data points to the slot (0 A, 1 B).
void wind_auto_mode(Widget w, XtPointer client_data, XtPointer call_data);
void wind_movie_mode(Widget w, XtPointer client_data, XtPointer call_data);

void setup_2Dto3D(int* slot);
// The box's buttons: "Region step", "Stem step", "Reset", "Do Remaining",
// "Quit" (also the box's quit function).
void do_basepair_step(Widget, XtPointer, XtPointer);
void do_stem_step(Widget, XtPointer, XtPointer);
void do_reset(Widget, XtPointer, XtPointer);
void do_automatic(Widget, XtPointer, XtPointer);
void quit_2Dto3D(Widget, XtPointer, XtPointer);
