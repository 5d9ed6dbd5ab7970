// The backbone dihedral measurement box of models A and B: the six torsions
// of a picked base, or of each base of a segment between two picked bases,
// listed; the last segment saved as a dihedral motif file.
#pragma once

#include <X11/Intrinsic.h>

// The opener (Utils menus of the 3D A and B panels); client data points to
// the slot.
void backbone_dihedrals(Widget w, XtPointer client_data, XtPointer call_data);
void setup_bbDihedrals(int* slot);

void save_bbDihedrals(Widget, XtPointer, XtPointer);
void quit_bbDihedrals(Widget, XtPointer, XtPointer);
