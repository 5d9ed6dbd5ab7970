// File-list descriptors, listings and button rules.
#include "shell/file_lists.h"

#include <algorithm>

#include "model/dir_paths.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/pdb_reader.h"
#include "modelling/pdb_loader.h"
#include "modelling/bpl_load.h"
#include "modelling/model_file_load.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_model_files.h"
#include "shell/command_registry.h"
#include "shell/dir_listings.h"

// Describes each file list, reads its folder and decides what a button press does. A listing fills
// the globals seqfile_names and filecount, and fill_descriptor copies them with the fixed texts
// into a descriptor, so the listing has to run first. After a press, dialog_choice turns list kind
// and button into a plain outcome without touching any state. apply_dialog_outcome then stores it
// in the descriptor and the globals and calls the loader.
file_list_rec bpl_file_list, model_file_list, TECTOmodel_file_list, pdb_file_list, tpl_file_list,
    topic_file_list;

std::vector<std::string> seqfile_names;
int filecount = 0;
std::string sample_directory;
int tecto_flag = 0;

// Flavour 3 and values outside 0 to 3 give the AMBER title.
const char* pdb_list_title(int flavour) {
    switch (flavour) {
    case 0: return "(TINKER format) PDB Files";
    case 1: return "(MSI format PDB Files";
    case 2: return "(STANDARD format) PDB Files";
    default: return "(AMBER format) PDB Files";
    }
}

// The folder is what gets listed, the directory what the loader receives, and they can differ. The
// user BPL list reads ./Strandweave/BPLfiles but hands over ./Strandweave, while the model lists
// use one path for both. The PDB entry depends on pdbfile_type at the time of the call, so set
// that first.
file_list_spec file_list_spec_of(file_list_kind kind, int sample) {
    const std::string tree = sample ? SAMPLE_DIR : std::string("./Strandweave");
    const char* user = "Selection\n(new file entry: use MODEL A)";
    switch (kind) {
    case file_list_kind::bpl:
        return {kind, tree + "/BPLfiles", sample ? "Sample BPL Files" : "User BPL Files",
                sample ? "Selection" : user, tree, "MODEL A", "MODEL B", "load_BPL_file"};
    case file_list_kind::model:
        return {kind, tree + "/3DModels",
                sample ? "Sample A/B 3D Model Files" : "User A/B 3D Model Files",
                "Model selection:", tree + "/3DModels", "MODEL A", "MODEL B", "load_model"};
    case file_list_kind::tecto_model:
        // The empty Apply label makes the dialog hide that button.
        return {kind, tree + "/Tecto3DModels",
                sample ? "Sample TECTO 3D Model Files" : "User TECTO 3D Model Files",
                "Model selection:", tree + "/Tecto3DModels", "OK", "", "load_TECTOmodel"};
    case file_list_kind::pdb:
        return {kind, tree + "/PDBfiles/" + pdb_flavour_folder(pdbfile_type),
                pdb_list_title(pdbfile_type), user, tree, "MODEL A", "MODEL B", "load_pdb_model"};
    case file_list_kind::tpl:
        return {kind, tree + "/TPLfiles", sample ? "Sample TPL Files" : "User TPL Files",
                sample ? "Selection" : "Selection\n(new file entry: use NEW)", tree + "/TPLfiles",
                "DISPLAY", "APPLY", "load_TPL_file"};
    case file_list_kind::topic:
        break;
    }
    return {kind, HELP_DIR + "/Topics", "Help Topic Files", "Select Topic", HELP_DIR + "/Topics",
            "OK", "", "read_topic_file"};
}

bool name_comp(const std::string& a, const std::string& b) {
    // char_traits<char> compares as unsigned char: byte order.
    return a.compare(b) < 0;
}

namespace {
// 0 when the folder cannot be opened (the list is then empty).
int list_into_names(const std::string& folder) {
    seqfile_names.clear();
    filecount = 0;
    if (printDirectory(folder, &seqfile_names, &filecount)) return 1;
    // Drops whatever a failed listing may have left, so that names and count agree.
    seqfile_names.clear();
    filecount = 0;
    return 0;
}

int list_of(file_list_kind kind, int sample) {
    list_into_names(file_list_spec_of(kind, sample).folder);
    return filecount;
}
}  // namespace

int getBPLPaths(int sample) { return list_of(file_list_kind::bpl, sample); }
int getPdbPaths(int sample) { return list_of(file_list_kind::pdb, sample); }
int get3DModelPaths(int sample) { return list_of(file_list_kind::model, sample); }
int get3DModelTECTOPaths(int sample) { return list_of(file_list_kind::tecto_model, sample); }
int getTPLPaths(int sample) {
    // Only a missing folder of the working tree is made, not one of the sample tree. The count
    // returned is still 0, since the new folder is not listed again.
    if (!list_into_names(file_list_spec_of(file_list_kind::tpl, sample).folder) && !sample) {
        mk_dirs("TPLfiles");
    }
    return filecount;
}
void get_topic_files() { list_into_names(file_list_spec_of(file_list_kind::topic, 0).folder); }

// For BPL, model and PDB lists the button picks the slot: OK gives loading_model 0, Apply gives 1.
// The tecto model list uses 2 whatever the button. A no-match on a BPL list gives status 2 with
// loading_model 0, so a new name goes the way of MODEL A.
dialog_outcome dialog_choice(file_list_kind kind, dialog_reason reason) {
    dialog_outcome out;
    const bool tpl = kind == file_list_kind::tpl;
    const bool tecto_model = kind == file_list_kind::tecto_model;
    out.status = 1;
    out.tecto_flag = tpl || tecto_model ? 1 : 0;
    out.loading_model = tecto_model ? 2 : 0;
    switch (reason) {
    case dialog_reason::ok:
        // Only OK and Apply set the TPL flags. After a no-match they stay -1, and the descriptor
        // keeps its earlier values.
        if (tpl) {
            out.display_flag = 1;
            out.apply_flag = 0;
        }
        break;
    case dialog_reason::apply:
        if (tpl || tecto_model) {
            out.display_flag = 0;
            out.apply_flag = 1;
            out.destroy_dialog = true;
        } else {
            out.loading_model = 1;
        }
        break;
    case dialog_reason::no_match:
        out.status = 2;
        break;
    case dialog_reason::other:
        // Returns before load is set, so an unknown reason runs no loader.
        return out;
    }
    out.load = true;
    return out;
}

namespace {
// load_BPL_file takes no arguments and gets its choice through bpl_file, so the record is filled
// before the call.
void load_bpl_choice(file_list_rec& list) {
    bpl_file.status = list.status;
    bpl_file.directory = list.directory;
    bpl_file.selected = list.selected;
    load_BPL_file();
}

void load_model_choice(file_list_rec& list) { load_model(list.directory, list.selected); }

void load_pdb_choice(file_list_rec& list) {
    pdb_file.status = list.status;
    pdb_file.directory = list.directory;
    pdb_file.selected = list.selected;
    load_pdb_model();
}

// Loaders of other units, found by name: the registered command gets the
// descriptor as its client data.
void load_by_name(file_list_rec& list) {
    // The name must be one given to register_command, such as load_TPL_file. No widget goes with
    // it, so the command cannot rely on its first argument.
    run_command(list.loader, nullptr, &list, nullptr);
}
}  // namespace

// Copies the listing, so a later listing of another folder does not change this descriptor. The
// status, the selected name, the TPL flags and dialog_callback are left alone.
void fill_descriptor(file_list_rec& list, const file_list_spec& spec, Widget parent) {
    list.parent = parent;
    list.kind = spec.kind;
    list.title = spec.title;
    list.selection_label = spec.selection_label;
    list.names = seqfile_names;
    list.count = filecount;
    list.directory = spec.directory;
    list.ok_label = spec.ok_label;
    list.apply_label = spec.apply_label;
    list.loader = spec.loader;
    switch (spec.kind) {
    case file_list_kind::bpl: list.load_callback = load_bpl_choice; break;
    case file_list_kind::model: list.load_callback = load_model_choice; break;
    case file_list_kind::pdb: list.load_callback = load_pdb_choice; break;
    // Tecto model, TPL and topic lists go through the command registry.
    default: list.load_callback = load_by_name; break;
    }
}

// The globals and the descriptor are set before the loader runs, because the loader reads its
// input from them. MODEL B on a BPL list, for example, arrives with loading_model 1 and status 1.
// Status, tecto_flag and loading_model change even when nothing is loaded.
bool apply_dialog_outcome(file_list_rec& list, const dialog_outcome& out, const std::string& name) {
    list.status = out.status;
    tecto_flag = out.tecto_flag;
    loading_model = out.loading_model;
    if (!out.load) return false;
    if (out.display_flag >= 0) list.display_flag = out.display_flag;
    if (out.apply_flag >= 0) list.apply_flag = out.apply_flag;
    list.selected = name;
    if (list.load_callback) list.load_callback(list);
    return true;
}
