// The branch level box: the views of model A or B narrowed to one branch,
// chosen by a stem pick or by walking from stem to stem.
#pragma once

#include <X11/Intrinsic.h>

// Opener (client data: the slot). Frames read from PDB files have no
// branch level: nothing opens.
void branch(Widget w, XtPointer client_data, XtPointer call_data);
void setup_branch(int* slot);

void forward_branch(Widget w, XtPointer client_data, XtPointer call_data);
void backward_branch(Widget w, XtPointer client_data, XtPointer call_data);
void isolate_branch(Widget w, XtPointer client_data, XtPointer call_data);
void unisolate_branch(Widget w, XtPointer client_data, XtPointer call_data);
void accept_branch_selection(Widget w, XtPointer client_data, XtPointer call_data);
void quit_branch(Widget w, XtPointer client_data, XtPointer call_data);
// Isolate and UnIsolate on the slot's 2D window.
void do_branch_isolate(int window);
void do_branch_unisolate(int window);
