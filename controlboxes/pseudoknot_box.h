// The pseudoknot stacking box (models A and B): the two stems of a picked
// pseudoknot turned against each other about four axes computed from them,
// with the angles accepted, reset to the accepted ones or zeroed.
#pragma once

#include <X11/Intrinsic.h>

// Opener (client data: the slot number) and quit function.
void edit_pseudoknot_stacking(Widget w, XtPointer client_data, XtPointer call_data);
void quit_editPKnotStacking(Widget w, XtPointer client_data, XtPointer call_data);

// The picked stem's angles back at the accepted ones, the four fields
// refreshed.
void reset_allRotTextFields();
// A pick chose stem `stem` of the frame to turn: its present angles become
// the accepted ones and the fields show them.
struct frame_t;
void follow_pknot_stem(frame_t* frame, int stem);
