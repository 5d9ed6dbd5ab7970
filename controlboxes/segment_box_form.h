// The form the two segment position boxes share: their button row, the
// "axis" row of option menus, and the S and the X, Y, Z step rows, which
// both sit under "axis" and show by the current segment's axis option.
#pragma once

#include <functional>
#include <vector>

#include <X11/Intrinsic.h>

#include "controlboxes/box_rows.h"
#include "modelling/segment_position.h"

// One step row of the move boxes: "control", label, "negative", the field
// "angle_value" (six columns), "positive".
box_row move_step_row(const char* label, arrow_step* step);

struct segment_box_form {
    Widget form = nullptr;
    Widget axisSelect = nullptr, sSegmentCtrl = nullptr, xyzSegmentCtrl = nullptr;
    Widget menuAxis = nullptr, menuStyle = nullptr, menuRefineOption = nullptr;
    Widget menuAxis_item_widget[6] = {}, menuStyle_item_widget[4] = {}, menuRefine_item_widget[2] = {};
    // S rotation, S translation, X, Y, Z rotation, X, Y, Z translation.
    arrow_step steps[8];

    // Builds the form once: the buttons in "rowcol", the menus of "axis"
    // (refine null: no "preRefine" menu) and the eight step rows, whose
    // arrows and typed values call step(kind, axis letter, amount).
    void build(const char* name, std::vector<box_button> buttons, const menu_item_rec* axes,
               const menu_item_rec* styles, const menu_item_rec* refine,
               std::function<void(move_kind, char, int)> step);
    // "axis" and the rows of the segment's option; nothing without a segment.
    void show_rows(const rot_segment_rec* seg);
    // The step fields of the segment's option show its counters (all "  0"
    // without a segment).
    void show_counters(const rot_segment_rec* seg);
    // The axis and style menus show the segment's choices, the axis choices
    // it allows are sensitive.
    void show_choices(const rot_segment_rec& seg);
};
