// The backbone dihedral measurement box.
#include "controlboxes/bb_dihedrals_box.h"

#include <cstdint>

#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/pick_news_table.h"
#include "controlboxes/side_panel.h"
#include "graphics/pick_reports.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/dihedral_motifs.h"
#include "shell/command_registry.h"

namespace {

// Measures backbone torsions on the bound frame, for one picked base or for a segment between two.
// The radio buttons change the pick words through one mode table; the rows arrive later, through a
// receiver that setup registers, and fill the list. Saving takes the segment data held by the
// measuring code, not the text of the list. Quit lowers the table's words, closes the panel and
// has the overlay redrawn.
Widget form_bbDihedrals = nullptr, list_dha = nullptr;

struct bb_dihedrals_state {
    box_binding bound;
    Widget radio = nullptr;
};
bb_dihedrals_state box;

// The pick modes: one base, or the two end bases of a segment.
const pick_mode_table& measure_modes() {
    // The first group names the words of both modes, the next two what each mode raises. A word
    // raised by a mode must also stand in the first group, or quit would leave it up.
    static const pick_mode_table t = {
        {&frame_rec::base_pick, &frame_rec::bb_dihedral_pick, &frame_rec::bb_dihedral_mode, &frame_rec::keep_picking},
        {{&frame_rec::base_pick, &frame_rec::bb_dihedral_pick, &frame_rec::keep_picking},
         {&frame_rec::base_pick, &frame_rec::bb_dihedral_mode, &frame_rec::keep_picking}}};
    return t;
}

void toggled(Widget, XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && !cbs->set) return;  // the toggle switched on decides
    frame_t* f = box.bound.get();
    if (!f) return;
    const int mode = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
    setProcessNames(mode == 0 ? "Single Base Dihedrals\n\nPick base with\nMouse Btn1"
                              : "Segment Dihedrals\n\nPick end bases with\nMouse Btn1");
    // Switches the words from one mode to the other: the segment mode raises bb_dihedral_mode in
    // place of bb_dihedral_pick.
    set_pick_mode(f, measure_modes(), mode);
    slot_changed(box.bound.slot, slot_change::overlay);
}

}  // namespace

void setup_bbDihedrals(int* slot) {
    lower_picking_flags(box.bound.bind(slot ? *slot : -1));
    if (!form_bbDihedrals) {
        box_row buttons =
            button_row("rowcol", {{"Save Segment Dihedrals", save_bbDihedrals}, {"Quit", quit_bbDihedrals}}, 1);
        box_row list = list_row("listCtrl", "    Dihedral List", 24, nullptr, &list_dha);
        list.field_name = "dihedral_labels";
        list.to_bottom = true;
        form_bbDihedrals = create_box_form(
            "form_bbDihedrals",
            {radio_row("bb_dihedralsCtrl", nullptr, {"Single Base", "Segment"}, 0, toggled, &box.radio), buttons,
             list});
    }
    // Registered at each setup, after the form, so list_dha is already filled in when rows arrive.
    take_pick_news(pick_news::dihedral_rows, [](const pick_report& r) { set_list_items(list_dha, r.rows); });
}

void backbone_dihedrals(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_bbDihedrals;
    spec.form = &form_bbDihedrals;
    spec.quit = quit_bbDihedrals;
    spec.prompt = "MEASURE BACKBONE\nDIHEDRALS\n(Pick a base with\nMouse Btn1)";
    spec.picks = measure_modes().raised[0];  // single-base mode, whatever the radio box shows
    spec.layout[0] = 2;
    spec.layout[1] = 5;
    open_controlbox(spec, slot);
    // Done after the opening, when the box is bound to its new frame, so picking there starts from
    // zero.
    if (frame_t* f = box.bound.get()) f->npicks = 0;
    set_radio_choice(box.radio, 0);  // the toggles show the mode the box opens in
}

void save_bbDihedrals(Widget, XtPointer, XtPointer) {
    if (const frame_t* f = box.bound.get()) save_motif_file(*f, dh_segment_b1, dh_segment_rows());
}

void quit_bbDihedrals(Widget, XtPointer, XtPointer) {
    // Copied before the close, so the slot reported afterwards is the one this box worked on. The
    // frame is asked for again after the close, and nothing is reported if it has gone.
    const box_binding was = box.bound;
    if (frame_t* f = was.get())
        for (pick_word w : measure_modes().words) f->*w = 0;
    close_controlbox(was.get());
    // The torsion labels go from both views of the box's layout.
    if (was.get()) slot_changed(was.slot, slot_change::overlay);
}
