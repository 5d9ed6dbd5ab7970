// The local-segment and base-pair alignment boxes of the superposed A+B
// window: four radio choices that arm the 2D base picks of model A or of
// model B, run the alignment, or cancel. Both boxes work on the current
// frames of A and B together.
#pragma once

#include <X11/Intrinsic.h>

// Openers of "Do Local" and "Do Base Pairing": the box by the side-panel
// protocol, then the pick set-up of model A (shell/alignment_commands.h).
void setup_local_alignment(Widget w, XtPointer client_data, XtPointer call_data);
void setup_basepair_alignment(Widget w, XtPointer client_data, XtPointer call_data);

// Bind the box to the current frames of A and B, make its form on first use
// and lower the pick words of both frames. The slot is not used.
void setup_alignSegments(int* slot);
void setup_alignBasepairs(int* slot);

// Quit functions, also run by "Cancel": the picks and the alignment of both
// frames cleared (B keeps its coordinates), the side panel emptied, the
// superposed view shown.
void quit_alignSegments(Widget w, XtPointer client_data, XtPointer call_data);
void quit_alignBasepairs(Widget w, XtPointer client_data, XtPointer call_data);
