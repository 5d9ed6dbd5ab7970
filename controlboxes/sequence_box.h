// The sequence editor box of models A and B: Add and Delete modes at a
// picked point, whose Accept rebuilds the structure. It changes no
// nucleotide, and no menu row opens it.
#pragma once

#include <X11/Intrinsic.h>

// Opener; client data points to the slot (0 A, 1 B).
void edit_sequence(Widget w, XtPointer client_data, XtPointer call_data);

void setup_editSequence(int* slot);
void accept_editSequence(Widget, XtPointer, XtPointer);
void cancel_editSequence(Widget, XtPointer, XtPointer);
void reset_editSequence(Widget, XtPointer, XtPointer);
void quit_editSequence(Widget, XtPointer, XtPointer);
