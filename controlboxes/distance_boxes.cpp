// The distance and centre-of-mass pick boxes.
#include "controlboxes/distance_boxes.h"

#include <vector>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"

namespace {

// Runs three pick boxes that do no measuring here: opening one raises pick words on the slot's
// current frame, and quitting lowers them. All three share the same open, setup and quit code and
// differ by a measure_box each. Setup binds the frame, so it has to come before the pick counter
// is zeroed or the words are lowered through the binding.
Widget form_aaDistance = nullptr, form_bbDistance = nullptr, form_specifyCOM = nullptr;

// One box: its form, its prompt, the words it raises and lowers, and the
// pick counter that starts at 0.
struct measure_box {
    // Points to the static widget, so that a form made once is found again at the next opening.
    Widget* form;
    const char* form_name;
    const char* row_name;
    XtCallbackProc quit;
    void (*setup)(int*);
    const char* prompt;
    // Pointers to members rather than to one frame's fields, so the same list works for whichever
    // frame is bound.
    std::vector<pick_word> raised;
    std::vector<pick_word> lowered;  // by Quit
    pick_word counter;
    box_binding bound;
};

// Quit also lowers keep_picking, which this box does not raise itself. Atoms are counted in
// natoms_picked, the base boxes count in npicks.
measure_box aa{&form_aaDistance,
               "form_aaDistance",
               "aa_distanceCtrl",
               quit_aaDistance,
               setup_aaDistance,
               "ATOM_ATOM DIST.\n(Pick 2 atoms with\nMouse Btn1)",
               {&frame_rec::atom_pick, &frame_rec::aa_distance_pick},
               {&frame_rec::atom_pick, &frame_rec::aa_distance_pick, &frame_rec::keep_picking},
               &frame_rec::natoms_picked,
               {}};
measure_box bb{&form_bbDistance,
               "form_bbDistance",
               "bb_distanceCtrl",
               quit_bbDistance,
               setup_bbDistance,
               "BASE_BASE DIST.\n(Pick 2 bases with\nMouse Btn1)",
               {&frame_rec::keep_picking, &frame_rec::base_pick, &frame_rec::bb_distance_pick},
               {&frame_rec::base_pick, &frame_rec::bb_distance_pick, &frame_rec::keep_picking},
               &frame_rec::npicks,
               {}};
measure_box com{&form_specifyCOM,
                "form_specifyCOM",
                "specifyCOMCtrl",
                quit_specifyCOM,
                setup_specifyCOM,
                "SPECIFY CENTER-OF-MASS\n\n(Pick a base with\nMouse Btn1)",
                {&frame_rec::keep_picking, &frame_rec::base_pick, &frame_rec::com_pick},
                {&frame_rec::base_pick, &frame_rec::com_pick, &frame_rec::keep_picking},
                &frame_rec::npicks,
                {}};

// The binding and the lowering happen in one step: bind returns the frame whose flags are lowered.
// A null slot pointer binds slot -1.
void setup_box(measure_box& x, const int* slot) {
    lower_picking_flags(x.bound.bind(slot ? *slot : -1));
    if (!*x.form) *x.form = quit_only_form(x.form_name, x.row_name, x.quit);
}

void open_box(measure_box& x, XtPointer client_data) {
    const int slot = client_int(client_data);
    // Another slot, or one without a current frame, leaves the side panel as it was.
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = x.setup;
    spec.form = x.form;
    spec.quit = x.quit;
    spec.prompt = x.prompt;
    spec.picks = x.raised;
    spec.layout[0] = 2;
    spec.layout[1] = 5;
    open_controlbox(spec, slot);
    // Done after open_controlbox because x.setup makes the binding; earlier, x.bound could still
    // name the frame of a previous opening.
    if (frame_t* f = x.bound.get()) f->*x.counter = 0;
}

void quit_box(measure_box& x) {
    // If the frame no longer exists there are no words to lower, but the panel is still closed.
    if (frame_t* f = x.bound.get()) {
        for (pick_word w : x.lowered) f->*w = 0;
    }
    close_controlbox(nullptr);
    // Comes after the words are lowered, so a redraw sees them at 0. A slot other than 1, even the
    // unbound -1, counts as slot 0.
    slot_changed(x.bound.slot == 1 ? 1 : 0, slot_change::marks);
}

}  // namespace

void setup_aaDistance(int* slot) { setup_box(aa, slot); }
void setup_bbDistance(int* slot) { setup_box(bb, slot); }
void setup_specifyCOM(int* slot) { setup_box(com, slot); }

void atom_atom_distance(Widget, XtPointer client_data, XtPointer) { open_box(aa, client_data); }
void base_base_distance(Widget, XtPointer client_data, XtPointer) { open_box(bb, client_data); }
void specify_com(Widget, XtPointer client_data, XtPointer) { open_box(com, client_data); }

void quit_aaDistance(Widget, XtPointer, XtPointer) { quit_box(aa); }
void quit_bbDistance(Widget, XtPointer, XtPointer) { quit_box(bb); }
void quit_specifyCOM(Widget, XtPointer, XtPointer) { quit_box(com); }
