// 4x4 matrix arithmetic (column-major, as GL).
#include "model/matrix4.h"

#include <cmath>
#include <cstring>

// Builds and combines column-major 4x4 float matrices and applies them to points. Each builder
// returns a new matrix by value, and the file keeps no state. Rotations and pick regions are
// composed from the simpler builders, and degenerate input to m4_rotate, m4_axis_rotation,
// m4_ortho and m4_pick falls back to the identity, so callers get no division by zero from them.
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
    for (int c = 0; c < 4; c++) {
        for (int row = 0; row < 4; row++) {
            // Row of a times column of b; r is separate from both operands, so a caller may assign
            // the product back to a or b.
            r[4 * c + row] = a[row] * b[4 * c] + a[4 + row] * b[4 * c + 1] + a[8 + row] * b[4 * c + 2] +
                             a[12 + row] * b[4 * c + 3];
        }
    }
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
    mat4 m = m4_identity();
    const float len = std::sqrt(x * x + y * y + z * z);
    // Written as a negated comparison so that a NaN length is caught too; an overflowed length
    // fails the second test.
    if (!(len > 0.0f) || !std::isfinite(len)) return m;
    x /= len;
    y /= len;
    z /= len;
    const float rad = angle * static_cast<float>(M_PI / 180.0);
    const float c = std::cos(rad), s = std::sin(rad), t = 1.0f - c;
    // Axis-angle formula on the unit axis. For 90 degrees about z, c is about 0 and s is 1, so
    // m[1] = 1 and m[4] = -1, and (1, 0, 0) goes to (0, 1, 0).
    m[0] = x * x * t + c;
    m[1] = y * x * t + z * s;
    m[2] = x * z * t - y * s;
    m[4] = x * y * t - z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t + x * s;
    m[8] = x * z * t + y * s;
    m[9] = y * z * t - x * s;
    m[10] = z * z * t + c;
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

mat4 m4_ortho(double l, double r, double b, double t, double n, double f) {
    if (r == l || t == b || f == n) return m4_identity();
    mat4 m{};
    // The quotients are formed in double and narrowed last. With l = 0 and r = 800, x = 800 gives
    // 2 - 1 = 1 and x = 0 gives -1.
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
    // With viewport 0, 0, 800, 600, x = 100 and w = 10, the shift is 60 and the scale 80; the pick
    // centre at -0.75 maps to -60 + 60 = 0.
    const mat4 t = m4_translate(static_cast<float>((vp[2] - 2 * (x - vp[0])) / w),
                                static_cast<float>((vp[3] - 2 * (y - vp[1])) / h), 0.0f);
    const mat4 s = m4_scale(static_cast<float>(vp[2] / w), static_cast<float>(vp[3] / h), 1.0f);
    return m4_mul(t, s);
}

std::array<float, 3> m4_apply(const mat4& m, float x, float y, float z) {
    // The bottom row is not used and there is no divide by w, so this suits affine matrices only.
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

void m4_apply(const mat4& m, const float* p, float* out) {
    // The whole result is held in r before out is written, which is what lets out overlap p.
    const std::array<float, 3> r = m4_apply(m, p[0], p[1], p[2]);
    std::memcpy(out, r.data(), sizeof(float) * 3);
}
