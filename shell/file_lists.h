// File-selection lists: what each list shows and where its choice goes. The
// names of one folder are listed sorted; the list's buttons choose the slot
// (model A, model B, the tecto slot) or the text pane. This unit holds the
// descriptors, the listings and the button rules; file_list_dialog.* shows
// the "Selection" dialog.
#pragma once

#include <string>
#include <vector>

#include <X11/Intrinsic.h>

// What a list loads: the descriptor kinds.
enum class file_list_kind { bpl, model, tecto_model, pdb, tpl, topic };

struct file_list_rec;
using file_loader = void (*)(file_list_rec& list);

// Descriptor of one list.
struct file_list_rec {
    Widget parent = nullptr;
    std::string title;            // list label
    std::string selection_label;  // label of the text field
    std::vector<std::string> names;
    int count = 0;
    int status = 0;         // 1 a listed name was chosen, 2 a typed name not in the list
    std::string directory;  // folder the loader composes its path from
    std::string selected;   // the chosen or typed name
    file_list_kind kind = file_list_kind::bpl;
    std::string ok_label, apply_label;
    const char* loader = "";  // name of the load operation
    file_loader load_callback = nullptr;
    XtCallbackProc dialog_callback = nullptr;
    // The TPL list's buttons: DISPLAY shows the file, APPLY builds the assembly.
    int display_flag = 0, apply_flag = 0;
};

// The descriptors.
extern file_list_rec bpl_file_list, model_file_list, TECTOmodel_file_list, pdb_file_list,
    tpl_file_list, topic_file_list;

// Names of the last listing and their number.
extern std::vector<std::string> seqfile_names;
extern int filecount;
extern std::string sample_directory;  // sample folder of the last sample list
extern int tecto_flag;                // 1 while the open list is the TPL or tecto-model list

// Everything fixed about one list.
struct file_list_spec {
    file_list_kind kind;
    std::string folder;  // listed
    std::string title;
    std::string selection_label;
    std::string directory;  // handed to the loader
    std::string ok_label, apply_label;
    const char* loader;
};

// The list of a kind from the working tree (sample 0) or the sample tree
// (sample 1). The PDB list follows pdbfile_type; the topic list ignores sample.
file_list_spec file_list_spec_of(file_list_kind kind, int sample);

// PDB list titles by flavour (0 tinker .. 3 amber).
const char* pdb_list_title(int flavour);

// Listings: fill seqfile_names and filecount (in directory order, without
// "." and ".."; a folder that cannot be opened gives an empty list) and
// return the count. getTPLPaths(0) makes ./Strandweave/TPLfiles when it is
// missing.
int getBPLPaths(int sample);
int getPdbPaths(int sample);
int getTPLPaths(int sample);
int get3DModelPaths(int sample);
int get3DModelTECTOPaths(int sample);
void get_topic_files();

// The sort order of the names: byte-wise.
bool name_comp(const std::string& a, const std::string& b);

// Why the dialog called back.
enum class dialog_reason { ok, apply, no_match, other };

// What a button press does.
struct dialog_outcome {
    bool load = false;  // run the loader
    int status = 1;
    int loading_model = 0;
    int tecto_flag = 0;
    int display_flag = -1, apply_flag = -1;  // TPL flags; -1 leaves them
    bool destroy_dialog = false;
};
dialog_outcome dialog_choice(file_list_kind kind, dialog_reason reason);

// Copies the list kind's file_list_spec and seqfile_names into the descriptor and
// sets its loader.
void fill_descriptor(file_list_rec& list, const file_list_spec& spec, Widget parent);

// Runs the descriptor's loader after a button press: slot and TPL flags as
// the outcome says, the name, then the load. Returns false when the outcome
// loads nothing.
bool apply_dialog_outcome(file_list_rec& list, const dialog_outcome& out, const std::string& name);
