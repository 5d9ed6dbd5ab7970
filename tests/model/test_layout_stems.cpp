// Helical regions, interior loops, bulges and hairpins of the 2D layout.
#include <gtest/gtest.h>

#include <cmath>

#include "model/layout_2d.h"
#include "support/layout_svg.h"

namespace {

constexpr float TOL = 0.01f;

struct xy_case {
    int base;
    float x, y;
};

// (a - o) x (b - o); positive at base o of a clockwise walk from a through o to b.
float cross(const frame_t& f, int o, int a, int b) {
    const float ax = f.xy[a][0] - f.xy[o][0], ay = f.xy[a][1] - f.xy[o][1];
    const float bx = f.xy[b][0] - f.xy[o][0], by = f.xy[b][1] - f.xy[o][1];
    return ax * by - ay * bx;
}

// Centre of the circle through three bases.
void circumcentre(const frame_t& f, int i, int j, int k, float* cx, float* cy) {
    const double ax = f.xy[i][0], ay = f.xy[i][1], bx = f.xy[j][0], by = f.xy[j][1];
    const double qx = f.xy[k][0], qy = f.xy[k][1];
    const double d = 2 * (ax * (by - qy) + bx * (qy - ay) + qx * (ay - by));
    *cx = static_cast<float>(((ax * ax + ay * ay) * (by - qy) + (bx * bx + by * by) * (qy - ay) +
                              (qx * qx + qy * qy) * (ay - by)) / d);
    *cy = static_cast<float>(((ax * ax + ay * ay) * (qx - bx) + (bx * bx + by * by) * (ax - qx) +
                              (qx * qx + qy * qy) * (bx - ax)) / d);
}

float dist_to(const frame_t& f, int i, float cx, float cy) {
    return std::hypot(f.xy[i][0] - cx, f.xy[i][1] - cy);
}

TEST(LayoutStems, RotateVectorTurnsCounterClockwise) {
    const float v[2] = {1.0f, 0.0f};
    float out[2];
    rotate_vector(v, 1.5708f, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-4);
    EXPECT_NEAR(out[1], 1.0f, 1e-4);
    const vec2f w = rotate_vector(vec2f{0.0f, 2.0f}, -1.5708f);
    EXPECT_NEAR(w.x, 2.0f, 1e-4);
    EXPECT_NEAR(w.y, 0.0f, 1e-4);
}

TEST(LayoutStems, ChainWithoutPairsLiesOnOneCircleBelowItsEnds) {
    const int len = 12;
    auto f = make_layout_frame(len, {});
    ASSERT_EQ(layout_2D(f.get()), 1);
    EXPECT_NEAR(f->xy[0][0], 5.43f, TOL);
    EXPECT_NEAR(f->xy[0][1], 0.0f, TOL);
    EXPECT_NEAR(f->xy[len + 1][0], -5.43f, TOL);
    EXPECT_NEAR(f->xy[len + 1][1], 0.0f, TOL);
    // len+1 strand chords of 5.57 and the closing chord of 10.86.
    for (int i = 0; i <= len; i++) EXPECT_NEAR(base_distance(*f, i, i + 1), 5.57f, TOL) << i;
    EXPECT_NEAR(base_distance(*f, 0, len + 1), 10.86f, TOL);
    float cx, cy;
    circumcentre(*f, 0, 4, len + 1, &cx, &cy);
    EXPECT_NEAR(cx, 0.0f, TOL);
    EXPECT_LT(cy, 0.0f);
    const float R = dist_to(*f, 0, cx, cy);
    for (int i = 1; i <= len; i++) {
        EXPECT_NEAR(dist_to(*f, i, cx, cy), R, TOL) << i;
        EXPECT_LT(f->xy[i][1], 0.0f) << i;
        EXPECT_GT(cross(*f, i, i - 1, i + 1), 0.0f) << "walked clockwise at " << i;
    }
}

TEST(LayoutStems, SixteenBaseHairpinWithTails) {
    auto f = make_layout_frame(16, {{2, 15}, {3, 14}, {4, 13}});
    ASSERT_EQ(layout_2D(f.get()), 1);
    const xy_case expect[] = {
        {0, 5.43f, 11.14f},      {1, 5.43f, 5.57f},        {2, 5.43f, 0.0f},
        {3, 5.43f, -5.57f},      {4, 5.43f, -11.14f},      {13, -5.43f, -11.14f},
        {14, -5.43f, -5.57f},    {15, -5.43f, 0.0f},       {16, -5.43f, 5.57f},
        {17, -5.43f, 11.14f},    {5, 9.047f, -15.376f},    {6, 9.809f, -20.894f},
        {7, 7.476f, -25.952f},   {8, 2.785f, -28.955f},    {9, -2.785f, -28.955f},
        {10, -7.476f, -25.952f}, {11, -9.809f, -20.894f},  {12, -9.047f, -15.376f},
    };
    for (const xy_case& c : expect) {
        EXPECT_NEAR(f->xy[c.base][0], c.x, TOL) << "base " << c.base;
        EXPECT_NEAR(f->xy[c.base][1], c.y, TOL) << "base " << c.base;
    }
}

TEST(LayoutStems, HairpinOfThreeBasesUsesTheFourStepCircle) {
    float cbA, obA, R;
    ASSERT_EQ(obif_params(1, 4, &cbA, &obA, &R), 1);
    EXPECT_NEAR(cbA, 2.344f, TOL);
    EXPECT_NEAR(obA, 0.985f, TOL);
    EXPECT_NEAR(R, 5.892f, TOL);
    EXPECT_NEAR(cbA + 4 * obA, 6.28318f, 0.005);

    // Pair 1-5 closes bases 2, 3, 4: clockwise from the 5' base on that circle.
    auto f = make_layout_frame(5, {{1, 5}});
    ASSERT_EQ(layout_2D(f.get()), 1);
    float cx, cy;
    circumcentre(*f, 1, 3, 5, &cx, &cy);
    for (int i = 1; i <= 5; i++) EXPECT_NEAR(dist_to(*f, i, cx, cy), R, TOL) << i;
    for (int i = 1; i <= 4; i++) EXPECT_NEAR(base_distance(*f, i, i + 1), 5.57f, TOL) << i;
    for (int i = 2; i <= 4; i++) EXPECT_GT(cross(*f, i, i - 1, i + 1), 0.0f) << i;
}

TEST(LayoutStems, TwoKindCircleWithoutStrandChords) {
    float cbA, obA, R;
    ASSERT_EQ(obif_params(3, 0, &cbA, &obA, &R), 1);  // a triangle of pair chords
    EXPECT_NEAR(cbA, 2 * 3.14159f / 3, 1e-4);
    EXPECT_EQ(obA, 0.0f);
    EXPECT_NEAR(R, 10.86f / std::sqrt(3.0f), TOL);
    EXPECT_EQ(obif_params(0, 0, &cbA, &obA, &R), 0);
}

// A stem with a one-base bulge (base 4) between regions 1-3 and 5-7.
std::unique_ptr<frame_t> bulge_frame(bool stacked) {
    auto f = make_layout_frame(20, {{1, 20}, {2, 19}, {3, 18}, {5, 17}, {6, 16}, {7, 15}});
    EXPECT_EQ(f->nstems, 1);
    EXPECT_EQ(f->stems[1].nregions, 2);
    f->stems[1].regions[0].stacked_next = stacked;
    f->stems[1].regions[1].stacked_prev = stacked;
    return f;
}

TEST(LayoutStems, StackedBulgeContinuesTheHelix) {
    auto f = bulge_frame(true);
    ASSERT_EQ(layout_2D(f.get()), 1);
    // The helix hangs straight down from (5.43, 0): region 2 one step on.
    for (int b : {1, 2, 3, 5, 6, 7}) EXPECT_NEAR(f->xy[b][0], 5.43f, TOL) << b;
    EXPECT_NEAR(f->xy[5][1] - f->xy[3][1], -5.57f, TOL);
    EXPECT_NEAR(f->xy[17][1] - f->xy[18][1], -5.57f, TOL);
    // Base 4 on a triangle of three chords of 5.57, outside on its 5' side.
    EXPECT_NEAR(base_distance(*f, 3, 4), 5.57f, TOL);
    EXPECT_NEAR(base_distance(*f, 4, 5), 5.57f, TOL);
    float cx, cy;
    circumcentre(*f, 3, 4, 5, &cx, &cy);
    EXPECT_NEAR(dist_to(*f, 4, cx, cy), 3.216f, TOL);
    EXPECT_GT(f->xy[4][0], 5.43f + 4.0f);
}

TEST(LayoutStems, UnstackedBulgeOpensACircle) {
    auto f = bulge_frame(false);
    ASSERT_EQ(layout_2D(f.get()), 1);
    // m + q = 3 strand chords and two pair chords on one circle.
    float cx, cy;
    circumcentre(*f, 3, 5, 17, &cx, &cy);
    const float R = dist_to(*f, 3, cx, cy);
    for (int b : {4, 18}) EXPECT_NEAR(dist_to(*f, b, cx, cy), R, TOL) << b;
    EXPECT_NEAR(base_distance(*f, 3, 4), 5.57f, TOL);
    EXPECT_NEAR(base_distance(*f, 4, 5), 5.57f, TOL);
    EXPECT_NEAR(base_distance(*f, 17, 18), 5.57f, TOL);
    EXPECT_NEAR(base_distance(*f, 5, 17), 10.86f, TOL);
    // The next region points from the centre through the middle of pair 5-17.
    const float mx = (f->xy[5][0] + f->xy[17][0]) / 2, my = (f->xy[5][1] + f->xy[17][1]) / 2;
    const float ux = mx - cx, uy = my - cy, un = std::hypot(ux, uy);
    const float dx = f->xy[6][0] - f->xy[5][0], dy = f->xy[6][1] - f->xy[5][1];
    EXPECT_NEAR((ux * dx + uy * dy) / un, 5.57f, TOL);
    EXPECT_NEAR(ux * dy - uy * dx, 0.0f, 0.05f);
}

TEST(LayoutStems, OneSidedInteriorLoopCountsItsEmptySide) {
    // 5' side: 3 -> 4 directly (m = 1); 3' side: three unpaired bases.
    auto f = make_layout_frame(22, {{1, 22}, {2, 21}, {3, 20}, {4, 16}, {5, 15}, {6, 14}});
    ASSERT_EQ(f->stems[1].nregions, 2);
    ASSERT_EQ(layout_2D(f.get()), 1);
    EXPECT_NEAR(base_distance(*f, 3, 4), 5.57f, TOL);
    for (int b = 16; b < 20; b++) EXPECT_NEAR(base_distance(*f, b, b + 1), 5.57f, TOL) << b;
    EXPECT_NEAR(base_distance(*f, 4, 16), 10.86f, TOL);
}

TEST(LayoutStems, BulgeArcHasEqualChordsForAnyLength) {
    // Arc of unpaired bases on a bulge of 1..4 bases: every placed step a
    // chord of 5.57, the whole arc on the w side.
    for (int n = 2; n <= 5; n++) {
        auto f = make_layout_frame(10, {});
        for (int i = 0; i <= 11; i++) f->xy[i] = {0.0f, 0.0f};
        f->xy[1] = {0.0f, 0.0f};
        f->xy[1 + n] = {0.0f, 5.57f};
        ASSERT_EQ(do_inner_strand(f.get(), 1, 1 + n, {-1.0f, 0.0f}), 1);
        for (int k = 1; k <= n; k++) EXPECT_NEAR(base_distance(*f, k, k + 1), 5.57f, TOL) << n;
        for (int k = 2; k <= n; k++) EXPECT_LT(f->xy[k][0], 0.0f) << n << " " << k;
    }
}

TEST(LayoutStems, FailedLayoutLeavesTheRowsAsTheyWere) {
    auto f = make_layout_frame(16, {{2, 15}, {3, 14}, {4, 13}});
    for (int i = 0; i <= 17; i++) f->xy[i] = {float(i), 1.0f};
    f->stems[1].incl[0] = 7;  // a broken tree: the layout refuses it
    f->stems[1].nincl = 1;
    EXPECT_EQ(layout_2D(f.get()), 0);
    for (int i = 0; i <= 17; i++) EXPECT_EQ(f->xy[i][0], float(i));
}

TEST(LayoutStems, PairOutsideTheChainIsRefused) {
    auto f = make_layout_frame(10, {{2, 9}});
    f->pairs[1].base3 = 40;
    EXPECT_EQ(layout_2D(f.get()), 0);
}

}  // namespace
