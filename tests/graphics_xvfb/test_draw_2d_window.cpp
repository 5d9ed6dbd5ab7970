// The 2D drawing for real: a sample BPL file loaded into model A is drawn in
// model A's 2D window under Xvfb and checked on the window's pixels
// (screenshots kept as PNG in the test output).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "graphics/graphics_modes.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "modelling/bpl_load.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

double share(const rgb_image& img, rgb c) { return fraction_near(img, 0, 0, img.width, img.height, c, 30); }

const rgb white{255, 255, 255}, red{255, 0, 0}, stem_colour{125, 255, 255}, magenta{255, 0, 255};

class Draw2DWindow : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        if (main_window().title_page) XtUnmanageChild(main_window().title_page);
        XtManageChild(main_window().form0);
        delete_model(0);
    }
    void TearDown() override {
        delete_model(0);
        set_graphics_mode(0);
        settle();
    }
};

}  // namespace

TEST_F(Draw2DWindow, SampleFrameDrawnInModelAs2DWindow) {
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/tertiary.bpl"));
    frame_t* f = current_frame(0);
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(2, graphics_mode);
    ASSERT_TRUE(XtIsManaged(main_window().mainw01));
    rgb_image shot;
    ASSERT_TRUE(wait_until([&] {
        refresh_2DmodelA();
        shot = window_pixels(main_window().glw01);
        return shot.width > 0 && share(shot, white) > 0.002;
    }));
    keep_screenshot("model_A_2D_tertiary", shot);
    // Letters and backbone in white, pair bonds in the stem colour, the
    // tertiary pairs in red, on black.
    EXPECT_GT(share(shot, {0, 0, 0}), 0.6);
    EXPECT_GT(share(shot, white), 0.002);
    EXPECT_GT(share(shot, stem_colour), 0.0005);
    EXPECT_GT(share(shot, red), 0.0005);
    // Fitted: inside the window, its longer side near 0.95 of the window's
    // shorter side.
    const pixel_box b = drawn_box(shot);
    EXPECT_GT(b.x0, 2);
    EXPECT_GT(b.y0, 2);
    EXPECT_LT(b.x1, shot.width - 3);
    EXPECT_LT(b.y1, shot.height - 3);
    const int side = std::min(shot.width, shot.height);
    EXPECT_GT(std::max(b.x1 - b.x0, b.y1 - b.y0), side * 0.8);

    // The letters: a colour segment over the whole chain draws them again in
    // magenta; with the letters hidden (points mode) they are gone from the
    // main pass, and the picture keeps its place.
    f->nuser_segments = 1;
    f->user_segments[0].first = 1;
    f->user_segments[0].last = static_cast<std::int16_t>(f->len);
    f->user_segments[0].red.value = 255;
    f->user_segments[0].green.value = 0;
    f->user_segments[0].blue.value = 255;
    refresh_2DmodelA();
    settle();
    const rgb_image lettered = window_pixels(main_window().glw01);
    keep_screenshot("model_A_2D_magenta_letters", lettered);
    EXPECT_GT(share(lettered, magenta), 0.002);
    EXPECT_LT(share(lettered, white), share(shot, white));
    f->nuser_segments = 0;
    f->points_mode = 1;
    refresh_2DmodelA();
    settle();
    const rgb_image points = window_pixels(main_window().glw01);
    keep_screenshot("model_A_2D_points_mode", points);
    EXPECT_EQ(0.0, share(points, magenta));
    EXPECT_GT(share(points, stem_colour), 0.0005);
}

TEST_F(Draw2DWindow, PickedBaseLabelIsDrawnInRaster) {
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
    frame_t* f = current_frame(0);
    ASSERT_NE(nullptr, f);
    f->base_pick = 1;
    f->npicks = 1;
    f->pick1 = f->last_base = 3;
    rgb_image shot;
    ASSERT_TRUE(wait_until([&] {
        refresh_2DmodelA();
        shot = window_pixels(main_window().glw01);
        return shot.width > 0 && share(shot, red) > 0.0002;
    }));
    keep_screenshot("model_A_2D_picked_base", shot);
    // The label "A(3)" sits at (10, 10) from the lower left corner, in red.
    const int h = shot.height;
    EXPECT_GT(fraction_near(shot, 8, h - 30, 60, h - 8, red, 30), 0.02);
}

TEST_F(Draw2DWindow, OuterLettersShowWholeInsideTheFit) {
    // Samples whose outer bases lie on the edges of their box: the fit leaves
    // at least the 0.95 gap (2.5% of the shorter side) free of any stroke.
    for (const char* name : {"hairpin", "pseudoknot", "cloverleaf", "stem_tails"}) {
        delete_model(0);
        ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/" + name + ".bpl")) << name;
        rgb_image shot;
        ASSERT_TRUE(wait_until([&] {
            refresh_2DmodelA();
            shot = window_pixels(main_window().glw01);
            return shot.width > 0 && share(shot, white) > 0.001;
        })) << name;
        keep_screenshot(std::string("model_A_2D_margin_") + name, shot);
        const pixel_box b = drawn_box(shot);
        const int gap = static_cast<int>(0.025 * std::min(shot.width, shot.height)) - 1;
        EXPECT_GE(b.x0, gap) << name;
        EXPECT_GE(b.y0, gap) << name;
        EXPECT_LT(b.x1, shot.width - gap) << name;
        EXPECT_LT(b.y1, shot.height - gap) << name;
    }
}
