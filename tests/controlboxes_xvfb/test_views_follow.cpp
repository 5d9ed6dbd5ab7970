// Model A's windows follow the frame browser and the mouse, for real: a BPL
// sample of three lists loaded, the browser stepped to frame 2 by clicks,
// and button-3 drags sent as X events to the 2D and 3D windows (pixels and
// view matrices checked; screenshots kept as PNG in the test output).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/frame_browser.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "modelling/bpl_load.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "sample_a_fixture.h"

namespace {

void send(Widget w, int type, unsigned button, unsigned state, int x, int y) {
    Display* dpy = XtDisplay(w);
    XEvent ev{};
    ev.xany.display = dpy;
    ev.xany.window = XtWindow(w);
    if (type == MotionNotify) {
        ev.xmotion.type = MotionNotify;
        ev.xmotion.x = x;
        ev.xmotion.y = y;
        ev.xmotion.state = state;
        ev.xmotion.same_screen = True;
        ev.xmotion.root = RootWindowOfScreen(XtScreen(w));
    } else {
        ev.xbutton.type = type;
        ev.xbutton.x = x;
        ev.xbutton.y = y;
        ev.xbutton.button = button;
        ev.xbutton.state = state;
        ev.xbutton.same_screen = True;
        ev.xbutton.root = RootWindowOfScreen(XtScreen(w));
    }
    XSendEvent(dpy, XtWindow(w), False, NoEventMask, &ev);
    XFlush(dpy);
}

// A button-3 drag of dx pixels to the right (and dy down), with button 2
// held for a turn about Z (held_mask Button2Mask) or alone for X and Y.
void drag3(Widget w, int dx, unsigned held_mask, int dy = 0) {
    const int x = 150, y = 200;
    send(w, ButtonPress, Button3, held_mask, x, y);
    send(w, MotionNotify, 0, held_mask | Button3Mask, x + dx / 2, y + dy / 2);
    send(w, MotionNotify, 0, held_mask | Button3Mask, x + dx, y + dy);
    send(w, ButtonRelease, Button3, held_mask | Button3Mask, x + dx, y + dy);
    settle();
}

using ViewsFollow = SampleModelA;

TEST_F(ViewsFollow, SteppingToFrameTwoRedrawsModelAsWindows) {
    ASSERT_TRUE(XtIsManaged(box_form("form_BPL")));
    const rgb_image d2_0 = window_pixels(main_window().glw01), d3_0 = window_pixels(main_window().glw02);
    keep_screenshot("browser_frame0_2D", d2_0);
    keep_screenshot("browser_frame0_3D", d3_0);
    ASSERT_GT(fraction_drawn(d2_0), 0.001) << "frame 0 is not drawn in the 2D window";
    ASSERT_GT(fraction_drawn(d3_0), 0.001) << "frame 0 is not drawn in the 3D window";

    Widget step = XtNameToWidget(box_form("form_BPL"), "buttonboxCtrl.step->");
    ASSERT_NE(nullptr, step);
    click(step);
    ASSERT_TRUE(wait_until([] { return Frame[0] == 1; }));
    click(step);
    ASSERT_TRUE(wait_until([] { return Frame[0] == 2; }));
    settle();
    const rgb_image d2_2 = window_pixels(main_window().glw01), d3_2 = window_pixels(main_window().glw02);
    keep_screenshot("browser_frame2_2D", d2_2);
    keep_screenshot("browser_frame2_3D", d3_2);
    EXPECT_GT(fraction_changed(d2_0, d2_2), 0.002) << "the 2D window still shows frame 0";
    EXPECT_GT(fraction_changed(d3_0, d3_2), 0.002) << "the 3D window still shows frame 0";
}

TEST_F(ViewsFollow, ButtonThreeDragTurnsThe3DPicture) {
    frame_t* f = current_frame(0);
    const rgb_image before = window_pixels(main_window().glw02);
    drag3(main_window().glw02, 40, 0);
    const rgb_image after = window_pixels(main_window().glw02);
    keep_screenshot("drag_3D_before", before);
    keep_screenshot("drag_3D_after", after);
    EXPECT_GT(fraction_changed(before, after), 0.002);
    // 40 pixels to the right: 20 degrees about Y in all.
    EXPECT_NEAR(std::cos(20.0 * M_PI / 180.0), f->view3d.rot[0], 1e-4);
    EXPECT_NEAR(-std::sin(20.0 * M_PI / 180.0), f->view3d.rot[2], 1e-4);
    // The turn a drag drew last is the turn kept: the next redraw shows the
    // same picture, in the 3D and in the 2D window (a turn about X and Y).
    for (Widget w : {main_window().glw02, main_window().glw01}) {
        drag3(w, 30, 0, 40);
        const rgb_image dragged = window_pixels(w);
        if (w == main_window().glw02) refresh_3DmodelA();
        else refresh_2DmodelA();
        settle();
        EXPECT_EQ(0.0, fraction_changed(dragged, window_pixels(w))) << (w == main_window().glw02 ? "3D" : "2D");
    }
}

TEST_F(ViewsFollow, TenPixelZDragTurns2DByTenAnd3DByFive) {
    frame_t* f = current_frame(0);
    drag3(main_window().glw01, 10, Button2Mask);
    EXPECT_NEAR(std::cos(10.0 * M_PI / 180.0), f->view2d.rot[0], 1e-4);
    EXPECT_NEAR(std::sin(10.0 * M_PI / 180.0), f->view2d.rot[1], 1e-4);
    drag3(main_window().glw02, 10, Button2Mask);
    EXPECT_NEAR(std::cos(5.0 * M_PI / 180.0), f->view3d.rot[0], 1e-4);
    EXPECT_NEAR(std::sin(5.0 * M_PI / 180.0), f->view3d.rot[1], 1e-4);
}

TEST_F(ViewsFollow, ZoomAndTranslationDrags) {
    frame_t* f = current_frame(0);
    const float zoom = f->view2d.n;
    send(main_window().glw01, ButtonPress, Button3, Button1Mask, 100, 100);
    send(main_window().glw01, MotionNotify, 0, Button1Mask | Button3Mask, 130, 100);
    settle();
    EXPECT_FLOAT_EQ(zoom + 15, f->view2d.n);  // half the motion in model A's windows
    send(main_window().glw02, ButtonPress, Button2, 0, 100, 100);
    send(main_window().glw02, MotionNotify, 0, Button2Mask, 110, 120);
    settle();
    EXPECT_FLOAT_EQ(5, f->view3d.user_t[0]);
    EXPECT_FLOAT_EQ(-10, f->view3d.user_t[1]);
}

}  // namespace

