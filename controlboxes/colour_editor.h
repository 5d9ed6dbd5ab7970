// The colour part of the colour boxes: the preset buttons, three scales R,
// G, B over three scale_param_rec, and Set, Reset, Quit. The backbone,
// stem and segment colour boxes each hold one and aim it at the colour
// they edit.
#pragma once

#include <functional>
#include <vector>

#include <X11/Intrinsic.h>

#include "controlboxes/box_rows.h"
#include "model/records.h"

struct colour_editor {
    box_scales scales;
    std::function<void()> changed;  // after a change of the colour: the box tells the program

    // The rows: the preset row-column (two columns of gadgets "white" ..
    // "cyan", "specify"), then "rowcolx" with "scale_vector0..2" and
    // "rowcolxx" with "Set", "Reset", "Quit".
    std::vector<box_row> rows(const char* preset_name, XtCallbackProc quit);
    // The colour edited from now on (null entries: nothing); the scales show
    // it, titled "R", "G", "B".
    void aim(const std::vector<scale_param_rec*>& rgb);
    // No colour edited: the scales show these values and change nothing.
    void aim_none(const scale_param_rec shown[3]);
    // The scales show these values; the colour edited stays.
    void show_values(const scale_param_rec shown[3]);
    void preset(int button);
    // Reset of the colour edited (Quit of a colour box).
    void reset();
    bool aimed() const;
};

// A form of rows ended by the separator gadget "sep00".
Widget create_box_form_with_separator(const char* name, const std::vector<box_row>& rows);
