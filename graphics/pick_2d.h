// Picking in a 2D window: the selection passes over the base letters or the
// pair bonds at the pointer (mx_2D, my_2D), handed to the pick dispatch;
// and the pick of a button-1 press in any window.
#pragma once

#include "graphics/canvas.h"

struct frame_t;

// drawpix in pick mode: a base pick while base_pick is up, else a pair pick
// while a pair or stem pick is armed. Nothing without a 2D picture.
void pick2D(frame_t* frame, Canvas& c);

// The press's pick in a numbered window: the 2D pick in the 2D windows of
// A, B and tecto monomer 1, the 3D drawing's pick mode elsewhere.
void pick_in_window(int window, frame_t* frame);
