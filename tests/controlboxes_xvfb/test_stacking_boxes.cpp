// The stem-stacking box as a user drives it: opened from model A's 2D Edit
// menu, a pair line of each of two hairpins picked, Accept; the two stems
// are stacked, laid out anew and the 3D model rebuilt. Also the Delete
// toggle, Cancel of a stem left waiting, and Quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <Xm/Xm.h>

#include "controlboxes/stacking_boxes.h"
#include "graphics/graphics_modes.h"
#include "gui_support/images.h"
#include "model/layout_2d.h"
#include "sample_a_fixture.h"

namespace {

// Two hairpins two bases apart: they can stack side by side.
const char* const two_hairpins = ">two_hairpins\nGGGAAACCCAGGGAAACCCA\n$ both\n1 9 3\n11 19 3\n";

// Part of the square of half-width r about p that is drawn (not black).
double drawn_near(const rgb_image& shot, pixel p, int r) {
    return 1.0 - fraction_near(shot, std::max(p.x - r, 0), std::max(p.y - r, 0), p.x + r + 1, p.y + r + 1,
                               rgb{0, 0, 0}, 30);
}

class StackingBoxes : public TextModelA {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(load("stacking_boxes", two_hairpins));
        ASSERT_EQ(2, f->nstems);
    }
    Widget child(const char* name) { return XtNameToWidget(box_form("form_editStemStacking"), name); }
};

}  // namespace

TEST_F(StackingBoxes, AsAUserTwoPickedStemsAreStackedLaidOutAndRebuilt) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Edit", "Stem Stacking"}));
    ASSERT_NE(nullptr, box_form("form_editStemStacking"));
    EXPECT_EQ(box_form("form_editStemStacking"), shown_box_form());
    EXPECT_EQ(quit_editStemStacking, open_box_quit());
    EXPECT_EQ("EDITING\n(Stem Stacking)\nPick Stem Pair(s)\nwith Mouse Btn1", 
              xm_string_lines(main_window().process_label, XmNlabelString));
    for (const char* name : {"editStemStackingMode.radio_box.button_0", "editStemStackingMode.radio_box.button_1",
                             "rowcol.Accept", "rowcol.Quit", "rowcol.Cancel", "rowcol.Reset"}) {
        EXPECT_NE(nullptr, child(name)) << name;
    }
    EXPECT_EQ(1, f->stem_stack_pick);
    EXPECT_EQ(1, f->stem_stack_mode);

    // One stem picked and cancelled: nothing waits any more.
    pick_pair(2, 8);
    EXPECT_EQ(1, f->stem_pick_state);
    click(child("rowcol.Cancel"));
    settle();
    EXPECT_EQ(0, f->stem_pick_state);

    pick_pair(2, 8);
    pick_pair(12, 18);
    ASSERT_EQ(1, f->npending_stem_stack);
    EXPECT_EQ(1, f->pending_stem_stack[0].first);
    EXPECT_EQ(2, f->pending_stem_stack[0].second);
    const std::vector<xy_row> before = f->xy;
    set_graphics_mode(1);
    click(child("rowcol.Accept"));
    settle();
    ASSERT_EQ(1, f->nstem_stack);
    EXPECT_EQ(1, actual_stacking_pair_type(f, 1, 2));
    EXPECT_EQ(0, f->npending_stem_stack);
    EXPECT_EQ(2, graphics_mode);  // the 3D model rebuilt, model A's layout
    EXPECT_NE(before, f->xy);     // the second hairpin now drawn stacked on the first

    // The new drawing is what the window shows: the letters of the second
    // hairpin where the layout now puts them.
    rgb_image shot;
    const bool drawn = wait_until([&] {
        refresh_2DmodelA();
        shot = window_pixels(main_window().glw01);
        for (int k = 11; k <= 19; k++)
            if (drawn_near(shot, stroke_of(f, w, h, k), 2) == 0.0) return false;
        return true;
    });
    keep_screenshot("stem_stacking_box_stacked", shot);
    ASSERT_TRUE(drawn);

    click(child("editStemStackingMode.radio_box.button_1"));
    settle();
    EXPECT_EQ(0, f->stem_stack_mode);
    click(child("rowcol.Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(0, f->stem_stack_pick);
    EXPECT_EQ(0, f->keep_picking);
}
