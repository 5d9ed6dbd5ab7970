// Branching loops: multiloops, the exterior loop and pseudoknot loops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/layout_2d.h"
#include "support/layout_svg.h"

namespace {

constexpr float TOL = 0.01f;
constexpr float HALF_STEP = 5.57f / 2;

struct point {
    float x, y;
};

point at(const frame_t& f, int i) { return {f.xy[i][0], f.xy[i][1]}; }
float cross(point o, point a, point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
float dist(point a, point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Centre of a solved loop circle, from three of its bases.
point centre_of(const frame_t& f, int i, int j, int k) {
    const double ax = f.xy[i][0], ay = f.xy[i][1], bx = f.xy[j][0], by = f.xy[j][1];
    const double qx = f.xy[k][0], qy = f.xy[k][1];
    const double d = 2 * (ax * (by - qy) + bx * (qy - ay) + qx * (ay - by));
    return {static_cast<float>(((ax * ax + ay * ay) * (by - qy) + (bx * bx + by * by) * (qy - ay) +
                                (qx * qx + qy * qy) * (ay - by)) / d),
            static_cast<float>(((ax * ax + ay * ay) * (qx - bx) + (bx * bx + by * by) * (ax - qx) +
                                (qx * qx + qy * qy) * (bx - ax)) / d)};
}

// Every inner stem of loop s stands on the circle round C: its outermost
// pair a chord of 10.86, its 5' base first in the clockwise walk, its helix
// pointing away from the centre.
void expect_stems_on_circle(const frame_t& f, int s, point C, float R) {
    const stem_t& S = f.stems[s];
    for (int k = 0; k < S.nincl; k++) {
        const stem_t& T = f.stems[S.incl[k]];
        const pair_rec& o = f.pairs[T.first_pair];
        const pair_rec& n = f.pairs[T.first_pair + 1];
        const point p5 = at(f, o.base5), p3 = at(f, o.base3);
        EXPECT_NEAR(dist(p5, C), R, TOL) << "stem " << S.incl[k];
        EXPECT_NEAR(dist(p3, C), R, TOL) << "stem " << S.incl[k];
        EXPECT_NEAR(dist(p5, p3), 10.86f, TOL);
        EXPECT_LT(cross(C, p5, p3), 0.0f) << "5' base before 3' base, clockwise";
        const point m = {(p5.x + p3.x) / 2, (p5.y + p3.y) / 2};
        const point m2 = {(at(f, n.base5).x + at(f, n.base3).x) / 2,
                          (at(f, n.base5).y + at(f, n.base3).y) / 2};
        EXPECT_GT((m2.x - m.x) * (m.x - C.x) + (m2.y - m.y) * (m.y - C.y), 0.0f)
            << "stem " << S.incl[k] << " points inwards";
    }
}

TEST(LayoutBranching, ThreeStemMultiloop) {
    // Closing stem 1-3/58-60; inner stems 6-8/17-19, 22-24/33-35 and
    // 40-42/51-53; strand runs of 3, 3, 5 and 5 steps.
    auto f = make_layout_frame(60, {{1, 60}, {2, 59}, {3, 58}, {6, 19}, {7, 18}, {8, 17},
                                    {22, 35}, {23, 34}, {24, 33}, {40, 53}, {41, 52}, {42, 51}});
    ASSERT_EQ(f->stems[1].nincl, 3);
    ASSERT_EQ(layout_2D(f.get()), 1);
    const loop_param_rec& L = f->stems[1].loop;
    const point C = centre_of(*f, 3, 20, 58);
    EXPECT_NEAR(dist(at(*f, 3), C), L.radius, TOL);
    for (int b : {4, 5, 20, 21, 36, 37, 38, 39, 54, 55, 56, 57})
        EXPECT_NEAR(dist(at(*f, b), C), L.radius, TOL) << b;
    for (int b : {3, 4, 5, 19, 20, 21, 35, 36, 37, 38, 39, 53, 54, 55, 56, 57})
        EXPECT_NEAR(base_distance(*f, b, b + 1), 5.57f, TOL) << b;
    expect_stems_on_circle(*f, 1, C, L.radius);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP), std::vector<std::string>{});
}

TEST(LayoutBranching, NeighbourStemsOneStepApart) {
    // Stems 3-10 and 11-18 separated by one strand step: no base between.
    auto f = make_layout_frame(30, {{3, 10}, {4, 9}, {11, 18}, {12, 17}, {21, 28}, {22, 27}});
    ASSERT_EQ(layout_2D(f.get()), 1);
    EXPECT_NEAR(base_distance(*f, 10, 11), 5.57f, TOL);
    EXPECT_NEAR(base_distance(*f, 18, 19), 5.57f, TOL);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP), std::vector<std::string>{});
}

TEST(LayoutBranching, ExteriorLoopWithSeveralStems) {
    auto f = make_layout_frame(40, {{4, 15}, {5, 14}, {6, 13}, {19, 30}, {20, 29}, {21, 28},
                                    {33, 38}, {34, 37}});
    ASSERT_EQ(f->stems[0].nincl, 3);
    ASSERT_EQ(layout_2D(f.get()), 1);
    EXPECT_NEAR(f->xy[0][0], 5.43f, TOL);
    EXPECT_NEAR(f->xy[0][1], 0.0f, TOL);
    EXPECT_NEAR(f->xy[41][0], -5.43f, TOL);
    EXPECT_NEAR(f->xy[41][1], 0.0f, TOL);
    const loop_param_rec& L = f->stems[0].loop;
    const point C = {0.0f, -std::cos(L.close_angle / 2) * L.radius};
    for (int b : {0, 1, 2, 3, 16, 17, 18, 31, 32, 39, 40, 41})
        EXPECT_NEAR(dist(at(*f, b), C), L.radius, TOL) << b;
    EXPECT_LT(cross(C, at(*f, 0), at(*f, 1)), 0.0f) << "walked clockwise from base 0";
    expect_stems_on_circle(*f, 0, C, L.radius);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP), std::vector<std::string>{});
}

TEST(LayoutBranching, RelocateOntoAChordAlongMinusX) {
    auto f = make_layout_frame(12, {{2, 11}, {3, 10}});
    for (int i = 0; i <= 13; i++) f->xy[i] = {100.0f, 100.0f};
    ASSERT_EQ(stem_posns(f.get(), 1, std_b5pos, std_b3pos, std_ndir_vec, 0), 1);
    const float x3 = f->xy[3][0], y3 = f->xy[3][1];
    EXPECT_NEAR(x3, 0.0f, TOL);
    EXPECT_NEAR(y3, 5.57f, TOL);
    ASSERT_EQ(relocate_stem_posns(f.get(), 1, {1.0f, 2.0f}, {0.0f, 2.0f}), 1);
    // A half turn about A = (1, 2): the pair runs along -x, the helix down.
    EXPECT_NEAR(f->xy[2][0], 1.0f, TOL);
    EXPECT_NEAR(f->xy[2][1], 2.0f, TOL);
    EXPECT_NEAR(f->xy[11][0], 1.0f - 10.86f, TOL);
    EXPECT_NEAR(f->xy[11][1], 2.0f, TOL);
    EXPECT_NEAR(f->xy[3][0], 1.0f, TOL);
    EXPECT_NEAR(f->xy[3][1], 2.0f - 5.57f, TOL);
    EXPECT_EQ(relocate_stem_posns(f.get(), 1, {1.0f, 2.0f}, {1.0f, 2.0f}), 0) << "no chord";
}

// H-type pseudoknot of the samples: stem 1 (2-6/16-20), stem 2 (9-14/28-33).
std::unique_ptr<frame_t> htype() {
    pair_list p;
    for (int k = 0; k < 5; k++) p.push_back({2 + k, 20 - k});
    for (int k = 0; k < 6; k++) p.push_back({9 + k, 33 - k});
    return make_layout_frame(34, p);
}

TEST(LayoutBranching, ExteriorLoopWithOnePseudoknotIsALowerHalfCircle) {
    auto f = htype();
    ASSERT_EQ(layout_2D(f.get()), 1);
    const float R = f->stems[0].loop.radius;
    EXPECT_NEAR(f->xy[0][0], R, TOL);
    EXPECT_NEAR(f->xy[0][1], 0.0f, TOL);
    EXPECT_NEAR(f->xy[35][0], -R, TOL);
    EXPECT_NEAR(f->xy[35][1], 0.0f, TOL);
    for (int b : {0, 1, 34, 35}) {
        EXPECT_NEAR(dist(at(*f, b), {0.0f, 0.0f}), R, TOL) << b;
        EXPECT_LE(f->xy[b][1], TOL) << b;
    }
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP), std::vector<std::string>{});
}

// The loop of a pseudoknot stem is straight when its chord is long enough;
// here the line from 6 to 9 crosses the second stem, which continues the
// helix beside it, so bases 7 and 8 go along the outside of its strand
// 28-33 instead, one strand step out, and no unpaired letter lies on a pair
// line.
TEST(LayoutBranching, StraightPseudoknotLoopKeepsOffThePartnersPairs) {
    auto f = htype();
    ASSERT_EQ(layout_2D(f.get()), 1);
    const loop_param_rec& L = f->stems[1].loop;
    ASSERT_EQ(L.straight, 1);
    EXPECT_EQ(L.close_b5, 6);
    EXPECT_EQ(L.close_b3, 9);
    for (int b : {7, 8}) {
        float nearest = 1e9f;
        for (int i = 28; i <= 33; i++) nearest = std::fmin(nearest, dist(at(*f, b), at(*f, i)));
        EXPECT_GT(nearest, 5.0f) << b;
        EXPECT_LT(nearest, 6.5f) << b << " beside the strand 28-33";
    }
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP), std::vector<std::string>{});

    std::vector<bool> paired(f->len + 2, false);
    for (int k = 1; k <= f->npairs; k++) paired[f->pairs[k].base5] = paired[f->pairs[k].base3] = true;
    for (int i = 1; i <= f->len; i++) {
        if (paired[i]) continue;
        for (int k = 1; k <= f->npairs; k++) {
            const point a = at(*f, f->pairs[k].base5), b = at(*f, f->pairs[k].base3), p = at(*f, i);
            const float dx = b.x - a.x, dy = b.y - a.y;
            float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
            t = std::fmax(0.0f, std::fmin(1.0f, t));
            EXPECT_GT(dist(p, {a.x + t * dx, a.y + t * dy}), 2.97f / 2)
                << "letter " << i << " on the line of pair " << f->pairs[k].base5 << "-" << f->pairs[k].base3;
        }
    }
}

}  // namespace
