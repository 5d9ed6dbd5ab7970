// The base-pair and tertiary-pair editing boxes.
#include "controlboxes/pair_edit_boxes.h"

#include <cstdint>

#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/pair_editing.h"
#include "shell/command_registry.h"

namespace {

// Runs two boxes of the same shape, one for secondary and one for tertiary pairs, through helpers
// that take a pair_box; the public callbacks mostly just choose the record. Opening binds the box
// to the slot's frame, starts the edit and selects Add. The radio toggles then change the frame's
// pick words, while accept and reset reach the rules only as long as the bound frame is still the
// current one.
Widget form_editBasepair = nullptr, form_editTBasepair = nullptr;

// One box's state: its list, what it is bound to, its form and radio box.
struct pair_box {
    bool tertiary;
    const char* form_name;
    const char* mode_row;
    const char* prompt;
    // Points to the form variable above, so that the form built on first use is also the one the
    // box spec refers to.
    Widget* form;
    XtCallbackProc toggled;
    XtCallbackProc accept, quit, cancel, reset;
    box_binding bound;
    // Filled when the form is first built and needed at each opening to put the choice back to
    // Add.
    Widget radio = nullptr;
};

void toggled(pair_box& b, XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && !cbs->set) return;  // the toggle switched on decides
    // The mode number travels in the pointer itself, unlike the openers' client data, which point
    // to the slot.
    const int mode = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
    set_pick_mode(b.bound.get(), b.tertiary ? tertiary_edit_modes() : secondary_edit_modes(), mode);
}

// Declared ahead because the two records hold these functions, while the function bodies need the
// records.
void toggled_secondary(Widget, XtPointer, XtPointer);
void toggled_tertiary(Widget, XtPointer, XtPointer);

pair_box secondary{false,
                   "form_editBasepair",
                   "editBasepairMode",
                   "BASEPAIR EDITING\n(Secondary)\nPick items\nwith Mouse Btn1",
                   &form_editBasepair,
                   toggled_secondary,
                   accept_editBasepair,
                   quit_editBasepair,
                   cancel_editBasepair,
                   reset_editBasepair,
                   {}};
pair_box tertiary{true,
                  "form_editTBasepair",
                  "editBasepairModeA",
                  "BASEPAIR EDITING\n(Tertiary)\nPick items\nwith Mouse Btn1",
                  &form_editTBasepair,
                  toggled_tertiary,
                  accept_editTBasepair,
                  quit_editTBasepair,
                  cancel_editTBasepair,
                  reset_editTBasepair,
                  {}};

void toggled_secondary(Widget, XtPointer client_data, XtPointer call_data) {
    toggled(secondary, client_data, call_data);
}
void toggled_tertiary(Widget, XtPointer client_data, XtPointer call_data) {
    toggled(tertiary, client_data, call_data);
}

void setup(pair_box& b, int* slot) {
    // The flags are lowered on the frame just bound, so that a pick mode left on by another box
    // does not mix with this one. A null slot binds to -1, which stands for no model.
    lower_picking_flags(b.bound.bind(slot ? *slot : -1));
    // The form is made once and reused at later openings; only the binding changes.
    if (!*b.form) {
        *b.form = create_edit_mode_form(b.form_name, b.mode_row, {"Add", "Delete", "Inactivate", "Activate"},
                                        b.toggled, &b.radio, b.accept, b.quit, b.cancel, b.reset);
    }
}

void open_box(pair_box& b, XtPointer client_data, void (*setup_fn)(int*)) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_fn;
    spec.form = b.form;
    spec.quit = b.quit;
    spec.prompt = b.prompt;
    open_controlbox(spec, slot);
    // open_controlbox has run the set-up by now, so the box is bound to the frame of this opening.
    // Called earlier, this would start the edit on the frame of the last one.
    open_pair_edit(b.bound.get(), b.tertiary);
    // The reused radio box still shows the choice of its last use and has to be brought back in
    // line with the fresh edit.
    set_radio_choice(b.radio, pair_add);
}

// The rebuilds work on the slot's current frame: nothing when the box's
// frame is no longer that one (another frame chosen while it was open).
bool on_current(const pair_box& b) { return b.bound.is_current(); }

void quit(pair_box& b) {
    frame_t* f = b.bound.get();
    if (f) {
        // Picks and pending pairs are dropped, so what was not accepted before Quit is lost.
        f->npicks = 0;
        (b.tertiary ? f->npending_tpairs : f->npending_pairs) = 0;
        // Each word is a pointer to a frame member. The list comes from the same mode tables that
        // toggled() uses, so a word added there is lowered here too.
        for (pick_word w : (b.tertiary ? tertiary_edit_modes() : secondary_edit_modes()).words) f->*w = 0;
    }
    close_controlbox(f);
    // The secondary box's pending pairs are drawn in both views.
    slot_changed(b.bound.slot, b.tertiary ? slot_change::drawing_2D : slot_change::overlay);
}

}  // namespace

void setup_editBasepair(int* slot) { setup(secondary, slot); }
void setup_editTBasepair(int* slot) { setup(tertiary, slot); }

void edit_basepairSecondary(Widget, XtPointer client_data, XtPointer) {
    open_box(secondary, client_data, setup_editBasepair);
}
void edit_basepairTertiary(Widget, XtPointer client_data, XtPointer) {
    open_box(tertiary, client_data, setup_editTBasepair);
}

void accept_editBasepair(Widget, XtPointer, XtPointer) {
    if (on_current(secondary)) accept_editBasepair_rule(secondary.bound.slot);
}

void accept_editTBasepair(Widget, XtPointer, XtPointer) {
    if (on_current(tertiary)) accept_editTBasepair_rule(tertiary.bound.slot);
}

// Cancel hands over the bound frame itself and so needs no test for the current one. Accept and
// reset pass a slot number, which would reach whatever frame has been chosen since.
void cancel_editBasepair(Widget, XtPointer, XtPointer) { cancel_pair_edit(secondary.bound.get(), false); }
void cancel_editTBasepair(Widget, XtPointer, XtPointer) { cancel_pair_edit(tertiary.bound.get(), true); }

void reset_editBasepair(Widget, XtPointer, XtPointer) {
    if (on_current(secondary)) reset_editBasepair_rule(secondary.bound.slot);
}
void reset_editTBasepair(Widget, XtPointer, XtPointer) {
    if (on_current(tertiary)) reset_editTBasepair_rule(tertiary.bound.slot);
}

void quit_editBasepair(Widget, XtPointer, XtPointer) { quit(secondary); }
void quit_editTBasepair(Widget, XtPointer, XtPointer) { quit(tertiary); }
