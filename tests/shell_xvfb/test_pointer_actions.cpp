// The registered actions, the translation table on every drawing area and
// the full-screen swap.
#include <gtest/gtest.h>

#include <string>

#include <Xm/Xm.h>

#include "gui_support/xvfb_harness.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/pointer_actions.h"

namespace {

std::string last_warning;
void record_warning(String msg) { last_warning = msg ? msg : "?"; }

class PointerActions : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        XtAppSetWarningHandler(app_context, record_warning);
        last_warning.clear();
    }
};

XEvent button_event(Widget w, int type, int x, int y) {
    XEvent ev{};
    ev.xbutton.type = type;
    ev.xbutton.display = XtDisplay(w);
    ev.xbutton.window = XtWindow(w);
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.button = Button1;
    return ev;
}

}  // namespace

// Of the 14 actions, "quit" and "whole_screen" act; the press and drag
// actions only record the pointer position for now (picks and view moves
// come with the views); "disarm1", "disarm2" and "disarm3" do nothing yet.
TEST_F(PointerActions, AllFourteenActionsAreRegistered) {
    const char* names[] = {"arm1", "arm1x", "arm1COM", "disarm1", "move_trans", "arm2", "disarm2",
                           "arm3", "disarm3", "move_rot_xy", "move_rot_z", "move_zoom"};
    for (const char* name : names) {
        XEvent ev = button_event(glw01, ButtonPress, 5, 6);
        XtCallActionProc(glw01, name, &ev, nullptr, 0);
        EXPECT_EQ("", last_warning) << name;
        last_warning.clear();
    }
    // "quit" ends the process: run it in a child started afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            XtCallActionProc(glw01, "quit", nullptr, nullptr, 0);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    XtCallActionProc(glw01, "no_such_action", nullptr, nullptr, 0);
    EXPECT_NE("", last_warning) << "an unknown action warns, so silence above means registered";
}

TEST_F(PointerActions, PressesAndDragsRecordThePointer) {
    XEvent press = button_event(glw02, ButtonPress, 10, 20);
    XtCallActionProc(glw02, "arm3", &press, nullptr, 0);
    EXPECT_EQ(10, mx_2D);
    EXPECT_EQ(20, my_2D);
    EXPECT_EQ(10, omx_2D);
    XEvent motion{};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.x = 17;
    motion.xmotion.y = 25;
    XtCallActionProc(glw02, "move_rot_xy", &motion, nullptr, 0);
    EXPECT_EQ(17, mx_2D);
    EXPECT_EQ(25, my_2D);
    EXPECT_EQ(10, omx_2D);
    EXPECT_EQ(20, omy_2D);
}

TEST_F(PointerActions, TranslationTableIsInstalledOnEveryDrawingArea) {
    // A real button press sent to the area reaches arm1 through the table.
    for (Widget w : {glw01, glw04, glw05, glw08}) {
        mx_2D = my_2D = -1;
        XEvent ev = button_event(w, ButtonPress, 33, 44);
        XtDispatchEvent(&ev);
        EXPECT_EQ(33, mx_2D);
        EXPECT_EQ(44, my_2D);
    }
}

TEST_F(PointerActions, WholeScreenSwapsAPanelWithItsTwinAndBack) {
    const struct {
        Widget panel, twin;
    } pairs[] = {{glw01, glw001}, {glw02, glw002}, {glw03, glw003},
                 {glw04, glw004}, {glw05, glw005}, {glw06, glw006}};
    for (const auto& p : pairs) {
        XtCallActionProc(p.panel, "whole_screen", nullptr, nullptr, 0);
        settle();
        EXPECT_EQ(1, whole_screen_flag);
        EXPECT_FALSE(XtIsManaged(top_form));
        EXPECT_TRUE(XtIsManaged(p.twin));
        XtCallActionProc(p.twin, "whole_screen", nullptr, nullptr, 0);
        settle();
        EXPECT_EQ(0, whole_screen_flag);
        EXPECT_TRUE(XtIsManaged(top_form));
        EXPECT_FALSE(XtIsManaged(p.twin));
    }
    // The tecto monomer windows have no twin: nothing changes.
    for (Widget w : {glw07, glw08}) {
        XtCallActionProc(w, "whole_screen", nullptr, nullptr, 0);
        settle();
        EXPECT_EQ(0, whole_screen_flag);
        EXPECT_TRUE(XtIsManaged(top_form));
    }
}
