// The hydrogen-bond constraint box of model A: constraints typed or made
// from two picked atoms, read from or saved to hbond files, deleted by
// picking drawn bonds or choosing list items, and browsed one at a time.
#pragma once

#include <X11/Intrinsic.h>

// The opener (Edit menu of the 3D A panel); client data points to the slot.
void edit_hydrogen_bonding(Widget w, XtPointer client_data, XtPointer call_data);
void setup_editHBonds(int* slot);

void accept_editHBonds(Widget, XtPointer, XtPointer);
void cancel_editHBonds(Widget, XtPointer, XtPointer);
void quit_editHBonds(Widget, XtPointer, XtPointer);
