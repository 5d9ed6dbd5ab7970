// 4x4 matrices as plain arithmetic in OpenGL's conventions: 16 floats in
// column-major order (element (r, c) at 4c + r), a product a . b applied to a
// point applies b first, angles in degrees. Every layer computes its matrices
// here; the views only load them into GL.
#pragma once

#include <array>

using mat4 = std::array<float, 16>;

mat4 m4_identity();
mat4 m4_from(const float* m);                        // copy of 16 floats
void m4_store(const mat4& m, float* out);            // writes 16 floats
mat4 m4_mul(const mat4& a, const mat4& b);           // a . b
mat4 m4_translate(float x, float y, float z);        // T(x, y, z)
mat4 m4_scale(float x, float y, float z);            // S(x, y, z)
// As glRotatef: angle in degrees about (x, y, z), normalised; a null or
// non-finite axis gives the identity.
mat4 m4_rotate(float angle, float x, float y, float z);
// R_X, R_Y or R_Z by angle for 'X', 'Y', 'Z'; the identity for any other
// character.
mat4 m4_axis_rotation(char axis, float angle);
// As glOrtho; a box of zero width, height or depth gives the identity.
mat4 m4_ortho(double left, double right, double bottom, double top, double near_v, double far_v);
// As gluPickMatrix over viewport (x, y, w, h); a null region or viewport
// gives the identity.
mat4 m4_pick(double x, double y, double w, double h, const int viewport[4]);
// First three components of m . (x, y, z, 1).
std::array<float, 3> m4_apply(const mat4& m, float x, float y, float z);
// The same for the point p into out (out may be p).
void m4_apply(const mat4& m, const float* p, float* out);
