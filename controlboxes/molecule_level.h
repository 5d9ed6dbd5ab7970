// Level > Molecule of the 2D panels: from branch or subset level back to the
// whole molecule.
#pragma once

#include <X11/Intrinsic.h>

// Client data: the slot (0 A, 1 B). At subset level the side panel is
// emptied; the prompt is emptied, the frame set to molecule level, and its
// 2D and 3D views fitted to the whole molecule and drawn.
void set_level0(Widget w, XtPointer client_data, XtPointer call_data);
