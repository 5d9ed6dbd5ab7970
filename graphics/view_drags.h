// Pointer arithmetic of the drawing areas, without toolkit or GL: which view
// a window is, which frame a press acts on, what a press does to base_pick,
// and how far a drag moves, turns or zooms a view.
//
// Windows are numbered as the drawing code numbers them: 1..8 for glw01..
// glw08, 11..16 for the full-screen twins glw001..glw006, 18 for glw008.
#pragma once

#include "model/records.h"

enum class drag_view {
    none,
    model2D,  // 2D of model A or B (glw01, glw03 and twins)
    model3D,  // 3D of model A or B (glw02, glw04 and twins)
    joint_ab,     // A+B superposed (glw05, glw005)
    joint_tecto,  // tecto assembly (glw06, glw006)
    mono2D,       // 2D of tecto monomer 1 (glw07)
    mono3D,       // 3D of tecto monomer 1 (glw08)
};

// Pointer position of the last press or drag in a drawing area (pixels, y
// downwards), and the position before it. The press and drag actions set
// them; the picks read them.
extern int mx_2D, my_2D;
extern int omx_2D, omy_2D;

drag_view drag_view_of(int window);

// The model slot whose frame a window's moves act on: 0 (A), 1 (B), 2 (frame
// 1 of slot C), or -1 (the joint views and unknown windows).
int view_slot(int window);

// Press of button 1 (arm1): the slot whose frame is picked in, 2 meaning
// frame 1 of slot C, or -1 where the press does nothing more.
int arm1_slot(int window);
// Button 1 followed by left Shift or Alt (arm1x, arm1COM): A or B, or -1.
int arm1x_slot(int window);
// True where a button-1 press picks through the 2D drawing.
bool picks_in_2D(int window);

// A pair or stem pick is under way: one of bp_pick, tbp_pick, stem_pick,
// stem_stack_pick, pk_stack_pick, stem_group_mode, stem_group_pick,
// reg_stack_pick, branch_pick, hide_stem_pick, color_stem_pick is up. A
// press then picks pairs, not bases.
bool pair_pick_armed(const frame_rec& frame);

// base_pick after a button-1 press in a window of the frame: raised, then
// lowered while a pair or stem pick is under way. With atom_rule (arm1), in
// a 3D window other than the tecto one, also lowered when nucleotides are
// shown and no base-oriented pick is raised: the press then picks atoms.
int press_base_pick(const frame_rec& frame, int window, bool atom_rule);

// Drags. dx, dy: pointer motion in pixels (y grows downwards).
struct drag_turn {
    float x, y;  // degrees about X and Y
};
// User translation step of every view: x by dx/2, y by -dy/2.
void drag_translation(int dx, int dy, float* tx, float* ty);
// Button-3 turn about X and Y: half a degree per pixel, whole degrees in the
// joint views.
drag_turn drag_rotation_xy(drag_view v, int dx, int dy);
// Button-3 turn about Z with button 2 held: a degree per pixel in the model
// 2D views, half a degree elsewhere.
float drag_rotation_z(drag_view v, int dx);
// Zoom margin step of button 3 with button 1 held: half the motion in the
// model views, the whole motion in the joint and monomer views.
float drag_zoom(drag_view v, int dx);
