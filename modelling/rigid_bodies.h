// Rigid bodies moved by constraint projection: each body keeps its start
// position and a transform (a turn about its centre and a shift); a
// distance constraint between a point of one body and a point of another is
// met by moving both, each in proportion to its inverse mass and inertia
// (position-based dynamics). Plain arithmetic in double precision.
#pragma once

#include <array>
#include <cmath>

using vec3 = std::array<double, 3>;

inline vec3 operator+(const vec3& a, const vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline vec3 operator-(const vec3& a, const vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline vec3 operator*(double s, const vec3& a) { return {s * a[0], s * a[1], s * a[2]}; }
// A point stored as three floats.
inline vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }
inline double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline vec3 cross(const vec3& a, const vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double norm(const vec3& a) { return std::sqrt(dot(a, a)); }

// Unit quaternion (w, x, y, z) of a turn.
using quat = std::array<double, 4>;

// Turn by the rotation vector v (axis v / |v|, angle |v| radians).
quat quat_from_rotation_vector(const vec3& v);
// The product a b, not normalised.
inline quat quat_product(const quat& a, const quat& b) {
    return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3], a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1], a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}
// The product normalised (products of unit quaternions drift off the unit
// sphere by rounding).
quat quat_mul(const quat& a, const quat& b);
vec3 quat_rotate(const quat& q, const vec3& v);
// Angle of the turn q (radians, 0..pi).
double quat_angle(const quat& q);

// The turn q and the centres that best carry the weighted points `from`
// onto `to` in the least-squares sense: to[k] ~ c_to + q (from[k] - c_from)
// (Horn's quaternion fit). Returns false when the weights sum to nothing.
bool best_fit_turn(const vec3* from, const vec3* to, const double* weight, int n, quat* q, vec3* c_from,
                   vec3* c_to);

struct rigid_body {
    vec3 centre0{};            // centre at the start (Å)
    double inv_mass = 0;       // 0: the body does not move
    double inv_inertia = 0;    // scalar inverse moment of inertia (1/Å²)
    quat turn{1, 0, 0, 0};     // turn about the centre since the start
    double rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // the same turn as a matrix
    vec3 shift{};              // shift of the centre since the start (Å)
};

// Sets the body's turn (and its matrix).
void set_turn(rigid_body* b, const quat& q);

// Position now of a point that was at centre0 + r at the start.
inline vec3 body_point_rel(const rigid_body& b, const vec3& r) {
    const vec3 c = b.centre0 + b.shift;
    return {c[0] + b.rot[0][0] * r[0] + b.rot[0][1] * r[1] + b.rot[0][2] * r[2],
            c[1] + b.rot[1][0] * r[0] + b.rot[1][1] * r[1] + b.rot[1][2] * r[2],
            c[2] + b.rot[2][0] * r[0] + b.rot[2][1] * r[1] + b.rot[2][2] * r[2]};
}
// Position now of a point that was at p0 at the start.
inline vec3 body_point(const rigid_body& b, const vec3& p0) { return body_point_rel(b, p0 - b.centre0); }
// The body's centre now.
inline vec3 body_centre(const rigid_body& b) { return b.centre0 + b.shift; }

// Sets the body's transform to the fit of best_fit_turn (its start points
// `from` to `to`).
void place_body(rigid_body* b, const quat& q, const vec3& c_from, const vec3& c_to);

// A body of the given start points: centre their mean, inertia their mass
// times their mean squared distance from it (plus one Å² so that a body of
// one point still turns). mass 0 makes the body fixed.
rigid_body make_body(const vec3* points, int n, double mass);

// Moves bodies a and b (one may be null: a fixed point) so that the distance
// from point pa0 of a to point pb0 of b (start positions) becomes `target`;
// with at_least set, only a distance below target is corrected. Returns the
// distance before the move.
double project_distance(rigid_body* a, const vec3& pa0, rigid_body* b, const vec3& pb0, double target,
                        bool at_least);
// The same for points whose positions now, pa and pb, the caller has.
double project_between(rigid_body* a, const vec3& pa, rigid_body* b, const vec3& pb, double target,
                       bool at_least);
