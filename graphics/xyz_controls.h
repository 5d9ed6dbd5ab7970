// The view-control arrow units: while an arrow is held a work procedure
// repeats one step (shift, zoom, turn) of a view; the release folds a turn
// into the stored rotation. One unit per view, each with its bound frame
// and window, its rotation scale and its repeat record. Plain code over
// view_timers (view_timers.h): the shell builds the widgets.
#pragma once

#include "model/model_store.h"

enum class xyz_kind {
    view2D,       // 2D view of a frame: rows x, y, n / X, Y, Z
    view3D,       // 3D view of a frame: rows x, y, z, n / X, Y, Z, s
    joint_ab,     // the A+B window: both current frames and cm_3Dab
    joint_tecto,  // the tecto window: trans_3Dcdef_all and cm_3Dcdef_all
};

// The repeat of a held arrow; all zero while none runs.
struct workProcInfo {
    unsigned long id;  // work-procedure id, 0 while no repeat runs
    bool rotation;     // a rotate row: the release folds the turn
    double step;       // what one repeat adds
    char axis;         // 'x', 'y', 'z', 'n' or 'X', 'Y', 'Z', 's'
};

struct xyz_unit {
    xyz_unit(xyz_kind k, int w) : kind(k), window(w) {}
    xyz_kind kind;
    int window;     // the bound window (canvas.h numbering)
    held_frame pm;  // the bound frame of the 2D and 3D units
    float rot_scale = 1.0f;        // degrees of one rotation repeat before the unit's factor
    float reset_rot_scale = 1.0f;  // what the rotation Reset restores
    double rot_scale_inc = 0.1;    // step of the row 's'
    workProcInfo info{};
};

extern xyz_unit xyz_2DmodelA, xyz_3DmodelA, xyz_2DmodelB, xyz_3DmodelB;
extern xyz_unit xyz_2DmodelC, xyz_3DmodelC;  // frame 1 of slot C
extern xyz_unit xyz_3DmodelAB, xyz_3DmodelTECTO;

// The letters of a unit's translate and rotate rows, in panel order.
const char* translate_letters(const xyz_unit& u);
const char* rotate_letters(const xyz_unit& u);

// Press of an arrow: ends a running repeat, pauses the window's
// auto-rotation (not in 2D), takes the first step and registers the
// repeat. Translation steps are 5 pixels (sign +1 or -1); rotation steps a
// degree in 2D, rot_scale in 3D (value at the press), rot_scale_inc for 's'.
// A letter the unit has no row for warns and registers nothing.
void setupTranslate(xyz_unit& u, char letter, int sign);
void setupRotate(xyz_unit& u, char letter, int sign);
// Release: with a repeat running, removes it, folds a turn into the stored
// rotation (angle back to 0), clears the record and resumes the window's
// auto-rotation; with none, nothing.
void cleanup(xyz_unit& u);
// The Reset buttons: home translation and zoom; home rotation and rot_scale.
void reset_trans(xyz_unit& u);
void reset_rotate(xyz_unit& u);

// The frame a 2D or 3D unit works on now (null for the joint units and
// while none is bound).
frame_t* unit_frame(const xyz_unit& u);

// Bind the units to the current frame of A or B (their 2D and 3D windows)
// or to frame 1 of slot C.
void setup_xyzControls_2DmodelA();
void setup_xyzControls_3DmodelA();
void setup_xyzControls_2DmodelB();
void setup_xyzControls_3DmodelB();
void setup_xyzControls_2DmodelC();
void setup_xyzControls_3DmodelC();
