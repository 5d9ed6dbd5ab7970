// The File menu: commands that open the file lists and load models, and QUIT.
#pragma once

#include <X11/Intrinsic.h>

// "QUIT": ends the process at once with status 0.
void quit_main_cb(Widget w, XtPointer client_data, XtPointer call_data);

// Registers the File-menu commands.
void register_file_commands();
