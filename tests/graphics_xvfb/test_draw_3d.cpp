// 3D views drawn for real in the program's windows under Xvfb: model A of a
// sample in its 3D window, and models A and B superposed in mode 8, checked
// on the windows' pixels (screenshots kept as PNG in the test output).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "graphics/graphics_modes.h"
#include "graphics/views_joint.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/main_window.h"
#include "../graphics/test_draw_3d_fixture.h"

using namespace g3d;

namespace {

double fraction(const rgb_image& img, rgb c) { return fraction_near(img, 0, 0, img.width, img.height, c, 40); }

// Loads a sample in batch fashion (no dialogs), then back to the program.
frame_t* load_quietly(int slot, const std::string& name) {
    frame_t* f = load_named(slot, name);
    interactive_mode_flag = 1;
    // As the File menu does: the panel windows replace the title page.
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtManageChild(main_window().form0);
    return f;
}

class Views3DWindows : public ::testing::Test {
protected:
    void SetUp() override { start_program_window(); }
    void TearDown() override {
        empty_slot(1);
        empty_slot(0);
        set_graphics_mode(0);
        settle();
    }
};

const rgb white{255, 255, 255}, red{255, 0, 0}, magenta{255, 0, 255}, cyan{0, 255, 255}, green{0, 255, 0},
    yellow{255, 255, 0};

}  // namespace

TEST_F(Views3DWindows, ModelAOfASampleInItsThreeDWindow) {
    frame_t* a = load_quietly(0, "cloverleaf");
    ASSERT_NE(nullptr, a);
    a->splinefit = 0;  // the atom trace with its base-letter markers
    graphics_windows(1);
    rgb_image shot;
    ASSERT_TRUE(wait_until([&] {
        refresh_scene();
        shot = window_pixels(main_window().glw02);
        return shot.width > 0 && fraction(shot, white) > 0.002;
    })) << shot.width << " " << fraction(shot, white) << " " << fraction(shot, {0, 0, 0}) << " scale "
        << a->view3d.scale[0] << " mode " << graphics_mode;
    keep_screenshot("model_A_3D", shot);
    // Backbone in white, markers in the four base-letter colours, on black.
    EXPECT_GT(fraction(shot, {0, 0, 0}), 0.5);
    for (rgb c : {magenta, cyan, green, yellow}) EXPECT_GT(fraction(shot, c), 0.0002) << int(c.r) << int(c.g) << int(c.b);
    // The model is fitted: it stays clear of the window's border rows.
    EXPECT_LT(fraction_near(shot, 0, 0, shot.width, 3, white, 40), 0.01);
}

TEST_F(Views3DWindows, ModelsAAndBSuperposedInModeEight) {
    frame_t* a = load_quietly(0, "cloverleaf");
    frame_t* b = load_quietly(1, "cloverleaf");
    ASSERT_TRUE(a && b);
    for (frame_t* f : {a, b}) {
        f->splinefit = 1;
        f->show_cbonds = 0;
        f->nuc_markers_mode = 0;
    }
    // B in red, moved aside: drawn over A without clearing, both show.
    b->backbone_color[1].value = 0;
    b->backbone_color[2].value = 0;
    graphics_windows(8);
    b->view3d.user_t[0] = 25;
    rgb_image shot;
    ASSERT_TRUE(wait_until([&] {
        refresh_scene();
        shot = window_pixels(main_window().glw05);
        return shot.width > 0 && fraction(shot, red) > 0.002;
    }));
    keep_screenshot("models_AB_mode8", shot);
    EXPECT_GT(fraction(shot, white), 0.002);
    EXPECT_GT(fraction(shot, red), 0.002);
    // Without the offset B lies exactly over A: the red covers the white.
    b->view3d.user_t[0] = 0;
    rgb_image over;
    wait_until([&] {
        refresh_scene();
        over = window_pixels(main_window().glw05);
        return fraction(over, red) > 0.002 && fraction(over, white) < 0.2 * fraction(shot, white);
    });
    keep_screenshot("models_AB_mode8_superposed", over);
    EXPECT_GT(fraction(over, red), 0.002);
    EXPECT_LT(fraction(over, white), 0.2 * fraction(shot, white));
}
