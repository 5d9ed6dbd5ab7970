// Auto-rotation box widgets over the auto-rotation units.
#include "shell/autorot_boxes.h"

#include <Xm/LabelG.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include "graphics/xyz_controls.h"
#include "shell/arrow_panels.h"
#include "shell/menu_builder.h"

namespace {

// Builds the auto-rotation box of one unit and turns menu choices and arrow presses into calls on
// the rotation units. createControlbox_autoRotation fills the static row and choice tables for its
// unit and hands the rows to BuildMenu; a row chosen later passes its box_choice back to a
// callback, which forwards the unit and value. The tables are indexed by autorot_unit, so a unit's
// value must lie in 0 to 4.
constexpr int unit_count = 5;

// Client data of one menu row. A callback gets a single pointer, so the unit and its value travel
// together.
struct box_choice {
    autorot_unit unit;
    int value;  // the mode, or the axis letter
};
// Static because the rows keep pointers into these arrays after the box is built; separate entries
// per unit keep one box from overwriting another's choices.
box_choice mode_choices[unit_count][3], axis_choices[unit_count][3];
menu_item_rec mode_rows[unit_count][4], axis_rows[unit_count][4];

void set_autoRotModeCB(Widget, XtPointer data, XtPointer) {
    const box_choice* c = static_cast<box_choice*>(data);
    set_autoRotMode(c->unit, c->value);
}

void set_autoRotAxisCB(Widget, XtPointer data, XtPointer) {
    const box_choice* c = static_cast<box_choice*>(data);
    set_autoRotAxis(c->unit, static_cast<char>(c->value));
}

// The rows of one option menu, each choosing its value for the unit.
menu_item_rec* option_rows(menu_item_rec* rows, box_choice* choices, autorot_unit u,
                           const char* const labels[3], const int values[3], XtCallbackProc proc) {
    for (int i = 0; i < 3; i++) {
        // The choice is filled for the same index whose address the row takes: "Rock", for
        // example, sits at i = 2 with value 2.
        choices[i] = {u, values[i]};
        rows[i] = {labels[i], &xmPushButtonGadgetClass, 0, nullptr, nullptr, proc, &choices[i], nullptr};
    }
    // Three choices fill rows 0 to 2; the zeroed fourth row closes the list.
    rows[3] = {};
    return rows;
}

// Client data of the left and right arrows of model B's rows.
int minus_one = -1, plus_one = 1;

void speedCB(Widget, XtPointer sign, XtPointer) { change_autoRotSpeed(*static_cast<int*>(sign)); }
void amplitudeCB(Widget, XtPointer sign, XtPointer) { change_autoRotAmplitude(*static_cast<int*>(sign)); }
// The release of those arrows: B's 3D unit has no repeat to end.
void cleanupB(Widget, XtPointer, XtPointer) { cleanup(xyz_3DmodelB); }

}  // namespace

Widget createControlbox_autoRotation(Widget parent, autorot_unit u) {
    static const char* const titles[unit_count] = {"Auto Rotation", "Auto Rotation", "Auto Rotation",
                                                   "AutoRotation(A/B)", "AutoRotation(TECTO)"};
    static const char* const mode_labels[3] = {"None", "Roll", "Rock"};
    static const int rotMode[3] = {0, 1, 2};
    static const char* const axis_labels[3] = {"X", "Y", "Z"};
    // The letters are stored as ints so that both menus can share option_rows; set_autoRotAxisCB
    // narrows them back to char.
    static const int AutoRotAxis[3] = {'X', 'Y', 'Z'};

    Widget box = XtVaCreateWidget("rowcolumn", xmRowColumnWidgetClass, parent, XmNorientation,
                                  XmHORIZONTAL, XmNpacking, XmPACK_TIGHT, nullptr);
    XtVaCreateManagedWidget(titles[u], xmLabelGadgetClass, box, nullptr);
    XtManageChild(BuildMenu(box, menu_type_option, "mode", 0,
                            option_rows(mode_rows[u], mode_choices[u], u, mode_labels, rotMode,
                                        set_autoRotModeCB),
                            nullptr));
    XtManageChild(BuildMenu(box, menu_type_option, "axis", 0,
                            option_rows(axis_rows[u], axis_choices[u], u, axis_labels, AutoRotAxis,
                                        set_autoRotAxisCB),
                            nullptr));
    if (u == autorot_B) {
        // The arrows pass the address of a static -1 or +1, so one callback serves both
        // directions.
        createOneControl(box, "speed: 1-10", false, speedCB, &minus_one, &plus_one, cleanupB, nullptr);
        createOneControl(box, "angle:10-90", false, amplitudeCB, &minus_one, &plus_one, cleanupB, nullptr);
    }
    return box;
}
