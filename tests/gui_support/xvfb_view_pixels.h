// Where the 2D and 3D views draw things, in window pixels: for presses sent
// at a base's letter or an atom and for pixel checks of what was drawn there.
#pragma once

#include "model/frame.h"

struct pixel {
    int x, y;  // window pixels, y downwards (as in a button event)
};

// Where the 2D view draws the model point (x, y) in a w x h window.
pixel pixel_of(const frame_t* f, unsigned w, unsigned h, float x, float y);

// The middle of base k's letter: where a user presses to pick the base.
pixel letter_of(const frame_t* f, unsigned w, unsigned h, int k);

// The first point of the first stroke of base k's letter (drawpix's strokes).
pixel stroke_of(const frame_t* f, unsigned w, unsigned h, int k);

// Halfway between the places of bases a and b.
pixel between_bases(const frame_t* f, unsigned w, unsigned h, int a, int b);

// Waits until model A's 2D window shows pixels, then its size in *w, *h.
// False when it does not.
bool model_A_2D_window_size(unsigned* w, unsigned* h);

// Where the 3D view draws the point p of the frame in a w x h window.
pixel pixel_of_3D(const frame_t* f, unsigned w, unsigned h, const float* p);

// Waits until model A's 3D window shows pixels, then its size in *w, *h.
// False when it does not.
bool model_A_3D_window_size(unsigned* w, unsigned* h);
