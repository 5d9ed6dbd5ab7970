// The stem length and tail-pairing boxes.
#include "controlboxes/length_boxes.h"

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "graphics/xyz_controls.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/stem_length.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_tail_pairing.h"
#include "shell/command_registry.h"

namespace {

// Changes the length of a picked stem, or the tail pairing of the tecto assembly, one step at a
// time from two boxes of the same shape. The stem box opens with its step buttons greyed, raises
// pick words on the bound frame and waits for activate_stemLength_edit_buttons; the tail box needs
// no pick and is usable at once. Steps reach the modelling calls only while a frame is bound or
// the assembly is present.
Widget form_editStemLength = nullptr, form_editTailPairing = nullptr;

constexpr int tecto_slot = 2;

struct step_buttons {
    Widget increase = nullptr, decrease = nullptr;
    void set_sensitive(bool on) const {
        if (increase) XtSetSensitive(increase, on);
        if (decrease) XtSetSensitive(decrease, on);
    }
};

struct stem_length_state {
    box_binding bound;  // slot 0, 1, or 2 with monomer 1
    step_buttons buttons;
};
stem_length_state stem_box;
step_buttons tail_buttons;

// The form of both boxes: one row-column "rowcol" on all four sides.
Widget step_form(const char* name, XtCallbackProc increase, XtCallbackProc decrease, XtCallbackProc quit,
                 step_buttons* buttons) {
    box_row r = button_row("rowcol", {{"INCREASE", increase}, {"DECREASE", decrease}, {"Quit", quit}}, 1);
    r.top_offset = 5;
    r.side_offset = 2;
    r.to_bottom = true;
    Widget form = create_box_form(name, {r});
    // The star makes the lookup search at any depth, by the button's name. A name that is not
    // found gives null, which set_sensitive skips, so renaming a button means changing this string
    // too.
    buttons->increase = XtNameToWidget(form, "*INCREASE");
    buttons->decrease = XtNameToWidget(form, "*DECREASE");
    return form;
}

// Must hold before the setup takes the address of element 1 of the tecto model.
bool tecto_present() { return mono_count >= 1 && nBPL[tecto_slot] > 1 && Model[tecto_slot]; }

void step_stem_length(int delta) {
    if (frame_t* f = stem_box.bound.get()) change_stem_length(stem_box.bound.slot, f, delta);
}

void step_tail_pairing(int delta) {
    if (tecto_present()) shift_tail_pairing(delta);
}

}  // namespace

void setup_editStemLength(int* slot) {
    const int s = slot ? *slot : -1;
    if (s == tecto_slot) {
        stem_box.bound.slot = tecto_slot;
        // Bound by hand to monomer 1 instead of through bind. Without an assembly the frame is
        // null but the slot stays 2, so a step does nothing.
        stem_box.bound.frame = tecto_present() ? &Model[tecto_slot][1] : nullptr;
        setup_xyzControls_2DmodelC();
    } else {
        stem_box.bound.bind(s);
    }
    if (!form_editStemLength) {
        form_editStemLength = step_form("form_editStemLength", increase_stemLength, decrease_stemLength,
                                        quit_editStemLength, &stem_box.buttons);
    }
    lower_picking_flags(stem_box.bound.get());
    // Greyed at each opening, also when the form is reused, as no stem has been picked yet.
    stem_box.buttons.set_sensitive(false);
}

void edit_stem_length(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if (slot < 0 || slot > tecto_slot) return;
    if (slot == tecto_slot ? !tecto_present() : !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_editStemLength;
    spec.form = &form_editStemLength;
    spec.quit = quit_editStemLength;
    spec.prompt = "EDITING\n(Stem Length)\nPick Stem\nwith Mouse Btn1";
    spec.layout[tecto_slot] = 10;
    // The open box's quit runs first: the words below live on the bound
    // frame, which for the tecto slot need not be the slot's current frame.
    spec.quit_first = true;
    open_controlbox(spec, slot);
    frame_t* f = stem_box.bound.get();
    // Goes on only if this box is the one now open; otherwise the pick words would be raised with
    // no stem box to use them. They are raised after the opening because the setup lowers the
    // picking flags.
    if (!f || open_box_quit() != quit_editStemLength) return;
    f->keep_picking = f->stem_pick = f->stem_length_pick = 1;
    f->stem_pick_state = 0;
    f->stem_length_stem = 0;
    slot_changed(stem_box.bound.slot, slot_change::drawing_2D);
}

void activate_stemLength_edit_buttons() {
    // Does nothing while another box is open, so a stem picked for that one leaves these buttons
    // greyed.
    if (open_box_quit() == quit_editStemLength) stem_box.buttons.set_sensitive(true);
}

void increase_stemLength(Widget, XtPointer, XtPointer) { step_stem_length(+1); }
void decrease_stemLength(Widget, XtPointer, XtPointer) { step_stem_length(-1); }

void quit_editStemLength(Widget, XtPointer, XtPointer) {
    frame_t* f = stem_box.bound.get();
    if (f) {
        // Forgets the picked stem, so the next opening has to start with a fresh pick.
        f->stem_pick_state = 0;
        f->stem_length_stem = 0;
    }
    close_controlbox(f);
    slot_changed(stem_box.bound.slot, slot_change::drawing_2D);
}

void setup_editTailPairing() {
    if (!form_editTailPairing) {
        form_editTailPairing = step_form("form_editTailPairing", increase_tailPairing, decrease_tailPairing,
                                         quit_editTailPairing, &tail_buttons);
    }
    // The steps act on the assembly as a whole, so there is no pick to wait for.
    tail_buttons.set_sensitive(true);
}

void edit_tail_pairing(Widget, XtPointer, XtPointer) {
    if (!tecto_present()) {
        confirm_msg("NO 3D Model loaded!");
        return;
    }
    controlbox_spec spec;
    // The lambda only adapts the signature: the slot pointer is dropped, since this box serves the
    // tecto slot alone.
    spec.setup = [](int*) { setup_editTailPairing(); };
    spec.form = &form_editTailPairing;
    spec.quit = quit_editTailPairing;
    spec.prompt = "EDITING\n(Tail Pairing)";
    // The tecto assembly's view is drawn by the scene refresh; the panels
    // shown stay as they are.
    spec.layout[tecto_slot] = 11;
    spec.layout_panels = false;
    open_controlbox(spec, tecto_slot);
}

// INCREASE lowers the smaller pairing number: the paired stretch grows.
void increase_tailPairing(Widget, XtPointer, XtPointer) { step_tail_pairing(-1); }
void decrease_tailPairing(Widget, XtPointer, XtPointer) { step_tail_pairing(+1); }

void quit_editTailPairing(Widget, XtPointer, XtPointer) {
    // This box binds no frame and raises no pick words, so there is none to hand over.
    close_controlbox(nullptr);
    slot_changed(tecto_slot, slot_change::overlay);
}
