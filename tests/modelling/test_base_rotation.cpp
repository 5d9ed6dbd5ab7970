// The base rotation steppers: the counter's bounds, the turn of an arrow by
// what the counter moved, "R" turning back, typed values, and the base
// turned about its bonds on a built hairpin model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "modelling/base_rotation.h"
#include "modelling/build3d/nucleotides.h"
#include "support/test_support.h"

namespace {

std::vector<float> atoms_of(const frame_t* f, int i) {
    std::vector<float> out;
    const nuc_rec& n = f->nucs[i];
    for (int a = 0; a < n.atom_count; a++)
        for (int m = 0; m < 3; m++) out.push_back(n.atoms[a].pos[m]);
    return out;
}

float largest_change(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); k++) d = std::fmax(d, std::fabs(a[k] - b[k]));
    return d;
}

}  // namespace

TEST(BaseRotationParams, StartValuesAndIncrements) {
    param_rec p = initial_param();
    EXPECT_FLOAT_EQ(3.14f, p.max);
    EXPECT_FLOAT_EQ(-3.14f, p.min);
    EXPECT_EQ(0.0f, p.value);
    EXPECT_NEAR(0.628f, p.step, 1e-6f);
    EXPECT_EQ("   0.000", param_text(p.value));
    const struct {
        float fraction, step;
    } cases[] = {{0.01f, 0.0628f}, {0.001f, 0.00628f}, {0.1f, 0.628f}};
    for (const auto& c : cases) {
        param_set_increment(p, c.fraction);
        EXPECT_NEAR(c.step, p.step, 1e-6f) << c.fraction;
    }
}

// Six presses from 0: the counter stops at 3.140 after the fifth, and the
// turns the presses hand on add up to the counter, so the sixth turns
// nothing. The left arrow is the mirror.
TEST(BaseRotationParams, ArrowsTurnByTheClampedChange) {
    for (int direction : {1, -1}) {
        param_rec p = initial_param();
        float turned = 0;
        std::vector<std::string> shown;
        for (int press = 0; press < 6; press++) {
            turned += param_step(p, direction);
            shown.push_back(param_text(p.value));
        }
        const std::string end = direction > 0 ? "   3.140" : "  -3.140";
        EXPECT_EQ(end, shown[4]);
        EXPECT_EQ(end, shown[5]);
        EXPECT_NEAR(direction * 3.14f, turned, 1e-5f);
        EXPECT_NEAR(turned, p.value, 1e-6f);
    }
}

TEST(BaseRotationParams, ResetTurnsBackByTheCounter) {
    param_rec p = initial_param();
    for (int press = 0; press < 3; press++) param_step(p, 1);
    EXPECT_NEAR(-1.884f, param_reset(p), 1e-5f);
    EXPECT_EQ("   0.000", param_text(p.value));
    EXPECT_EQ(0.0f, param_reset(p));
}

// A typed number becomes the counter (within the bounds) and turns nothing;
// "R" then turns by its negative. Other text leaves the counter.
TEST(BaseRotationParams, TypedValues) {
    const struct {
        const char* text;
        bool taken;
        float counter;
    } cases[] = {{"1.5", true, 1.5f},   {" -0.25 ", true, -0.25f}, {"9", true, 3.14f},  {"-7e3", true, -3.14f},
                 {"abc", false, 0.4f},  {"", false, 0.4f},         {"1.5x", false, 0.4f}, {"nan", false, 0.4f},
                 {"inf", false, 0.4f}};
    for (const auto& c : cases) {
        param_rec p = initial_param();
        p.value = 0.4f;
        EXPECT_EQ(c.taken, param_take(p, c.text)) << c.text;
        EXPECT_FLOAT_EQ(c.counter, p.value) << c.text;
    }
    param_rec p = initial_param();
    ASSERT_TRUE(param_take(p, "1.5"));
    EXPECT_FLOAT_EQ(-1.5f, param_reset(p));
}

class BaseRotationTurns : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("two_hairpins", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(1, f->has_3D);
    }
    void TearDown() override { clear_slot0(); }
    frame_t* f = nullptr;
};

// Arrows past the bound and "R" bring the base back where it started, about
// either bond; the P atom of a P-O5' turn stays on its axis.
TEST_F(BaseRotationTurns, PressesPastTheBoundAndRTurnBack) {
    const int base = 18;
    f->last_base = base;
    for (int bond : {0, 1}) {
        const std::vector<float> start = atoms_of(f, base);
        const float p_before[3] = {role_atom_pos(f, base, ROLE_P)[0], role_atom_pos(f, base, ROLE_P)[1],
                                   role_atom_pos(f, base, ROLE_P)[2]};
        param_rec p = initial_param();
        for (int press = 0; press < 6; press++) step_rotation_base(f, p, bond, 1);
        EXPECT_GT(largest_change(start, atoms_of(f, base)), 1.0f) << bond;
        if (bond == 0) EXPECT_LT(dist3(p_before, role_atom_pos(f, base, ROLE_P)), 1e-3f);
        EXPECT_NEAR(-3.14f, reset_rotation_base(f, p, bond), 1e-5f);
        EXPECT_LT(largest_change(start, atoms_of(f, base)), 2e-3f) << bond;
    }
}

// Nothing turns before a base is picked, about a bond code without a
// rotation, or without a 3D model; the counter still moves.
TEST_F(BaseRotationTurns, NothingTurnsWithoutABaseOrABond) {
    std::vector<std::vector<float>> before;
    for (int i = 1; i <= f->len; i++) before.push_back(atoms_of(f, i));
    const auto unchanged = [&] {
        for (int i = 1; i <= f->len; i++) EXPECT_EQ(before[static_cast<size_t>(i - 1)], atoms_of(f, i)) << i;
    };
    param_rec p = initial_param();
    f->last_base = 0;
    EXPECT_NEAR(0.628f, step_rotation_base(f, p, 0, 1), 1e-6f);
    unchanged();
    f->last_base = 5;
    for (int bond : {2, 4, 9}) step_rotation_base(f, p, bond, 1);
    unchanged();
    EXPECT_FALSE(turn_rotation_base(f, 5, 2, 0.5));
    EXPECT_FALSE(turn_rotation_base(f, f->len + 1, 0, 0.5));
    f->has_3D = 0;
    EXPECT_FALSE(turn_rotation_base(f, 5, 0, 0.5));
    unchanged();
    f->has_3D = 1;
}
