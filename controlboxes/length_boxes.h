// The stem length box (model A, B or every tecto monomer) and the tecto
// tail-pairing box: INCREASE, DECREASE and Quit, each press applied at once.
#pragma once

#include <X11/Intrinsic.h>

// Opener of the stem length box (client data: the slot, 0 A, 1 B, 2 tecto).
void edit_stem_length(Widget w, XtPointer client_data, XtPointer call_data);
void setup_editStemLength(int* slot);
// The pick of a stem makes INCREASE and DECREASE sensitive.
void activate_stemLength_edit_buttons();
void increase_stemLength(Widget w, XtPointer client_data, XtPointer call_data);
void decrease_stemLength(Widget w, XtPointer client_data, XtPointer call_data);
void quit_editStemLength(Widget w, XtPointer client_data, XtPointer call_data);

// Opener of the tail-pairing box (client data not used).
void edit_tail_pairing(Widget w, XtPointer client_data, XtPointer call_data);
void setup_editTailPairing();
void increase_tailPairing(Widget w, XtPointer client_data, XtPointer call_data);
void decrease_tailPairing(Widget w, XtPointer client_data, XtPointer call_data);
void quit_editTailPairing(Widget w, XtPointer client_data, XtPointer call_data);
