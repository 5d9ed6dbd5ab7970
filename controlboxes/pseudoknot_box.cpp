// The pseudoknot stacking box.
#include "controlboxes/pseudoknot_box.h"

#include <algorithm>

#include "controlboxes/group_box_form.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/group_moves.h"
#include "modelling/pseudoknot_stacking.h"
#include "shell/command_registry.h"

namespace {

// Turns a picked pseudoknot stem about four axes, by arrows or typed angles. follow_pknot_stem
// remembers the chosen stem and takes its angles as the reset values; each step goes through
// pknot_step to the rotation, and the field is then read back from the frame. Accept makes the
// present angles the new reset values, which reset and quit write back into the stem.
Widget form_editPKnotStacking = nullptr;

struct pknot_box_state {
    box_binding bound;
    arrow_step steps[4];  // X, Y, Z, V: the fields show the picked stem's angles
    // The stem a pick chose (its pk_angle_x .. _v take the place of the
    // xrot .. vrot pointers) and the angles accepted last.
    stem_ref turned;
    int reset[4] = {};  // x, y, z, v (degrees)
};
pknot_box_state box;

frame_t* picked_frame() {
    frame_t* f = box.bound.get();
    // Stem number 0 stands for no pick, so the callers treat a frame without a picked stem like no
    // frame at all.
    return f && picked_pknot_stem(f) ? f : nullptr;
}

// The field of axis a shows its present angle (empty without a stem).
void updateRotTextField(int a) {
    frame_t* f = picked_frame();
    const std::int32_t* angle = f ? pknot_angle(f, pknot_axis_letters[a]) : nullptr;
    box.steps[a].counter = angle ? *angle : 0;
    box.steps[a].show();
}

void update_all_fields() {
    for (int a = 0; a < 4; a++) updateRotTextField(a);
}

// The turned stem shows in the 3D view of model A (slot 0) or B.
void stem_turned() { slot_changed(box.bound.slot == 0 ? 0 : 1, slot_change::frames_changed); }

void pknot_step(int a, int amount) {
    frame_t* f = picked_frame();
    if (f && do_pknot_rotation(f, pknot_axis_letters[a], amount)) stem_turned();
    // Read back even when the rotation was refused or no stem is picked, so that the field shows
    // the frame's angle and not what was typed.
    updateRotTextField(a);
}

void accept_pknot_rotation() {
    frame_t* f = box.bound.get();
    if (!f) return;
    // The positions of the whole frame are accepted even without a picked stem; only the angles
    // below need one.
    update_reset_positions(f, 1, f->len);
    if (!picked_frame()) return;
    // With x at 30 and the others at 0, the reset values become 30, 0, 0, 0, and a later reset
    // returns to them.
    for (int a = 0; a < 4; a++) box.reset[a] = *pknot_angle(f, pknot_axis_letters[a]);
}

void reset_pknot_rotation() {
    frame_t* f = picked_frame();
    if (!f) return;
    // Positions and angles go back together, both to what was accepted last. Restoring only one
    // would leave fields that disagree with the drawn stem.
    reset_whole_frame(f);
    reset_allRotTextFields();
    stem_turned();
}

void zero_pknot_rotation() {
    frame_t* f = picked_frame();
    if (!f) return;
    // The reset values are not touched here, so the accepted angles can still be brought back
    // afterwards.
    zero_pknot_angles(f);
    update_all_fields();
    stem_turned();
}

void reset_pknot_colors(frame_t* f) {
    const int s = picked_pknot_stem(f);
    if (s) std::copy(f->stems[s].color_saved, f->stems[s].color_saved + 3, f->stems[s].color);
}

void createControlbox_editPKnotStacking() {
    static const char* const labels[4] = {"cyan ", "blue ", "white", "red  "};
    std::vector<box_row> rows;
    for (int a = 0; a < 4; a++) {
        // The axis is captured by value, because the function runs on a later press, when the loop
        // variable no longer exists.
        box.steps[a].move = [a](int amount) { pknot_step(a, amount); };
        box.steps[a].allows = [](bool typed, int value) {
            return step_allowed(picked_frame() != nullptr, true, typed, value);
        };
        box.steps[a].format = [](int counter) { return step_field_text(picked_frame() != nullptr, counter); };
        // The row gets a pointer to the step, which works because the steps sit in the static box
        // state and outlive the form.
        rows.push_back(move_step_row(labels[a], &box.steps[a]));
    }
    form_editPKnotStacking = create_myForm("form_editPKnotStacking");
    Widget stacking = step_rows_column(form_editPKnotStacking, nullptr, "stackingCtrl", rows, "sep0");
    Widget buttons = nullptr;
    box_row bottom = button_row("rowcol",
                                {{"accept current angles", accept_pknot_rotation},
                                 {"reset accepted angles", reset_pknot_rotation},
                                 {"zero the angles", zero_pknot_rotation},
                                 {"Quit", quit_editPKnotStacking}},
                                1);
    // build_box_rows fills buttons through this pointer, so attach_below has to come after it.
    bottom.row_out = &buttons;
    build_box_rows(form_editPKnotStacking, {bottom});
    attach_below(buttons, stacking);
}

void setup_editPKnotStacking(int* slot) {
    frame_t* f = box.bound.bind(*slot);
    if (!form_editPKnotStacking) createControlbox_editPKnotStacking();
    lower_picking_flags(f);
    // A pick from an earlier opening is dropped, so the fields come up empty until a stem is
    // picked.
    if (f) f->picked_stem = f->stem_pick_state = 0;
    update_all_fields();
}

}  // namespace

// This does more than refresh the fields: it writes the reset values into the remembered stem.
// Call it only where turns since the last accept are to be given up.
void reset_allRotTextFields() {
    if (stem_t* s = box.turned.get()) {
        s->pk_angle_x = box.reset[0];
        s->pk_angle_y = box.reset[1];
        s->pk_angle_z = box.reset[2];
        s->pk_angle_v = box.reset[3];
    }
    update_all_fields();
}

void follow_pknot_stem(frame_t* f, int stem) {
    box.turned.set(f, stem);
    if (stem_t* s = box.turned.get()) {
        // The reset values must be taken from the new stem before the call below writes them back.
        // That call then changes no angle; in the other order it would give this stem the angles
        // of the one picked before.
        box.reset[0] = s->pk_angle_x;
        box.reset[1] = s->pk_angle_y;
        box.reset[2] = s->pk_angle_z;
        box.reset[3] = s->pk_angle_v;
    }
    reset_allRotTextFields();
}

void edit_pseudoknot_stacking(Widget, XtPointer client_data, XtPointer) {
    controlbox_spec s;
    s.setup = setup_editPKnotStacking;
    s.form = &form_editPKnotStacking;
    s.quit = quit_editPKnotStacking;
    s.prompt = "PSEUDOKNOT STACKING\n(Pick a pseudoknot\nstem with Btn1)\n\t\tangles in degrees";
    s.picks = {&frame_rec::keep_picking, &frame_rec::pk_stack_pick};
    s.layout[0] = 2;
    s.layout[1] = 5;
    s.overlay = box_overlay::pknot_axes;
    const int slot = client_int(client_data);
    if (slot == 0 || slot == 1) open_controlbox(s, slot);
}

void quit_editPKnotStacking(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (f) {
        // The colours go back first, because the stem is found through the pick that the next line
        // clears.
        reset_pknot_colors(f);
        f->picked_stem = f->stack_stem1 = 0;
    }
    reset_allRotTextFields();
    close_controlbox(f);
    if (f) slot_changed(box.bound.slot == 0 ? 0 : 1, slot_change::marks);
}
