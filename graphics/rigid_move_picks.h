// Base-pick actions that define or use rigidly moving pieces of a 3D model:
// rotation segments, the segment group and its origin, the base-pair
// alignment of a rotation segment and single-strand helicity. `window` is
// the drawing area of the press; its model's views are redrawn.
#pragma once

#include "model/records.h"
#include "modelling/tecto_assembly.h"

struct frame_t;

// Current rotation segment of each tecto monomer 1..mono_count of slot C,
// or null (entry 0 unused).
extern rot_segment_rec* xprotseg_global[MONO_TABLE_SIZE];

// A rotation segment from the two picks, made current; one per arming.
void add_rot_segment(frame_t* frame, int window);
void add_seg_group_member(frame_t* frame, int window);
void del_seg_group_member(frame_t* frame, int window);
void get_seg_group_axis(frame_t* frame, int window);
// The segment-group stacking check: a picked base inside a member is the
// target, else the message.
void stack_seg_group(frame_t* frame, int window);
// The base-pair alignment of the current rotation segment; redraws.
void align_basepair_pick(frame_t* frame, int window);
void sstrand_helicity_pick(frame_t* frame, int window);
