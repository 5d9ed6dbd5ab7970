// The parameter row of the stepper boxes: a labelled value field, then a
// row of a left arrow, an increment menu, a right arrow and "R".
#pragma once

#include <X11/Intrinsic.h>

#include "shell/menu_builder.h"

// The three increments (".1", ".01", ".001" with client data pointing to
// 0.1, 0.01 and 0.001) for the callback that takes the fraction.
struct increment_table {
    menu_item_rec items[4];
    explicit increment_table(XtCallbackProc set_increment);
};

// "param_text" (the label and the eight-column field "param_value", whose
// Enter runs text) and the stepper row of createOneControl_named below it,
// in the parent. Returns the field.
Widget createControlbox_param(Widget parent, const char* label, XtCallbackProc positive, XtCallbackProc negative,
                              XtCallbackProc reset, XtCallbackProc text, const menu_item_rec* increments);

// "control": the arrow "negative", the option menu of the increments, the
// arrow "positive" (each arrow runs its callback when pressed) and the push
// button "R".
Widget createOneControl_named(Widget parent, char client, XtCallbackProc positive, XtCallbackProc negative,
                              XtCallbackProc reset, const menu_item_rec* increments);
