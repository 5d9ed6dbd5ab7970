// Vector helpers of the 3D code: products, rotations about an axis, the
// segment-axis matrices and the backbone spline. Matrices are float[16] in
// OpenGL's conventions, built with model/matrix4.h without any display, so
// the batch and interactive modes get the same numbers.
#pragma once

#include "model/frame.h"

// Catmull-Rom basis (cardinal spline of tension 1/2), in memory order.
extern const float cardinalmatrix[16];

// Segment matrices of the last get_segment_rotation_matrices call: Q1 takes
// the segment's first C1' to the origin and its axis onto z, Q2 undoes it.
extern float Q1[16];
extern float Q2[16];

// a0 b0 + a1 b1 + a2 b2, summed in this order.
float scalar_prod(const float* a, const float* b);
// |a - b|, from the products above.
float point_distance(const float* a, const float* b);
// out = a x b (out may alias neither a nor b).
void vector_prod(const float* a, const float* b, float* out);

// Rotation by angle (radians) about the unit axis (x, y, z). Only the upper
// 3x3 part is filled; elements 3, 7 and 11..15 are 0 (15 included).
void get_rot_matrix(double angle, const float* axis, float* out);
// out = v turned by angle (radians) about the unit axis through the origin.
void rotate_3Dvector(const float* v, double angle, const float* axis, float* out);

// out = the unit vector of b - a; false (out untouched) when a point is
// missing, the points coincide or the result is not finite.
bool unit_between(const float* a, const float* b, float out[3]);

// Torsion of the bond b-c in radians, -pi..pi: the angle between the normals
// (a - b) x (c - b) and (d - c) x (c - b), positive when a turns clockwise
// onto d seen from b towards c. Three collinear points (a null normal) give
// 0; the cosine is held to -1..1 against rounding.
float torsion_angle(const float* a, const float* b, const float* c, const float* d);

// Triad frame of p0, p1, p2: e1 = unit(p1 - p0), e2 = unit(p2 - p0),
// e3 = unit(e1 x e2), e1 = unit(e2 x e3); rows of axes = e1, e2, e3.
// Coincident or collinear points have no frame: axes is left as it was and
// the result is false.
bool triad_frame(const float* p0, const float* p1, const float* p2, float axes[3][3]);

// Sets Q1 and Q2 for the segment from base `first` to base `last` (their
// C1' triad points). The segment records' first two shorts are first, last.
void get_segment_rotation_matrices(frame_t* frame, int first, int last);
void get_segment_rotation_matrices(frame_t* frame, const color_segment_rec* segment);
void get_segment_rotation_matrices(frame_t* frame, const rot_segment_rec* segment);

// Spline through n control points, k output points per interval, written to
// out (room for 1 + k (n - 3) points). Returns the number of points written.
int cardinal(int n, const xyz_pt* points, int k, xyz_pt* out);

// Recomputes the frame's backbone spline into spline_pts through the trace
// atom (spline_atom: 0 C1', 1 C3', 2 P) of nucleotides 1..len. Returns the
// number of points written (0 for a chain of one, or without nucleotides).
int do_splinefit(frame_t* frame);
