// The subset box of models A and B: subsets defined by picking or typing
// their segment ends, selected in turn (the 3D view then shows the subset
// alone), accepted as the frame's level, and deleted.
#pragma once

#include <X11/Intrinsic.h>

// Opener (the Level menu's "Subset"); client data points to the slot. A
// frame without a 3D model opens nothing ("Need 3D model!\nDo conversion,").
void subsets(Widget w, XtPointer client_data, XtPointer call_data);
void setup_subsets(int* slot);

// The end fields show the first (second) base picked while defining.
void updateE1Value();
void updateE2Value();

void define_subset_picking(Widget, XtPointer, XtPointer);
void define_subset_typing(Widget, XtPointer, XtPointer);
void accept_definition(Widget, XtPointer, XtPointer);
void cancel_definition(Widget, XtPointer, XtPointer);
void select_subset(Widget, XtPointer, XtPointer);
void accept_selection(Widget, XtPointer, XtPointer);
void cancel_selection(Widget, XtPointer, XtPointer);
void delete_selection(Widget, XtPointer, XtPointer);
void submit_entry(Widget, XtPointer, XtPointer);
void cancel_submission(Widget, XtPointer, XtPointer);
void getE1ValueCB(Widget, XtPointer, XtPointer);
void getE2ValueCB(Widget, XtPointer, XtPointer);
// QUIT, and the box's quit function: the frame back at its former level.
void quit_subset(Widget, XtPointer, XtPointer);
