// The arrow units against a fake event loop: what a press, its repeats and
// the release change, the folds, the clamp of the rotation scale, the
// auto-rotation pause around a held arrow, and the Reset buttons.
#include <gtest/gtest.h>

#include "view_controls_fixture.h"

using ArrowUnits = ViewControlsTest;

TEST_F(ArrowUnits, EachRowStepsItsTargetAtThePressAndAtEveryRepeat) {
    const struct {
        const char* row;
        xyz_unit* unit;
        char letter;
        bool rotate;
        int sign;
        float* target;
        float per_step;
    } cases[] = {
        {"2D x+", &xyz_2DmodelA, 'x', false, 1, &a->view2d.user_t[0], 5},
        {"2D y-", &xyz_2DmodelB, 'y', false, -1, &b->view2d.user_t[1], -5},
        {"2D n+", &xyz_2DmodelA, 'n', false, 1, &a->view2d.n, 5},
        {"2D Y-", &xyz_2DmodelA, 'Y', true, -1, &a->view2d.angle[1], -1},
        {"3D z-", &xyz_3DmodelB, 'z', false, -1, &b->view3d.user_t[2], -5},
        {"3D n-", &xyz_3DmodelA, 'n', false, -1, &a->view3d.n, -5},
        {"3D Z+", &xyz_3DmodelA, 'Z', true, 1, &a->view3d.angle[2], 1},
        {"3D s+", &xyz_3DmodelA, 's', true, 1, &xyz_3DmodelA.rot_scale, 0.1f},
        {"A+B x+ (A)", &xyz_3DmodelAB, 'x', false, 1, &a->view3d.user_t[0], 0.5f},
        {"A+B x+ (B)", &xyz_3DmodelAB, 'x', false, 1, &b->view3d.user_t[0], 0.5f},
        {"A+B n-", &xyz_3DmodelAB, 'n', false, -1, &b->view3d.n, -5},
        {"A+B s-", &xyz_3DmodelAB, 's', true, -1, &xyz_3DmodelAB.rot_scale, -0.1f},
        {"tecto y+", &xyz_3DmodelTECTO, 'y', false, 1, &joint_views.trans_3Dcdef_all[1], 5},
    };
    for (const auto& c : cases) {
        const float before = *c.target;
        if (c.rotate) setupRotate(*c.unit, c.letter, c.sign);
        else setupTranslate(*c.unit, c.letter, c.sign);
        EXPECT_NEAR(before + c.per_step, *c.target, 1e-5) << c.row << ": the press steps once";
        loop.idle_passes(2);
        EXPECT_NEAR(before + 3 * c.per_step, *c.target, 1e-5) << c.row;
        cleanup(*c.unit);
        EXPECT_TRUE(loop.idle.empty()) << c.row << ": the release ends the repeat";
        c.unit->rot_scale = 1.0f;
    }
}

TEST_F(ArrowUnits, ReleaseFoldsTheHeldTurnIntoTheStoredRotation) {
    setupRotate(xyz_3DmodelA, 'X', 1);
    loop.idle_passes(2);
    EXPECT_FLOAT_EQ(3, a->view3d.angle[0]);
    expect_matrix(m4_identity(), a->view3d.rot);
    cleanup(xyz_3DmodelA);
    EXPECT_EQ(0, a->view3d.angle[0]);
    expect_matrix(m4_axis_rotation('X', 3), a->view3d.rot);

    // 2D turns a degree per repeat whatever the rotation scale.
    m4_store(m4_identity(), b->view2d.rot);
    xyz_2DmodelB.rot_scale = 5;
    setupRotate(xyz_2DmodelB, 'Z', -1);
    loop.idle_passes(1);
    cleanup(xyz_2DmodelB);
    EXPECT_EQ(0, b->view2d.angle[2]);
    expect_matrix(m4_axis_rotation('Z', -2), b->view2d.rot);

    // A+B: every repeat turns the joint matrix by half the rotation scale;
    // the release carries only the angle auto-rotation left on the axis into
    // each frame's own rotation.
    a->view3d.angle[0] = 10;
    setupRotate(xyz_3DmodelAB, 'X', -1);
    loop.idle_passes(3);
    expect_matrix(m4_axis_rotation('X', -2), joint_views.cm_3Dab);
    cleanup(xyz_3DmodelAB);
    expect_matrix(m4_axis_rotation('X', -2), joint_views.cm_3Dab);
    expect_matrix(m4_axis_rotation('X', 13), a->view3d.rot);
    expect_matrix(m4_identity(), b->view3d.rot);
    EXPECT_EQ(0, a->view3d.angle[0]);
}

TEST_F(ArrowUnits, RotationScaleClampsAtZeroAndActsFromTheNextPress) {
    setupRotate(xyz_3DmodelAB, 's', -1);
    loop.idle_passes(14);
    EXPECT_EQ(0, xyz_3DmodelAB.rot_scale);
    cleanup(xyz_3DmodelAB);
    setupRotate(xyz_3DmodelAB, 'Y', 1);
    loop.idle_passes(3);
    cleanup(xyz_3DmodelAB);
    expect_matrix(m4_identity(), joint_views.cm_3Dab);  // nothing turns at scale 0

    // The step is the scale at the press.
    xyz_3DmodelA.rot_scale = 2;
    setupRotate(xyz_3DmodelA, 'Y', 1);
    xyz_3DmodelA.rot_scale = 7;
    loop.idle_passes(1);
    EXPECT_FLOAT_EQ(4, a->view3d.angle[1]);
    cleanup(xyz_3DmodelA);

    reset_rotate(xyz_3DmodelAB);
    EXPECT_EQ(1.0f, xyz_3DmodelAB.rot_scale);
}

TEST_F(ArrowUnits, HeldArrowPausesTheWindowsAutoRotation) {
    a->view3d.autorot_mode = 1;
    b->view3d.autorot_mode = 2;
    setupTranslate(xyz_3DmodelAB, 'z', 1);
    EXPECT_EQ(0, a->view3d.autorot_mode);
    EXPECT_EQ(0, b->view3d.autorot_mode);
    EXPECT_EQ(2, b->view3d.autorot_saved);
    cleanup(xyz_3DmodelAB);
    EXPECT_EQ(1, a->view3d.autorot_mode);
    EXPECT_EQ(2, b->view3d.autorot_mode);
    EXPECT_EQ(1u, loop.timeouts.size()) << "one chain turns the A+B window again";
    end_chains();

    // A new press ends the running repeat first: one repeat at a time.
    setupTranslate(xyz_3DmodelB, 'x', 1);
    setupTranslate(xyz_3DmodelB, 'y', 1);
    loop.idle_passes(1);
    EXPECT_EQ(1u, loop.idle.size());
    EXPECT_FLOAT_EQ(5, b->view3d.user_t[0]);
    EXPECT_FLOAT_EQ(10, b->view3d.user_t[1]);
    cleanup(xyz_3DmodelB);

    // A release without a repeat changes nothing and resumes nothing; a
    // letter the unit has no row for registers nothing and pauses nothing.
    a->view3d.autorot_mode = 1;
    interruptAutoRot(5);
    cleanup(xyz_3DmodelAB);
    EXPECT_EQ(0, a->view3d.autorot_mode);
    a->view3d.autorot_mode = 1;
    setupRotate(xyz_2DmodelA, 's', 1);
    setupTranslate(xyz_3DmodelAB, 'q', 1);
    EXPECT_TRUE(loop.idle.empty());
    EXPECT_EQ(1, a->view3d.autorot_mode);
}

TEST_F(ArrowUnits, ResetButtonsRestoreTheHomeValues) {
    const float home[3] = {1, 2, 3};
    std::copy(home, home + 3, a->view3d.user_t_home);
    a->view3d.n_home = 7;
    a->view3d.user_t[0] = 9;
    a->view3d.n = 20;
    m4_store(m4_axis_rotation('Z', 10), a->view3d.rot_home);
    m4_store(m4_axis_rotation('Y', 30), a->view3d.rot);
    xyz_3DmodelA.rot_scale = 0.3f;
    reset_trans(xyz_3DmodelA);
    EXPECT_FLOAT_EQ(2, a->view3d.user_t[1]);
    EXPECT_FLOAT_EQ(7, a->view3d.n);
    expect_matrix(m4_axis_rotation('Y', 30), a->view3d.rot);
    reset_rotate(xyz_3DmodelA);
    expect_matrix(m4_axis_rotation('Z', 10), a->view3d.rot);
    EXPECT_EQ(1.0f, xyz_3DmodelA.rot_scale);

    b->view2d.user_t[0] = 4;
    b->view2d.n = 3;
    m4_store(m4_axis_rotation('Z', 5), b->view2d.rot);
    reset_trans(xyz_2DmodelB);
    EXPECT_EQ(0, b->view2d.user_t[0]);
    EXPECT_EQ(0, b->view2d.n);
    reset_rotate(xyz_2DmodelB);
    expect_matrix(m4_identity(), b->view2d.rot);

    // A+B: the translation Reset leaves the joint matrix, the rotation Reset
    // the translations.
    m4_store(m4_axis_rotation('X', 20), joint_views.cm_3Dab);
    b->view3d.user_t[2] = 6;
    reset_trans(xyz_3DmodelAB);
    EXPECT_EQ(0, b->view3d.user_t[2]);
    EXPECT_FLOAT_EQ(3, a->view3d.user_t[2]);
    expect_matrix(m4_axis_rotation('X', 20), joint_views.cm_3Dab);
    b->view3d.user_t[2] = 6;
    reset_rotate(xyz_3DmodelAB);
    expect_matrix(m4_identity(), joint_views.cm_3Dab);
    EXPECT_EQ(6, b->view3d.user_t[2]);
}

TEST_F(ArrowUnits, RepeatWorksOnTheFrameBoundNow) {
    setupTranslate(xyz_3DmodelA, 'x', 1);
    delete_model(0);  // the bound frame goes while the arrow is held
    a = nullptr;
    EXPECT_EQ(nullptr, unit_frame(xyz_3DmodelA));
    loop.idle_passes(2);
    cleanup(xyz_3DmodelA);
    new_slot_frames(0, 1);
    a = current_frame(0);
    setup_xyzControls_3DmodelA();
    setupTranslate(xyz_3DmodelA, 'x', 1);
    EXPECT_FLOAT_EQ(5, a->view3d.user_t[0]);
}
