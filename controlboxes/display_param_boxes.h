// The display-parameter boxes: line widths of the backbone, cbonds and
// nbonds, depth cueing and clipping, and the backbone colour, each edited
// in place with scales.
#pragma once

#include <X11/Intrinsic.h>

// Openers (client data: the slot; dq_clip also the tecto slot 2).
void backboneWidth(Widget w, XtPointer client_data, XtPointer call_data);
void cbondWidth(Widget w, XtPointer client_data, XtPointer call_data);
void nbondWidth(Widget w, XtPointer client_data, XtPointer call_data);
void dq_clip(Widget w, XtPointer client_data, XtPointer call_data);
void backboneColor(Widget w, XtPointer client_data, XtPointer call_data);

void setup_backboneWidth(int* slot);
void setup_cbondWidth(int* slot);
void setup_nbondWidth(int* slot);
void setup_DQClip(int* slot);
void setup_colorBackbone(int* slot);

void quit_backboneWidth(Widget w, XtPointer client_data, XtPointer call_data);
void quit_cbondWidth(Widget w, XtPointer client_data, XtPointer call_data);
void quit_nbondWidth(Widget w, XtPointer client_data, XtPointer call_data);
void quit_DQClip(Widget w, XtPointer client_data, XtPointer call_data);
void quit_colorBackbone(Widget w, XtPointer client_data, XtPointer call_data);
