// The base-pair editing boxes as a user drives them: opened from the Base
// Pairing menu, two bases picked in model A's 2D window, Accept answered
// YES; the new stem is found, laid out and drawn. Also the mode toggles and
// the tertiary box's Accept without a question.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <Xm/MessageB.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/pair_edit_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "sample_a_fixture.h"
#include "support/test_support.h"

namespace {

// Two hairpins of three G-C pairs; the model has only the first.
const char* const two_hairpins = ">two_hairpins\nGGGAAACCCAGGGAAACCCA\n$ first\n1 9 3\n";

class PairEditBoxes : public TextModelA {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(load("pair_edit_boxes", two_hairpins));
        ASSERT_EQ(1, f->nstems);
    }
    Widget button(Widget form, const char* name) { return XtNameToWidget(form, (std::string("*") + name).c_str()); }
};

}  // namespace

TEST_F(PairEditBoxes, AsAUserTwoPickedBasesBecomeANewStemThatIsDrawn) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Edit", "Base Pairing", "Secondary"}));
    ASSERT_NE(nullptr, box_form("form_editBasepair"));
    EXPECT_EQ(box_form("form_editBasepair"), shown_box_form());
    EXPECT_EQ(quit_editBasepair, open_box_quit());
    EXPECT_EQ("BASEPAIR EDITING\n(Secondary)\nPick items\nwith Mouse Btn1",
              xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(1, f->bp_add_mode);
    for (const char* name : {"editBasepairMode.radio_box.button_0", "editBasepairMode.radio_box.button_3",
                             "rowcol.Accept", "rowcol.Quit", "rowcol.Cancel", "rowcol.Reset"}) {
        EXPECT_NE(nullptr, XtNameToWidget(box_form("form_editBasepair"), name)) << name;
    }

    auto c1_distance = [this](int a, int b) {
        const float* p = f->basepos(0, a);
        const float* q = f->basepos(0, b);
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
    };
    const float paired = c1_distance(1, 9);  // a pair of the first stem
    EXPECT_GT(std::fabs(c1_distance(11, 19) - paired), 1.0f);
    const rgb_image before_3D = picture_3DmodelA();

    pick(11);
    pick(19);
    ASSERT_EQ(1, f->npending_pairs);
    EXPECT_EQ(11, f->pending_pairs[0].base5);
    EXPECT_EQ(19, f->pending_pairs[0].base3);

    // The question is answered as a user does, with the dialog's YES.
    std::string asked;
    ok_next_dialog(&asked);
    click(button(box_form("form_editBasepair"), "Accept"));
    ASSERT_TRUE(wait_until([&] { return f->nstems == 2; }));
    settle();
    EXPECT_EQ("Regenerate 3D model?", asked);
    ASSERT_EQ(4, f->npairs);
    EXPECT_EQ(11, f->pairs[4].base5);
    EXPECT_EQ(0, f->npending_pairs);
    EXPECT_EQ(2, graphics_mode);  // the 3D model rebuilt, model A's layout

    // The new stem's pair line, in the stem's colour, halfway between its bases.
    const stem_t& s = f->stems[2];
    const rgb colour{static_cast<std::uint8_t>(s.color[0].value), static_cast<std::uint8_t>(s.color[1].value),
                     static_cast<std::uint8_t>(s.color[2].value)};
    ASSERT_GT(colour.r + colour.g + colour.b, 0);
    const pixel mid = between_bases(f, w, h, 11, 19);
    rgb_image shot;
    ASSERT_TRUE(wait_until([&] {
        refresh_2DmodelA();
        shot = window_pixels(main_window().glw01);
        return fraction_near(shot, mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4, colour, 40) > 0.05;
    }));
    keep_screenshot("pair_edit_box_new_stem", shot);
    // The 3D model is rebuilt with the new pair: its bases stand as the
    // first stem's do, and the 3D window shows the new model.
    EXPECT_NEAR(paired, c1_distance(11, 19), 0.5f);
    const rgb_image after_3D = picture_3DmodelA();
    EXPECT_GT(fraction_changed(before_3D, after_3D), 0.001);
    keep_screenshot("pair_edit_box_new_stem_3D", after_3D);

    click(button(box_form("form_editBasepair"), "Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(0, f->base_pick);
    EXPECT_EQ(0, f->bp_add_mode);
}

TEST_F(PairEditBoxes, TogglesChooseTheModeAndTheTertiaryAcceptAsksNothing) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Edit", "Base Pairing", "Tertiary"}));
    ASSERT_EQ(quit_editTBasepair, open_box_quit());
    EXPECT_EQ(1, f->tbp_add_mode);
    click(XtNameToWidget(box_form("form_editTBasepair"), "editBasepairModeA.radio_box.button_1"));
    settle();
    EXPECT_EQ(1, f->tbp_delete_mode);
    EXPECT_EQ(1, f->tbp_pick);
    EXPECT_EQ(0, f->tbp_add_mode);
    EXPECT_EQ(0, f->base_pick);
    click(XtNameToWidget(box_form("form_editTBasepair"), "editBasepairModeA.radio_box.button_0"));
    settle();
    EXPECT_EQ(1, f->tbp_add_mode);
    EXPECT_EQ(0, f->tbp_delete_mode);

    pick(5);
    pick(15);
    ASSERT_EQ(1, f->npending_tpairs);
    click(button(box_form("form_editTBasepair"), "Accept"));
    settle();
    EXPECT_EQ(1, f->ntpairs);
    EXPECT_EQ(5, f->tpairs[1].base5);
    EXPECT_EQ(nullptr, newest_dialog(main_window().menu_bar0));

    // Opening the secondary box closes this one through its quit function.
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Edit", "Base Pairing", "Secondary"}));
    EXPECT_EQ(quit_editBasepair, open_box_quit());
    EXPECT_EQ(0, f->tbp_add_mode);
    EXPECT_EQ(1, f->bp_add_mode);
}
