// Arrow-panel widgets over the arrow units of the views.
#include "shell/arrow_panels.h"

#include <deque>

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include "shell/main_window.h"

// Builds the Motif arrow panels that move and turn the views, and keeps the label that names the
// current alignment. Each arrow carries a small record of unit, letter, kind of motion and sign;
// arming it starts that motion through arrow_armed, and releasing it calls cleanup on the same
// unit. createControlPanel stacks the translation rows, their reset button, the rotation rows and
// theirs. align_type stays null until createControlPanel_3DmodelAB has run, and show_align_label
// does nothing before that.
Widget align_type = nullptr;

namespace {

// What an arrow of a unit's row does when armed.
struct arrow_data {
    // Not owned: the unit must outlive the widgets, whose callbacks use this pointer.
    xyz_unit* unit;
    char letter;
    bool rotation;
    int sign;
};
// The callbacks hold pointers to these elements. A deque keeps them valid when more are added at
// the end, where a growing vector would move them.
std::deque<arrow_data> arrows;  // lives as long as the widgets

void arrow_armed(Widget, XtPointer data, XtPointer) {
    const arrow_data* a = static_cast<arrow_data*>(data);
    if (a->rotation) setupRotate(*a->unit, a->letter, a->sign);
    else setupTranslate(*a->unit, a->letter, a->sign);
}

void cleanupCB(Widget, XtPointer unit, XtPointer) { cleanup(*static_cast<xyz_unit*>(unit)); }
void reset_transCB(Widget, XtPointer unit, XtPointer) { reset_trans(*static_cast<xyz_unit*>(unit)); }
void reset_rotateCB(Widget, XtPointer unit, XtPointer) { reset_rotate(*static_cast<xyz_unit*>(unit)); }

// Motif calls arm on the press and disarm on the release, so a motion lasts as long as the button
// is held.
Widget arrow(Widget parent, const char* name, unsigned char direction, XtCallbackProc arm,
             XtPointer arm_data, XtCallbackProc disarm, XtPointer disarm_data) {
    Widget w = XtVaCreateManagedWidget(name, xmArrowButtonWidgetClass, parent, XmNarrowDirection,
                                       direction, nullptr);
    XtAddCallback(w, XmNarmCallback, arm, arm_data);
    XtAddCallback(w, XmNdisarmCallback, disarm, disarm_data);
    return w;
}

// Adds one row per letter and two records per row, so three letters give three rows and six
// records.
void unit_rows(Widget parent, xyz_unit& u, const char* letters, bool rotation) {
    for (const char* p = letters; *p; p++) {
        // A label widget without a label string shows its own name, so this one-letter name is
        // also the visible text.
        const char name[2] = {*p, 0};
        arrows.push_back({&u, *p, rotation, -1});
        arrow_data* negative = &arrows.back();
        arrows.push_back({&u, *p, rotation, 1});
        // Only the y row gets down and up arrows; the others point left and right.
        createOneControl(parent, name, *p == 'y', arrow_armed, negative, &arrows.back(), cleanupCB,
                         &u);
    }
}

void reset_button(Widget parent, XtCallbackProc proc, xyz_unit& u) {
    Widget b = XtVaCreateManagedWidget("Reset", xmPushButtonGadgetClass, parent, nullptr);
    XtAddCallback(b, XmNactivateCallback, proc, &u);
}

}  // namespace

// Both arrows share the arm and disarm procedures and differ only in the data passed to arm. The
// row lays its children out in creation order: negative arrow, label, positive arrow.
Widget createOneControl(Widget parent, const char* label, bool vertical, XtCallbackProc arm,
                        XtPointer negative_data, XtPointer positive_data, XtCallbackProc disarm,
                        XtPointer disarm_data) {
    Widget row = XtVaCreateManagedWidget("control", xmRowColumnWidgetClass, parent, XmNorientation,
                                         XmHORIZONTAL, nullptr);
    arrow(row, "negative", vertical ? XmARROW_DOWN : XmARROW_LEFT, arm, negative_data, disarm,
          disarm_data);
    XtVaCreateManagedWidget(label, xmLabelWidgetClass, row, nullptr);
    arrow(row, "positive", vertical ? XmARROW_UP : XmARROW_RIGHT, arm, positive_data, disarm,
          disarm_data);
    return row;
}

Widget createControlPanel(Widget parent, xyz_unit& u, ArgList args, Cardinal n) {
    const char* name = u.kind == xyz_kind::view2D ? "controlPanel_2D" : "controlPanel_3D";
    Widget panel = XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, args, n);
    unit_rows(panel, u, translate_letters(u), false);
    reset_button(panel, reset_transCB, u);
    unit_rows(panel, u, rotate_letters(u), true);
    reset_button(panel, reset_rotateCB, u);
    return panel;
}

Widget createControlPanel_3DmodelAB(Widget parent) {
    // The form is created unmanaged, unlike its children, so it stays hidden until the caller
    // manages it.
    Widget form = XtVaCreateWidget("form05", xmFormWidgetClass, parent, nullptr);
    Arg args[10];
    Cardinal n = 0;
    // n is advanced in a statement of its own because XtSetArg is a macro that may evaluate its
    // first argument more than once.
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_POSITION); n++;
    // A position on the form's default scale of 100: the arrows take the left 70 percent and the
    // side column starts at the same mark.
    XtSetArg(args[n], XmNrightPosition, 70); n++;
    XtSetArg(args[n], XmNtopOffset, 2); n++;
    XtSetArg(args[n], XmNbottomOffset, 2); n++;
    XtSetArg(args[n], XmNleftOffset, 2); n++;
    XtSetArg(args[n], XmNrightOffset, 2); n++;
    createControlPanel(form, xyz_3DmodelAB, args, n);

    Widget side = XtVaCreateManagedWidget(
        "controlPanel_3D", xmRowColumnWidgetClass, form, XmNleftAttachment, XmATTACH_POSITION,
        XmNleftPosition, 70, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
        XmNrightAttachment, XmATTACH_FORM, XmNtopOffset, 2, XmNbottomOffset, 2, XmNleftOffset, 2,
        XmNrightOffset, 2, nullptr);
    XmString text = XmStringCreateLocalized(const_cast<char*>("alignment: NONE"));
    align_type = XtVaCreateManagedWidget("align_type", xmLabelWidgetClass, side, XmNlabelString,
                                         text, nullptr);
    // The label keeps its own copy of the string, so this one is freed here.
    XmStringFree(text);
    return form;
}

void show_align_label(const std::string& text) {
    if (!align_type) return;
    XmString s = XmStringCreateLocalized(const_cast<char*>(text.c_str()));
    XtVaSetValues(align_type, XmNlabelString, s, nullptr);
    XmStringFree(s);
    // Mapping needs a window, which a widget has only once it is realized.
    if (main_window().control05 && XtIsRealized(main_window().control05)) XtMapWidget(main_window().control05);
}
