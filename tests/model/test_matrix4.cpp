// 4x4 matrix arithmetic against matrices and points worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "model/matrix4.h"

namespace {

void expect_point(const std::array<float, 3>& got, float x, float y, float z) {
    EXPECT_NEAR(x, got[0], 1e-5f);
    EXPECT_NEAR(y, got[1], 1e-5f);
    EXPECT_NEAR(z, got[2], 1e-5f);
}

}  // namespace

TEST(Matrix4, TranslationAndScaleSitInColumnMajorPlaces) {
    const mat4 t = m4_translate(1, 2, 3);
    EXPECT_EQ(1.0f, t[12]);
    EXPECT_EQ(2.0f, t[13]);
    EXPECT_EQ(3.0f, t[14]);
    const mat4 s = m4_scale(2, 3, 0);
    EXPECT_EQ(2.0f, s[0]);
    EXPECT_EQ(3.0f, s[5]);
    EXPECT_EQ(0.0f, s[10]);
    EXPECT_EQ(1.0f, s[15]);
}

TEST(Matrix4, ProductAppliesTheRightFactorFirst) {
    // T(1,2,3) . S(2,2,2) takes (1,1,1) to (2,2,2) + (1,2,3).
    expect_point(m4_apply(m4_mul(m4_translate(1, 2, 3), m4_scale(2, 2, 2)), 1, 1, 1), 3, 4, 5);
    // S . T scales the translated point instead.
    expect_point(m4_apply(m4_mul(m4_scale(2, 2, 2), m4_translate(1, 2, 3)), 1, 1, 1), 4, 6, 8);
    // A general product element by element: (a.b)[4c+r] = sum_k a[4k+r] b[4c+k].
    mat4 a, b;
    for (int i = 0; i < 16; i++) {
        a[i] = static_cast<float>(i + 1);
        b[i] = static_cast<float>(16 - i);
    }
    const mat4 p = m4_mul(a, b);
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 4; r++) {
            float e = 0;
            for (int k = 0; k < 4; k++) e += a[4 * k + r] * b[4 * c + k];
            EXPECT_FLOAT_EQ(e, p[4 * c + r]);
        }
    }
}

TEST(Matrix4, PostMultiplicationOrder) {
    // Rx(90) . Rz(90): a point is turned about z first.
    expect_point(m4_apply(m4_mul(m4_rotate(90, 1, 0, 0), m4_rotate(90, 0, 0, 1)), 1, 0, 0), 0, 0, 1);
    // T(1,2,3) . Rz(90): rotate, then translate; the translation is column-major.
    const mat4 m = m4_mul(m4_translate(1, 2, 3), m4_rotate(90, 0, 0, 1));
    expect_point(m4_apply(m, 1, 0, 0), 1, 3, 3);
    EXPECT_FLOAT_EQ(1.0f, m[12]);
    // The point form writes in place.
    float p[3] = {1, 0, 0};
    m4_apply(m, p, p);
    expect_point({p[0], p[1], p[2]}, 1, 3, 3);
}

TEST(Matrix4, RotationAboutAnAxisAsGlRotate) {
    // A third of a turn about the (unnormalised) body diagonal cycles the axes.
    expect_point(m4_apply(m4_rotate(120, 2, 2, 2), 1, 0, 0), 0, 1, 0);
    expect_point(m4_apply(m4_rotate(-90, 0, 0, 5), 1, 0, 0), 0, -1, 0);
    EXPECT_EQ(1.0f, m4_rotate(33, 1, 2, 3)[15]);
    // A null or non-finite axis gives the identity, never NaN.
    EXPECT_EQ(m4_identity(), m4_rotate(30, 0, 0, 0));
    EXPECT_EQ(m4_identity(), m4_rotate(30, NAN, 0, 1));
}

TEST(Matrix4, AxisRotationsTurnCounterClockwise) {
    expect_point(m4_apply(m4_axis_rotation('Z', 90), 1, 0, 0), 0, 1, 0);
    expect_point(m4_apply(m4_axis_rotation('X', 90), 0, 1, 0), 0, 0, 1);
    expect_point(m4_apply(m4_axis_rotation('Y', 90), 0, 0, 1), 1, 0, 0);
    expect_point(m4_apply(m4_axis_rotation('t', 90), 1, 2, 3), 1, 2, 3);
}

TEST(Matrix4, OrthoMapsTheBoxOntoTheUnitCube) {
    const mat4 o = m4_ortho(-10, 409.5, -5, 204.5, -1, 1);
    expect_point(m4_apply(o, -10, -5, 1), -1, -1, -1);
    expect_point(m4_apply(o, 409.5, 204.5, -1), 1, 1, 1);
    // A box of no width would divide by zero: the identity instead.
    EXPECT_EQ(m4_identity(), m4_ortho(3, 3, 0, 1, -1, 1));
}

TEST(Matrix4, PickMatrixCentresThePickRegion) {
    const int vp[4] = {0, 0, 400, 200};
    const mat4 p = m4_mul(m4_pick(100, 50, 5, 5, vp), m4_ortho(0, 400, 0, 200, -1, 1));
    expect_point(m4_apply(p, 100, 50, 0), 0, 0, 0);
    expect_point(m4_apply(p, 102.5f, 52.5f, 0), 1, 1, 0);
    EXPECT_EQ(m4_identity(), m4_pick(1, 1, 0, 5, vp));
}
