// The base rotation box and the base-base relation box of models A and B:
// a picked nucleotide turned about one of its backbone bonds by a stepper
// row with a bounded counter per radio button. No menu row opens them.
#pragma once

#include <X11/Intrinsic.h>

// Openers; client data points to the slot (0 A, 1 B).
void base_dh_angles(Widget w, XtPointer client_data, XtPointer call_data);
void base_base_relations(Widget w, XtPointer client_data, XtPointer call_data);
// The second base rotation entry: only says it does not work.
void rotate_base(Widget w, XtPointer client_data, XtPointer call_data);

void setup_rotBase(int* slot);
void setup_bbRel(int* slot);
void quit_rotBase(Widget, XtPointer, XtPointer);
void quit_bbRel(Widget, XtPointer, XtPointer);
