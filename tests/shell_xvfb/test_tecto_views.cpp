// The first tecto monomer's windows (glw07, glw08) after a TPL list is
// applied and "2D & 3D mono #1" chosen: the monomer drawn whole and centred,
// before and after the panels' Reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/tecto_assembly.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

// The picture fills a good part of the window, keeps off its edges and has
// its middle near the window's middle.
void expect_whole_and_centred(const rgb_image& im, const char* what) {
    ASSERT_GT(im.width, 50) << what;
    const pixel_box b = drawn_box(im);
    ASSERT_LE(b.x0, b.x1) << what << ": nothing drawn";
    EXPECT_GT(b.x0, 1) << what;
    EXPECT_GT(b.y0, 1) << what;
    EXPECT_LT(b.x1, im.width - 2) << what;
    EXPECT_LT(b.y1, im.height - 2) << what;
    const int side = std::min(im.width, im.height);
    EXPECT_GT(std::max(b.x1 - b.x0, b.y1 - b.y0), side / 2) << what;
    EXPECT_LE(std::abs((b.x0 + b.x1) - im.width) / 2, im.width / 10) << what;
    EXPECT_LE(std::abs((b.y0 + b.y1) - im.height) / 2, im.height / 10) << what;
}

class TectoMonomerViews : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        if (main_window().title_page) XtUnmanageChild(main_window().title_page);
        if (main_window().form0) XtManageChild(main_window().form0);
        delete_model(2);
        settle();
        const std::string tpl = source_dir() + "/samples/TPLfiles";
        testing::internal::CaptureStderr();
        ASSERT_EQ(1, load_TPL_path(tpl + "/kiss_square.tpl", tpl, "kiss_square.tpl", 0, 1));
        testing::internal::GetCapturedStderr();
        settle();
        f = slotC_frame1();
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(f->has_3D);
    }
    void TearDown() override {
        delete_model(2);
        mono_count = 0;
        set_graphics_mode(0);
        settle();
    }
    // The window's picture once it shows something.
    rgb_image shot(Widget w) {
        rgb_image im;
        wait_until([&] {
            im = window_pixels(w);
            return fraction_drawn(im) > 0.001;
        });
        return im;
    }
    frame_t* f = nullptr;
};

}  // namespace

TEST_F(TectoMonomerViews, MonomerOneIsDrawnWholeAndCentredAndResetKeepsIt) {
    // The monomer files keep the views they were saved with: far off.
    f->view3d.centre[0] += 500;
    f->view3d.scale[0] = f->view3d.scale[1] = f->view3d.scale[2] *= 6;
    f->view2d.centre[1] -= 400;
    graphics_windows(9);
    settle();
    rgb_image three = shot(main_window().glw08), two = shot(main_window().glw07);
    keep_screenshot("tecto_monomer1_3D", three);
    keep_screenshot("tecto_monomer1_2D", two);
    expect_whole_and_centred(three, "3D");
    expect_whole_and_centred(two, "2D");

    // Turned and moved, then Reset: back whole and centred.
    f->view3d.user_t[0] = 150;
    f->view3d.angle[1] = 70;
    updatemat3D(f, 'Y');
    xrefresh_3DmodelC(0);
    settle();
    xrefresh_3DmodelC(1);
    xrefresh_2DmodelC(1);
    settle();
    three = shot(main_window().glw08);
    keep_screenshot("tecto_monomer1_3D_reset", three);
    expect_whole_and_centred(three, "3D after Reset");
    expect_whole_and_centred(shot(main_window().glw07), "2D after Reset");
}
