// The stem hide/show and single-strand helicity boxes: the pick actions of
// the views do their work; the boxes raise the pick words, show a prompt
// and offer Quit.
#pragma once

#include <X11/Intrinsic.h>

// Opener of the hide/show box (client data: the slot).
void stem_hide_show(Widget w, XtPointer client_data, XtPointer call_data);
void setup_hideshowStem(int* slot);
void quit_hideshowStem(Widget w, XtPointer client_data, XtPointer call_data);

// Opener of the helicity box for model A (client data: the helix gap).
void edit_sstrand_helicity(Widget w, XtPointer client_data, XtPointer call_data);
void setup_editSSHelicity(int* slot);
void quit_editSSHelicity(Widget w, XtPointer client_data, XtPointer call_data);
// The gap the helicity box was opened with: nucleotides the helix extension
// skips after the reference base.
int helicity_gap();
