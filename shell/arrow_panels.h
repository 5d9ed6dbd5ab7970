// The widgets of the view-control arrow panels: rows of two arrow buttons
// around a label, a unit's panel of translate and rotate rows with their
// Reset buttons, and the A+B window's panel with its alignment label.
#pragma once

#include <string>

#include <X11/Intrinsic.h>

#include "graphics/xyz_controls.h"

extern Widget align_type;  // "align_type": the alignment label of the A+B panel

// A RowColumn "control" (horizontal): ArrowButton "negative", a label named
// and reading `label`, ArrowButton "positive"; arrows down and up when
// vertical, else left and right. Arming an arrow calls arm with its data;
// releasing it calls disarm.
Widget createOneControl(Widget parent, const char* label, bool vertical, XtCallbackProc arm,
                        XtPointer negative_data, XtPointer positive_data, XtCallbackProc disarm,
                        XtPointer disarm_data);

// The unit's panel, a RowColumn "controlPanel_2D" or "controlPanel_3D" with
// args: its translate rows, "Reset", its rotate rows, "Reset".
Widget createControlPanel(Widget parent, xyz_unit& unit, ArgList args, Cardinal n);

// The A+B panel: Form "form05" with the arrow panel of the A+B unit and
// the label "alignment: NONE"; unmanaged.
Widget createControlPanel_3DmodelAB(Widget parent);

// Writes the alignment label's text and maps the panel (nothing before the
// panel is built).
void show_align_label(const std::string& text);
