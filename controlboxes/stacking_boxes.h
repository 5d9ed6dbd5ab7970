// The stem-stacking and region-stacking boxes of models A and B: stem pairs
// or region pairs picked as base pairs, then stacked or unstacked together
// on Accept, with the drawing laid out again and the 3D model rebuilt.
#pragma once

#include <X11/Intrinsic.h>

// Openers (the 2D edit menu's "Stem Stacking", Region Stacking's "Edit
// single"); client data points to the slot (0 A, 1 B).
void edit_stem_stacking(Widget w, XtPointer client_data, XtPointer call_data);
void edit_reg_stacking(Widget w, XtPointer client_data, XtPointer call_data);

void setup_editStemStacking(int* slot);
void setup_editRegStacking(int* slot);

void accept_editStacking(Widget, XtPointer, XtPointer);
void cancel_editStacking(Widget, XtPointer, XtPointer);
void reset_editStacking(Widget, XtPointer, XtPointer);
void quit_editStemStacking(Widget, XtPointer, XtPointer);
void accept_editRegStacking(Widget, XtPointer, XtPointer);
void cancel_editRegStacking(Widget, XtPointer, XtPointer);
void reset_editRegStacking(Widget, XtPointer, XtPointer);
void quit_editRegStacking(Widget, XtPointer, XtPointer);
