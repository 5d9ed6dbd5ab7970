// The group position boxes' form.
#include "controlboxes/group_box_form.h"

#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/Xm.h>

#include "model/box_values.h"

namespace {

// Builds the form shared by the group position boxes: the caller's top row, an axis menu, rotation
// and translation rows, then the caller's bottom rows. The caller's step function does the moving,
// and its live function decides whether steps are allowed and counters shown. Each part is
// attached below the one before, so they must be made in this order.
const char* const row_labels[3] = {" X(r)", " Y(b)", " Z(w)"};

}  // namespace

std::string step_field_text(bool live, int counter) { return live ? counter_text(counter) : ""; }

// Only typed rotations are limited: a typed 181 is refused, while the same value not typed passes.
// Translations have no limit, but nothing passes when not live.
bool step_allowed(bool live, bool rotation, bool typed, int value) {
    return live && (!rotation || !typed || (value >= -180 && value <= 180));
}

Widget step_rows_column(Widget form, Widget above, const char* name, const std::vector<box_row>& rows,
                        const char* sep) {
    Widget rc = XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                                        XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                        nullptr);
    // Replaces the attachment to the form's top made just above.
    if (above) attach_below(rc, above);
    build_box_rows(rc, rows);
    XtVaCreateManagedWidget(sep, xmSeparatorWidgetClass, rc, nullptr);
    return rc;
}

void attach_below(Widget w, Widget above) {
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, nullptr);
}

// The rows are taken by value because their row_out is set here.
void group_box_form::build(const char* name, box_row top, const menu_item_rec* axes, std::vector<box_row> bottom,
                           std::function<void(move_kind, char, int)> step, std::function<bool()> live) {
    for (int k = 0; k < 6; k++) {
        const move_kind kind = k < 3 ? move_kind::rotation : move_kind::translation;
        // Steps 0 to 2 rotate and 3 to 5 translate about X, Y and Z: k = 4 is a translation along
        // Y.
        const char axis = static_cast<char>('X' + k % 3);
        // The lambdas hold their own copies of step and live, so they still work after build
        // returns.
        steps[k].move = [step, kind, axis](int amount) { step(kind, axis, amount); };
        steps[k].allows = [live, kind](bool typed, int value) {
            return step_allowed(live(), kind == move_kind::rotation, typed, value);
        };
        steps[k].format = [live](int counter) { return step_field_text(live(), counter); };
    }
    Widget top_rc = nullptr, axis_rc = nullptr;
    top.row_out = &top_rc;
    box_row axis = cells_row("axis", {option_menu_row("axisMenu", "axis-origin", axes, menuAxis_item_widget, &menuAxes)});
    axis.row_out = &axis_rc;
    form = create_box_form(name, {top, axis});
    Widget sep = XtVaCreateManagedWidget("sep000", xmSeparatorWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
                                         XmNtopWidget, top_rc, XmNleftAttachment, XmATTACH_FORM,
                                         XmNrightAttachment, XmATTACH_FORM, nullptr);
    // The separator can only be made once the form exists, so the axis row is moved below it
    // afterwards.
    attach_below(axis_rc, sep);
    XtVaCreateManagedWidget("sepb", xmSeparatorWidgetClass, axis_rc, nullptr);

    std::vector<box_row> turns = {label_row("rotate", "ROTATE(unit=1deg)")};
    std::vector<box_row> shifts = {label_row("translate", "TRANSLATE(unit=.5Angs)")};
    for (int k = 0; k < 3; k++) {
        turns.push_back(move_step_row(row_labels[k], &steps[k]));
        // The rows point into steps, so this object must stay in place while the form is used.
        shifts.push_back(move_step_row(row_labels[k], &steps[k + 3]));
    }
    Widget position = step_rows_column(form, axis_rc, "positionCtrl", turns, "sep0");
    // Goes into the same column as the rotations, under their separator.
    build_box_rows(position, shifts);
    XtVaCreateManagedWidget("sep00", xmSeparatorWidgetClass, position, nullptr);

    // The bottom rows below positionCtrl: the first is re-attached there.
    Widget first = nullptr;
    // Overwrites any row_out the caller gave the first bottom row.
    if (!bottom.empty()) bottom.front().row_out = &first;
    build_box_rows(form, bottom);
    if (first) attach_below(first, position);
}

void group_box_form::reset_counters() {
    for (arrow_step& s : steps) s.reset();
}
