// Drag arithmetic and press rules of the drawing areas, as tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "graphics/view_drags.h"

namespace {

TEST(ViewDrags, WindowsMapToViewsAndFrames) {
    const struct {
        int window;
        drag_view view;
        int slot, arm1, arm1x;
    } rows[] = {
        {1, drag_view::model2D, 0, 0, 0},        {2, drag_view::model3D, 0, 0, 0},
        {3, drag_view::model2D, 1, 1, 1},        {4, drag_view::model3D, 1, 1, 1},
        {5, drag_view::joint_ab, -1, -1, -1},    {6, drag_view::joint_tecto, -1, 2, -1},
        {7, drag_view::mono2D, 2, 2, -1},        {8, drag_view::mono3D, 2, -1, -1},
        {11, drag_view::model2D, 0, 0, 0},       {12, drag_view::model3D, 0, 0, 0},
        {13, drag_view::model2D, 1, 1, 1},       {14, drag_view::model3D, 1, 1, 1},
        {15, drag_view::joint_ab, -1, 1, 1},     {16, drag_view::joint_tecto, -1, -1, 1},
        {18, drag_view::none, -1, -1, -1},       {0, drag_view::none, -1, -1, -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.view, drag_view_of(r.window)) << r.window;
        EXPECT_EQ(r.slot, view_slot(r.window)) << r.window;
        EXPECT_EQ(r.arm1, arm1_slot(r.window)) << r.window;
        EXPECT_EQ(r.arm1x, arm1x_slot(r.window)) << r.window;
    }
}

TEST(ViewDrags, TurnsAndZoomsPerView) {
    const struct {
        drag_view view;
        int dx, dy;
        float ax, ay, az, zoom;
    } rows[] = {
        // A 10-pixel Z drag turns the 2D view by 10 degrees, the 3D one by 5.
        {drag_view::model2D, 10, 4, 4 * 0.5f, 10 * 0.5f, 10, 10 * 0.5f},
        {drag_view::model3D, 10, 4, 4 * 0.5f, 10 * 0.5f, 10 * 0.5f, 10 * 0.5f},
        // The joint views turn X/Y by whole pixels and zoom by the whole motion.
        {drag_view::joint_ab, 10, -6, -6, 10, 10 * 0.5f, 10},
        {drag_view::joint_tecto, -8, 2, 2, -8, -8 * 0.5f, -8},
        {drag_view::mono2D, 10, 4, 4 * 0.5f, 10 * 0.5f, 10 * 0.5f, 10},
        {drag_view::mono3D, 10, 4, 4 * 0.5f, 10 * 0.5f, 10 * 0.5f, 10},
    };
    for (const auto& r : rows) {
        const drag_turn t = drag_rotation_xy(r.view, r.dx, r.dy);
        EXPECT_FLOAT_EQ(r.ax, t.x) << static_cast<int>(r.view);
        EXPECT_FLOAT_EQ(r.ay, t.y) << static_cast<int>(r.view);
        EXPECT_FLOAT_EQ(r.az, drag_rotation_z(r.view, r.dx)) << static_cast<int>(r.view);
        EXPECT_FLOAT_EQ(r.zoom, drag_zoom(r.view, r.dx)) << static_cast<int>(r.view);
    }
}

TEST(ViewDrags, TranslationFollowsThePointerWithYUp) {
    float x = 1, y = 1;
    drag_translation(6, 4, &x, &y);  // right and down on the screen
    EXPECT_FLOAT_EQ(1 + 3, x);
    EXPECT_FLOAT_EQ(1 - 2, y);
}

TEST(ViewDrags, PressRaisesBasePickUnlessAPairOrStemPickIsUnderWay) {
    auto f = std::make_unique<frame_rec>();
    EXPECT_EQ(1, press_base_pick(*f, 1, true));
    std::int32_t frame_rec::* const words[] = {&frame_rec::bp_pick, &frame_rec::tbp_pick,
        &frame_rec::stem_pick, &frame_rec::stem_stack_pick, &frame_rec::pk_stack_pick,
        &frame_rec::stem_group_mode, &frame_rec::stem_group_pick, &frame_rec::reg_stack_pick,
        &frame_rec::branch_pick,
        // The hide and colour words alone: the stems are still picked by pair.
        &frame_rec::hide_stem_pick, &frame_rec::color_stem_pick};
    for (auto w : words) {
        std::memset(f.get(), 0, sizeof(frame_rec));
        (*f).*w = 1;
        EXPECT_EQ(0, press_base_pick(*f, 1, true));
        EXPECT_EQ(0, press_base_pick(*f, 2, false));
    }
}

TEST(ViewDrags, WithNucleotidesShownA3DPressPicksAtoms) {
    auto f = std::make_unique<frame_rec>();
    f->nucs_mode = 1;
    EXPECT_EQ(0, press_base_pick(*f, 2, true));   // 3D A: atoms
    EXPECT_EQ(0, press_base_pick(*f, 15, true));  // A+B twin
    EXPECT_EQ(1, press_base_pick(*f, 6, true));   // the tecto window keeps bases
    EXPECT_EQ(1, press_base_pick(*f, 1, true));   // 2D: bases
    EXPECT_EQ(1, press_base_pick(*f, 2, false));  // arm1x has no atom rule
    f->rot_seg_pick = 1;                          // a base-oriented box is open
    EXPECT_EQ(1, press_base_pick(*f, 2, true));
}

}  // namespace
