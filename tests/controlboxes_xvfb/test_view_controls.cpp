// The A+B arrow panel and the auto-rotation rows, for real: sample models
// loaded, an arrow held and menu rows chosen by X events, the pictures
// compared by their pixels (screenshots kept as PNG in the test output).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <Xm/ArrowB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/frame_browser.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_init.h"
#include "graphics/graphics_modes.h"
#include "graphics/views_joint.h"
#include "graphics/xyz_controls.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "modelling/bpl_load.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/arrow_panels.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "move_box_checks.h"
#include "sample_a_fixture.h"

namespace {

// Runs the event loop, idle work procedures included, for ms milliseconds.
void run_loop_for(int ms) {
    bool done = false;
    after(ms, [&done] { done = true; });
    while (!done) XtAppProcessEvent(app_context, XtIMAll);
}

// The row "control" of the panel whose label is the letter.
Widget arrow_row(Widget panel, char letter) {
    const char name[2] = {letter, 0};
    for (Widget w : children(panel)) {
        if (std::string(XtName(w)) == "control" && XtNameToWidget(w, name)) return w;
    }
    return nullptr;
}

using ViewControls = SampleModelA;

}  // namespace

TEST_F(ViewControls, HeldXArrowTurnsTheSuperposedPicture) {
    ASSERT_EQ(1, load_BPL_path(1, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
    settle();
    // Model B's row sets the speed of B's frame, one step a click.
    ASSERT_TRUE(XtIsManaged(cb_autoRot_modelB));
    click(XtNameToWidget(cb_autoRot_modelB, "control.positive"));  // the speed row
    settle();
    EXPECT_EQ(2.0f, current_frame(1)->view3d.speed);

    graphics_windows(8);
    settle();
    Widget panel = XtNameToWidget(main_window().control05, "controlPanel_3D");
    ASSERT_NE(nullptr, panel);
    std::string order;
    for (Widget w : children(panel)) order += std::string(XtName(w)) + " ";
    EXPECT_EQ("control control control control Reset control control control control Reset ", order);
    unsigned char down = 0, right = 0;
    XtVaGetValues(XtNameToWidget(arrow_row(panel, 'y'), "negative"), XmNarrowDirection, &down, nullptr);
    XtVaGetValues(XtNameToWidget(arrow_row(panel, 'X'), "positive"), XmNarrowDirection, &right, nullptr);
    EXPECT_EQ(XmARROW_DOWN, down);
    EXPECT_EQ(XmARROW_RIGHT, right);

    const rgb_image before = window_pixels(main_window().glw05);
    keep_screenshot("ab_before_X", before);
    Widget x_plus = XtNameToWidget(arrow_row(panel, 'X'), "positive");
    press_button1(x_plus);
    run_loop_for(400);
    release_button1(x_plus);
    settle();
    EXPECT_EQ(0u, xyz_3DmodelAB.info.id) << "the release ends the repeat";
    const rgb_image turned = window_pixels(main_window().glw05);
    keep_screenshot("ab_after_X", turned);
    // The joint matrix turned about X by some repeats of half a degree.
    const double degrees = std::atan2(joint_views.cm_3Dab[6], joint_views.cm_3Dab[5]) * 180 / M_PI;
    EXPECT_GE(degrees, 1.0);
    EXPECT_NEAR(0.0, std::remainder(degrees, 0.5), 1e-3);
    EXPECT_FLOAT_EQ(1.0f, joint_views.cm_3Dab[0]);
    EXPECT_FLOAT_EQ(1.0f, current_frame(0)->view3d.rot[5]) << "A's own rotation stays";
    EXPECT_GT(fraction_changed(before, turned), 0.005);

    click(children(panel)[9]);  // the rotation Reset
    settle();
    EXPECT_FLOAT_EQ(1.0f, joint_views.cm_3Dab[5]);
    EXPECT_LT(fraction_changed(before, window_pixels(main_window().glw05)), 0.001);

    EXPECT_EQ("alignment: NONE", xm_string_resource(align_type, XmNlabelString));
    set_status_text(status_line::alignment, "alignment:LOCAL_SEGMENT");
    EXPECT_EQ("alignment:LOCAL_SEGMENT", xm_string_resource(align_type, XmNlabelString));
    set_status_text(status_line::alignment, "alignment: NONE");
}

TEST_F(ViewControls, RollTurnsModelAs3DViewUntilNoneIsChosen) {
    frame_t* a = current_frame(0);
    EXPECT_EQ(a, unit_frame(xyz_3DmodelA)) << "the load bound the 3D unit";
    ASSERT_TRUE(XtIsManaged(cb_autoRot_modelA));
    EXPECT_FALSE(XtIsManaged(cb_autoRot_modelB));
    choose(cb_autoRot_modelA, "mode", "Roll");
    EXPECT_EQ(1, a->view3d.autorot_mode);
    ASSERT_TRUE(wait_until([a] { return a->view3d.angle[0] >= 2; }));
    const rgb_image first = window_pixels(main_window().glw02);
    const float at_first = a->view3d.angle[0];
    ASSERT_TRUE(wait_until([a, at_first] { return a->view3d.angle[0] >= at_first + 10; }));
    const rgb_image second = window_pixels(main_window().glw02);
    keep_screenshot("roll_first", first);
    keep_screenshot("roll_second", second);
    EXPECT_GT(fraction_changed(first, second), 0.005);

    // A press in the window pauses it, the release resumes it.
    press_button1(main_window().glw02);
    settle();
    EXPECT_EQ(0, a->view3d.autorot_mode);
    release_button1(main_window().glw02);
    settle();
    EXPECT_EQ(1, a->view3d.autorot_mode);

    // Full screen: the unit turns the full-screen twin, and back.
    XtCallActionProc(main_window().glw02, "whole_screen", nullptr, nullptr, 0);
    EXPECT_EQ(12, xyz_3DmodelA.window);
    XtCallActionProc(main_window().glw002, "whole_screen", nullptr, nullptr, 0);
    EXPECT_EQ(2, xyz_3DmodelA.window);
    settle();

    choose(cb_autoRot_modelA, "mode", "None");
    const float stopped = a->view3d.angle[0];
    run_loop_for(100);
    EXPECT_EQ(stopped, a->view3d.angle[0]);

    // The frame browser binds the units to the frame it shows.
    click(XtNameToWidget(box_form("form_BPL"), "buttonboxCtrl.step->"));
    ASSERT_TRUE(wait_until([] { return Frame[0] == 1; }));
    EXPECT_EQ(current_frame(0), unit_frame(xyz_3DmodelA));
    EXPECT_EQ(current_frame(0), unit_frame(xyz_2DmodelA));
}
