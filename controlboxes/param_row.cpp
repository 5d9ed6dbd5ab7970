// The parameter row of the stepper boxes.
#include "controlboxes/param_row.h"

#include <cstdint>

#include <Xm/ArrowB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include "shell/main_window.h"

namespace {
// Builds the value field and the stepper row that boxes share. createControlbox_param makes the
// label and the field, then leaves the arrows, the increment menu and "R" to
// createOneControl_named; a null callback just leaves its widget without one. The increments are
// static because the menu entries keep pointers to them, and not const because XtPointer is a
// plain void pointer.
float fractions[3] = {0.1f, 0.01f, 0.001f};
}  // namespace

// The fourth record, all null and zero, marks the end of the list. The other three differ only in
// their label and in the fraction they point to.
increment_table::increment_table(XtCallbackProc set_increment)
    : items{{".1", &xmPushButtonGadgetClass, 0, nullptr, nullptr, set_increment, &fractions[0], nullptr},
            {".01", &xmPushButtonGadgetClass, 0, nullptr, nullptr, set_increment, &fractions[1], nullptr},
            {".001", &xmPushButtonGadgetClass, 0, nullptr, nullptr, set_increment, &fractions[2], nullptr},
            {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}} {}

Widget createControlbox_param(Widget parent, const char* label, XtCallbackProc positive, XtCallbackProc negative,
                              XtCallbackProc reset, XtCallbackProc text, const menu_item_rec* increments) {
    Widget row = XtVaCreateManagedWidget("param_text", xmRowColumnWidgetClass, parent, XmNorientation, XmHORIZONTAL,
                                         nullptr);
    XtVaCreateManagedWidget(label, xmLabelWidgetClass, row, nullptr);
    Widget field = XtVaCreateManagedWidget("param_value", xmTextFieldWidgetClass, row, XmNcolumns, 8,
                                           XmNbackground, main_window().process_label_bisque3_color, nullptr);
    if (text) XtAddCallback(field, XmNactivateCallback, text, nullptr);
    // The stepper row goes into the parent and not into row, which makes it a sibling of the label
    // and field. Its callbacks get 0 as client data.
    createOneControl_named(parent, 0, positive, negative, reset, increments);
    return field;
}

Widget createOneControl_named(Widget parent, char client, XtCallbackProc positive, XtCallbackProc negative,
                              XtCallbackProc reset, const menu_item_rec* increments) {
    // The character is carried in the pointer itself, so a callback must cast it back and not
    // follow it: 'x' arrives as 120.
    XtPointer data = reinterpret_cast<XtPointer>(static_cast<std::intptr_t>(client));
    Widget row = XtVaCreateManagedWidget("control", xmRowColumnWidgetClass, parent, XmNorientation, XmHORIZONTAL,
                                         nullptr);
    Widget left = XtVaCreateManagedWidget("negative", xmArrowButtonWidgetClass, row, XmNarrowDirection,
                                          XmARROW_LEFT, nullptr);
    // Arm fires as the button goes down, while activate, used for "R", waits for the release.
    if (negative) XtAddCallback(left, XmNarmCallback, negative, data);
    if (increments) {
        // A row column lays out its children in the order they are made, so the menu has to be
        // created between the two arrows.
        if (Widget menu = BuildMenu(row, menu_type_option, "", 0, increments, nullptr)) XtManageChild(menu);
    }
    Widget right = XtVaCreateManagedWidget("positive", xmArrowButtonWidgetClass, row, XmNarrowDirection,
                                           XmARROW_RIGHT, nullptr);
    if (positive) XtAddCallback(right, XmNarmCallback, positive, data);
    Widget r = XtVaCreateManagedWidget("R", xmPushButtonWidgetClass, row, nullptr);
    if (reset) XtAddCallback(r, XmNactivateCallback, reset, data);
    return row;
}
