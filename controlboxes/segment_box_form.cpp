// The segment position boxes' form.
#include "controlboxes/segment_box_form.h"

#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/Xm.h>

#include "controlboxes/side_panel.h"

namespace {

// Builds one form for moving a segment and keeps it in step with the segment it is given. The
// build step turns a table of eight moves into arrow rows whose amounts go to the caller's step
// function, and hangs the S rows and the X, Y, Z rows under the same axis row. Later calls manage
// or unmanage those rows, refill the fields from the segment's counters and set the menus. The
// table, the arrow steps and the counters share one index, so entry k must mean the same move in
// all of them.
struct step_row_rec {
    const char* label;
    move_kind kind;
    char axis;
};

// Each group holds its rotations first and then as many translations: 0 and 1 for S, 2 to 4 and 5
// to 7 for X, Y, Z. step_rows_rc depends on this order.
const step_row_rec step_rows[8] = {
    {" S(r)", move_kind::rotation, 'S'},    {" S(r)", move_kind::translation, 'S'},
    {" X(r)", move_kind::rotation, 'X'},    {" Y(b)", move_kind::rotation, 'Y'},
    {" Z(w)", move_kind::rotation, 'Z'},    {" X(r)", move_kind::translation, 'X'},
    {" Y(b)", move_kind::translation, 'Y'}, {" Z(w)", move_kind::translation, 'Z'},
};

// A row-column of step rows under "axis": the labels and rows from..to of
// step_rows, then a separator.
Widget step_rows_rc(segment_box_form& b, const char* name, int first, int count, const char* sep) {
    // Created unmanaged, because both row-columns hang under axisSelect in the same place and
    // show_rows decides which one appears.
    Widget rc = XtVaCreateWidget(name, xmRowColumnWidgetClass, b.form, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                 b.axisSelect, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                 nullptr);
    std::vector<box_row> rows = {label_row("rotate", "ROTATE(unit=1deg)")};
    for (int k = first; k < first + count; k++) rows.push_back(move_step_row(step_rows[k].label, &b.steps[k]));
    rows.push_back(label_row("translate", "TRANSLATE(unit=.5Angs)"));
    // With first 2 and count 3 the loop above adds rows 2, 3 and 4, and this one rows 5, 6 and 7.
    for (int k = first + count; k < first + 2 * count; k++)
        rows.push_back(move_step_row(step_rows[k].label, &b.steps[k]));
    build_box_rows(rc, rows);
    XtVaCreateManagedWidget(sep, xmSeparatorWidgetClass, rc, nullptr);
    return rc;
}

void show(Widget w, bool on) {
    if (!w) return;
    if (on) XtManageChild(w);
    else XtUnmanageChild(w);
}

}  // namespace

box_row move_step_row(const char* label, arrow_step* step) {
    box_row r = arrow_step_row("control", label, step);
    r.orientation = XmHORIZONTAL;
    r.field_name = "angle_value";
    r.field_columns = 6;
    r.arrow_names[0] = "negative";
    r.arrow_names[1] = "positive";
    return r;
}

void segment_box_form::build(const char* name, std::vector<box_button> buttons, const menu_item_rec* axes,
                             const menu_item_rec* styles, const menu_item_rec* refine,
                             std::function<void(move_kind, char, int)> step) {
    for (int k = 0; k < 8; k++) {
        // step and k are captured by value, since these callbacks are used long after build and
        // its parameters are gone.
        steps[k].move = [step, k](int amount) { step(step_rows[k].kind, step_rows[k].axis, amount); };
    }
    std::vector<box_row> menus = {option_menu_row("axisMenu", "axis", axes, menuAxis_item_widget, &menuAxis),
                                  option_menu_row("styleMenu", "style", styles, menuStyle_item_widget, &menuStyle)};
    if (refine) {
        menus.push_back(
            option_menu_row("refineMenu", "preRefine", refine, menuRefine_item_widget, &menuRefineOption));
    }
    box_row axis = cells_row("axis", menus);
    axis.orientation = XmVERTICAL;
    axis.row_out = &axisSelect;
    Widget rowcol = nullptr;
    box_row top = button_row("rowcol", std::move(buttons), 2);
    top.row_out = &rowcol;
    // axisSelect and rowcol receive their widgets through row_out, so the separators that attach
    // to them have to come after this call.
    form = create_box_form(name, {top, axis});
    // "sepa" between the buttons and "axis", "sepb" closing "axis".
    Widget sepa = XtVaCreateManagedWidget("sepa", xmSeparatorWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
                                          XmNtopWidget, rowcol, XmNleftAttachment, XmATTACH_FORM,
                                          XmNrightAttachment, XmATTACH_FORM, nullptr);
    XtVaSetValues(axisSelect, XmNtopWidget, sepa, nullptr);
    XtVaCreateManagedWidget("sepb", xmSeparatorWidgetClass, axisSelect, nullptr);
    sSegmentCtrl = step_rows_rc(*this, "sSegmentCtrl", 0, 1, "sepc");
    xyzSegmentCtrl = step_rows_rc(*this, "xyzSegmentCtrl", 2, 3, "sepd");
    show_rows(nullptr);
}

void segment_box_form::show_rows(const rot_segment_rec* seg) {
    // The two S options choose the S rows, any other axis value the X, Y, Z rows. The test on seg
    // comes first because a null segment hides everything.
    const bool s_axis = seg && (seg->axis == axis_s_35 || seg->axis == axis_s_mpcom);
    show(axisSelect, seg != nullptr);
    show(sSegmentCtrl, seg && s_axis);
    show(xyzSegmentCtrl, seg && !s_axis);
}

void segment_box_form::show_counters(const rot_segment_rec* seg) {
    for (int k = 0; k < 8; k++) {
        const step_row_rec& r = step_rows[k];
        // Set for all eight rows, so that a hidden row does not keep the counter of an earlier
        // segment.
        steps[k].counter = seg ? seg_counter_value(*seg, r.kind, r.axis) : 0;
        if (!seg || axis_acts(seg->axis, r.axis)) steps[k].show();  // the hidden rows keep their text
    }
}

void segment_box_form::show_choices(const rot_segment_rec& seg) {
    for (int o = 0; o < seg_axis_options; o++) {
        if (menuAxis_item_widget[o]) XtSetSensitive(menuAxis_item_widget[o], axis_option_sensitive(seg, o));
    }
    // A choice outside the menu's range leaves the shown item as it was; the range tests must stay
    // ahead of the array read.
    if (seg.axis >= 0 && seg.axis < seg_axis_options && menuAxis_item_widget[seg.axis]) {
        XtVaSetValues(menuAxis, XmNmenuHistory, menuAxis_item_widget[seg.axis], nullptr);
    }
    if (seg.style >= 0 && seg.style < 4 && menuStyle_item_widget[seg.style]) {
        XtVaSetValues(menuStyle, XmNmenuHistory, menuStyle_item_widget[seg.style], nullptr);
    }
}
