// The shell's own menu commands and the View-menu and Reset commands of the
// views, registered by name: one call per unit.
#include "graphics/graphics_modes.h"
#include "shell/alignment_commands.h"
#include "shell/command_registry.h"
#include "shell/display_commands.h"
#include "shell/export_commands.h"
#include "shell/file_loading.h"
#include "shell/model_utils_commands.h"
#include "shell/small_commands.h"
#include "shell/structure_commands.h"
#include "shell/tecto_commands.h"
#include "shell/text_pane.h"

namespace {

// Fills the command registry with the names under which menus and buttons reach their callbacks.
// The view commands are registered here through small adapters, while the other groups register
// themselves in their own units. register_shell_commands runs them all, so a name can be looked up
// only after it has run.
void register_view_commands() {
    // The lambdas fit the Xt callback signature: the widget and call data are dropped, and
    // client_int turns the client data into the integer argument.
    register_command("graphics_windows", [](Widget, XtPointer c, XtPointer) { graphics_windows(client_int(c)); });
    register_command("xrefresh_2DmodelA", [](Widget, XtPointer c, XtPointer) { xrefresh_2DmodelA(client_int(c)); });
    register_command("xrefresh_3DmodelA", [](Widget, XtPointer c, XtPointer) { xrefresh_3DmodelA(client_int(c)); });
    register_command("xrefresh_2DmodelB", [](Widget, XtPointer c, XtPointer) { xrefresh_2DmodelB(client_int(c)); });
    register_command("xrefresh_3DmodelB", [](Widget, XtPointer c, XtPointer) { xrefresh_3DmodelB(client_int(c)); });
    register_command("xrefresh_2DmodelC", [](Widget, XtPointer c, XtPointer) { xrefresh_2DmodelC(client_int(c)); });
    register_command("xrefresh_3DmodelC", [](Widget, XtPointer c, XtPointer) { xrefresh_3DmodelC(client_int(c)); });
}

}  // namespace

// A new group of commands needs its call added here, or its names stay unregistered.
void register_shell_commands() {
    register_file_commands();
    register_view_commands();
    register_display_commands();
    register_structure_commands();
    register_small_commands();
    register_text_pane_commands();
    register_model_utils_commands();
    register_export_commands();
    register_alignment_commands();
    register_tecto_commands();
}
