// Side-panel services and the control-box protocol.
#include "controlboxes/side_panel.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include "controlboxes/frame_browser.h"
#include "graphics/graphics_modes.h"
#include "model/model_store.h"
#include "shell/main_window.h"

namespace {
// Keeps at most one control box in the side panel and runs its opening and closing.
// open_controlbox calls the new box's setup and the old box's quit function in the order the spec
// asks for, then records the new quit function and slots and swaps the form in. Loading a slot or
// pressing CLEAR closes a box through that recorded quit function. The quit function, the bound
// slots and the subset mark form one record, which set_controlbox_quit resets as a whole.
XtCallbackProc controlbox_quit = nullptr;  // quit function of the open box, or null
Widget managed_sidepanel = nullptr;        // the box form managed in the side panel, or null
// The slots the open box was opened on; a load into one closes it.
std::vector<int> bound_slots;
bool subset_open = false;  // the open box is the subset box

bool open_box_is_subset() { return controlbox_quit && subset_open; }

void unmanage_box_form() {
    // The form is unmanaged, not destroyed, so its box can show the same widget at the next
    // opening.
    if (managed_sidepanel) XtUnmanageChild(managed_sidepanel);
    managed_sidepanel = nullptr;
    show_box_overlay(box_overlay::none);
}
}  // namespace

XtCallbackProc open_box_quit() { return controlbox_quit; }

Widget shown_box_form() { return managed_sidepanel; }

Widget box_form(const char* name) {
    Widget panel = main_window().form_sidepanel;
    return panel ? XtNameToWidget(panel, name) : nullptr;
}

char* setProcessNames(const char* text) {
    if (!main_window().process_label) return nullptr;
    XmString label = XmStringCreateLtoR(const_cast<char*>(text ? text : ""),
                                        const_cast<char*>("charset"));
    // Null and empty text differ: null brings back the label's own background, while "" leaves an
    // empty white label.
    XtVaSetValues(main_window().process_label, XmNlabelString, label, XmNbackground,
                  text ? main_window().process_label_white_color : main_window().process_label_bg_color, nullptr);
    // The label widget keeps its own copy of the compound string, so this one is freed here.
    XmStringFree(label);
    // Mapping needs a window, which the label has only once it is realized.
    if (XtIsRealized(main_window().process_label)) XtMapWidget(main_window().process_label);
    return nullptr;
}

void clear_sidepanel() {
    setProcessNames("");
    unmanage_box_form();
}

void show_box_form(Widget form) {
    unmanage_box_form();
    managed_sidepanel = form;
    if (form) XtManageChild(form);
}

Widget create_myForm(const char* name) {
    return XtVaCreateWidget(name, xmFormWidgetClass, main_window().form_sidepanel, XmNtopAttachment,
                            XmATTACH_POSITION, XmNtopPosition, 4, XmNleftAttachment, XmATTACH_FORM,
                            XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                            XmNtopOffset, 2, XmNleftOffset, 2, XmNrightOffset, 2, XmNbottomOffset,
                            2, nullptr);
}

Widget create_panelDisplayCtrl(Widget form, Widget list_row) {
    Widget rowcol = XtVaCreateManagedWidget(
        "rowcol", xmRowColumnWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
        XmNtopWidget, list_row, XmNtopOffset, 6, XmNleftAttachment, XmATTACH_FORM,
        XmNleftOffset, 2, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 2, XmNpacking,
        XmPACK_COLUMN, XmNnumColumns, 3, XmNspacing, 2, XmNmarginWidth, 0, nullptr);
    const struct {
        const char* label;
        XtCallbackProc proc;
    } buttons[] = {{"CLEAR ", clear_panel},
                   {"A-CTRL", BPL_displayCtrlModelA},
                   {"B-CTRL", BPL_displayCtrlModelB}};
    for (const auto& b : buttons) {
        // Narrow margins: the three labels fit the side panel's width whole.
        Widget w = XtVaCreateManagedWidget(b.label, xmPushButtonGadgetClass, rowcol, XmNmarginWidth, 1, nullptr);
        XtAddCallback(w, XmNactivateCallback, b.proc, nullptr);
    }
    return rowcol;
}

void call_controlbox_quit() {
    XtCallbackProc quit = controlbox_quit;
    if (!quit) return;
    // Cleared first: a quit function that reloads a slot must not close
    // itself again.
    set_controlbox_quit(nullptr);
    quit(nullptr, nullptr, nullptr);
}

void clear_panel(Widget, XtPointer, XtPointer) {
    setProcessNames("");
    for (int slot = 0; slot < 2; slot++) {
        if (nBPL[slot] > 0) lower_picking_flags(current_frame(slot));
    }
    call_controlbox_quit();
    // A quit function normally takes its form away itself; this also covers a form shown while no
    // quit function is recorded.
    unmanage_box_form();
}

void set_controlbox_quit(XtCallbackProc quit) {
    controlbox_quit = quit;
    bound_slots.clear();
    subset_open = false;
}

void open_controlbox(const controlbox_spec& box, int slot) {
    if (slot < 0 || slot >= NSLOTS) return;
    if (box.usable && !box.usable(slot)) return;
    // A box marked inside_subset does not run the subset box's quit function, so the subset's
    // level and selection stay, although its form is swapped out and its record replaced below.
    const bool close_open = controlbox_quit && !(box.inside_subset && open_box_is_subset());
    if (close_open && box.quit_first) call_controlbox_quit();
    int slot_arg = slot;
    if (box.setup) box.setup(&slot_arg);
    if (close_open && !box.quit_first) call_controlbox_quit();

    // Recorded only after the old box's quit function has run, since close_controlbox in that
    // function would clear the new record.
    set_controlbox_quit(box.quit);
    // The frames are looked up after setup, so a copy that setup has just put into slot B counts
    // too.
    if (box.both_models) {
        for (int s = 0; s < 2; s++) {
            if (current_frame(s)) bound_slots.push_back(s);
        }
    } else if (current_frame(slot)) {
        bound_slots.push_back(slot);
    }
    subset_open = box.subset_box;

    show_box_form(box.form ? *box.form : nullptr);
    show_box_overlay(box.overlay);

    if (box.prompt) setProcessNames(box.prompt);

    // Raised this late because setup and the old quit function both lower pick words and would
    // wipe them out.
    raise_pick_words(current_frame(slot), box.picks);
    // The layout table has three entries, so the slot is checked before it is used as an index.
    if (slot < 3 && box.layout[slot] >= 0) {
        if (box.layout_panels) set_graphics_mode(box.layout[slot]);
        else set_scene_mode(box.layout[slot]);
    }
}

void close_controlbox(frame_rec* frame) {
    lower_picking_flags(frame);
    unmanage_box_form();
    set_controlbox_quit(nullptr);
    setProcessNames("");
}

void close_box_bound_to(int slot) {
    for (int s : bound_slots) {
        if (s == slot) {
            call_controlbox_quit();
            // The quit call has emptied bound_slots, the list this loop walks, so the loop must be
            // left at once.
            return;
        }
    }
}
