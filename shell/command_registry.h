// Menu commands by name. A menu row names its command; the command is looked
// up when the row is chosen, so a unit may register its commands at any time
// before that. A row whose command nobody has registered says so in a
// message dialog and does nothing else.
#pragma once

#include <string>
#include <vector>

#include <X11/Intrinsic.h>

// A command has the toolkit's callback form: (widget, client data, call data).
using command_proc = void (*)(Widget, XtPointer, XtPointer);

// The int a row's client data points at (an entry of Mix, pdb_type,
// subject_no, ...), or the fallback for a row without client data.
inline int client_int_or(XtPointer client_data, int fallback) {
    return client_data ? *static_cast<const int*>(client_data) : fallback;
}

// Registers the command under its name; a second registration of a name
// replaces the first.
void register_command(const std::string& name, command_proc proc);

// The command registered under the name; null when there is none.
command_proc find_command(const std::string& name);

// Runs the named command with the row's client data, or, when the name is
// not registered, shows "<label>: this command is not available yet." under
// menu_bar0 (the label is the widget's name, the row's label); a toggle row
// then gets its mark back.
void run_command(const std::string& name, Widget w, XtPointer client_data, XtPointer call_data);

// Puts back the mark of a toggle row whose press changed nothing (the mark
// always shows what is drawn); nothing for another widget.
void undo_toggle_press(Widget w);

// The text that run_command shows for a row of that label.
std::string not_available_text(const std::string& label);

// The int a row's client data points to (a slot, a mode, ...); 0 for none.
int client_int(XtPointer client_data);

// Names registered so far, sorted.
std::vector<std::string> registered_commands();

// Registers every command of shell/ (file loading, QUIT, ...) and the View
// and Reset commands of the views. Called by the interactive start-up;
// controlboxes/ registers its own in a function the program entry calls.
void register_shell_commands();
