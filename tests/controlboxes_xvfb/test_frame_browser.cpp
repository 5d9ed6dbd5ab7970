// The frame browser in the real side panel: set-up after loads, the number
// and label fields, the list, the step buttons and automatic stepping.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/frame_browser.h"
#include "controlboxes/side_panel.h"
#include "gui_support/xvfb_harness.h"
#include "modelling/bpl_load.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

// The mode label's text, its line breaks as '\n'.
std::string mode_label() { return xm_string_lines(main_window().process_label, XmNlabelString); }

std::string sample(const char* name) { return source_dir() + "/samples/BPLfiles/" + name; }

Widget button(const char* name) {
    return XtNameToWidget(box_form("form_BPL"), (std::string("buttonboxCtrl.") + name).c_str());
}

void press(const char* name) {
    Widget b = button(name);
    ASSERT_NE(nullptr, b) << name;
    XtCallCallbacks(b, XmNactivateCallback, nullptr);
}

std::string field(Widget w) {
    char* t = XmTextFieldGetString(w);
    std::string s = t;
    XtFree(t);
    return s;
}

void type_into(Widget w, const char* text) {
    XmTextFieldSetString(w, const_cast<char*>(text));
    XtCallCallbacks(w, XmNactivateCallback, nullptr);
}

// Writes a BPL file of five lists; the third label is as long as a list
// name can be (35 characters), the fourth repeats the second.
std::string five_lists() {
    const std::string path = output_dir() + "/browser_five.bpl";
    std::ofstream out(path);
    out << ">five\nGGGAGCUUCGGCUCCC\n"
           "$ one\n1 16 4\n"
           "$ two\n1 16 3\n"
           "$ a_label_of_thirty_five_characters_\n1 16 2\n"
           "$ two\n2 15 2\n"
           "$ five\n";
    return path;
}

class FrameBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        register_controlbox_commands();
        answers.answer_questions(1);
        clear_panel(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        stop(nullptr, nullptr, nullptr);
        // Let both chains consume their stop requests.
        wait_until([] { return !auto_step_running(true) && !auto_step_running(false); }, 5000);
        frame_browser().stop_auto_step_fwd = frame_browser().stop_auto_step_bwd = 0;
        clear_panel(nullptr, nullptr, nullptr);
        for (int s = 0; s < 2; s++) delete_model(s);
    }
    test_ui answers;
};

TEST_F(FrameBrowser, OneListLeavesThePanelEmpty) {
    ASSERT_EQ(1, load_BPL_path(0, sample("hairpin.bpl")));
    settle();
    EXPECT_EQ(0, Frame[0]);
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ("", mode_label());
    EXPECT_EQ(nullptr, open_box_quit());
}

TEST_F(FrameBrowser, SeveralListsOpenTheBrowserOnFrameZero) {
    ASSERT_EQ(1, load_BPL_path(1, sample("several_lists.bpl")));
    settle();
    EXPECT_EQ(box_form("form_BPL"), shown_box_form());
    EXPECT_TRUE(XtIsManaged(box_form("form_BPL")));
    EXPECT_EQ(quit_BPL, open_box_quit());
    EXPECT_EQ("MODEL B\n\nDISPLAY CONTROL", mode_label());
    EXPECT_EQ(1, frame_browser().lm);
    EXPECT_EQ(0, Frame[1]);
    EXPECT_EQ("  0", field(frame_browser().frame_value));
    EXPECT_EQ("both", field(frame_browser().struct_value));
    EXPECT_EQ(1, frame_browser().Frame_step[1]);
    EXPECT_EQ(16, frame_browser().Frame_display_time[1]);
    int items = 0;
    XtVaGetValues(frame_browser().list_w, XmNitemCount, &items, nullptr);
    EXPECT_EQ(3, items);
    // The step and display-time menus show "1" and "1".
    Widget shown = nullptr;
    XtVaGetValues(frame_browser().dispTimeWidget, XmNmenuHistory, &shown, nullptr);
    ASSERT_NE(nullptr, shown);
    EXPECT_STREQ("1", XtName(shown));
    // The CLEAR row lies under the list.
    EXPECT_NE(nullptr, XtNameToWidget(box_form("form_BPL"), "rowcol.CLEAR "));
    EXPECT_NE(nullptr, XtNameToWidget(box_form("form_BPL"), "rowcol.A-CTRL"));
    EXPECT_NE(nullptr, XtNameToWidget(box_form("form_BPL"), "rowcol.B-CTRL"));
}

TEST_F(FrameBrowser, StepButtonsWrapAndFieldsChooseFrames) {
    ASSERT_EQ(1, load_BPL_path(0, five_lists()));
    ASSERT_EQ(5, nBPL[0]);
    frame_browser().Frame_step[0] = 4;
    set_current_frame(0, 3);
    press("step->");
    EXPECT_EQ(0, Frame[0]);  // 7 is beyond the last frame
    set_current_frame(0, 1);
    press("<-step");
    EXPECT_EQ(4, Frame[0]);
    EXPECT_EQ("  4", field(frame_browser().frame_value));
    EXPECT_EQ("five", field(frame_browser().struct_value));
    press("1stFrame");
    EXPECT_EQ(0, Frame[0]);
    press("LstFrame");
    EXPECT_EQ(4, Frame[0]);

    type_into(frame_browser().frame_value, "abc");
    EXPECT_EQ(0, Frame[0]);
    EXPECT_EQ("abc", field(frame_browser().frame_value));  // kept as typed
    type_into(frame_browser().frame_value, "9");
    EXPECT_EQ(0, Frame[0]);
    EXPECT_EQ("  0", field(frame_browser().frame_value));  // restored

    type_into(frame_browser().struct_value, "two");
    EXPECT_EQ(1, Frame[0]);  // the first of the two
    type_into(frame_browser().struct_value, "none such");
    EXPECT_EQ(1, Frame[0]);
    EXPECT_EQ("two", field(frame_browser().struct_value));

    // The longest label a list can have is shown and chosen whole.
    const std::string longest = "a_label_of_thirty_five_characters_";
    type_into(frame_browser().struct_value, longest.c_str());
    EXPECT_EQ(2, Frame[0]);
    EXPECT_EQ(longest, field(frame_browser().struct_value));
    EXPECT_EQ(longest, frame_browser().struct_label[0]);

    // Choosing in the list selects by the label.
    XmListSelectPos(frame_browser().list_w, 5, True);
    EXPECT_EQ(4, Frame[0]);
    XmListSelectPos(frame_browser().list_w, 4, True);
    EXPECT_EQ(1, Frame[0]);
}

TEST_F(FrameBrowser, ReopeningShowsTheSlotWithoutTouchingTheOpenBox) {
    ASSERT_EQ(1, load_BPL_path(0, sample("several_lists.bpl")));
    ASSERT_EQ(1, load_BPL_path(1, sample("several_lists.bpl")));
    EXPECT_EQ(1, frame_browser().lm);
    press("<-step");
    EXPECT_EQ(2, Frame[1]);
    BPL_displayCtrlModelA(nullptr, nullptr, nullptr);
    EXPECT_EQ(0, frame_browser().lm);
    EXPECT_EQ("  0", field(frame_browser().frame_value));
    EXPECT_EQ("MODEL A\n\nDISPLAY CONTROL", mode_label());
    EXPECT_EQ(quit_BPL, open_box_quit());
    press("QUIT");
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(nullptr, open_box_quit());
}

TEST_F(FrameBrowser, AutoStepsAtTheChosenPaceUntilStopped) {
    ASSERT_EQ(1, load_BPL_path(0, sample("several_lists.bpl")));
    frame_browser().Frame_display_time[0] = 1;  // 62 ms
    press("auto->");
    EXPECT_EQ(1, Frame[0]);  // one tick at once
    EXPECT_TRUE(wait_until([] { return Frame[0] == 0; }, 3000));  // 2, then wraps to 0
    // QUIT closes the box and ends the chain it started: no tick is left.
    press("QUIT");
    EXPECT_FALSE(auto_step_running(true));
    const int now = Frame[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    settle();
    EXPECT_EQ(now, Frame[0]);
    EXPECT_EQ(0, frame_browser().stop_auto_step_fwd);  // no stop request left behind either

    ASSERT_EQ(1, load_BPL_path(0, sample("several_lists.bpl")));
    frame_browser().Frame_display_time[0] = 1;
    press("<-auto");
    EXPECT_TRUE(auto_step_running(false));
    const int before = Frame[0];
    EXPECT_TRUE(wait_until([before] { return Frame[0] != before; }, 3000));
    // Forward stepping asks the backward chain to stop.
    press("auto->");
    EXPECT_TRUE(wait_until([] { return !auto_step_running(false); }, 3000));
    EXPECT_TRUE(auto_step_running(true));
}

TEST_F(FrameBrowser, ASecondStartDoesNotAddAChain) {
    ASSERT_EQ(1, load_BPL_path(0, sample("several_lists.bpl")));
    frame_browser().Frame_display_time[0] = 1;
    press("auto->");
    press("auto->");
    EXPECT_EQ(1, Frame[0]);  // the second press ran no tick of its own
    // One stop ends the stepping: no chain is left behind.
    press("stop auto");
    ASSERT_TRUE(wait_until([] { return !auto_step_running(true); }, 3000));
    const int stopped = Frame[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    settle();
    EXPECT_EQ(stopped, Frame[0]);
    // A stop request left while nothing runs is cleared by the next start.
    press("stop auto");
    press("auto->");
    EXPECT_TRUE(auto_step_running(true));
    EXPECT_EQ((stopped + 1) % 3, Frame[0]);
}

}  // namespace

TEST_F(FrameBrowser, ButtonRowShowsWholeAndTheListReadsDarkOnGrey) {
    ASSERT_EQ(1, load_BPL_path(0, sample("several_lists.bpl")));
    settle();
    // Every button of the CLEAR row lies whole inside the row, at its own width.
    Widget rc = XtNameToWidget(box_form("form_BPL"), "rowcol");
    ASSERT_NE(nullptr, rc);
    Dimension row_width = 0;
    XtVaGetValues(rc, XmNwidth, &row_width, nullptr);
    for (const char* name : {"CLEAR ", "A-CTRL", "B-CTRL"}) {
        Widget b = XtNameToWidget(rc, name);
        ASSERT_NE(nullptr, b) << name;
        Position x = 0;
        Dimension w = 0;
        XtVaGetValues(b, XmNx, &x, XmNwidth, &w, nullptr);
        XtWidgetGeometry want{};
        XtQueryGeometry(b, nullptr, &want);
        EXPECT_LE(x + w, row_width) << name;
        EXPECT_GE(w, want.width) << name;
    }
    // The list's labels: dark letters on the grey ground, also the chosen one.
    XmListSelectPos(frame_browser().list_w, 2, False);
    settle();
    const rgb_image shot = window_pixels(frame_browser().list_w);
    ASSERT_GT(shot.width, 0);
    keep_screenshot("browser_label_list", shot);
    EXPECT_GT(fraction_near(shot, 0, 0, shot.width, 60, {0, 0, 0}, 40), 0.01);
    EXPECT_LT(fraction_near(shot, 0, 0, shot.width, 60, {255, 255, 255}, 40), 0.01);
}
