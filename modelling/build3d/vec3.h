// Small vector arithmetic of the 3D build in double precision: points and
// directions as three doubles, products, a turn about an axis, frames of
// three points and the torsion of four.
#pragma once

#include <array>
#include <cmath>

using vec3 = std::array<double, 3>;

inline vec3 operator+(const vec3& a, const vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline vec3 operator-(const vec3& a, const vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline vec3 operator*(double s, const vec3& a) { return {s * a[0], s * a[1], s * a[2]}; }
// A point stored as three floats.
inline vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }
inline void store(const vec3& v, float* p) {
    for (int k = 0; k < 3; k++) p[k] = float(v[size_t(k)]);
}
inline double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline vec3 cross(const vec3& a, const vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double norm(const vec3& a) { return std::sqrt(dot(a, a)); }
inline double distance(const vec3& a, const vec3& b) { return norm(a - b); }
inline double distance2(const vec3& a, const vec3& b) {
    const vec3 d = a - b;
    return dot(d, d);
}
// a / |a|; the null vector stays null.
inline vec3 unit(const vec3& a) {
    const double l = norm(a);
    return l > 0 ? (1.0 / l) * a : a;
}

// Angle a-b-c at b (radians).
double bond_angle(const vec3& a, const vec3& b, const vec3& c);
// Torsion of the bond b-c (radians, -pi..pi): positive when a turns
// clockwise onto d seen from b towards c (IUPAC).
double dihedral(const vec3& a, const vec3& b, const vec3& c, const vec3& d);
// v turned by `angle` radians, right-handed, about the unit axis u.
vec3 turn_about(const vec3& v, const vec3& u, double angle);

// Orthonormal frame of three points: e1 along p1 - p0, e2 in the plane of
// the three towards p2, e3 = e1 x e2. False for coincident or collinear
// points (the frame is then the identity).
struct frame3 {
    vec3 e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vec3 local(const vec3& v) const { return {dot(v, e[0]), dot(v, e[1]), dot(v, e[2])}; }
    vec3 world(const vec3& c) const { return c[0] * e[0] + c[1] * e[1] + c[2] * e[2]; }
};
bool frame_of(const vec3& p0, const vec3& p1, const vec3& p2, frame3* out);

// The point d with |d - c| = bond, angle b-c-d and torsion a-b-c-d given
// (radians): the next atom of a chain from the three before it.
vec3 place_atom(const vec3& a, const vec3& b, const vec3& c, double bond, double angle, double torsion);
