// The segment insertion and replacement boxes: segments of model A and the
// homologous segments of model B are picked in the 2D views of both, then
// A's 3D structure is copied onto B's. No menu row opens them.
#pragma once

#include <X11/Intrinsic.h>

// Openers ("There is no model B." without a model B).
void insert_AintoB(Widget w, XtPointer client_data, XtPointer call_data);
void replace_Bseg_with_Aseg(Widget w, XtPointer client_data, XtPointer call_data);
void setup_insertSegments(int* slot);
void setup_replaceSegments(int* slot);
void quit_insertSegments(Widget w, XtPointer client_data, XtPointer call_data);
void quit_replaceSegments(Widget w, XtPointer client_data, XtPointer call_data);
