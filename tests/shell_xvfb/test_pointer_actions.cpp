// The registered actions, the translation table on every drawing area, the
// frames presses act on, the auto-rotation pause and the full-screen swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "modelling/bpl_load.h"
#include "model/model_store.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/pointer_actions.h"
#include "support/test_support.h"

namespace {

// Binding a reference at static initialization copies no widgets, so the fields are read when a
// test uses them, after SetUp has started the window.
const main_window_widgets& mw = main_window();  // the program's widgets

// Kept at namespace scope because an Xt warning handler is a plain function pointer that carries
// no client data.
std::string last_warning;
// A null message is stored as "?", so that an empty last_warning still means that no warning came.
void record_warning(String msg) { last_warning = msg ? msg : "?"; }

// Turns Xt warnings into a testable string. The handler goes in after start_program_window, and
// the text is cleared last so that warnings from startup or an earlier test don't count. There is
// no TearDown here, so a test that loads a model deletes it itself.
class PointerActions : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        XtAppSetWarningHandler(app_context, record_warning);
        last_warning.clear();
    }
};

// Builds a Button1 event with the other fields zero, hence no modifier keys. Display and window
// are filled in because XtDispatchEvent finds the target widget from them; XtCallActionProc is
// handed its widget directly.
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

TEST_F(PointerActions, AllFourteenActionsAreRegistered) {
    // These twelve plus "quit" below make thirteen; the fourteenth, "whole_screen", is exercised
    // in the full-screen tests.
    const char* names[] = {"arm1", "arm1x", "arm1COM", "disarm1", "move_trans", "arm2", "disarm2",
                           "arm3", "disarm3", "move_rot_xy", "move_rot_z", "move_zoom"};
    for (const char* name : names) {
        XEvent ev = button_event(mw.glw01, ButtonPress, 5, 6);
        XtCallActionProc(mw.glw01, name, &ev, nullptr, 0);
        EXPECT_EQ("", last_warning) << name;
        last_warning.clear();
    }
    // "quit" ends the process: run it in a child started afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit status 3 marks a "quit" that returned to its caller, which keeps it distinct from the
    // expected status 0.
    EXPECT_EXIT(
        {
            XtCallActionProc(mw.glw01, "quit", nullptr, nullptr, 0);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    XtCallActionProc(mw.glw01, "no_such_action", nullptr, nullptr, 0);
    EXPECT_NE("", last_warning) << "an unknown action warns, so silence above means registered";
}

TEST_F(PointerActions, PressesAndDragsRecordThePointer) {
    XEvent press = button_event(mw.glw02, ButtonPress, 10, 20);
    XtCallActionProc(mw.glw02, "arm3", &press, nullptr, 0);
    EXPECT_EQ(10, mx_2D);
    EXPECT_EQ(20, my_2D);
    EXPECT_EQ(10, omx_2D);
    // The drag moves mx_2D and my_2D to 17, 25 while omx_2D and omy_2D keep the press point 10,
    // 20, so the offset from the press is 7, 5.
    XEvent motion{};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.x = 17;
    motion.xmotion.y = 25;
    XtCallActionProc(mw.glw02, "move_rot_xy", &motion, nullptr, 0);
    EXPECT_EQ(17, mx_2D);
    EXPECT_EQ(25, my_2D);
    EXPECT_EQ(10, omx_2D);
    EXPECT_EQ(20, omy_2D);
}

TEST_F(PointerActions, TranslationTableIsInstalledOnEveryDrawingArea) {
    // A real button press sent to the area reaches arm1 through the table.
    for (Widget w : {mw.glw01, mw.glw04, mw.glw05, mw.glw08}) {
        // Reset for each area, since all four get the same 33, 44 and a value left by the previous
        // area would pass for a new one.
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
    } pairs[] = {{mw.glw01, mw.glw001}, {mw.glw02, mw.glw002}, {mw.glw03, mw.glw003},
                 {mw.glw04, mw.glw004}, {mw.glw05, mw.glw005}, {mw.glw06, mw.glw006}};
    // Each pair must be swapped back before the next begins, because whole_screen_flag and
    // top_form are shared by all panels.
    for (const auto& p : pairs) {
        XtCallActionProc(p.panel, "whole_screen", nullptr, nullptr, 0);
        settle();
        EXPECT_EQ(1, whole_screen_flag);
        EXPECT_FALSE(XtIsManaged(mw.top_form));
        EXPECT_TRUE(XtIsManaged(p.twin));
        XtCallActionProc(p.twin, "whole_screen", nullptr, nullptr, 0);
        settle();
        EXPECT_EQ(0, whole_screen_flag);
        EXPECT_TRUE(XtIsManaged(mw.top_form));
        EXPECT_FALSE(XtIsManaged(p.twin));
    }
    // The tecto monomer windows have no twin: nothing changes.
    for (Widget w : {mw.glw07, mw.glw08}) {
        XtCallActionProc(w, "whole_screen", nullptr, nullptr, 0);
        settle();
        EXPECT_EQ(0, whole_screen_flag);
        EXPECT_TRUE(XtIsManaged(mw.top_form));
    }
}

namespace {

// Frames in slots A and B and a recording pick hook for the press tests.
class PointerPresses : public PointerActions {
protected:
    void SetUp() override {
        PointerActions::SetUp();
        // Any model left in the slot is dropped first, so each test starts with one new frame in A
        // and one in B.
        for (int s = 0; s < 2; s++) {
            delete_model(s);
            new_slot_frames(s, 1);
        }
        // The hook captures this fixture, so TearDown must reset it before the object goes away.
        // base_pick is copied at the moment of the call because later presses can change it in the
        // frame.
        pointer_pick_hook = [this](int window, frame_t* f) {
            picks.push_back({window, f, f->base_pick});
        };
    }
    void TearDown() override {
        pointer_pick_hook = nullptr;
        for (int s = 0; s < 2; s++) delete_model(s);
    }
    // The action is chosen by name, not by the event's button, so "arm3" too can be run with this
    // Button1 event.
    void press1(Widget w, const char* action = "arm1") {
        XEvent ev = button_event(w, ButtonPress, 7, 8);
        XtCallActionProc(w, action, &ev, nullptr, 0);
    }
    struct pick {
        int window;
        frame_t* frame;
        int base_pick;
    };
    std::vector<pick> picks;
};

}  // namespace

TEST_F(PointerPresses, ButtonOnePicksOnTheWindowsFrame) {
    frame_t* a = current_frame(0);
    frame_t* b = current_frame(1);
    a->view3d.autorot_mode = b->view3d.autorot_mode = 1;
    press1(mw.glw01);
    press1(mw.glw004);
    press1(mw.glw05);  // the A+B panel: nothing
    press1(mw.glw005); // its twin: model B
    // Four presses give three picks, as glw05 adds none. The twins report their panel's number
    // plus ten: glw004 gives 14 and glw005 gives 15.
    ASSERT_EQ(3u, picks.size());
    EXPECT_EQ(1, picks[0].window);
    EXPECT_EQ(a, picks[0].frame);
    EXPECT_EQ(1, picks[0].base_pick);
    EXPECT_EQ(14, picks[1].window);
    EXPECT_EQ(b, picks[1].frame);
    EXPECT_EQ(15, picks[2].window);
    EXPECT_EQ(b, picks[2].frame);
    // Every press pauses the window's auto-rotation, even where it picks
    // nothing: the A+B panel pauses both models, keeping their modes.
    for (frame_t* f : {a, b}) {
        EXPECT_EQ(0, f->view3d.autorot_mode);
        EXPECT_EQ(1, f->view3d.autorot_saved);
    }
}

TEST_F(PointerPresses, PairPicksAndShownNucleotidesLowerBasePick) {
    frame_t* a = current_frame(0);
    a->stem_stack_pick = 1;
    press1(mw.glw01);
    EXPECT_EQ(0, a->base_pick);
    a->stem_stack_pick = 0;
    // nucs_mode stays 1 for both presses that follow: it lowers base_pick in glw02 but leaves it
    // raised in glw01.
    a->nucs_mode = 1;
    press1(mw.glw02);  // atoms, not bases
    EXPECT_EQ(0, a->base_pick);
    press1(mw.glw01);
    EXPECT_EQ(1, a->base_pick);
    // Buttons 2 and 3 lower it in the panel windows.
    press1(mw.glw01, "arm3");
    EXPECT_EQ(0, a->base_pick);
}

TEST_F(PointerPresses, ShiftAndAltPressesRaiseTheirPickWord) {
    frame_t* b = current_frame(1);
    // A nonzero count makes it visible that arm1x starts its pick afresh by setting npicks to 0.
    b->npicks = 3;
    press1(mw.glw03, "arm1x");
    EXPECT_EQ(1, b->nuc_display_pick);
    EXPECT_EQ(0, b->npicks);
    press1(mw.glw04, "arm1COM");
    EXPECT_EQ(1, b->com_pick);
    // Cleared by hand so that the last check shows whether the second press raised it again.
    b->com_pick = 0;
    b->bp_pick = 1;  // a pair pick under way: no base pick, no word
    press1(mw.glw04, "arm1COM");
    EXPECT_EQ(0, b->com_pick);
}

TEST_F(PointerPresses, ReleasesInModelAs3DWindowResumeAutoRotation) {
    frame_t* a = current_frame(0);
    frame_t* b = current_frame(1);
    // The saved mode 2 differs from the current mode 0, so a resume shows up as a change to 2.
    // Releases in glw04 leave model B at 0.
    a->view3d.autorot_saved = b->view3d.autorot_saved = 2;
    XEvent ev = button_event(mw.glw02, ButtonRelease, 7, 8);
    XtCallActionProc(mw.glw04, "disarm2", &ev, nullptr, 0);
    XtCallActionProc(mw.glw04, "disarm1", &ev, nullptr, 0);
    EXPECT_EQ(0, b->view3d.autorot_mode);
    XtCallActionProc(mw.glw02, "disarm1", &ev, nullptr, 0);
    EXPECT_EQ(2, a->view3d.autorot_mode);
    // Stopped again so that disarm2 has to resume the rotation by itself, not inherit the result
    // of disarm1.
    a->view3d.autorot_mode = 0;
    XtCallActionProc(mw.glw02, "disarm2", &ev, nullptr, 0);
    EXPECT_EQ(2, a->view3d.autorot_mode);
}

TEST_F(PointerActions, WholeScreenRefitsTheFrameToTheAreaShown) {
    delete_model(0);
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
    frame_t* a = current_frame(0);
    XtCallActionProc(mw.glw01, "whole_screen", nullptr, nullptr, 0);
    settle();
    // The view centre is half the area's size: 512, 384 for a full-screen area of 1024 by 768.
    EXPECT_FLOAT_EQ(1024 / 2, a->view2d.centre[0]);
    EXPECT_FLOAT_EQ(768 / 2, a->view2d.centre[1]);
    XtCallActionProc(mw.glw001, "whole_screen", nullptr, nullptr, 0);
    settle();
    // XtVaGetValues writes through these pointers, so they must have the resource's own type,
    // Dimension. The size is read after settle, once the panel is back in its layout, and halved
    // as a float so that an odd width such as 501 gives 250.5.
    Dimension w = 0, h = 0;
    XtVaGetValues(mw.glw01, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_FLOAT_EQ(w / 2.0f, a->view2d.centre[0]);
    EXPECT_FLOAT_EQ(h / 2.0f, a->view2d.centre[1]);
    delete_model(0);
}
