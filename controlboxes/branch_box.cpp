// The branch level box.
#include "controlboxes/branch_box.h"

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/branch_level.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"

namespace {

// Opens a control box on one frame and lets its buttons walk along the stems, isolate a branch and
// accept or drop it. The opener checks the slot and hands a spec to open_controlbox, and
// setup_branch binds the frame that the button callbacks later fetch from the shared state. The
// helpers that walk or isolate change the frame, and their result decides whether the views get a
// marks change, a branch change or no notice. Accept copies branch_sel into branch_stem, while
// Quit sets branch_stem to 0.
Widget form_branch = nullptr;

struct branch_box_state {
    box_binding bound;
};
branch_box_state box;

// The cursor moved: its branch is marked in both views.
void cursor_moved() { slot_changed(box.bound.slot == 1 ? 1 : 0, slot_change::marks); }
// Another branch is shown: the views follow it.
void branch_shown() { slot_changed(box.bound.slot == 1 ? 1 : 0, slot_change::branch); }

// Gives 0 both for an empty slot and for a frame whose source is 2, so the opener needs just this
// one test.
int usable(int slot) {
    const frame_t* f = current_frame(slot);
    return f && f->source != 2 ? 1 : 0;
}

}  // namespace

void setup_branch(int* slot) {
    frame_t* f = box.bound.bind(slot ? *slot : -1);
    // The form is built on the first set-up and reused afterwards, but the binding above is
    // renewed on every call.
    if (!form_branch) {
        form_branch = create_box_form(
            "form_branch", {button_row("branchCtrl",
                                       {{"Traverse Forward", forward_branch},
                                        {"Traverse Backward", backward_branch},
                                        {"Isolate", isolate_branch},
                                        {"UnIsolate", unisolate_branch},
                                        {"Accept_branch", accept_branch_selection},
                                        {"Quit", quit_branch}},
                                       0)});
    }
    lower_picking_flags(f);
    if (f && f->nstems >= 0 && !f->stems.empty()) find_nbr_nos(f, 0);
}

void branch(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    // The range test comes first, so current_frame is not asked about a slot other than 0 or 1.
    if ((slot != 0 && slot != 1) || !usable(slot)) return;
    current_frame(slot)->level = 1;
    controlbox_spec spec;
    spec.setup = setup_branch;
    spec.form = &form_branch;
    spec.quit = quit_branch;
    spec.prompt = "BRANCH LEVEL CONTROL\n\n(For branch picking\nuse Mouse Btn1)";
    spec.picks = {&frame_rec::keep_picking, &frame_rec::branch_pick, &frame_rec::bp_pick};
    spec.usable = usable;
    open_controlbox(spec, slot);
    if (frame_t* f = box.bound.get()) f->stem_pick_state = 0;
}

void forward_branch(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (f && branch_forward(f)) cursor_moved();
}

void backward_branch(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    const int moved = branch_backward(f);
    // A result of 2 means another branch is shown and needs the larger update; other nonzero
    // results only moved the cursor.
    if (moved == 2) branch_shown();
    else if (moved) cursor_moved();
}

void do_branch_isolate(int) {
    frame_t* f = box.bound.get();
    if (f && branch_isolate_cursor(f)) branch_shown();
}

void do_branch_unisolate(int) {
    frame_t* f = box.bound.get();
    if (f && branch_unisolate_cursor(f)) branch_shown();
}

void isolate_branch(Widget, XtPointer, XtPointer) { do_branch_isolate(box.bound.window2D()); }
void unisolate_branch(Widget, XtPointer, XtPointer) { do_branch_unisolate(box.bound.window2D()); }

void accept_branch_selection(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    // With branch_sel at 0 nothing has been selected, so the box stays open and branch_stem keeps
    // its value.
    if (!f || f->branch_sel == 0 || !shown_box_form()) return;
    close_controlbox(f);
    setProcessNames("Selected branch accepted.\n\nNow at BRANCH LEVEL.");
    f->branch_stem = f->branch_sel;
    f->level = 1;
    branch_shown();
}

void quit_branch(Widget, XtPointer, XtPointer) {
    if (!shown_box_form()) return;
    frame_t* f = box.bound.get();
    close_controlbox(f);
    if (f) f->branch_stem = 0;
}
