// The stem-stacking and region-stacking boxes.
#include "controlboxes/stacking_boxes.h"

#include <cstdint>

#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/stacking_edits.h"
#include "shell/command_registry.h"

namespace {

// Runs the stem-stacking and region-stacking boxes with one set of helpers. Two stacking_box
// records hold the texts, callbacks and frame members in which the boxes differ, and the public
// functions pass the right record on. Opening goes through open_controlbox to setup, which binds
// the frame and builds the form once, and then starts the editing on the bound frame. Accept and
// reset go by slot number and need the bound frame to be current, while cancel and quit use the
// bound frame itself.
Widget form_editStemStacking = nullptr, form_editRegStacking = nullptr;

// One box's state; the two differ in their words, texts and rules.
struct stacking_box {
    const char* form_name;
    const char* mode_row;
    const char* prompt;
    const char* add_label;
    const char* delete_label;
    // Points to the form variable because the form does not exist before the first setup;
    // open_controlbox reads it through this pointer afterwards.
    Widget* form;
    XtCallbackProc toggled, accept, quit, cancel, reset;
    void (*open)(frame_t*);
    // Pointers to members let the shared code write the right word of a frame: f->*b.add_mode is
    // stem_stack_mode for one box and reg_stack_mode for the other.
    std::int32_t frame_rec::*add_mode;
    std::int32_t frame_rec::*pick;
    std::int32_t frame_rec::*pick_count;
    box_binding bound;
    Widget radio = nullptr;
};

void toggled_stems(Widget, XtPointer, XtPointer);
void toggled_regions(Widget, XtPointer, XtPointer);

// The values follow the member order of stacking_box, so a new member must be added at the same
// place in both records. The closing {} is the binding; radio keeps its default.
stacking_box stems{"form_editStemStacking",
                   "editStemStackingMode",
                   "EDITING\n(Stem Stacking)\nPick Stem Pair(s)\nwith Mouse Btn1",
                   "Add",
                   "Delete",
                   &form_editStemStacking,
                   toggled_stems,
                   accept_editStacking,
                   quit_editStemStacking,
                   cancel_editStacking,
                   reset_editStacking,
                   open_stem_stacking,
                   &frame_rec::stem_stack_mode,
                   &frame_rec::stem_stack_pick,
                   &frame_rec::stem_pick_state,
                   {}};
stacking_box regions{"form_editRegStacking",
                     "editRegStackingMode",
                     "EDITING\n(Region Stacking)\nPick Reg Pair(s)\nwith Mouse Btn1",
                     "Add pair",
                     "Delete pair",
                     &form_editRegStacking,
                     toggled_regions,
                     accept_editRegStacking,
                     quit_editRegStacking,
                     cancel_editRegStacking,
                     reset_editRegStacking,
                     open_reg_stacking,
                     &frame_rec::reg_stack_mode,
                     &frame_rec::reg_stack_pick,
                     &frame_rec::reg_pick_state,
                     {}};

// Toggle 0 ("button_0") is Add, toggle 1 Delete; the toggle switched on decides.
void toggled(stacking_box& b, XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    // Missing call data counts as switched on; only a toggle reported as off is ignored.
    if (cbs && !cbs->set) return;
    // The client data is the toggle's index itself: 0 stores 1 (Add), 1 stores 0 (Delete).
    if (frame_t* f = b.bound.get()) f->*b.add_mode = reinterpret_cast<std::intptr_t>(client_data) == 0 ? 1 : 0;
}

// The client data already carries the toggle index and cannot name the box as well, so each box
// has its own wrapper.
void toggled_stems(Widget, XtPointer client_data, XtPointer call_data) { toggled(stems, client_data, call_data); }
void toggled_regions(Widget, XtPointer client_data, XtPointer call_data) {
    toggled(regions, client_data, call_data);
}

void setup(stacking_box& b, int* slot) {
    lower_picking_flags(b.bound.bind(slot ? *slot : -1));
    if (!*b.form) {
        *b.form = create_edit_mode_form(b.form_name, b.mode_row, {b.add_label, b.delete_label}, b.toggled, &b.radio,
                                        b.accept, b.quit, b.cancel, b.reset);
    }
}

// The setup function comes in separately because spec.setup takes just the slot pointer and has no
// room for the record.
void open_box(stacking_box& b, XtPointer client_data, void (*setup_fn)(int*)) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_fn;
    spec.form = b.form;
    spec.quit = b.quit;
    spec.prompt = b.prompt;
    spec.quit_first = true;  // the box open on the other slot lowers its own frame's words
    open_controlbox(spec, slot);
    // The binding is made by setup inside open_controlbox, so the frame can be asked for only from
    // here on.
    b.open(b.bound.get());
    set_radio_choice(b.radio, 0);
}

void reset(stacking_box& b, int (*rule)(int)) {
    if (!b.bound.is_current()) return;  // the rules work on the slot's current frame
    rule(b.bound.slot);
    set_radio_choice(b.radio, 0);  // Reset leaves the box in Add mode
}

void quit(stacking_box& b) {
    frame_t* f = b.bound.get();
    // The bound frame may be gone, in which case there are no words to clear, but the form and the
    // label still have to go.
    if (f) {
        f->*b.pick_count = 0;
        f->*b.pick = 0;
        f->keep_picking = 0;
    }
    close_controlbox(f);
    // Redrawn last, when the pick state is already cleared, so that the 2D view no longer shows
    // the picks.
    slot_changed(b.bound.slot, slot_change::drawing_2D);
}

}  // namespace

void setup_editStemStacking(int* slot) { setup(stems, slot); }
void setup_editRegStacking(int* slot) { setup(regions, slot); }

void edit_stem_stacking(Widget, XtPointer client_data, XtPointer) {
    open_box(stems, client_data, setup_editStemStacking);
}
void edit_reg_stacking(Widget, XtPointer client_data, XtPointer) {
    open_box(regions, client_data, setup_editRegStacking);
}

void accept_editStacking(Widget, XtPointer, XtPointer) {
    if (stems.bound.is_current()) accept_stem_stacking(stems.bound.slot);
}
void accept_editRegStacking(Widget, XtPointer, XtPointer) {
    if (regions.bound.is_current()) accept_reg_stacking(regions.bound.slot);
}

// Cancel is given the bound frame and not the slot, so it does not ask whether that frame is still
// current.
void cancel_editStacking(Widget, XtPointer, XtPointer) { cancel_stem_stacking(stems.bound.get()); }
void cancel_editRegStacking(Widget, XtPointer, XtPointer) { cancel_reg_stacking(regions.bound.get()); }

void reset_editStacking(Widget, XtPointer, XtPointer) { reset(stems, reset_stem_stacking); }
void reset_editRegStacking(Widget, XtPointer, XtPointer) { reset(regions, reset_reg_stacking); }

void quit_editStemStacking(Widget, XtPointer, XtPointer) { quit(stems); }
void quit_editRegStacking(Widget, XtPointer, XtPointer) { quit(regions); }
