// The secondary and tertiary base-pair editing boxes of models A and B:
// pairs added from two picked bases, or picked pairs deleted, inactivated
// or activated, then accepted into the frame's list.
#pragma once

#include <X11/Intrinsic.h>

// Openers (Base Pairing menu); client data points to the slot (0 A, 1 B).
void edit_basepairSecondary(Widget w, XtPointer client_data, XtPointer call_data);
void edit_basepairTertiary(Widget w, XtPointer client_data, XtPointer call_data);

void setup_editBasepair(int* slot);
void setup_editTBasepair(int* slot);

void accept_editBasepair(Widget, XtPointer, XtPointer);
void cancel_editBasepair(Widget, XtPointer, XtPointer);
void reset_editBasepair(Widget, XtPointer, XtPointer);
void quit_editBasepair(Widget, XtPointer, XtPointer);
void accept_editTBasepair(Widget, XtPointer, XtPointer);
void cancel_editTBasepair(Widget, XtPointer, XtPointer);
void reset_editTBasepair(Widget, XtPointer, XtPointer);
void quit_editTBasepair(Widget, XtPointer, XtPointer);
