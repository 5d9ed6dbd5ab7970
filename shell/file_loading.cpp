// File-menu commands.
#include "shell/file_loading.h"

#include <cstdlib>
#include <string>

#include <Xm/Xm.h>

#include "model/model_store.h"
#include "model/pdb_reader.h"
#include "modelling/ga_test_drivers.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_model_files.h"
#include "shell/command_registry.h"
#include "shell/dialogs.h"
#include "shell/file_list_dialog.h"
#include "shell/main_window.h"
#include "shell/slot_display.h"
#include "shell/text_pane.h"

namespace {
// Carries out the File-menu commands and supplies the loaders that the TPL and tecto model lists
// find by name. A menu command goes through open_from_file_menu, which brings up the panels, opens
// a list and enables the menus without waiting for a choice. When the user picks a file later, the
// list's descriptor comes back as client data, is copied into the loader's own record, and the
// loader runs. The enum tells whether opening a list also refreshes the graphics mode entries.
enum class view_entries { update, keep };

// The steps around every list: the panel area replaces the title page for
// good, the list opens (it does not wait), then the View and Utilities menus.
template <class Open>
void open_from_file_menu(Open open, view_entries entries) {
    // The widgets are tested for null, so a part of the window that was not built is skipped.
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtManageChild(main_window().form0);
    open();
    if (main_window().graphics_view) XtSetSensitive(main_window().graphics_view, True);
    if (entries == view_entries::update) update_sensitivity_graphicsModes();
    if (main_window().utilities) XtSetSensitive(main_window().utilities, True);
}

// The flavour has to be stored before list_pdb_files runs, since both the folder and the title of
// the list are taken from pdbfile_type. Flavour 1 with sample 0, for example, lists the user's MSI
// files.
void open_pdb_list(int flavour, int sample) {
    open_from_file_menu(
        [flavour, sample] {
            pdbfile_type = flavour;
            // PDB reading builds nucleotides from the reference data (read once).
            if (!phetrna_data_flag) load_ref_data();
            list_pdb_files(main_window().menu_bar0, sample);
        },
        view_entries::update);
}
}  // namespace

void get_BPL_file(Widget, XtPointer, XtPointer) {
    open_from_file_menu([] { list_bpl_files(main_window().menu_bar0); }, view_entries::update);
}
void get_sampleBPL_file(Widget, XtPointer, XtPointer) {
    open_from_file_menu([] { list_sample_bpl_files(main_window().menu_bar0); }, view_entries::update);
}
// The four model commands use keep and leave the graphics mode entries as they are, unlike the
// BPL, PDB and TPL commands.
void get_3DModel(Widget, XtPointer, XtPointer) {
    open_from_file_menu([] { list_model_files(main_window().menu_bar0, 0); }, view_entries::keep);
}
void get_tecto3DModel(Widget, XtPointer, XtPointer) {
    open_from_file_menu([] { list_TECTOmodel_files(main_window().menu_bar0, 0); }, view_entries::keep);
}
void get_sample3DModel(Widget, XtPointer, XtPointer) {
    open_from_file_menu([] { list_model_files(main_window().menu_bar0, 1); }, view_entries::keep);
}
void get_sampleTecto3DModel(Widget, XtPointer, XtPointer) {
    open_from_file_menu([] { list_TECTOmodel_files(main_window().menu_bar0, 1); }, view_entries::keep);
}
void get_tinkerPDB_file(Widget, XtPointer, XtPointer) { open_pdb_list(0, 0); }
void get_biosymPDB_file(Widget, XtPointer, XtPointer) { open_pdb_list(1, 0); }
void get_standardPDB_file(Widget, XtPointer, XtPointer) { open_pdb_list(2, 0); }
void get_amberPDB_file(Widget, XtPointer, XtPointer) { open_pdb_list(3, 0); }
void get_sample_tinkerPDB_file(Widget, XtPointer, XtPointer) { open_pdb_list(0, 1); }
void get_sample_biosymPDB_file(Widget, XtPointer, XtPointer) { open_pdb_list(1, 1); }
void get_sample_standardPDB_file(Widget, XtPointer, XtPointer) { open_pdb_list(2, 1); }

void get_TPL_file(Widget, XtPointer client_data, XtPointer) {
    // The int is read now and captured by value, so the caller's variable is not needed after this
    // line. Null client data means the working tree.
    const int sample = client_data ? *static_cast<int*>(client_data) : 0;
    open_from_file_menu([sample] { list_tpl_files(main_window().menu_bar0, sample); }, view_entries::update);
}

// std::exit runs the exit handlers and static destructors but does not unwind the callers' local
// objects.
void quit_main_cb(Widget, XtPointer, XtPointer) { std::exit(0); }

namespace {
// The tecto loaders read their choice and the TPL buttons from their own
// records; these hand over the descriptor of the list.
void hand_over(const file_list_rec& list, tecto_file_choice* choice) {
    choice->status = list.status;
    choice->directory = list.directory;
    choice->selected = list.selected;
}

// The choice and both flags must be in place before load_TPL_file, which gets only the output
// string as an argument. Text is shown only if that string comes back filled, so the pane is left
// alone otherwise.
void load_TPL_from_list(Widget, XtPointer client_data, XtPointer) {
    const auto& list = *static_cast<file_list_rec*>(client_data);
    hand_over(list, &tpl_file);
    TPL_display_flag = list.display_flag;
    TPL_apply_flag = list.apply_flag;
    std::string shown;
    load_TPL_file(&shown);
    if (!shown.empty()) {
        set_text_pane(30, 50, false);
        show_text_file(shown);
    }
}

void load_TECTOmodel_from_list(Widget, XtPointer client_data, XtPointer) {
    hand_over(*static_cast<file_list_rec*>(client_data), &TECTOmodel_file);
    load_TECTOmodel();
}

// The feed's drivers: the first replaces the title page by the panels.
void get_sequence_test_cmnd(Widget, XtPointer, XtPointer) {
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtManageChild(main_window().form0);
    get_sequence_test();
}

// The client data is the folder path allocated in pdbFile_entry. It is only read here, because the
// prompt's destroy callback owns it.
void link_typed_pdb_file(Widget, XtPointer client_data, XtPointer call_data) {
    link_pdbFile(selection_box_text(call_data), *static_cast<std::string*>(client_data));
}
void free_folder_path(Widget, XtPointer client_data, XtPointer) { delete static_cast<std::string*>(client_data); }
}  // namespace

// A null folder is passed on as an empty name. An empty path back means failure, and then no
// prompt is opened and nothing is allocated.
Widget pdbFile_entry(const char* folder) {
    const std::string path = mk_pdb_entry_folder(folder ? folder : "");
    if (path.empty()) return nullptr;
    // The folder path lives as long as its prompt.
    auto* kept = new std::string(path);
    Widget d = PostPromptDialog(main_window().menu_bar0, "Enter pdb file path:\n", link_typed_pdb_file, kept);
    // Frees the path when the prompt is destroyed, not when it is answered, so it stays valid for
    // each answer the prompt delivers.
    XtAddCallback(d, XmNdestroyCallback, free_folder_path, kept);
    return d;
}

// The strings are the keys of the registry. load_TPL_file and load_TECTOmodel have to match the
// loader names in file_list_spec_of, or a choice in those lists finds no loader.
void register_file_commands() {
    register_command("get_BPL_file", get_BPL_file);
    register_command("get_sampleBPL_file", get_sampleBPL_file);
    register_command("get_3DModel", get_3DModel);
    register_command("get_tecto3DModel", get_tecto3DModel);
    register_command("get_sample3DModel", get_sample3DModel);
    register_command("get_sampleTecto3DModel", get_sampleTecto3DModel);
    register_command("get_tinkerPDB_file", get_tinkerPDB_file);
    register_command("get_biosymPDB_file", get_biosymPDB_file);
    register_command("get_standardPDB_file", get_standardPDB_file);
    register_command("get_amberPDB_file", get_amberPDB_file);
    register_command("get_sample_tinkerPDB_file", get_sample_tinkerPDB_file);
    register_command("get_sample_biosymPDB_file", get_sample_biosymPDB_file);
    register_command("get_sample_standardPDB_file", get_sample_standardPDB_file);
    register_command("get_TPL_file", get_TPL_file);
    register_command("quit_main_cb", quit_main_cb);
    // Loaders behind the lists (client data: the list's descriptor).
    register_command("load_TPL_file", load_TPL_from_list);
    // Reached through load_by_name with a null widget and the descriptor as client data, which the
    // handler uses without a null test.
    register_command("load_TECTOmodel", load_TECTOmodel_from_list);
    register_command("get_sequence_test", get_sequence_test_cmnd);
    // The driver takes no arguments, so a lambda adapts it to the callback signature.
    register_command("get_next_bpl_test", [](Widget, XtPointer, XtPointer) { get_next_bpl_test(); });
}
