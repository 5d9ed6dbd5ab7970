// File-menu commands.
#include "shell/file_loading.h"

#include <cstdlib>

#include "shell/command_registry.h"

void quit_main_cb(Widget, XtPointer, XtPointer) { std::exit(0); }

void register_file_commands() {
    register_command("quit_main_cb", quit_main_cb);
}
