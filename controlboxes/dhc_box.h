// The backbone dihedral constraint box of model A: constraints typed, read
// from a saved DHC file or from a user or sample motif placed at a picked
// base, deleted from the list, saved as a new DHC file and rendered.
#pragma once

#include <X11/Intrinsic.h>

// The opener (Edit menu of the 3D A panel); client data points to the slot.
void edit_dihedral_constraints(Widget w, XtPointer client_data, XtPointer call_data);
void setup_editDHC(int* slot);

void accept_editDHC(Widget, XtPointer, XtPointer);
void cancel_editDHC(Widget, XtPointer, XtPointer);
void quit_editDHC(Widget, XtPointer, XtPointer);
