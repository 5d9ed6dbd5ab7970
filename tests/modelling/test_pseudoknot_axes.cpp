// The pseudoknot-stacking axes from the C1' points of a built pseudoknot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "build_fixtures.h"
#include "modelling/pseudoknot_axes.h"

namespace {

void expect_axis(const float* point, const float* unit, const float* from, const float* to, const char* what) {
    const float l = dist3(from, to);
    for (int c = 0; c < 3; c++) {
        EXPECT_NEAR(point[c], from[c], 1e-4f) << what;
        EXPECT_NEAR(unit[c], (to[c] - from[c]) / l, 1e-4f) << what;
    }
}

}  // namespace

TEST(PseudoknotAxes, FourAxesFromTheTwoStems) {
    ASSERT_TRUE(ensure_reference_data());
    // P = stem 1 (1-20 .. 3-18), S = stem 2 (8-28 .. 10-26), which crosses it.
    frame_t* f = load_bpl_text("pk_axes", bpl_text("GGCAAAAGCCGAAAGGCCUUCCGGCUUUGC",
                                                  {{1, 20}, {2, 19}, {3, 18}, {8, 28}, {9, 27}, {10, 26}}));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->stems[2].pk_second && f->stems[2].pk_partner == 1);
    auto C = [f](int i) { return f->basepos(0, i); };
    float points[4][3], units[4][3];
    std::memset(points, 0, sizeof points);
    std::memset(units, 0, sizeof units);
    f->picked_stem = 2;
    ASSERT_TRUE(get_pknot_rot_axes(f, points, units));
    float mP[3], mS[3];
    for (int c = 0; c < 3; c++) {
        mP[c] = (C(3)[c] + C(18)[c]) / 2;
        mS[c] = (C(10)[c] + C(26)[c]) / 2;
    }
    expect_axis(points[0], units[0], mP, mS, "X");
    expect_axis(points[1], units[1], C(3), C(18), "Y");
    expect_axis(points[2], units[2], C(26), C(20), "Z");
    expect_axis(points[3], units[3], C(3), C(8), "V");

    // The first stem of the pseudoknot, or no stem picked: no axes, the arrays
    // as they were.
    for (int picked : {1, 0, 99}) {
        f->picked_stem = picked;
        float keep[4][3] = {{5, 5, 5}};
        float keep_units[4][3] = {{5, 5, 5}};
        EXPECT_FALSE(get_pknot_rot_axes(f, keep, keep_units)) << picked;
        EXPECT_EQ(5.0f, keep[0][0]);
        EXPECT_EQ(5.0f, keep_units[0][0]);
    }

    // Coinciding points give a null direction, never NaN.
    std::memcpy(f->basepos(0, 8), C(3), 3 * sizeof(float));
    f->picked_stem = 2;
    ASSERT_TRUE(get_pknot_rot_axes(f, points, units));
    for (int c = 0; c < 3; c++) EXPECT_EQ(0.0f, units[3][c]);
    clear_slot0();
}
