// Tecto commands: the name prompt of "Save the Tecto Model", the three
// "Make a PDB file" rows (client data: the PDB type 0, 1 or 2), which name
// the file written, and the Tinker input of the whole assembly.
#include "shell/tecto_commands.h"

#include <cstring>
#include <string>

#include "model/model_files.h"
#include "model/ui_hooks.h"
#include "modelling/tecto_model_files.h"
#include "modelling/tecto_pdb.h"
#include "modelling/tecto_refine.h"
#include "shell/command_registry.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"

namespace {

void save_prompt_cb(Widget, XtPointer, XtPointer call_data) { save_tecto_array(selection_box_text(call_data)); }

// The name the assembly was loaded under, else the TPL file's base name
// without its ".tpl".
std::string default_tecto_name() {
    std::string name(tecto_hdr.name, strnlen(tecto_hdr.name, sizeof tecto_hdr.name));
    if (!name.empty()) return file_name_from(name);
    name = tpl_file.selected.substr(tpl_file.selected.find_last_of('/') + 1);
    const std::string ext = ".tpl";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
        name.resize(name.size() - ext.size());
    }
    return name;
}

void save_tectoModel(Widget, XtPointer, XtPointer) {
    Widget d = PostPromptDialog(main_window().menu_bar0, "Change default name as required:", save_prompt_cb, nullptr);
    set_prompt_text(d, default_tecto_name(), 50);
}

}  // namespace

void register_tecto_commands() {
    register_command("save_tectoModel", save_tectoModel);
    register_command("make_pdbFileModelCDEF", [](Widget, XtPointer c, XtPointer) {
        const int choice = client_int_or(c, 0);
        if (make_pdbFileModelCDEF(choice)) confirm_msg("PDB file is '" + tecto_pdb_file(choice) + "'");
    });
    register_command("refineGlobal3DmodelCDEF", [](Widget, XtPointer, XtPointer) {
        show_busy(true);
        refineGlobal3DmodelCDEF();
        show_busy(false);
    });
}
