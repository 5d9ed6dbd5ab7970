// The hydrogen-bond constraint box.
#include "controlboxes/hbond_box.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <Xm/List.h>
#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/pick_news_table.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/file_io.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/hbond_constraints.h"
#include "shell/command_registry.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/menu_builder.h"

namespace {

// Drives the box that edits a frame's hydrogen-bond constraints. The radio row selects one of four
// lasting modes or a one-off save, and hb_mode sets the frame's mode and decides whether the text
// field or the list can be used. Typed text goes to get_new_bond, chosen list items go to
// my_proc_hb, and the Accept and Cancel buttons act on the selections. The opener relies on the
// setup having run first, because that creates the list, field and radio widgets it then fills.
Widget form_editHBonds = nullptr;

// The order matches the labels of the radio row: the third label, "Delete bonds", stands for 2,
// which is delete_bonds. Change both together.
enum hb_mode { add_manually, add_from_file, delete_bonds, browse_list, save_list };

struct hbond_box_state {
    box_binding bound;
    Widget radio = nullptr, field = nullptr, list = nullptr;
};
hbond_box_state box;

// The constraints and their picks are drawn over the models.
void overlay_changed() { slot_changed(box.bound.slot, slot_change::overlay); }

Widget glw() { return box.bound.slot == 1 ? main_window().glw04 : main_window().glw02; }

// The labels of the frame's list into the list widget.
void hbond_value_aid(const frame_t* f) {
    // A null frame gives an empty list, as the loop tests f before it reads the count. The clamp
    // keeps k within 0 to MAX_HBONDS - 1 even if the count is out of range.
    std::vector<std::string> labels;
    for (int k = 0; f && k < std::clamp(f->nhbonds, 0, MAX_HBONDS); k++) labels.push_back(::field_text(f->hbonds[k].text));
    set_list_items(box.list, labels);
}

void list_usable(bool on) {
    // Deselecting happens whether the list is being enabled or disabled, so a choice made in one
    // mode does not carry over into the next.
    XmListDeselectAllItems(box.list);
    XtSetSensitive(box.list, on);
}

void field_usable(bool on) {
    set_field_text(box.field, "");
    XtSetSensitive(box.field, on);
}

// Prompt OK: read or write the typed path.
void read_other_hbond_file(Widget, XtPointer, XtPointer call_data) {
    // The frame is looked up when the prompt is answered, not when it is posted, since the binding
    // may have changed in between.
    if (frame_t* f = box.bound.get()) read_hbond_file(f, selection_box_text(call_data));
    overlay_changed();
}

void write_other_hbond_file(Widget, XtPointer, XtPointer call_data) {
    if (frame_t* f = box.bound.get()) save_hbond_file(*f, selection_box_text(call_data));
}

// The default file when it is usable and the user takes it; else the prompt.
bool use_default_file(const frame_t* f, bool must_exist, std::string* name) {
    // The tests run left to right, so the question appears only when there is a default name and,
    // for reading, the file exists. Saving passes must_exist as false because the file may not be
    // there yet. A refusal counts like a missing default and leads to the path prompt.
    return default_hbond_file(*f, box.bound.slot, name) && (!must_exist || is_regular_file(*name)) &&
           post_question("Use the default file '" + *name + "' ?");
}

void read_hbonds(frame_t* f) {
    std::string name;
    if (use_default_file(f, true, &name)) read_hbond_file(f, name);
    else PostPromptDialog(main_window().menu_bar0, "Enter hbond file path:\n", read_other_hbond_file, nullptr);
    set_field_text(box.field, "");
}

void save_hbonds(const frame_t* f) {
    std::string name;
    if (use_default_file(f, false, &name)) save_hbond_file(*f, name);
    else PostPromptDialog(main_window().menu_bar0, "Enter hbond file path:\n", write_other_hbond_file, nullptr);
}

void hb_mode(int mode) {
    frame_t* f = box.bound.get();
    if (!f) return;
    switch (mode) {
        case add_manually:
            set_hbond_mode(f, mode);
            list_usable(false);
            field_usable(true);
            setProcessNames("Add HYDROGEN BONDS\nmanually\n(pick or type in\ndonor-acceptor pairs)");
            break;
        case add_from_file:
            set_hbond_mode(f, mode);
            list_usable(false);
            field_usable(false);
            setProcessNames("Add HYDROGEN BONDS\n\n(from a file)");
            read_hbonds(f);
            break;
        case delete_bonds:
            set_hbond_mode(f, mode);
            list_usable(true);
            field_usable(false);
            setProcessNames("Delete HYDROGEN BONDS\n\n(pick or select bonds\nfrom current list)");
            break;
        case browse_list:
            set_hbond_mode(f, mode);
            list_usable(true);
            field_usable(false);
            setProcessNames("Browse HYDROGEN BONDS\n\n(select bonds from\ncurrent list)");
            break;
        // Saving is an action rather than a mode: it skips set_hbond_mode, and the list and field
        // stay as usable as the previous choice left them.
        case save_list:
            setProcessNames("Save HYDROGEN BONDS\n\n(put current list\ninto a file)");
            save_hbonds(f);
            break;
        default: break;
    }
    overlay_changed();
}

void toggled(Widget, XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && !cbs->set) return;  // the toggle switched on decides
    // Here the pointer itself holds the mode number, unlike the slot numbers of the openers, which
    // are passed by address.
    hb_mode(static_cast<int>(reinterpret_cast<std::intptr_t>(client_data)));
}

void get_new_bond_typed(const std::string& text) {
    frame_t* f = box.bound.get();
    if (f && get_new_bond(f, text)) overlay_changed();
}

// A list item chosen: marked void (delete mode) or shown alone (browse mode).
void my_proc_hb(int, const std::string& item) {
    frame_t* f = box.bound.get();
    if (!f) return;
    int k;
    if (f->hb_delete_mode) {
        // Turns the item's text back into an index k. A failed lookup is reported in delete mode
        // but passes silently in browse mode.
        if (!get_hbond_no(f, item, &k)) {
            confirm_msg("Error in get_hbond_no().");
            return;
        }
        if (mark_hbond_void(f, k)) overlay_changed();
    } else if (f->hb_browse_one && get_hbond_no(f, item, &k)) {
        // browse_index counts from 1, so the first constraint, k = 0, is stored as 1.
        f->browse_index = k + 1;
        f->show_hbonds = 1;
        overlay_changed();
    }
}

}  // namespace

void setup_editHBonds(int* slot) {
    // A null slot pointer becomes -1 instead of being read. Binding is repeated at each opening,
    // while the form below is built once.
    lower_picking_flags(box.bound.bind(slot ? *slot : -1));
    if (!form_editHBonds) {
        box_row buttons = button_row("rowcol", {{"Accept selection(s)", accept_editHBonds},
                                                {"Cancel selection(s)", cancel_editHBonds},
                                                {"Quit", quit_editHBonds}},
                                     1);
        buttons.top_offset = 5;
        buttons.side_offset = 2;
        box_row bond = text_field_row("Bond", "     New Bond\nnuc_no:atm-nuc_no:atm", "bond_specs", 18,
                                      get_new_bond_typed, &box.field);
        bond.side_offset = 2;
        box_row list = list_row("listCtrl", "  Current Bond List", 5, my_proc_hb, &box.list);
        list.field_name = "hbond_labels";
        list.to_bottom = true;
        form_editHBonds = create_box_form(
            "form_editHBonds",
            {radio_row("editHBondMode", nullptr,
                       {"Add bonds manually", "Add bonds from file", "Delete bonds", "Browse current list",
                        "Save current list"},
                       add_manually, toggled, &box.radio),
             buttons, bond, list});
    }
    // Two picked atoms show in the field.
    take_pick_news(pick_news::hbond_atoms, [](const pick_report& r) { set_field_text(box.field, r.text); });
}

void edit_hydrogen_bonding(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_editHBonds;
    spec.form = &form_editHBonds;
    spec.quit = quit_editHBonds;
    spec.layout[0] = 2;
    spec.layout[1] = 5;
    open_controlbox(spec, slot);
    // Has to follow the opening, which binds the frame and creates the list. The hb_mode call
    // further down then brings the frame's mode and the usable widgets into line with the radio
    // row.
    hbond_value_aid(box.bound.get());
    set_radio_choice(box.radio, add_manually);  // the toggles show the mode the box opens in
    hb_mode(add_manually);
    TargetCursor(1, glw());
}

void accept_editHBonds(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    accept_hbonds(f);
    // Accepting can change the constraints, so the labels are taken from the frame again.
    hbond_value_aid(f);
    set_field_text(box.field, "");
    overlay_changed();
}

void cancel_editHBonds(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    cancel_hbonds(f);
    // Entering an add mode has already deselected and locked the list, so only the other modes can
    // have a choice to drop.
    if (!f->hb_add_mode) XmListDeselectAllItems(box.list);
    overlay_changed();
}

void quit_editHBonds(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    // The frame's mode ends before the box closes. Closing and restoring the cursor go ahead
    // without a frame too, so the box can still be left.
    if (f) quit_hbond_mode(f);
    close_controlbox(f);
    TargetCursor(0, glw());
    overlay_changed();
}
