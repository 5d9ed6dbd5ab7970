// What the armed pair actions do with the stem or region of a picked pair:
// colour or hide a stem, collect stems or regions for stacking, choose the
// stem of a length edit or the pseudoknot to turn, edit the stem group.
#pragma once

#include "graphics/pick_dispatch.h"

void color_stem_action(frame_t* frame, int window, const pair_pick& pick);
void hide_stem_action(frame_t* frame, int window, const pair_pick& pick);
void stem_stack_action(frame_t* frame, int window, const pair_pick& pick);
void stem_length_action(frame_t* frame, int window, const pair_pick& pick);
void pk_stack_action(frame_t* frame, int window, const pair_pick& pick);
void stem_group_action(frame_t* frame, int window, const pair_pick& pick);
void reg_stack_action(frame_t* frame, int window, const pair_pick& pick);
