// Start-up of the interactive program: toolkit, main window, GLX context
// (graphics/gl_context.h) and raster font.
#pragma once

#include <X11/Intrinsic.h>

extern XtAppContext app_context;
extern Widget toplevel;          // the application shell

extern const char* const toplevel_title;

// Everything of the interactive start before the main loop: the toolkit with
// the fallback resources, the actions, the visual, the widget tree (realised),
// the colormap hint, the dialog, title and sensitivity hooks, the directory
// paths, the reference data and atom-name tables, the view matrices, the GLX
// context made current on glw01 and the raster font. A start-up fault (no
// display, no visual, no data folder or reference data, no context, no font)
// ends the program with status 1 after one line naming it.
void interactive_startup(int argc, char** argv);
