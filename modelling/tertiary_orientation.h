// Orientation of the bases of tertiary pairs: each base turns its C4' and N
// points about its C1' so that its glycosidic direction points along the
// line to its partner's C1'.
#pragma once

#include "model/frame.h"

// orient_tbasepair for every tertiary pair 1..ntpairs.
void orient_tbasepairs(frame_t* frame);
// Both bases of tertiary pair p (rotate_tbase each way); atoms rebuilt.
void orient_tbasepair(frame_t* frame, int p);
// Turns the C4' and N points of base i about the axis through its C1'
// normal to C1'(i)->C1'(j) and C1'(i)->N(i). Of the angles +a, -a, 2pi - a
// and -(2pi - a) (a the angle between those two directions) the one that
// brings N closest to the point on the C1'-C1' line at the base's C1'-N
// distance is kept. Nothing moves when the two directions are parallel (no
// axis) or a point coincides with C1'. Returns 1 when the base was turned.
int rotate_tbase(frame_t* frame, int i, int j);
