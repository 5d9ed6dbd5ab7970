// The stem hide/show and single-strand helicity boxes.
#include "controlboxes/pick_only_boxes.h"

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"

namespace {

// Opens two boxes that offer nothing but Quit, while the picking itself happens in the views. Each
// opener lists the frame's pick words in its spec, the set-up binds the box and lowers older
// picking flags, and the quit function lowers the same words again. A word added to a spec must
// therefore be added to the matching quit function.
Widget form_hideshowStem = nullptr, form_editSSHelicity = nullptr;

struct pick_only_state {
    box_binding hideshow, helicity;
    int ssHelix_gap = 0;  // nucleotides the helix extension skips after the reference base
};
pick_only_state boxes;

}  // namespace

int helicity_gap() { return boxes.ssHelix_gap; }

void setup_hideshowStem(int* slot) {
    lower_picking_flags(boxes.hideshow.bind(slot ? *slot : -1));
    if (!form_hideshowStem) form_hideshowStem = quit_only_form("form_hideshowStem", "hideshowStemCtrl", quit_hideshowStem);
}

void stem_hide_show(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_hideshowStem;
    spec.form = &form_hideshowStem;
    spec.quit = quit_hideshowStem;
    spec.prompt = "STEM HIDE/SHOW\n(Pick stem(s) with\nMouse Btn1)";
    spec.picks = {&frame_rec::keep_picking, &frame_rec::stem_pick, &frame_rec::hide_stem_pick};
    open_controlbox(spec, slot);
    // Done after open_controlbox, since it is the set-up run in there that binds the box to this
    // frame.
    if (frame_t* f = boxes.hideshow.get()) f->stem_pick_state = 0;
}

void quit_hideshowStem(Widget, XtPointer, XtPointer) {
    // The frame may be gone by now; the box is closed and the change reported all the same.
    if (frame_t* f = boxes.hideshow.get()) f->stem_pick = f->hide_stem_pick = f->keep_picking = 0;
    close_controlbox(nullptr);
    // Any slot number but 1 is reported as 0.
    slot_changed(boxes.hideshow.slot == 1 ? 1 : 0, slot_change::marks);
}

void setup_editSSHelicity(int* slot) {
    lower_picking_flags(boxes.helicity.bind(slot ? *slot : -1));
    if (!form_editSSHelicity) {
        // The form widget's own name is "form_bbDistance".
        form_editSSHelicity = quit_only_form("form_bbDistance", "sstrand_helicity_ctrl", quit_editSSHelicity);
    }
}

void edit_sstrand_helicity(Widget, XtPointer client_data, XtPointer) {
    if (!current_frame(0)) return;
    // The client data carry the gap here and not a slot, as this box opens on slot 0 alone. It is
    // stored before the box opens, so that helicity_gap() already answers for this opening at the
    // first pick.
    boxes.ssHelix_gap = client_int_or(client_data, 0);
    controlbox_spec spec;
    spec.setup = setup_editSSHelicity;
    spec.form = &form_editSSHelicity;
    spec.quit = quit_editSSHelicity;
    spec.prompt = "EXTEND SSTRAND HELICITY\nPick end bases with Btn1\nFirst is ref base.";
    spec.picks = {&frame_rec::base_pick, &frame_rec::ss_helicity_pick, &frame_rec::keep_picking};
    spec.layout[0] = 2;
    open_controlbox(spec, 0);
}

void quit_editSSHelicity(Widget, XtPointer, XtPointer) {
    if (frame_t* f = boxes.helicity.get()) f->base_pick = f->ss_helicity_pick = f->keep_picking = 0;
    close_controlbox(nullptr);
    slot_changed(boxes.helicity.slot == 1 ? 1 : 0, slot_change::marks);
}
