// Export commands: the menu rows' entries to the writers.
#include "shell/export_commands.h"

#include "model/bpl_file_links.h"
#include "model/bpl_writer.h"
#include "model/pdb_reader.h"
#include "modelling/model_export.h"
#include "shell/command_registry.h"

// Fills the command registry with small adapters, so that a menu row can reach a writer by its
// name. Each lambda drops the widget and the call data, reads one int from the client data through
// client_int_or and hands it to its writer. Nothing is written here; the work starts when a
// registered command is run.
void register_export_commands() {
    register_command("make_pdbFileModelA",
                     [](Widget, XtPointer c, XtPointer) { make_pdb_files(0, client_int_or(c, 0), 1, 0); });
    register_command("make_pdbFileModelB",
                     [](Widget, XtPointer c, XtPointer) { make_pdb_files(1, client_int_or(c, 0), 1, 0); });
    register_command("make_pdbFileModelAB",
                     [](Widget, XtPointer c, XtPointer) { make_pdb_files_AB(client_int_or(c, 0)); });
    // From here on the int is a slot. In the PDB commands above it is the PDB type, and the model
    // is fixed by the call: 0 for A, 1 for B.
    register_command("make_xyz_file",
                     [](Widget, XtPointer c, XtPointer) { make_xyz_file(client_int_or(c, 0)); });
    register_command("make_bpl_file",
                     [](Widget, XtPointer c, XtPointer) { make_bpl_file(client_int_or(c, 0)); });
    register_command("save_BPLfile_copy",
                     [](Widget, XtPointer c, XtPointer) { save_BPLfile_copy(client_int_or(c, 0)); });
    register_command("save_BPLfile_link",
                     [](Widget, XtPointer c, XtPointer) { save_BPLfile_link(client_int_or(c, 0)); });
    register_command("save_PDBfile_copy",
                     [](Widget, XtPointer c, XtPointer) { save_PDBfile_copy(client_int_or(c, 0)); });
    register_command("save_PDBfile_link",
                     [](Widget, XtPointer c, XtPointer) { save_PDBfile_link(client_int_or(c, 0)); });
}
