// Picking in model A's 2D window for real: presses sent to the window at
// the pixel where the view arithmetic puts a stroke of a base letter, the
// OpenGL selection pass under Xvfb, and the picture that follows.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/draw_2d.h"
#include "graphics/graphics_modes.h"
#include "graphics/view_drags.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_view_pixels.h"
#include "gui_support/xvfb_harness.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

const rgb yellow{255, 255, 0};

class Pick2DWindow : public ::testing::Test {
protected:
    void SetUp() override {
        f = show_sample_as_model_A("hairpin.bpl");
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(XtIsManaged(main_window().mainw01));
        ASSERT_TRUE(model_A_2D_window_size(&w, &h));
    }
    void TearDown() override {
        delete_model(0);
        set_graphics_mode(0);
        settle();
    }
    void press(pixel p) {
        click_at(main_window().glw01, p.x, p.y);
        settle();
    }
    frame_t* f = nullptr;
    unsigned w = 0, h = 0;
};

}  // namespace

TEST_F(Pick2DWindow, PressOnALetterPicksItsBase) {
    for (int k : {3, 8, 14}) {
        press(stroke_of(f, w, h, k));
        EXPECT_EQ(k, f->last_base) << "base " << k;
        // No box open: the pick ends the picking.
        EXPECT_EQ(0, f->base_pick);
        EXPECT_EQ(0, f->npicks);
    }
    // Off every letter: a miss.
    const pixel a = pixel_of(f, w, h, f->xy[8][0], f->xy[8][1]);
    const pixel b = pixel_of(f, w, h, f->xy[9][0], f->xy[9][1]);
    press({(a.x + b.x) / 2, (a.y + b.y) / 2});
    EXPECT_EQ(0, f->last_base);
}

// A user presses the middle of a letter. At the sizes the program's own
// windows give (after the load, zoomed in, full screen) a letter is larger
// than the 5 x 5 pixel pick region, and the middle of a C, G or U lies off
// its strokes: the pick hits the square the letter fills.
TEST(Pick2DWindowSizes, PressOnTheMiddleOfEachLetterPicksItsBase) {
    frame_t* f = show_sample_as_model_A("stem_tails.bpl");
    ASSERT_NE(nullptr, f);
    unsigned w = 0, h = 0;
    ASSERT_TRUE(model_A_2D_window_size(&w, &h));
    // Every base of the drawing that the window shows, pressed in `area`.
    auto press_every_letter = [&](Widget area, unsigned ww, unsigned hh, const char* when) {
        int pressed = 0;
        for (int k = 1; k <= f->len; k++) {
            const pixel p = letter_of(f, ww, hh, k);
            if (p.x < 5 || p.y < 5 || p.x > int(ww) - 5 || p.y > int(hh) - 5) continue;
            click_at(area, p.x, p.y);
            settle();
            EXPECT_EQ(k, f->last_base) << when << ": base " << k << " at " << p.x << "," << p.y;
            pressed++;
        }
        return pressed;
    };
    EXPECT_EQ(f->len, press_every_letter(main_window().glw01, w, h, "after the load"));

    // Zoomed in by a button-3 drag with button 1 held, from the last press
    // 160 pixels leftwards.
    XEvent ev{};
    ev.xmotion.type = MotionNotify;
    ev.xmotion.display = XtDisplay(main_window().glw01);
    ev.xmotion.window = XtWindow(main_window().glw01);
    ev.xmotion.x = mx_2D - 160;
    ev.xmotion.y = my_2D;
    XtCallActionProc(main_window().glw01, "move_zoom", &ev, nullptr, 0);
    ASSERT_LT(f->view2d.n, -50.0f);
    refresh_2DmodelA();
    settle();
    EXPECT_GT(press_every_letter(main_window().glw01, w, h, "zoomed in"), 10);
    f->view2d.n = 0.0f;

    // Full screen (the Help key), and back.
    XtCallActionProc(main_window().glw01, "whole_screen", nullptr, nullptr, 0);
    ASSERT_TRUE(wait_until([] { return window_pixels(main_window().glw001).width > 0; }));
    unsigned fw = 0, fh = 0;
    {
        auto c = open_canvas(full_screen_twin(1));
        ASSERT_TRUE(c);
        fw = c->width();
        fh = c->height();
    }
    EXPECT_GT(fw, w);
    refresh_scene();
    settle();
    EXPECT_EQ(f->len, press_every_letter(main_window().glw001, fw, fh, "full screen"));
    XtCallActionProc(main_window().glw001, "whole_screen", nullptr, nullptr, 0);
    settle();
    delete_model(0);
    set_graphics_mode(0);
    settle();
}

TEST_F(Pick2DWindow, TwoLettersWithinThePickRegionAreAMiss) {
    // Base 9 moved two pixels to the right of base 8.
    const pixel p8 = pixel_of(f, w, h, f->xy[8][0], f->xy[8][1]);
    const pixel p8x = pixel_of(f, w, h, f->xy[8][0] + 1.0f, f->xy[8][1]);
    const float units_per_pixel = 1.0f / std::hypot(float(p8x.x - p8.x), float(p8x.y - p8.y));
    const xy_row saved = f->xy[9];
    f->xy[9] = {f->xy[8][0] + 2.0f * units_per_pixel, f->xy[8][1]};
    refresh_2DmodelA();
    settle();
    press(stroke_of(f, w, h, 8));
    EXPECT_EQ(0, f->last_base);
    f->xy[9] = saved;
    press(stroke_of(f, w, h, 8));
    EXPECT_EQ(8, f->last_base);
}

TEST_F(Pick2DWindow, TwoPicksInPairAddModeDrawThePendingPair) {
    // What the secondary-pair box raises in Add mode.
    f->bp_add_mode = f->keep_picking = 1;
    press(stroke_of(f, w, h, 7));
    EXPECT_EQ(1, f->npicks);
    press(stroke_of(f, w, h, 10));
    ASSERT_EQ(1, f->npending_pairs);
    EXPECT_EQ(7, f->pending_pairs[0].base5);
    EXPECT_EQ(10, f->pending_pairs[0].base3);
    EXPECT_EQ(1, f->pending_pairs[0].compact);  // G-A: drawn solid
    rgb_image shot;
    const pixel a = pixel_of(f, w, h, f->xy[7][0], f->xy[7][1]);
    const pixel b = pixel_of(f, w, h, f->xy[10][0], f->xy[10][1]);
    const pixel mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    ASSERT_TRUE(wait_until([&] {
        shot = window_pixels(main_window().glw01);
        return shot.width > 0 && fraction_near(shot, mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4, yellow, 40) > 0.05;
    }));
    keep_screenshot("model_A_2D_pending_pair", shot);
    // Nothing yellow before the second pick's pair was added.
    f->npending_pairs = 0;
    refresh_2DmodelA();
    settle();
    shot = window_pixels(main_window().glw01);
    EXPECT_EQ(0.0, fraction_near(shot, mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4, yellow, 40));
}

TEST_F(Pick2DWindow, PressOnAPairMarksItAndTheReleaseDrawsTheMark) {
    // What the secondary-pair box raises in its delete and inactivate modes.
    f->bp_pick = f->keep_picking = 1;
    auto middle = [&](int k) {
        const pixel a = pixel_of(f, w, h, f->xy[f->pairs[k].base5][0], f->xy[f->pairs[k].base5][1]);
        const pixel b = pixel_of(f, w, h, f->xy[f->pairs[k].base3][0], f->xy[f->pairs[k].base3][1]);
        return pixel{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    const pixel m3 = middle(3), m2 = middle(2);
    auto yellow_at = [&](pixel p) {
        const rgb_image shot = window_pixels(main_window().glw01);
        return fraction_near(shot, p.x - 3, p.y - 3, p.x + 4, p.y + 4, yellow, 40);
    };
    EXPECT_EQ(0.0, yellow_at(m3));
    press(m3);
    EXPECT_EQ(0, f->base_pick);  // a pair pick, not a base pick
    EXPECT_EQ(4, f->picked_pair);
    EXPECT_EQ(1, f->pairs[3].picked);
    EXPECT_EQ(0, f->pairs[2].picked);
    ASSERT_TRUE(wait_until([&] { return yellow_at(m3) > 0.05; }));
    EXPECT_EQ(0.0, yellow_at(m2));
    keep_screenshot("model_A_2D_picked_pair", window_pixels(main_window().glw01));
    // Between two pairs: a miss forgets the picked pair, the mark stays.
    press({(m3.x + m2.x) / 2, (m3.y + m2.y) / 2});
    EXPECT_EQ(0, f->picked_pair);
    EXPECT_EQ(1, f->pairs[3].picked);
}

TEST_F(Pick2DWindow, ShiftPressOnALetterShowsTheNucleotideIn3D) {
    ASSERT_TRUE(f->has_3D);
    f->nucs_mode = 1;  // shown nucleotides drawn with all their atoms
    const int k = 3;   // paired: not shown after the load
    ASSERT_EQ(0, f->nucs[k].shown);
    auto lit = [] {
        const rgb_image shot = window_pixels(main_window().glw02);
        return 1.0 - fraction_near(shot, 0, 0, shot.width, shot.height, {0, 0, 0}, 8);
    };
    refresh_scene();
    settle();
    const double before = lit();
    // Button 1 then Shift: no box open, keep_picking down.
    const pixel p = stroke_of(f, w, h, k);
    XEvent ev{};
    ev.xbutton.type = ButtonPress;
    ev.xbutton.display = XtDisplay(main_window().glw01);
    ev.xbutton.window = XtWindow(main_window().glw01);
    ev.xbutton.x = p.x;
    ev.xbutton.y = p.y;
    ev.xbutton.button = Button1;
    XtCallActionProc(main_window().glw01, "arm1x", &ev, nullptr, 0);
    settle();
    EXPECT_EQ(1, f->nucs[k].shown);
    EXPECT_EQ(0, f->nuc_display_pick);
    EXPECT_EQ(0, f->last_base);
    ASSERT_TRUE(wait_until([&] {
        refresh_scene();
        return lit() > before * 1.05;
    })) << before << " " << lit();
    keep_screenshot("model_A_3D_shown_nucleotide", window_pixels(main_window().glw02));
}
