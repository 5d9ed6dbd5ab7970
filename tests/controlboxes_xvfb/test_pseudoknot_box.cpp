// The pseudoknot stacking box as a user drives it: opened from the Edit
// menu of model A's 3D window, a pair of either pseudoknot stem picked in
// the 2D window, the stems turned about the four axes by arrows and typed
// angles, and accept, reset, zero and Quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/pseudoknot_box.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/box_values.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/segment_moves.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "move_box_checks.h"
#include "sample_a_fixture.h"

namespace {

// Pixels of the cyan X axis.
int cyan_pixels(const rgb_image& img) {
    int n = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            const rgb p = img.at(x, y);
            n += p.r < 60 && p.g > 200 && p.b > 200;
        }
    return n;
}

class PseudoknotBox : public SampleBoxTest {
protected:
    void SetUp() override {
        load_sample("pseudoknot.bpl");
        if (HasFatalFailure()) return;
        ASSERT_EQ(2, f->nstems);
        second = f->stems[1].pk_second ? 1 : 2;
        first = 3 - second;
        ASSERT_TRUE(f->stems[second].pk_second);
        ASSERT_EQ(first, f->stems[second].pk_partner);
    }
    Widget button(const char* name) {
        return XtNameToWidget(box_form("form_editPKnotStacking"), (std::string("rowcol.") + name).c_str());
    }
    const stem_t& S() const { return f->stems[second]; }
    int first = 0, second = 0;
};

}  // namespace

TEST_F(PseudoknotBox, AsAUserThePseudoknotStemsTurnAgainstEachOther) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Edit", "Pseudoknot Stacking"}));
    ASSERT_NE(nullptr, box_form("form_editPKnotStacking"));
    EXPECT_EQ(box_form("form_editPKnotStacking"), shown_box_form());
    EXPECT_EQ(quit_editPKnotStacking, open_box_quit());
    EXPECT_EQ("PSEUDOKNOT STACKING\n(Pick a pseudoknot\nstem with Btn1)\n\t\tangles in degrees",
              xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(1, f->pk_stack_pick);
    Widget rc = XtNameToWidget(box_form("form_editPKnotStacking"), "stackingCtrl");
    ASSERT_NE(nullptr, rc);
    for (const char* name : {"accept current angles", "reset accepted angles", "zero the angles", "Quit"}) {
        EXPECT_NE(nullptr, button(name)) << name;
    }
    Widget row[4];
    for (int a = 0; a < 4; a++) ASSERT_NE(nullptr, row[a] = step_row(rc, a));

    // Nothing picked: empty fields; arrows, typed angles, reset and zero do nothing.
    // The angles start where the embedding put the loops.
    const std::vector<float> start = c1s(f, 1, f->len);
    const int x0 = S().pk_angle_x, y0 = S().pk_angle_y, v0 = S().pk_angle_v;
    press_arrow(row[0], "positive");
    type_into(row[1], "20");
    click(button("reset accepted angles"));
    click(button("zero the angles"));
    settle();
    for (int a = 0; a < 4; a++) EXPECT_EQ("", field_of(row[a])) << a;
    EXPECT_EQ(x0, S().pk_angle_x);
    EXPECT_EQ(y0, S().pk_angle_y);
    expect_close(start, c1s(f, 1, f->len), 0.0f, "nothing picked");

    // A pair of the first stem chooses the pseudoknot's second stem.
    refresh_3DmodelA();
    settle();
    EXPECT_EQ(0, cyan_pixels(window_pixels(main_window().glw02)));
    const int colour[3] = {S().color[0].value, S().color[1].value, S().color[2].value};
    pick_pair(f->stems[first].first_pair);
    EXPECT_EQ(second, f->picked_stem);
    EXPECT_EQ(first, f->stack_stem1);
    EXPECT_EQ(0, f->pk_stack_pick);
    EXPECT_EQ(255, S().color[1].value);
    EXPECT_EQ(counter_text(v0), field_of(row[3]));
    const rgb_image axes = window_pixels(main_window().glw02);
    keep_screenshot("pseudoknot_axes_3D", axes);
    EXPECT_GT(cyan_pixels(axes), 10);

    // X by an arrow, Y refused at 181, Z typed to -180, V twice.
    press_arrow(row[0], "positive");
    EXPECT_EQ(counter_text(x0 + 1), field_of(row[0]));
    EXPECT_EQ(x0 + 1, S().pk_angle_x);
    const std::vector<float> after_x = c1s(f, 1, f->len);
    EXPECT_NE(start, after_x);
    type_into(row[1], "181");
    EXPECT_EQ(y0, S().pk_angle_y);
    EXPECT_EQ(counter_text(y0), field_of(row[1]));
    expect_close(after_x, c1s(f, 1, f->len), 0.0f, "181 ignored");
    type_into(row[2], "-180");
    EXPECT_EQ(-180, S().pk_angle_z);
    EXPECT_EQ("-180", field_of(row[2]));
    press_arrow(row[3], "negative");
    press_arrow(row[3], "negative");
    EXPECT_EQ(v0 - 2, S().pk_angle_v);

    // Accepted here; then zeroed; then back to the accepted angles and place.
    click(button("accept current angles"));
    settle();
    const std::vector<float> accepted = c1s(f, 1, f->len);
    click(button("zero the angles"));
    settle();
    for (int a = 0; a < 4; a++) EXPECT_EQ("  0", field_of(row[a])) << a;
    EXPECT_EQ(0, S().pk_angle_z);
    click(button("reset accepted angles"));
    settle();
    EXPECT_EQ(x0 + 1, S().pk_angle_x);
    EXPECT_EQ(-180, S().pk_angle_z);
    EXPECT_EQ(v0 - 2, S().pk_angle_v);
    EXPECT_EQ("-180", field_of(row[2]));
    // The stems are where they were accepted (the single strands relax anew).
    const int s5 = f->pairs[S().first_pair].base5, s3 = f->pairs[S().first_pair].base3;
    expect_close(std::vector<float>(accepted.begin() + 3 * (s5 - 1), accepted.begin() + 3 * s5),
                 c1s(f, s5, s5), 1e-4f, "reset");

    // Quit after an unaccepted step: the model keeps it, the angle goes back.
    press_arrow(row[0], "positive");
    const std::vector<float> moved = c1s(f, s3, s3);
    click(button("Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->picked_stem);
    EXPECT_EQ(x0 + 1, S().pk_angle_x);
    EXPECT_EQ("", field_of(row[0]));
    for (int c = 0; c < 3; c++) EXPECT_EQ(colour[c], S().color[c].value) << c;
    expect_close(moved, c1s(f, s3, s3), 0.0f, "quit keeps the model");
}
