// 4x4 matrix arithmetic of the views (column-major, as GL).
#include "graphics/matrix4.h"

#include <cstring>

#include "model/geometry.h"

// Builds and combines 4x4 float matrices held as sixteen values in column order, with the diagonal
// at indices 0, 5, 10 and 15 and the translation at 12 to 14. The simple builders fill in only the
// entries that matter on top of an identity or a zeroed matrix. m4_mul joins two results, and
// m4_apply carries a point through one.
mat4 m4_identity() {
    mat4 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

mat4 m4_from(const float* m) {
    mat4 r;
    std::memcpy(r.data(), m, sizeof(float) * 16);
    return r;
}

void m4_store(const mat4& m, float* out) { std::memcpy(out, m.data(), sizeof(float) * 16); }

mat4 m4_mul(const mat4& a, const mat4& b) {
    mat4 r;
    mat4_mult(a.data(), b.data(), r.data());
    return r;
}

mat4 m4_translate(float x, float y, float z) {
    mat4 m = m4_identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

mat4 m4_scale(float x, float y, float z) {
    mat4 m{};
    m[0] = x;
    m[5] = y;
    m[10] = z;
    m[15] = 1.0f;
    return m;
}

mat4 m4_rotate(float angle, float x, float y, float z) {
    mat4 m;
    gl_rotation_matrix(angle, x, y, z, m.data());
    return m;
}

mat4 m4_axis_rotation(char axis, float angle) {
    switch (axis) {
    case 'X': return m4_rotate(angle, 1, 0, 0);
    case 'Y': return m4_rotate(angle, 0, 1, 0);
    case 'Z': return m4_rotate(angle, 0, 0, 1);
    default: return m4_identity();
    }
}

// Maps l..r and b..t onto -1..1. With l = 0 and r = 100, m[0] is 0.02 and m[12] is -1, so x = 100
// lands on 1. An empty range would divide by zero and gives the identity.
mat4 m4_ortho(double l, double r, double b, double t, double n, double f) {
    if (r == l || t == b || f == n) return m4_identity();
    mat4 m{};
    m[0] = static_cast<float>(2.0 / (r - l));
    m[5] = static_cast<float>(2.0 / (t - b));
    m[10] = static_cast<float>(-2.0 / (f - n));
    m[12] = static_cast<float>(-(r + l) / (r - l));
    m[13] = static_cast<float>(-(t + b) / (t - b));
    m[14] = static_cast<float>(-(f + n) / (f - n));
    m[15] = 1.0f;
    return m;
}

mat4 m4_pick(double x, double y, double w, double h, const int vp[4]) {
    if (w <= 0 || h <= 0 || vp[2] <= 0 || vp[3] <= 0) return m4_identity();
    const mat4 t = m4_translate(static_cast<float>((vp[2] - 2 * (x - vp[0])) / w),
                                static_cast<float>((vp[3] - 2 * (y - vp[1])) / h), 0.0f);
    const mat4 s = m4_scale(static_cast<float>(vp[2] / w), static_cast<float>(vp[3] / h), 1.0f);
    return m4_mul(t, s);
}

// The bottom row is not used and nothing is divided by w, so this suits affine matrices, not
// perspective ones.
std::array<float, 3> m4_apply(const mat4& m, float x, float y, float z) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}
