// The sequence editor box.
#include "controlboxes/sequence_box.h"

#include <cstdint>

#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "modelling/sequence_edit.h"
#include "shell/command_registry.h"
#include "shell/small_commands.h"

namespace {

// Runs the sequence editor box. The opener fills a controlbox_spec and hands it to
// open_controlbox, which calls setup back to bind the slot's frame and build the form on first
// use; the opener then starts the box in Add mode. Mode changes, cancel and quit work on the bound
// frame, while accept and reset go by slot number and run only while the bound frame is still the
// current one.
Widget form_editSequence = nullptr;

struct sequence_box_state {
    box_binding bound;
    Widget radio = nullptr;
};
sequence_box_state box;

// Only "button_0" acts: its setting is the mode (switched off: Delete).
void toggled(Widget, XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (reinterpret_cast<std::intptr_t>(client_data) != 0 || !cbs) return;
    set_sequence_edit_mode(box.bound.get(), cbs->set != 0);
}

void create_form() {
    box_row modes = radio_row("editSequenceMode", "    Edit Mode", {"Add", "Delete"}, 0, toggled, &box.radio);
    Widget buttons = nullptr;
    box_row row = button_row("rowcol", {{"Accept", accept_editSequence}, {"Quit", quit_editSequence},
                                        {"Cancel", cancel_editSequence}, {"Reset", reset_editSequence}},
                             2);
    row.row_out = &buttons;
    form_editSequence = create_box_form("form_editSequence", {modes, row});
    // The buttons are made but not shown.
    if (buttons) XtUnmanageChild(buttons);
}

// The rebuilds work on the slot's current frame: nothing when the box's
// frame is no longer that one.
bool on_current() { return box.bound.get() && box.bound.get() == current_frame(box.bound.slot); }

}  // namespace

void setup_editSequence(int* slot) {
    // Pick words left over in the frame are lowered here; open_controlbox raises this box's own
    // picks only after setup has returned. A null slot binds -1.
    lower_picking_flags(box.bound.bind(slot ? *slot : -1));
    if (!form_editSequence) create_form();
}

void edit_sequence(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_editSequence;
    spec.form = &form_editSequence;
    spec.quit = quit_editSequence;
    spec.prompt = "SEQUENCE EDITING\nPick insertion pt\nwith Mouse Btn1";
    spec.picks = {&frame_rec::keep_picking, &frame_rec::base_pick};
    open_controlbox(spec, slot);
    // The mode can be set only after open_controlbox, because setup binds the frame in there. The
    // radio row is set to Add as well, so that form and frame agree.
    set_sequence_edit_mode(box.bound.get(), true);
    set_radio_choice(box.radio, 0);
}

void accept_editSequence(Widget, XtPointer, XtPointer) {
    if (on_current()) accept_sequence_edit(box.bound.slot);
}

void cancel_editSequence(Widget, XtPointer, XtPointer) { cancel_sequence_edit(box.bound.get()); }

void reset_editSequence(Widget, XtPointer, XtPointer) {
    if (on_current()) reset_sequence_edit(box.bound.slot);
}

void quit_editSequence(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    cancel_sequence_edit(f);
    close_controlbox(f);
    unlock_menubars();
}
