// The frame browser's stepping and choosing rules.
#include <gtest/gtest.h>

#include "controlboxes/frame_steps.h"

namespace {

// A step past an end lands on the opposite end frame. From 3 of 5 frames, 3 + 4 = 7 gives 0, where
// a remainder would give 2.
TEST(FrameSteps, StepsWrapToTheOtherEndNotTheRemainder) {
    const struct {
        int cur, step, n, fwd, bwd;
    } rows[] = {
        {3, 4, 5, 0, 4},  // 7 is beyond the last frame; -1 below the first
        {1, 4, 5, 0, 4},  // 5 is beyond, -3 below
        {0, 1, 5, 1, 4},
        {4, 1, 5, 0, 3},
        {2, 40, 3, 0, 2},
        {0, 1, 1, 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.fwd, frame_step_forward(r.cur, r.step, r.n)) << r.cur << "+" << r.step;
        EXPECT_EQ(r.bwd, frame_step_backward(r.cur, r.step, r.n)) << r.cur << "-" << r.step;
    }
}

TEST(FrameSteps, TypedNumbers) {
    const struct {
        const char* text;
        int frame;  // among 5 frames; -1 refused
    } rows[] = {
        {"3", 3},   {"  0", 0}, {"abc", 0}, {"", 0},     {"4", 4},
        {"5", -1},  {"9", -1},  {"-1", -1}, {"99999999999999999999", -1},
    };
    // Text without digits counts as frame 0; numbers outside 0..4 are refused, including one too
    // large for an int.
    for (const auto& r : rows) EXPECT_EQ(r.frame, typed_frame(r.text, 5)) << r.text;
    EXPECT_EQ(0, parse_frame_number("abc"));
}

TEST(FrameSteps, FirstLabelMatchWins) {
    const std::vector<std::string> labels = {"both", "first", "open", "first"};
    EXPECT_EQ(1, frame_with_label(labels, "first"));
    EXPECT_EQ(2, frame_with_label(labels, "open"));
    // A label must match whole: "firs" is only a prefix of "first".
    EXPECT_EQ(-1, frame_with_label(labels, "firs"));
    EXPECT_EQ(-1, frame_with_label(labels, ""));
}

TEST(FrameSteps, PeriodFromTheDisplayTime) {
    EXPECT_EQ(62, auto_step_period_ms(1));  // 1000/16 truncated
    // 2 * 1000 / 16 is 125; truncating 1000 / 16 to 62 before multiplying would give 124.
    EXPECT_EQ(125, auto_step_period_ms(2));
    EXPECT_EQ(1000, auto_step_period_ms(16));
    EXPECT_EQ(64000, auto_step_period_ms(1024));
    // The display times are the powers of two from 1 to 1024.
    for (int i = 0; i < 11; i++) EXPECT_EQ(1 << i, dt[i]);
}

}  // namespace
