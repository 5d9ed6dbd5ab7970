// The backbone dihedral constraint box.
#include "controlboxes/dhc_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include <Xm/List.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/pick_news_table.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/dihedral_constraints.h"
#include "shell/command_registry.h"
#include "shell/dir_listings.h"
#include "shell/main_window.h"
#include "shell/menu_builder.h"

namespace {

// Edits the backbone dihedral constraints of one frame through a pending list and a current list.
// Typed entries and files fill the pending list, Accept moves on to the current one, and Cancel
// drops the pending selection. The mode set on the frame decides what a click in a list does,
// while the widgets are switched on or off to match. After changing a list, the handlers refill
// its widget from the frame, and most then ask for the overlay to be redrawn.
Widget form_editDHC = nullptr;

struct dhc_box_state {
    box_binding bound;
    // Where the pending entries came from: saved list, user motif or sample motif. Accept passes
    // it on, so each way of adding must set it.
    int addition_type = dhc_saved;
    // list_s shows the pending constraints and list_w the current ones. These pointers are filled
    // when the form is built and stay null until then.
    Widget field = nullptr, list_s = nullptr, list_w = nullptr, dhc_files = nullptr;
    // The two containers that take turns on the form: the pair of constraint lists, and the file
    // list.
    Widget listbox = nullptr, filelistbox = nullptr;
};
dhc_box_state box;

// The constraints and their picks are drawn over the models.
void overlay_changed() { slot_changed(box.bound.slot, slot_change::overlay); }

// Any slot other than 1, an unbound -1 included, gives the first model's drawing area.
Widget glw() { return box.bound.slot == 1 ? main_window().glw04 : main_window().glw02; }

std::vector<std::string> labels(const dihedral_rec* list, int n, int cap) {
    std::vector<std::string> out;
    // The count is forced into 0 to cap, so a bad count cannot run past the array. With a cap of
    // 10, a count of 12 reads 10 entries and -1 reads none.
    for (int k = 0; k < std::clamp(n, 0, cap); k++) out.push_back(::field_text(list[k].text));
    return out;
}

void dhc_value_aid(const frame_t* f) { set_list_items(box.list_w, labels(f->dihedrals, f->ndihedrals, MAX_DIHEDRALS)); }
void new_dhc_value_aid(const frame_t* f) {
    set_list_items(box.list_s, labels(f->pending_dihedrals, f->npending_dihedrals, MAX_PENDING_DIHEDRALS));
}

// Exactly one of the two list boxes shows.
void show_file_list(bool files) {
    // The old box is unmanaged before the new one is managed, so the two do not compete for space
    // on the form.
    XtUnmanageChild(files ? box.listbox : box.filelistbox);
    XtManageChild(files ? box.filelistbox : box.listbox);
}

void current_list_usable(bool on) {
    // The selection is cleared in both cases, so no old highlight is left when the list is greyed
    // or enabled again.
    XmListDeselectAllItems(box.list_w);
    XtSetSensitive(box.list_w, on);
}

void field_usable(bool on) {
    // Half-typed text is dropped whether the field is being enabled or disabled.
    set_field_text(box.field, "");
    XtSetSensitive(box.field, on);
}

void file_list_title(const char* title) {
    WidgetList children = nullptr;
    Cardinal n = 0;
    XtVaGetValues(box.filelistbox, XmNchildren, &children, XmNnumChildren, &n, nullptr);
    // The title is taken to be the container's first child, so the label must stay first in the
    // row. Without children there is nothing to retitle.
    if (n == 0) return;
    XmString s = XmStringCreateLocalized(const_cast<char*>(title));
    XtVaSetValues(children[0], XmNlabelString, s, nullptr);
    // The label widget keeps its own copy of the string, so this one must be freed here. The
    // children array belongs to the container and is not freed.
    XmStringFree(s);
}

// The saved lists of the model and list, or the motifs of a kind, into the
// file list.
void list_dhc_files(int kind) {
    static const char* const none[3] = {"There are no SAVED DHC FILES!", "There are no USER DIHEDRAL MOTIFS!",
                                        "There are no SAMPLE DIHEDRAL MOTIFS!"};
    static const char* const titles[3] = {"Saved DHC Files", "User Motif Files", "Sample Motif Files"};
    std::vector<std::string> names;
    int count = 0;
    // Saved lists are filtered by a stem that depends on the slot, so each model sees its own
    // files; motif folders are listed whole.
    if (kind == dhc_saved) printMaskedDirectory(dhc_folder(kind), &names, dhc_file_stem(box.bound.slot), &count);
    else printDirectory(dhc_folder(kind), &names, &count);
    if (names.empty()) {
        confirm_msg(none[kind]);
        // With no files the function leaves early, and the panel keeps showing what it showed
        // before.
        return;
    }
    set_list_items(box.dhc_files, names);
    file_list_title(titles[kind]);
    show_file_list(true);
}

void welcome_editDHC(frame_t* f) {
    // Mode 0 is the neutral start: the field accepts typing, but the current list is greyed until
    // Delete is chosen.
    set_dhc_mode(f, 0);
    current_list_usable(false);
    field_usable(true);
    setProcessNames("Edit Backbone\nDihedral Constraints");
    new_dhc_value_aid(f);
    dhc_value_aid(f);
    show_file_list(false);
}

void add_manually() {
    frame_t* f = box.bound.get();
    if (!f) return;
    // Clears a motif type left by an earlier file choice, so that typed constraints are not
    // accepted as a motif.
    box.addition_type = dhc_saved;
    set_dhc_mode(f, 1);
    current_list_usable(false);
    field_usable(true);
    setProcessNames("Add DHConstraints\nmanually\n(type in at 'New\nDHConstraint' window)");
    show_file_list(false);
}

void add_from_files(int kind) {
    frame_t* f = box.bound.get();
    if (!f) return;
    static const char* const prompts[3] = {"Add DHConstraints\n\n(from SAVED FILE)",
                                           "Add DHConstraints\n\n(from USER MOTIFS)",
                                           "Add DHConstraints\n\n(from SAMPLE MOTIFS)"};
    // The kind is remembered because the file is chosen later, in another callback, and the accept
    // step needs it as well.
    box.addition_type = kind;
    set_dhc_mode(f, 2);
    field_usable(false);
    setProcessNames(prompts[kind]);
    list_dhc_files(kind);
}

void proc_dhc_file(int, const std::string& entry) {
    frame_t* f = box.bound.get();
    if (!f) return;
    static const char* const prompts[3] = {"DHC file\n'%s'\nselected.", "User Motif file\n'%s'\nselected.",
                                           "Sample Motif file\n'%s'\nselected."};
    // The file's contents go to the pending list only; the current constraints change at Accept.
    file_to_selectionlist(f, box.addition_type, entry);
    set_field_text(box.field, "");
    new_dhc_value_aid(f);
    setProcessNames(format(prompts[box.addition_type], entry.c_str()).c_str());
    // Returns to the constraint lists, so the user sees what the file brought in.
    show_file_list(false);
    overlay_changed();
}

void get_new_dhc_typed(const std::string& text) {
    frame_t* f = box.bound.get();
    // Text that get_new_dhc refuses stays in the field, where the user can correct it.
    if (!f || !get_new_dhc(f, text)) return;
    set_field_text(box.field, "");
    new_dhc_value_aid(f);
    overlay_changed();
}

// A list item chosen (either list): deleted from the current list at once
// in delete mode, shown alone in browse mode.
void my_proc_dhc(int, const std::string& item) {
    frame_t* f = box.bound.get();
    if (!f) return;
    // Both lists call this function, so the mode decides and not the list clicked. In neither
    // delete nor browse mode a click has no effect.
    if (f->dhc_mode4) {
        if (delete_dhc(f, item)) dhc_value_aid(f);
        overlay_changed();
    } else if (f->dhc_mode5) {
        int k;
        if (!get_dhc_no(f, item, &k)) return;
        // The stored index counts from one: the first constraint, k = 0, is kept as 1.
        f->browse_index = k + 1;
        f->dhc_mode6 = 1;
        overlay_changed();
    }
}

void delete_DHC() {
    frame_t* f = box.bound.get();
    if (!f) return;
    set_dhc_mode(f, 3);
    // Delete mode works by clicking in the current list, so that list is enabled and the text
    // field is switched off.
    current_list_usable(true);
    field_usable(false);
    setProcessNames("Delete DHConstraints\n\n(select from\ncurrent list)");
    show_file_list(false);
}

void save_current_list() {
    const frame_t* f = box.bound.get();
    if (!f) return;
    setProcessNames("Save DHConstraints\n\n(put current list\ninto a file)");
    const std::string stem = dhc_file_stem(box.bound.slot);
    std::vector<std::string> names;
    int count = 0;
    // The names already saved for this model are read afresh and handed to the save step along
    // with the stem.
    printMaskedDirectory(DHC_DIR, &names, stem, &count);
    save_current_dhc_list(*f, stem, names);
}

void render_current_list() {
    frame_t* f = box.bound.get();
    if (!f) return;
    // Flips between 0 and 1, which works only while the field holds one of these two values.
    f->dhc_render = 1 - f->dhc_render;
    overlay_changed();
}

}  // namespace

void setup_editDHC(int* slot) {
    lower_picking_flags(box.bound.bind(slot ? *slot : -1));
    if (!form_editDHC) {
        box_row buttons = button_row("editDHCMode",
                                     {{"Add manually", add_manually},
                                      {"Add a saved list", [] { add_from_files(dhc_saved); }},
                                      {"Add a user motif", [] { add_from_files(dhc_user_motif); }},
                                      {"Add a sample motif", [] { add_from_files(dhc_sample_motif); }},
                                      {"Accept selection(s)", accept_editDHC},
                                      {"Cancel selection(s)", cancel_editDHC},
                                      {"Delete from curr list", delete_DHC},
                                      {"Save current list", save_current_list},
                                      {"Render current list", render_current_list},
                                      {"QUIT", quit_editDHC}},
                                     1);
        box_row entry = text_field_row("rowcol", "  New DHConstraint\nnuc_no:angle_name:angle", "dhc_specs", 18,
                                       get_new_dhc_typed, &box.field);
        entry.top_offset = 4;
        entry.side_offset = 1;
        box_row pending = list_row(nullptr, "  Selected DHC List", 4, my_proc_dhc, &box.list_s);
        pending.field_name = "s_dhc_labels";
        box_row current = list_row(nullptr, "  Current DHC List", 4, my_proc_dhc, &box.list_w);
        current.field_name = "w_dhc_labels";
        box_row lists = cells_row("listCtrl", {pending, current});
        // The two lists share one container, so a single manage call can swap both for the file
        // list.
        lists.row_out = &box.listbox;
        box_row files = list_row("savedlistCtrl", "        DHC files", 10, proc_dhc_file, &box.dhc_files);
        files.field_name = "dhc_files";
        files.row_out = &box.filelistbox;
        files.to_bottom = true;
        form_editDHC = create_box_form("form_editDHC", {buttons, entry, lists, files});
        // The new form would otherwise show both containers; hiding the file list sets up the
        // state show_file_list keeps.
        XtUnmanageChild(box.filelistbox);
    }
    take_pick_news(pick_news::dihedral_lists, [](const pick_report& r) {
        // News about the other model, or arriving while no frame is bound, must not overwrite the
        // lists on show.
        if (!r.frame || r.frame != box.bound.get()) return;
        new_dhc_value_aid(r.frame);
        dhc_value_aid(r.frame);
    });
}

void edit_dihedral_constraints(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_editDHC;
    spec.form = &form_editDHC;
    spec.quit = quit_editDHC;
    spec.layout[0] = 2;
    spec.layout[1] = 5;
    open_controlbox(spec, slot);
    // The welcome step fills widgets, so it has to wait until opening has built the form and bound
    // the frame.
    if (frame_t* f = box.bound.get()) welcome_editDHC(f);
}

void accept_editDHC(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    // A result of 2 leaves lists and text untouched, so the pending motif stays visible while the
    // user picks the base.
    if (!f || accept_dhcs(f, box.addition_type) == 2) return;  // a motif waits for its starting base
    new_dhc_value_aid(f);
    dhc_value_aid(f);
    // The list has just been refilled, so an old highlight would no longer stand for the item
    // chosen before.
    XmListDeselectAllItems(box.list_w);
    set_field_text(box.field, "");
    overlay_changed();
}

void cancel_editDHC(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    if (!f) return;
    cancel_dhcs(f);
    set_field_text(box.field, "");
    new_dhc_value_aid(f);
    setProcessNames("Selection(s) Cancelled");
}

void quit_editDHC(Widget, XtPointer, XtPointer) {
    frame_t* f = box.bound.get();
    // Only the mode clean-up needs a frame; closing the box, resetting the cursor and redrawing
    // also run when none is bound.
    if (f) quit_dhc_mode(f);
    close_controlbox(f);
    TargetCursor(0, glw());
    overlay_changed();
}
