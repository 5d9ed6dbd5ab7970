// The A+B panel's Refine row as a user chooses it: the chooser replaces the
// open box, and each type closes it and says that models A and B are not
// refined together, leaving both models and their marks as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/Xm.h>

#include "controlboxes/joint_refine_chooser.h"
#include "controlboxes/pair_edit_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "support/test_support.h"
#include "sample_a_fixture.h"

// Each round repeats the whole route, because choosing a type closes the chooser and leaves the
// panel empty for the next round to fill.
TEST_F(SampleModelA, JointRefineChooserTellsAndChangesNothing) {
    ASSERT_EQ(1, load_BPL_path(1, source_dir() + "/samples/BPLfiles/several_lists.bpl"));
    set_graphics_mode(8);
    settle();
    answers.record();
    // The order matters: the index k is the number the message must print, so "MD only" at index 1
    // has to give "refine_type is 1". The same strings name the buttons under refineType.
    const std::vector<const char*> types = {"MIN only", "MD only", "MIN-MD-MIN", "SIMULATED ANNEALING"};
    frame_t* a = current_frame(0);
    // The coordinates are copied now; a kept pointer would compare the position with itself at the
    // end.
    const std::vector<float> c1 = {a->basepos(0, 5)[0], a->basepos(0, 5)[1], a->basepos(0, 5)[2]};
    for (size_t k = 0; k < types.size(); k++) {
        // Another box is opened first so that the chooser has one to replace.
        edit_basepairSecondary(nullptr, &Mix[0], nullptr);
        settle();
        ASSERT_EQ(box_form("form_editBasepair"), shown_box_form());
        ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Utilities", "Refine", "On local host"}));
        ASSERT_NE(nullptr, box_form("form_refinetypeModelAB"));
        EXPECT_EQ(box_form("form_refinetypeModelAB"), shown_box_form());
        EXPECT_EQ(quit_refinetypeModelAB, open_box_quit());
        EXPECT_FALSE(XtIsManaged(box_form("form_editBasepair")));
        EXPECT_EQ("Select Refine Type\nfor ModelAB", xm_string_lines(main_window().process_label, XmNlabelString));
        Widget button =
            XtNameToWidget(box_form("form_refinetypeModelAB"), (std::string("refineType.") + types[k]).c_str());
        ASSERT_NE(nullptr, button) << types[k];
        click(button);
        settle();
        EXPECT_EQ(nullptr, open_box_quit());
        EXPECT_EQ(nullptr, shown_box_form());
        EXPECT_EQ("", xm_string_lines(main_window().process_label, XmNlabelString));
        // Messages add up over the rounds, so a type that reported twice or not at all fails here,
        // before messages[k] is read.
        ASSERT_EQ(k + 1, answers.messages.size());
        EXPECT_EQ("refine_type is " + std::to_string(k) +
                      "\n\nModels A and B are not refined together:\nneither model has been changed.\n"
                      "Refine model A from its own Refine menu.",
                  answers.messages[k]);
    }
    // Checked after all four types, over every frame of both slots and not just the current ones.
    for (int s = 0; s < 2; s++)
        for (int h = 0; h < nBPL[s]; h++) EXPECT_EQ(0, Model[s][h].ab_model) << s << " " << h;
    // Compared without a tolerance, since a base that was never moved keeps exactly the same
    // floats.
    EXPECT_EQ(c1, std::vector<float>({a->basepos(0, 5)[0], a->basepos(0, 5)[1], a->basepos(0, 5)[2]}));
}
