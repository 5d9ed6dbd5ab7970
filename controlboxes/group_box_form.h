// The form the stem-group and segment-group position boxes share (an
// "axis-origin" option menu and the six step rows of "positionCtrl"), and
// the column of step rows the pseudoknot box builds the same way.
#pragma once

#include <functional>
#include <vector>

#include <X11/Intrinsic.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/segment_box_form.h"

// A row-column `name` in the form, below `above` (at the form's top when
// null) and attached to both sides, holding the rows and then a separator
// `sep`. Returns the row-column.
Widget step_rows_column(Widget form, Widget above, const char* name, const std::vector<box_row>& rows,
                        const char* sep);
// Attaches w below `above` in their form.
void attach_below(Widget w, Widget above);

struct group_box_form {
    Widget form = nullptr;
    Widget menuAxes = nullptr;
    Widget menuAxis_item_widget[2] = {};
    // X, Y, Z rotation (degrees), X, Y, Z translation (steps).
    arrow_step steps[6];

    // Builds the form once: the `top` button row, "sep000", "axis" (the
    // "axis-origin" menu of `axes`, "sepb"), "positionCtrl" and the `bottom`
    // rows. An arrow or a typed value runs step(kind, axis, amount) while
    // live() (the group has a member); typed rotations outside -180..180 are
    // ignored. The fields are empty while the group is empty.
    void build(const char* name, box_row top, const menu_item_rec* axes, std::vector<box_row> bottom,
               std::function<void(move_kind, char, int)> step, std::function<bool()> live);
    // The six counters 0 and shown.
    void reset_counters();
};

// The text a step field shows: the counter as "%3d", or nothing while the
// box has nothing to move.
std::string step_field_text(bool live, int counter);
// Whether a step may run: only while live, and a typed rotation only
// within -180..180 degrees.
bool step_allowed(bool live, bool rotation, bool typed, int value);
