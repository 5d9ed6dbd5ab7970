// The stem-group position box (models A and B) and the segment-group
// position box (model A): picked stems or segments moved as one rigid body,
// turned about the model axes through the group centre (or, for segments,
// a picked P atom) and shifted along them.
#pragma once

#include <X11/Intrinsic.h>

// Openers (client data: the slot number) and quit functions.
void edit_stem_group_position(Widget w, XtPointer client_data, XtPointer call_data);
void quit_editStemGroupPosition(Widget w, XtPointer client_data, XtPointer call_data);
void edit_seg_group_position(Widget w, XtPointer client_data, XtPointer call_data);
void quit_editSegGroupPosition(Widget w, XtPointer client_data, XtPointer call_data);

// The six counters of each box zeroed and shown (after a pick has changed
// its group or origin).
void reset_allTextFields();
void reset_allSegGrpTextFields();
