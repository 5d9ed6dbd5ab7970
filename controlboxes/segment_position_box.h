// The segment position boxes: rotation segments of model A or B turned and
// shifted rigidly ("Segment Position"), and the same segments of every
// monomer of the tecto assembly, re-paired after each step ("Edit Segment
// Position" of the tecto window).
#pragma once

#include <X11/Intrinsic.h>

#include "model/frame.h"

// Openers (client data: the slot number) and quit functions.
void edit_segment_position(Widget w, XtPointer client_data, XtPointer call_data);
void quit_editSegmentPosition(Widget w, XtPointer client_data, XtPointer call_data);
void edit_segment_positionModelC(Widget w, XtPointer client_data, XtPointer call_data);
void quit_editSegmentPositionModelC(Widget w, XtPointer client_data, XtPointer call_data);

// The box's rows follow a segment a pick has made or chosen: in the frame of
// model A or B (monomer 0), or in tecto monomer 1..mono_count.
void initialize_new_segment(frame_t* frame, rot_segment_rec* seg, int monomer);
