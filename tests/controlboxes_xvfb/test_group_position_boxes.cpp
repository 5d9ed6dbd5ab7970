// The stem-group and segment-group position boxes as a user drives them:
// opened from the Edit menu of model A's 3D window, members picked in the
// 2D window, the group turned and shifted by arrows and typed values, and
// set, reset and Quit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/group_position_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/segment_moves.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "move_box_checks.h"
#include "sample_a_fixture.h"

namespace {

std::vector<float> c1(frame_t* f, int i) { return c1s(f, i, i); }

std::vector<float> point(const float* p) { return {p[0], p[1], p[2]}; }

// p turned about the unit axis through c by `degrees` as the boxes turn.
std::vector<float> turned(const std::vector<float>& p, const float* c, const float axis[3], int degrees) {
    const float v[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    float w[3];
    rotate_3Dvector(v, degrees / 57.3, axis, w);
    return {c[0] + w[0], c[1] + w[1], c[2] + w[2]};
}

bool is_green(rgb p) { return p.g > 200 && p.r < 60 && p.b < 60; }

class GroupPositionBoxes : public SampleBoxTest {
protected:
    void SetUp() override {
        load_sample("cloverleaf.bpl");
        if (HasFatalFailure()) return;
        for (int s = 1; s <= f->nstems; s++) {
            const int b = f->pairs[f->stems[s].first_pair].base5;
            if (b == 1) acceptor = s;
            if (b == 27) anticodon = s;
        }
        ASSERT_TRUE(acceptor && anticodon);
    }
    int green_near_pair(int k) {
        const pixel p = between_bases(f, w, h, f->pairs[k].base5, f->pairs[k].base3);
        const rgb_image img = window_pixels(main_window().glw01);
        int n = 0;
        for (int y = std::max(0, p.y - 12); y < std::min<int>(img.height, p.y + 12); y++)
            for (int x = std::max(0, p.x - 12); x < std::min<int>(img.width, p.x + 12); x++) n += is_green(img.at(x, y));
        return n;
    }
    int acceptor = 0, anticodon = 0;
};

}  // namespace

TEST_F(GroupPositionBoxes, AsAUserAStemGroupTurnsAndShiftsAboutItsCentre) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Edit", "Stem-Group Position"}));
    ASSERT_NE(nullptr, box_form("form_editStemGroupPosition"));
    EXPECT_EQ(box_form("form_editStemGroupPosition"), shown_box_form());
    EXPECT_EQ(quit_editStemGroupPosition, open_box_quit());
    EXPECT_EQ("STEM_GROUP POSITION\n", xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(1, f->stem_group_mode);
    EXPECT_EQ(1, f->keep_picking);
    for (const char* name : {"rowcol.Add stem", "rowcol.Delete stem", "rowcol.Select helical region", "sep000",
                             "axis", "axis.sepb", "positionCtrl.sep0", "positionCtrl.sep00", "rowcol0.set",
                             "rowcol0.reset", "rowcol0.Quit"}) {
        EXPECT_NE(nullptr, XtNameToWidget(box_form("form_editStemGroupPosition"), name)) << name;
    }
    Widget rc = XtNameToWidget(box_form("form_editStemGroupPosition"), "positionCtrl");
    Widget rot_x = step_row(rc, 0), tran_y = step_row(rc, 4);
    ASSERT_TRUE(rot_x && tran_y);

    // Empty group: empty fields, the arrows move nothing.
    const std::vector<float> p35 = c1(f, 35);
    EXPECT_EQ("", field_of(rot_x));
    press_arrow(rot_x, "positive");
    EXPECT_EQ("", field_of(rot_x));
    expect_close(p35, c1(f, 35), 0.0f, "empty group");

    // The acceptor stem encloses the others and has no partner: refused.
    pick_pair(f->stems[acceptor].first_pair);
    EXPECT_EQ(0, f->stem_group.count);
    // The anticodon stem joins and turns green in the 2D view.
    const int k = f->stems[anticodon].first_pair;
    EXPECT_EQ(0, green_near_pair(k));
    pick_pair(k);
    ASSERT_EQ(1, f->stem_group.count);
    EXPECT_EQ(anticodon, f->stem_group.stem[0]);
    EXPECT_EQ("  0", field_of(rot_x));
    EXPECT_GT(green_near_pair(k), 5);
    keep_screenshot("stem_group_member_2D", window_pixels(main_window().glw01));

    // Two presses, then 30 typed: 30 in all about the unmoved centre.
    float centre[3], after[3];
    ASSERT_TRUE(get_group_com(f, centre));
    refresh_3DmodelA();
    settle();
    const rgb_image before3D = window_pixels(main_window().glw02);
    press_arrow(rot_x, "positive");
    press_arrow(rot_x, "positive");
    EXPECT_EQ("  2", field_of(rot_x));
    type_into(rot_x, "30");
    EXPECT_EQ(" 30", field_of(rot_x));
    ASSERT_TRUE(get_group_com(f, after));
    expect_close(point(centre), point(after), 2e-3f, "centre kept");
    const float x_axis[3] = {1, 0, 0};
    expect_close(turned(p35, centre, x_axis, 30), c1(f, 35), 5e-3f, "turned by 30");
    refresh_3DmodelA();
    settle();
    const rgb_image after3D = window_pixels(main_window().glw02);
    keep_screenshot("stem_group_turned_3D", after3D);
    EXPECT_GT(fraction_changed(before3D, after3D), 0.002);

    // 200 is out of range: nothing moves. A shift takes no bound.
    const std::vector<float> turned35 = c1(f, 35);
    type_into(rot_x, "200");
    expect_close(turned35, c1(f, 35), 0.0f, "200 ignored");
    type_into(tran_y, "5");
    EXPECT_EQ("  5", field_of(tran_y));
    ASSERT_TRUE(get_group_com(f, after));
    EXPECT_NEAR(centre[1] + 5.0f, after[1], 2e-3f);

    // "reset" brings the whole frame back and zeroes the counters.
    click(XtNameToWidget(box_form("form_editStemGroupPosition"), "rowcol0.reset"));
    settle();
    expect_close(p35, c1(f, 35), 1e-4f, "reset");
    EXPECT_EQ("  0", field_of(rot_x));

    // "set" makes the moved place the one "reset" returns to.
    press_arrow(rot_x, "negative");
    const std::vector<float> set35 = c1(f, 35);
    click(XtNameToWidget(box_form("form_editStemGroupPosition"), "rowcol0.set"));
    settle();
    EXPECT_EQ(" -1", field_of(rot_x));  // the counters stay
    press_arrow(rot_x, "negative");
    click(XtNameToWidget(box_form("form_editStemGroupPosition"), "rowcol0.reset"));
    settle();
    expect_close(set35, c1(f, 35), 1e-4f, "reset to set");

    // A second pick takes the stem out with its colour back.
    pick_pair(k);
    EXPECT_EQ(0, f->stem_group.count);
    EXPECT_EQ("", field_of(rot_x));
    EXPECT_EQ(0, green_near_pair(k));

    pick_pair(k);
    ASSERT_EQ(1, f->stem_group.count);
    click(XtNameToWidget(box_form("form_editStemGroupPosition"), "rowcol0.Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->stem_group.count);
    EXPECT_EQ(0, f->stem_group_mode);
    EXPECT_EQ(0, green_near_pair(k));
    expect_close(set35, c1(f, 35), 1e-4f, "quit keeps the place");
}

TEST_F(GroupPositionBoxes, AsAUserASegmentGroupTurnsAboutAPickedPAtom) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Edit", "Segment-Group Position"}));
    ASSERT_NE(nullptr, box_form("form_editSegGroupPosition"));
    EXPECT_EQ(quit_editSegGroupPosition, open_box_quit());
    EXPECT_EQ("SEGMENT_GROUP POSITION", xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(1, f->seg_group_mode);
    EXPECT_EQ(2, f->spline_atom);
    for (const char* name : {"rowcol0.Add seg", "rowcol0.Delete seg", "rowcol.set", "rowcol.Quit", "rowcol.reset",
                             "rowcol.stacking", "type"}) {
        EXPECT_NE(nullptr, XtNameToWidget(box_form("form_editSegGroupPosition"), name)) << name;
    }
    Widget rc = XtNameToWidget(box_form("form_editSegGroupPosition"), "positionCtrl");
    Widget rot_z = step_row(rc, 2);
    ASSERT_NE(nullptr, rot_z);
    update_reset_positions(f, 1, f->len);

    // "stacking" on an empty group does nothing.
    click(XtNameToWidget(box_form("form_editSegGroupPosition"), "rowcol.stacking"));
    settle();
    EXPECT_EQ(0, f->seg_group_stack);

    // Bases 40 and 31 make the member 31-40, drawn yellow.
    click(XtNameToWidget(box_form("form_editSegGroupPosition"), "rowcol0.Add seg"));
    settle();
    EXPECT_EQ("SEGMENT ADDITION\n(Pick delimiting\nbases with\nMouse Btn1)",
              xm_string_lines(main_window().process_label, XmNlabelString));
    pick(40);
    pick(31);
    ASSERT_EQ(1, f->seg_group.count);
    EXPECT_EQ(31, f->seg_group.member[0].first);
    EXPECT_EQ(40, f->seg_group.member[0].last);
    EXPECT_EQ("SEGMENT_GROUP GL_POSITION", xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ("  0", field_of(rot_z));

    // The origin on base 35's P atom: turns leave the atom in place.
    choose(box_form("form_editSegGroupPosition"), "axis.axis-origin", "specify");
    EXPECT_EQ(1, f->seg_group_axis_pick);
    pick(35);
    EXPECT_EQ(35, seg_group_axis_origin.nuc);
    const std::vector<float> p35 = point(role_atom_pos(f, 35, ROLE_P)), c33 = c1(f, 33), c20 = c1(f, 20);
    for (int n = 0; n < 3; n++) press_arrow(rot_z, "positive");
    EXPECT_EQ("  3", field_of(rot_z));
    expect_close(p35, point(role_atom_pos(f, 35, ROLE_P)), 2e-3f, "origin atom");
    EXPECT_GT(std::fabs(c33[0] - f->basepos(0, 33)[0]) + std::fabs(c33[1] - f->basepos(0, 33)[1]), 0.05f);
    expect_close(c20, c1(f, 20), 0.0f, "outside the group");

    // Back to the centre: later turns keep the centre.
    choose(box_form("form_editSegGroupPosition"), "axis.axis-origin", "C.O.M");
    EXPECT_EQ(0, seg_group_axis_origin.nuc);
    float centre[3], after[3];
    ASSERT_TRUE(get_seg_group_com(f, centre));
    press_arrow(rot_z, "negative");
    ASSERT_TRUE(get_seg_group_com(f, after));
    expect_close(point(centre), point(after), 2e-3f, "centre kept");

    // "Delete seg" with a base outside every member removes nothing but
    // brings the whole frame back to its reset state.
    click(XtNameToWidget(box_form("form_editSegGroupPosition"), "rowcol0.Delete seg"));
    settle();
    pick(5);
    EXPECT_EQ(1, f->seg_group.count);
    expect_close(c33, c1(f, 33), 1e-4f, "reset by a missed delete");

    click(XtNameToWidget(box_form("form_editSegGroupPosition"), "rowcol.Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->seg_group.count);
    EXPECT_EQ(0, f->seg_group_mode);
    EXPECT_EQ(2, f->spline_atom);  // the spline keeps tracing P atoms
}
