// Vector products, rotations, segment matrices and the backbone spline.
#include <gtest/gtest.h>

#include <cmath>

#include "model/geometry.h"
#include "model/matrix4.h"

namespace {

const float kPi = 3.14159265f;

struct Vec {
    float x, y, z;
};

void expect_near3(const float* got, Vec want, float tol, const char* what) {
    EXPECT_NEAR(got[0], want.x, tol) << what;
    EXPECT_NEAR(got[1], want.y, tol) << what;
    EXPECT_NEAR(got[2], want.z, tol) << what;
}

TEST(Geometry, Products) {
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    float out[3];
    vector_prod(x, y, out);
    expect_near3(out, {0, 0, 1}, 0, "x cross y");
    vector_prod(y, x, out);
    expect_near3(out, {0, 0, -1}, 0, "y cross x");
    vector_prod(z, x, out);
    expect_near3(out, {0, 1, 0}, 0, "z cross x");
    const float a[3] = {1, 2, 3}, b[3] = {-4, 5, 0.5f};
    EXPECT_FLOAT_EQ(scalar_prod(a, b), -4 + 10 + 1.5f);
    vector_prod(a, b, out);
    EXPECT_NEAR(scalar_prod(out, a), 0, 1e-5);
    EXPECT_NEAR(scalar_prod(out, b), 0, 1e-5);
}

// Rotations in radians about unit axes: {angle, axis, vector, expected}.
struct RotCase {
    double angle;
    Vec axis, v, want;
};

TEST(Geometry, RotationTable) {
    const float s = std::sqrt(1.0f / 3.0f);
    const RotCase cases[] = {
        {kPi / 2, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {kPi / 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {kPi / 2, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {kPi, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}},
        {-kPi / 2, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
        {0, {0, 0, 1}, {3, -2, 5}, {3, -2, 5}},
        // A third of a turn about the body diagonal cycles the axes.
        {2 * kPi / 3, {s, s, s}, {1, 0, 0}, {0, 1, 0}},
        {2 * kPi / 3, {s, s, s}, {0, 0, 2}, {2, 0, 0}},
    };
    for (const RotCase& c : cases) {
        const float axis[3] = {c.axis.x, c.axis.y, c.axis.z};
        const float v[3] = {c.v.x, c.v.y, c.v.z};
        float out[3], m[16];
        rotate_3Dvector(v, c.angle, axis, out);
        expect_near3(out, c.want, 1e-5f, "rotate_3Dvector");
        get_rot_matrix(c.angle, axis, m);
        EXPECT_EQ(m[15], 0.0f);
        EXPECT_EQ(m[3], 0.0f);
        EXPECT_EQ(m[12], 0.0f);
        // The glRotate matrix (degrees) has the same upper 3x3 part.
        const mat4 g = m4_rotate(static_cast<float>(c.angle * 180.0 / M_PI), axis[0], axis[1], axis[2]);
        for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(g[i], m[i], 1e-5f) << "element " << i;
        EXPECT_EQ(g[15], 1.0f);
    }
}

// Torsions of a-b-c-d with b at the origin, c on z and a on x: d at the
// angle phi about z reads +phi (clockwise seen from b towards c).
TEST(Geometry, TorsionAngleIsSigned) {
    const float a[3] = {1, 0, 0}, b[3] = {0, 0, 0}, c[3] = {0, 0, 1};
    for (float phi : {0.0f, 60.0f, -70.0f, 90.0f, 179.0f, -179.0f}) {
        const float r = phi * kPi / 180;
        const float d[3] = {2 * std::cos(r), 2 * std::sin(r), 3};
        EXPECT_NEAR(torsion_angle(a, b, c, d) * 180 / kPi, phi, 1e-3f) << phi;
    }
    const float trans[3] = {-1, 0, 1};
    EXPECT_NEAR(std::fabs(torsion_angle(a, b, c, trans)), kPi, 1e-6f);
    // Three collinear atoms have no normal: 0, not NaN.
    const float on_axis[3] = {0, 0, 2};
    EXPECT_EQ(0.0f, torsion_angle(a, b, c, on_axis));
    EXPECT_EQ(0.0f, torsion_angle(c, b, c, trans));
    // A flat cis torsion far from the origin, where the cosine may round past 1.
    const float fa[3] = {1000.001f, 1000, 1000}, fb[3] = {1000, 1000, 1000}, fc[3] = {1000, 1000, 1001},
                fd[3] = {1000.001f, 1000, 1001};
    const float cis = torsion_angle(fa, fb, fc, fd);
    EXPECT_TRUE(std::isfinite(cis));
    EXPECT_NEAR(cis, 0.0f, 1e-2f);
}

TEST(Geometry, TriadFrameIsOrthonormalAndRightHanded) {
    const float p0[3] = {6.837f, -5.134f, 1.770f}, p1[3] = {6.614f, -7.068f, 3.100f},
                p2[3] = {5.671f, -4.305f, 1.390f};
    float e[3][3];
    ASSERT_TRUE(triad_frame(p0, p1, p2, e));
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) EXPECT_NEAR(scalar_prod(e[i], e[j]), i == j ? 1 : 0, 1e-6) << i << j;
    }
    float c[3];
    vector_prod(e[0], e[1], c);
    expect_near3(c, {e[2][0], e[2][1], e[2][2]}, 1e-6f, "e1 x e2 = e3");
    // e2 keeps the direction p0 -> p2.
    const float d[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    EXPECT_NEAR(scalar_prod(d, e[1]), std::sqrt(scalar_prod(d, d)), 1e-5);

    // Coincident or collinear points: no frame, axes untouched.
    const float q[3] = {1, 1, 1}, r[3] = {2, 2, 2}, t[3] = {3, 3, 3};
    float keep[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    EXPECT_FALSE(triad_frame(q, q, r, keep));
    EXPECT_FALSE(triad_frame(q, r, t, keep));
    EXPECT_EQ(keep[1][1], 5);
}

// A frame of n nucleotides whose C1' (atom 0, triad point 0) and P (atom 1)
// positions are given; the other triad atoms are atom 0 too.
frame_t frame_with(const std::vector<Vec>& c1, const std::vector<Vec>& p) {
    frame_t f;
    f.len = static_cast<int>(c1.size());
    f.spline_atom = 2;
    f.nucs.assign(c1.size() + 2, nuc_rec{});
    for (size_t i = 0; i < c1.size(); i++) {
        nuc_rec& n = f.nucs[i + 1];
        n.atom_count = 2;
        n.atoms[0].pos[0] = c1[i].x, n.atoms[0].pos[1] = c1[i].y, n.atoms[0].pos[2] = c1[i].z;
        n.atoms[1].pos[0] = p[i].x, n.atoms[1].pos[1] = p[i].y, n.atoms[1].pos[2] = p[i].z;
        n.role[0] = 1;  // P
        n.role[7] = 0;  // C1'
        n.role[9] = 1;  // C3' stands in for the test
    }
    return f;
}

TEST(Geometry, SegmentMatrices) {
    // d = (0, 1, 1): theta1 = 0, theta2 = 45 degrees; the last C1' goes
    // onto the positive z axis. Radians become degrees by the factor 57.3,
    // so the axis lands on z within about 1e-4 of its length.
    frame_t f = frame_with({{2, 3, 4}, {9, 9, 9}, {2, 4, 5}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    color_segment_rec seg{};
    seg.first = 1;
    seg.last = 3;
    get_segment_rotation_matrices(&f, &seg);
    float out[3];
    m4_apply(m4_from(Q1), f.basepos(0, 3), out);
    expect_near3(out, {0, 0, std::sqrt(2.0f)}, 2e-4f, "Q1 last C1'");
    m4_apply(m4_from(Q1), f.basepos(0, 1), out);
    expect_near3(out, {0, 0, 0}, 1e-5f, "Q1 first C1'");

    // Any axis, also with d.y < 0: Q1 puts it on the z axis, Q2 undoes Q1,
    // and Q2 . Rz . Q1 keeps the axis points fixed.
    const Vec lasts[] = {{5, 1, -2}, {3, 1, 7}, {-1, -4, 2}, {1, 3, 4}};
    for (const Vec& l : lasts) {
        frame_t g = frame_with({{1, 2, 3}, {l.x, l.y, l.z}}, {{0, 0, 0}, {0, 0, 0}});
        get_segment_rotation_matrices(&g, 1, 2);
        const float len = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
        m4_apply(m4_from(Q1), g.basepos(0, 2), out);
        EXPECT_NEAR(out[0], 0, 1e-3 * len);
        EXPECT_NEAR(out[1], 0, 1e-3 * len);
        float back[3];
        const float p[3] = {0.5f, -7, 2};
        m4_apply(m4_mul(m4_from(Q2), m4_from(Q1)), p, back);
        expect_near3(back, {p[0], p[1], p[2]}, 1e-4f, "Q2 Q1");
        const mat4 r = m4_mul(m4_mul(m4_from(Q2), m4_rotate(37, 0, 0, 1)), m4_from(Q1));
        m4_apply(r, g.basepos(0, 2), back);
        expect_near3(back, {l.x, l.y, l.z}, 1e-3f * len, "axis point fixed");
    }

    // A segment whose two ends coincide, or lie on a line along z: finite
    // matrices.
    for (const Vec& l : {Vec{1, 2, 3}, Vec{1, 2, 9}}) {
        frame_t g = frame_with({{1, 2, 3}, {l.x, l.y, l.z}}, {{0, 0, 0}, {0, 0, 0}});
        get_segment_rotation_matrices(&g, 1, 2);
        for (int i = 0; i < 16; i++) {
            EXPECT_TRUE(std::isfinite(Q1[i]) && std::isfinite(Q2[i])) << i;
        }
    }
}

TEST(Geometry, CardinalThroughEquallySpacedPointsIsLinear) {
    // Catmull-Rom through equally spaced points on a line is the line itself.
    std::vector<xyz_pt> pts;
    for (int i = 0; i < 6; i++) pts.push_back({static_cast<float>(i), 2.0f * i, -1.0f * i});
    std::vector<xyz_pt> out(1 + 6 * 3);
    ASSERT_EQ(cardinal(6, pts.data(), 6, out.data()), 19);
    for (int k = 0; k < 19; k++) {
        const float t = 1.0f + k / 6.0f;
        EXPECT_NEAR(out[k][0], t, 1e-4);
        EXPECT_NEAR(out[k][1], 2 * t, 1e-4);
        EXPECT_NEAR(out[k][2], -t, 1e-4);
    }
}

TEST(Geometry, SplineThroughThePAtoms) {
    // Four nucleotides, spline_atom 2: 19 points, passing through each P.
    const std::vector<Vec> p = {{1, 0, 0}, {0, 2, 1}, {-1, 0, 3}, {0, -2, 4}};
    frame_t f = frame_with({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, p);
    f.spline_pts.assign(6 * 4 + 300, xyz_pt{});
    ASSERT_EQ(do_splinefit(&f), 19);
    for (int i = 0; i < 4; i++) expect_near3(f.spline_pts[6 * i].data(), p[i], 1e-4f, "P atom");
    // Between two P atoms the points stay near the chord's span.
    for (int k = 1; k < 6; k++) EXPECT_GT(f.spline_pts[k][1], 0.0f);

    // spline_atom 0 uses C1'.
    f.spline_atom = 0;
    ASSERT_EQ(do_splinefit(&f), 19);
    expect_near3(f.spline_pts[18].data(), {9, 9, 9}, 1e-4f, "C1'");

    // One nucleotide: no point.
    frame_t one = frame_with({{1, 1, 1}}, {{2, 2, 2}});
    one.spline_pts.assign(306, xyz_pt{{7, 7, 7}});
    EXPECT_EQ(do_splinefit(&one), 0);
    EXPECT_EQ(one.spline_pts[0][0], 7);

    // Doubling the end points makes the first interval leave P1 along the
    // chord towards P2 (the Catmull-Rom tangent (P2 - P0)/2 with P0 = P1).
    f.spline_atom = 2;
    do_splinefit(&f);
    const float* a = f.spline_pts[0].data();
    const float* b = f.spline_pts[1].data();
    const float dir[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float chord[3] = {p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
    const float cosang = scalar_prod(dir, chord) / std::sqrt(scalar_prod(dir, dir) * scalar_prod(chord, chord));
    EXPECT_GT(cosang, 0.98f);
}

}  // namespace
