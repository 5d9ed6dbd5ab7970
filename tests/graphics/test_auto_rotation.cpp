// Auto-rotation against a fake timer queue: Roll and Rock swings, one chain
// per unit, the box choices, the pause and resume table, model B's speed
// and amplitude rows, the A+B and tecto units.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/recording_canvas.h"
#include "graphics/views.h"
#include "view_controls_fixture.h"

using AutoRotation = ViewControlsTest;

namespace {

// The angles of the frame's X axis over n ticks of the queue.
std::vector<float> x_angles(fake_view_timers& loop, const frame_t* f, int n) {
    std::vector<float> seen;
    for (int k = 0; k < n && loop.next_timeout(); k++) seen.push_back(f->view3d.angle[0]);
    return seen;
}

}  // namespace

TEST(AutoRotationStep, RockTurnsBackTowardsItsBand) {
    int sign = 1;
    EXPECT_EQ(3.0f, autorot_step(1, 500, 3, 40, &sign));  // Roll: no band
    EXPECT_EQ(0.0f, autorot_step(0, 0, 3, 40, &sign));
    EXPECT_EQ(3.0f, autorot_step(2, 40, 3, 40, &sign));  // the edge is inside
    EXPECT_EQ(-3.0f, autorot_step(2, 41, 3, 40, &sign));
    // Far below the band the direction stays upwards, tick after tick.
    EXPECT_EQ(3.0f, autorot_step(2, -70, 3, 40, &sign));
    EXPECT_EQ(3.0f, autorot_step(2, -67, 3, 40, &sign));
    EXPECT_EQ(1, sign);
}

TEST_F(AutoRotation, RockSwingsJustPastTheAmplitudeAtSpeedsOneAndTen) {
    for (float speed : {1.0f, 10.0f}) {
        b->view3d.speed = speed;
        set_autoRotMode(autorot_B, 2);
        // The first tick ran before the band was set: its step is undone.
        EXPECT_EQ(0, b->view3d.angle[0]);
        EXPECT_EQ(40, b->view3d.amplitude);
        ASSERT_EQ(1u, loop.timeouts.size());
        EXPECT_EQ(30u, loop.delays.front());
        const std::vector<float> seen = x_angles(loop, b, 400);
        EXPECT_FLOAT_EQ(40 + speed, *std::max_element(seen.begin(), seen.end())) << speed;
        EXPECT_FLOAT_EQ(-40 - speed, *std::min_element(seen.begin(), seen.end())) << speed;
        for (size_t k = 1; k < seen.size(); k++) {
            ASSERT_FLOAT_EQ(speed, std::abs(seen[k] - seen[k - 1])) << speed << " tick " << k;
        }
        set_autoRotMode(autorot_B, 0);
        loop.next_timeout();
        EXPECT_TRUE(loop.timeouts.empty()) << "the chain ends at its next tick";
    }
}

TEST_F(AutoRotation, RockFarOutsideItsBandTurnsBackInsteadOfFlipping) {
    set_autoRotMode(autorot_B, 2);
    b->view3d.angle[0] = 35;
    b->view3d.amplitude = 10;  // lowered below the angle by B's row
    EXPECT_EQ((std::vector<float>{34, 33, 32, 31}), x_angles(loop, b, 4));
    x_angles(loop, b, 21);  // down to 10, inside the band
    EXPECT_EQ(10, b->view3d.angle[0]);
    const std::vector<float> later = x_angles(loop, b, 100);
    EXPECT_FLOAT_EQ(11, *std::max_element(later.begin(), later.end()));
    EXPECT_FLOAT_EQ(-11, *std::min_element(later.begin(), later.end()));
}

TEST_F(AutoRotation, OneChainPerUnitWhateverIsChosenOrResumed) {
    std::vector<int> drawn;
    canvas_for_window = [&](int window) -> std::unique_ptr<Canvas> {
        drawn.push_back(window);
        return std::make_unique<RecordingCanvas>(window);
    };
    for (int k = 0; k < 3; k++) a->view3d.scale[k] = 1;  // model = the turn alone
    set_autoRotMode(autorot_A, 1);
    EXPECT_EQ(1, a->view3d.angle[0]);  // the first tick runs at once
    loop.next_timeout();
    set_autoRotMode(autorot_A, 1);  // again, while a tick is due
    interruptAutoRot(2);
    resumeAutoRot(2);  // within one tick
    EXPECT_EQ(2, a->view3d.angle[0]);
    EXPECT_EQ(1u, loop.timeouts.size());
    // The tick shows the angle in the bound window, full-screen too.
    xyz_3DmodelA.window = 12;
    loop.next_timeout();
    xyz_3DmodelA.window = 2;
    EXPECT_EQ((std::vector<int>{2, 2, 12}), drawn);
    expect_matrix(m4_axis_rotation('X', 3), a->view3d.model);
    expect_matrix(m4_identity(), a->view3d.rot);  // the ticks never fold

    // Another axis starts at 0 in a band of 40; the old angle stays.
    set_autoRotAxis(autorot_A, 'Y');
    EXPECT_EQ('Y', a->view3d.axis);
    EXPECT_EQ(0, a->view3d.angle[1]);
    EXPECT_EQ(40, a->view3d.amplitude);
    loop.next_timeout();
    EXPECT_EQ(1, a->view3d.angle[1]);
    EXPECT_EQ(3, a->view3d.angle[0]);

    // A frame bound afresh has mode 0: the chain ends.
    delete_model(0);
    a = new_slot_frames(0, 1);
    setup_xyzControls_3DmodelA();
    loop.next_timeout();
    EXPECT_TRUE(loop.timeouts.empty());
    canvas_for_window = nullptr;
}

TEST_F(AutoRotation, PressesPauseAndReleasesResumeByWindow) {
    const struct {
        int window;
        bool pauses_a, pauses_b;
    } table[] = {{5, true, true},  {2, true, false}, {4, false, true},  {1, false, false},
                 {3, false, false}, {6, false, false}, {8, false, false}, {12, false, false},
                 {14, false, false}, {15, false, false}};
    for (const auto& row : table) {
        a->view3d.autorot_mode = 1;
        b->view3d.autorot_mode = 2;
        interruptAutoRot(row.window);
        EXPECT_EQ(row.pauses_a ? 0 : 1, a->view3d.autorot_mode) << row.window;
        EXPECT_EQ(row.pauses_b ? 0 : 2, b->view3d.autorot_mode) << row.window;
        resumeAutoRot(row.window);
        EXPECT_EQ(1, a->view3d.autorot_mode) << row.window;
        EXPECT_EQ(2, b->view3d.autorot_mode) << row.window;
        // Each resume restarts one chain: the A+B one for the A+B window.
        EXPECT_EQ(row.pauses_a || row.pauses_b ? 1u : 0u, loop.timeouts.size()) << row.window;
        end_chains();
    }
}

TEST_F(AutoRotation, ModelBRowsClampSpeedAndAmplitude) {
    const struct {
        void (*row)(int);
        int sign;
        float* field;
        float start, expected;
    } cases[] = {
        {change_autoRotSpeed, 1, &b->view3d.speed, 10, 10},
        {change_autoRotSpeed, 1, &b->view3d.speed, 4, 5},
        {change_autoRotSpeed, -1, &b->view3d.speed, 1, 1},
        {change_autoRotAmplitude, -1, &b->view3d.amplitude, 10, 10},
        {change_autoRotAmplitude, -1, &b->view3d.amplitude, 40, 35},
        {change_autoRotAmplitude, 1, &b->view3d.amplitude, 90, 90},
    };
    for (const auto& c : cases) {
        *c.field = c.start;
        c.row(c.sign);
        EXPECT_EQ(c.expected, *c.field) << c.start << " " << c.sign;
    }
}

TEST_F(AutoRotation, ABUnitTurnsTheJointPictureAndBothFrames) {
    set_autoRotAxis(autorot_AB, 'Z');
    EXPECT_EQ('Z', a->view3d.axis);
    EXPECT_EQ('Z', b->view3d.axis);
    a->view3d.speed = 3;
    set_autoRotMode(autorot_AB, 1);
    loop.next_timeout();
    EXPECT_EQ(1, a->view3d.autorot_mode);
    EXPECT_EQ(1, b->view3d.autorot_mode);
    expect_matrix(m4_axis_rotation('Z', 6), joint_views.cm_3Dab);
    EXPECT_EQ(6, a->view3d.angle[2]);
    EXPECT_EQ(6, b->view3d.angle[2]);
    // A frame without a 3D model takes no part.
    b->has_3D = 0;
    loop.next_timeout();
    EXPECT_EQ(9, a->view3d.angle[2]);
    EXPECT_EQ(6, b->view3d.angle[2]);
    end_chains();

    // Rock tests B's angle and swings A with it at A's speed.
    b->has_3D = 1;
    set_autoRotMode(autorot_AB, 2);
    EXPECT_EQ(40, a->view3d.amplitude);
    EXPECT_EQ(0, b->view3d.angle[2]);
    b->view3d.angle[2] = 41;
    loop.next_timeout();
    EXPECT_EQ(38, b->view3d.angle[2]);
    EXPECT_EQ(-3, a->view3d.angle[2]);
}

TEST_F(AutoRotation, TectoUnitTurnsTheCommonRotationTwoDegreesATick) {
    set_autoRotAxis(autorot_TECTO, 'Y');
    set_autoRotMode(autorot_TECTO, 1);
    loop.next_timeout();
    expect_matrix(m4_axis_rotation('Y', 4), joint_views.cm_3Dcdef_all);
    set_autoRotMode(autorot_TECTO, 0);
    loop.next_timeout();
    EXPECT_TRUE(loop.timeouts.empty());
}

TEST_F(AutoRotation, UnitWithoutBoundFrameDoesNothing) {
    xyz_3DmodelC.pm = nullptr;
    set_autoRotMode(autorot_C, 1);
    set_autoRotAxis(autorot_C, 'Z');
    EXPECT_TRUE(loop.timeouts.empty());
}
