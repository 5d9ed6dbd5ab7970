// Vector arithmetic of the 3D build.
#include "modelling/build3d/vec3.h"

#include <algorithm>

double bond_angle(const vec3& a, const vec3& b, const vec3& c) {
    const vec3 u = unit(a - b), v = unit(c - b);
    // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN.
    return std::acos(std::clamp(dot(u, v), -1.0, 1.0));
}

double dihedral(const vec3& a, const vec3& b, const vec3& c, const vec3& d) {
    const vec3 b1 = unit(c - b);
    const vec3 v = (a - b) - dot(a - b, b1) * b1;
    const vec3 w = (d - c) - dot(d - c, b1) * b1;
    // Both projections may keep their lengths, because these scale the two arguments of atan2
    // alike.
    return std::atan2(dot(cross(b1, v), w), dot(v, w));
}

vec3 turn_about(const vec3& v, const vec3& u, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return c * v + s * cross(u, v) + ((1 - c) * dot(u, v)) * u;
}

bool frame_of(const vec3& p0, const vec3& p1, const vec3& p2, frame3* out) {
    const vec3 e1 = unit(p1 - p0);
    const vec3 n = cross(e1, p2 - p0);
    const double l = norm(n);
    // The second test is relative to the distance of p2, so it measures how nearly collinear the
    // points are rather than how large the triangle is.
    if (norm(p1 - p0) < 1e-9 || l < 1e-9 * std::max(1.0, norm(p2 - p0))) {
        *out = frame3{};
        return false;
    }
    out->e[2] = (1.0 / l) * n;
    out->e[0] = e1;
    out->e[1] = cross(out->e[2], e1);
    return true;
}

vec3 place_atom(const vec3& a, const vec3& b, const vec3& c, double bond, double angle, double torsion) {
    const vec3 bc = unit(c - b);
    const vec3 n = unit(cross(b - a, bc));
    const vec3 m = cross(n, bc);
    // An angle of 180 degrees gives x = bond, straight on from c; torsion 0 puts the new atom on
    // a's side. The points a, b and c must not be collinear, or n and m vanish.
    const double x = -bond * std::cos(angle), r = bond * std::sin(angle);
    return c + x * bc + (r * std::cos(torsion)) * m + (r * std::sin(torsion)) * n;
}
