// The command registry behind the menu rows.
#include "shell/command_registry.h"

#include <map>

#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include "model/ui_hooks.h"

namespace {
// Keeps a map from names to functions that menu rows consult at the moment they are chosen. The
// map is built on first use, so a registration made during another unit's static initialisation
// also finds it ready.
std::map<std::string, command_proc>& registry() {
    static std::map<std::string, command_proc> commands;
    return commands;
}
}  // namespace

// A null proc removes the name, so a null from find_command means just that nothing is registered.
void register_command(const std::string& name, command_proc proc) {
    if (proc) registry()[name] = proc;
    else registry().erase(name);
}

command_proc find_command(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::string not_available_text(const std::string& label) {
    return label + ": this command is not available yet.";
}

void run_command(const std::string& name, Widget w, XtPointer client_data, XtPointer call_data) {
    if (command_proc proc = find_command(name)) {
        proc(w, client_data, call_data);
        return;
    }
    undo_toggle_press(w);
    confirm_msg(not_available_text(w ? XtName(w) : name));
}

void undo_toggle_press(Widget w) {
    if (!w || !(XmIsToggleButtonGadget(w) || XmIsToggleButton(w))) return;
    // The final False suppresses the value-changed callbacks; with True, the flip could run the
    // row's command again.
    XmToggleButtonSetState(w, XmToggleButtonGetState(w) ? False : True, False);
}

int client_int(XtPointer client_data) { return client_data ? *static_cast<int*>(client_data) : 0; }

std::vector<std::string> registered_commands() {
    std::vector<std::string> names;
    for (const auto& entry : registry()) names.push_back(entry.first);
    return names;
}
