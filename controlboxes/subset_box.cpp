// The subset box.
#include "controlboxes/subset_box.h"

#include <string>

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "graphics/pick_list_edits.h"
#include "model/box_binding.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/subsets.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"

namespace {

// Runs the subset box, where segments are picked or typed by their two ends, accepted as a
// numbered subset, and subsets are then selected, deleted or made the working level. Opening binds
// the frame and notes its level, and the buttons change the bound frame and redraw both views
// through refresh. There are two ways out: accept_selection keeps the selection and sets level 2,
// while quit_subset drops the selection and puts the noted level back.
Widget form_subset = nullptr;

struct subset_box_state {
    box_binding bound;
    int previous_level = 0;  // the frame's level when the box was set up
    Widget rowcol_sub = nullptr, rowcol_seg = nullptr;
    Widget e1_value = nullptr, e2_value = nullptr;
    // The ends last typed or picked. submit_entry passes their addresses on together with the
    // field texts, so the check can update them.
    int e1 = 0, e2 = 0;
};
subset_box_state box;

const char* const level_prompt = "SUBSET LEVEL CONTROL";

// The subsets and the level show in both views.
void refresh() { slot_changed(box.bound.slot, slot_change::subset); }

Widget add_button(Widget parent, const char* label, XtCallbackProc proc) {
    // No label text is given, so the button shows its widget name; the names in the tables are
    // therefore what the user reads.
    Widget w = XtVaCreateManagedWidget(label, xmPushButtonWidgetClass, parent, nullptr);
    XtAddCallback(w, XmNactivateCallback, proc, nullptr);
    return w;
}

// A horizontal row of a label and a bisque text field.
Widget end_field(Widget parent, const char* row, const char* label, const char* field, XtCallbackProc entered) {
    Widget rc = XtVaCreateManagedWidget(row, xmRowColumnWidgetClass, parent, XmNorientation, XmHORIZONTAL, nullptr);
    XtVaCreateManagedWidget(label, xmLabelWidgetClass, rc, nullptr);
    Widget w = XtVaCreateManagedWidget(field, xmTextFieldWidgetClass, rc, XmNcolumns, 10, XmNbackground,
                                       main_window().process_label_bisque3_color, nullptr);
    // A text field calls this when Enter is pressed, not when the user just moves on to the other
    // field. That is why submit_entry reads both texts itself.
    XtAddCallback(w, XmNactivateCallback, entered, nullptr);
    return w;
}

void createControlbox_subset() {
    form_subset = create_myForm("form_subset");
    box.rowcol_sub = XtVaCreateManagedWidget("subsetCtrl", xmRowColumnWidgetClass, form_subset, XmNtopAttachment,
                                             XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                             XmATTACH_FORM, nullptr);
    const struct {
        const char* name;
        XtCallbackProc proc;  // null: a separator
    } items[] = {{"DEFINE by picking", define_subset_picking},
                 {"DEFINE by typing", define_subset_typing},
                 {"Accept definition", accept_definition},
                 {"Cancel definition", cancel_definition},
                 {"sep0", nullptr},
                 {"SELECT a subset", select_subset},
                 {"Accept selection", accept_selection},
                 {"Cancel selection", cancel_selection},
                 {"Delete selection", delete_selection},
                 {"sep1", nullptr},
                 {"QUIT", quit_subset}};
    // The table order is the order on screen, and an entry without a function becomes a separator
    // line.
    for (const auto& item : items) {
        if (item.proc) add_button(box.rowcol_sub, item.name, item.proc);
        else XtVaCreateManagedWidget(item.name, xmSeparatorWidgetClass, box.rowcol_sub, nullptr);
    }
    XtVaCreateManagedWidget("sep00", xmSeparatorWidgetClass, form_subset, XmNtopAttachment, XmATTACH_WIDGET,
                            XmNtopWidget, box.rowcol_sub, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                            XmATTACH_FORM, nullptr);
}

void createSegments_subset() {
    // Made unmanaged, since only a definition by typing shows this row. It hangs below rowcol_sub,
    // so createControlbox_subset must have run first.
    box.rowcol_seg = XtVaCreateWidget("segmentsCtrl", xmRowColumnWidgetClass, form_subset, XmNtopAttachment,
                                      XmATTACH_WIDGET, XmNtopWidget, box.rowcol_sub, XmNtopOffset, 6,
                                      XmNbottomOffset, 2, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 2,
                                      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 2, nullptr);
    box.e1_value = end_field(box.rowcol_seg, "e1_control", "end1", "e1_value", getE1ValueCB);
    box.e2_value = end_field(box.rowcol_seg, "ed_control", "end2", "e2_value", getE2ValueCB);
    add_button(box.rowcol_seg, "Submit entry", submit_entry);
    add_button(box.rowcol_seg, "Cancel submission", cancel_submission);
}

void show_end(Widget field, int* value, int base) {
    *value = base;
    if (field) set_field_text(field, format("%d", base));
}

void begin_definition(bool picking) {
    frame_t* f = box.bound.get();
    if (!f) return;
    // The typing row is shown for typed ends and hidden for picked ones; both tests allow for a
    // form without that row.
    if (box.rowcol_seg && picking) XtUnmanageChild(box.rowcol_seg);
    if (box.rowcol_seg && !picking) XtManageChild(box.rowcol_seg);
    setProcessNames(picking ? "DEFINE SUBSET\n(Pick segment ends\nwith Mouse Btn1)"
                            : "DEFINE SUBSET\n(Type segment ends\nend1 and end2)");
    begin_subset_definition(f, picking);
    refresh();
}

}  // namespace

void setup_subsets(int* slot) {
    frame_t* f = box.bound.bind(slot ? *slot : -1);
    // quit_first has let an open subset box quit before this line, so its frame got its old level
    // back before previous_level is overwritten. Reopening the box on the same slot therefore
    // notes the restored level.
    if (f) box.previous_level = f->level;
    if (!form_subset) {
        createControlbox_subset();
        createSegments_subset();
    }
    lower_picking_flags(f);
}

void subsets(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    const frame_t* f = slot == 0 || slot == 1 ? current_frame(slot) : nullptr;
    if (!f) return;
    // Checked before open_controlbox, so a refused opening leaves the box that is open alone.
    if (!f->has_3D) {
        confirm_msg("Need 3D model!\nDo conversion,");
        return;
    }
    controlbox_spec spec;
    spec.setup = setup_subsets;
    spec.form = &form_subset;
    spec.quit = quit_subset;
    spec.prompt = level_prompt;
    spec.subset_box = true;
    spec.quit_first = true;  // an open subset box of the other slot lets its frame go first
    open_controlbox(spec, slot);
    // The form is kept between openings, so the typing row may still be managed from an earlier
    // definition.
    if (box.rowcol_seg) XtUnmanageChild(box.rowcol_seg);
    refresh();
}

void updateE1Value() {
    // The picked end goes into the text field as well as e1, so it can be submitted like a typed
    // one.
    if (frame_t* f = box.bound.get()) show_end(box.e1_value, &box.e1, f->pick1);
}
void updateE2Value() {
    if (frame_t* f = box.bound.get()) show_end(box.e2_value, &box.e2, f->pick2);
}

void define_subset_picking(Widget, XtPointer, XtPointer) { begin_definition(true); }
void define_subset_typing(Widget, XtPointer, XtPointer) { begin_definition(false); }
// Cancelling starts the definition over in picking mode, even if the ends were being typed; the
// typing row goes away.
void cancel_definition(Widget, XtPointer, XtPointer) { begin_definition(true); }

void submit_entry(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    std::string refusal;
    // A refused pair leaves through the message, so def_subset runs only with two ends that passed
    // the check.
    if (!typed_subset_ends(f, field_text(box.e1_value), field_text(box.e2_value), &box.e1, &box.e2, &refusal)) {
        confirm_msg(refusal);
        return;
    }
    def_subset(f);
    refresh();
}

void cancel_submission(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    // Only the texts are emptied; e1 and e2 keep their numbers, but the next submission reads the
    // fields again.
    set_field_text(box.e1_value, "");
    set_field_text(box.e2_value, "");
    drop_last_subset_segment(f);
    refresh();
}

void getE1ValueCB(Widget w, XtPointer, XtPointer) { box.e1 = typed_subset_end(field_text(w)); }
void getE2ValueCB(Widget w, XtPointer, XtPointer) { box.e2 = typed_subset_end(field_text(w)); }

void accept_definition(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    const int k = accept_subset_definition(f);
    // A negative result means that nothing was accepted; the prompt and the views stay as they
    // are.
    if (k < 0) return;
    // The temporary string lives until the call returns, which is enough because setProcessNames
    // builds its own compound string from it.
    setProcessNames(format("DEFINITION ACCEPTED\nand named 'subset %d'", k).c_str());
    refresh();
}

void select_subset(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    const int k = select_next_subset(f);
    // A negative result stands for no subset to select; otherwise the number goes into the label,
    // so 2 gives "subset 2".
    if (k < 0) {
        setProcessNames("No subsets to select!");
        return;
    }
    setProcessNames(format("subset %d", k).c_str());
    refresh();
}

void accept_selection(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    if (!f->selected_subset()) {
        confirm_msg("No subset selected.");
        return;
    }
    lower_subset_picking(f);
    f->npicked_segments = 0;
    // This clears the recorded quit function without running it. Otherwise the next box opened
    // would call quit_subset, which drops the selection and undoes the level set below.
    close_controlbox(f);
    // Set after the box is closed; level 2 is what the strand refinement tests to work on the
    // selected subset.
    f->level = 2;
    refresh();
    // Posted last because close_controlbox empties the label.
    setProcessNames("Selection accepted.\n\nNow at SUBSET LEVEL.");
}

void cancel_selection(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    setProcessNames(level_prompt);
    // Only the selection goes, as -1 stands for none; the box stays open and the level is not
    // touched.
    f->cur_subset = -1;
    refresh();
}

void delete_selection(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    // When nothing was deleted, the label and the views are left alone.
    if (!f || !delete_selected_subset(f)) return;
    setProcessNames("Selected subset deleted.");
    refresh();
}

void quit_subset(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    // Without a bound frame there is nothing to restore, but the form and the recorded quit
    // function are still cleared below.
    if (f) {
        lower_subset_picking(f);
        f->npicked_segments = 0;
        f->cur_subset = -1;
        f->level = static_cast<std::int16_t>(box.previous_level);
    }
    close_controlbox(f);
    // Comes after the level and the selection are put back, so that both views are drawn from the
    // restored values.
    refresh();
}
