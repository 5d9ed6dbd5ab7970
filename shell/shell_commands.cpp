// The shell's own menu commands, registered by name: one call per unit.
#include "shell/command_registry.h"
#include "shell/file_loading.h"

void register_shell_commands() {
    register_file_commands();
}
