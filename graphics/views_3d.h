// The 3D drawing entries that the view operations and the graphics modes
// call: one frame's 3D model, the superposed A+B view and the tecto view.
#pragma once

#include <functional>

#include "graphics/canvas.h"

struct frame_t;

// Draws the frame's 3D model (mode 1) under the matrices the caller set, or
// picks in it (mode 0, through pick_struct3D, whose actions change the
// frame; the drawing itself only reads it). Returns 1. An illegal base
// letter is reported once per drawing on standard error.
int draw_struct(frame_t* frame, Canvas& c, int mode);
// The 3D pick of a press, run by draw_struct in mode 0 (pick_struct_3D,
// pick_3d.h); unset, a pick does nothing.
extern std::function<void(frame_t*, Canvas&)> pick_struct3D;

// The A+B window (glw05 / glw005): models A and B superposed; swaps buffers.
void view_scene3DAB(Canvas& c, char axis);

// The tecto window (glw06 / glw006): every monomer of slot C; swaps buffers.
void view_scene3DCDEF(Canvas& c, char axis);

// 0 when the window is the A+B window and the frame is model B's current
// frame, else 1.
int AB_test(int window, const frame_t* frame);
// 0 when the window is the tecto window and the frame is not frame 1 of slot
// C, else 1. draw_struct clears only when both give 1.
int CDEF_test(int window, const frame_t* frame);
