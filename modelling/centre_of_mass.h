// Centres of mass over nucleotide triads (whole model, branch, subset) and
// the backbone rotation of one base. Every triad point weighs 1.
#pragma once

#include "model/frame.h"
#include "modelling/build3d/nucleotides.h"

// view3d.com = mean of the triad points under stem s (0 = the whole model).
// With no point under s the centre is left as it was.
void center_of_mass(frame_t* frame, int s);
// Adds the triad points under stem s to sum and their number to count.
void sum_baseposns_of_stem(frame_t* frame, int s, float sum[3], int* count);
// Adds the triad points of nucleotides first..last. A range outside 0..len+1
// shows "Error in sum_baseposns." and adds nothing.
void sum_baseposns(frame_t* frame, int first, int last, float sum[3], int* count);
// com of the selected subset; nothing without a 3D model or a selection.
void center_of_mass_subset(frame_t* frame);

// The centres the move boxes turn about and the views draw their axes from.
// Each is false, with com left as it was, when it covers no nucleotide.
// Stem group: the mean of the triad points of every member's moved set (its
// two strands and, without a pseudoknot partner, the loop it closes).
bool get_group_com(const frame_t* frame, float com[3]);
// Segment group: the mean of the triad points of nucleotides first..last of
// every member.
bool get_seg_group_com(const frame_t* frame, float com[3]);
// The atom of the role (ROLE_P or ROLE_O5) standing for nucleotide n of a
// segment; P and O5' stand in for each other (the 5'-terminal form has no
// P). Null outside 1..len.
const float* segment_end_atom(const frame_t* frame, int n, int role);
// Segment first..last by such atoms (P unless told otherwise): the midpoint
// of its two end atoms, and the mean of all.
bool get_seg_midpoint(const frame_t* frame, int first, int last, float out[3], int role = ROLE_P);
bool get_seg_com(const frame_t* frame, int first, int last, float out[3], int role = ROLE_P);

// base_rot_axes: axis 0 along the base's P-O5' bond (O5'-C5' for nucleotide
// 1), axis 1 along its O3'-P bond to the next base (C3'-O3' for the last).
void get_base_rotation_axes(frame_t* frame, int a);
// Turns a's triad by angle (radians, right-handed) about axis b (0 or 1)
// through its pivot atom; atoms are not rebuilt. Nothing for a = 0.
void new_auto_rotate_base(frame_t* frame, int a, int b, double angle);
// The two axes as last computed (floats 0-2 and 3-5 of base_rot_axes).
void base_rotation_axis(const frame_t* frame, int b, float out[3]);
