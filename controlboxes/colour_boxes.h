// The stem and segment colour boxes: stems and user segments of model A or
// B coloured by picking them.
#pragma once

#include <X11/Intrinsic.h>

// Openers (client data: the slot).
void colorStem(Widget w, XtPointer client_data, XtPointer call_data);
void color_segment(Widget w, XtPointer client_data, XtPointer call_data);

void setup_colorStem(int* slot);
void setup_colorSegment(int* slot);
void quit_colorStem(Widget w, XtPointer client_data, XtPointer call_data);
void quit_colorSegment(Widget w, XtPointer client_data, XtPointer call_data);

// The picked segments of the box's frame join its colour segments.
void accept_colorSegment();

// The pick news the two boxes show (taken once, by the box commands).
void take_colour_box_news();
