// The segment position boxes as a user drives them: opened from the Edit
// menu of model A's 3D window, a segment picked in the 2D window, turned by
// a typed value and an arrow; the segment moves in the 3D picture. The
// tecto box from the tecto window's Utils menu moves the same segment of
// every monomer and re-pairs the assembly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/segment_position_box.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/rigid_move_picks.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tecto_assembly.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "move_box_checks.h"
#include "sample_a_fixture.h"

namespace {

float dist(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

std::vector<float> c1(const frame_t* f, int i) { return {f->basepos(0, i)[0], f->basepos(0, i)[1], f->basepos(0, i)[2]}; }

// The pixels of the picture in the highlight colour (yellow).
std::vector<int> yellow_pixels(const rgb_image& img) {
    std::vector<int> out;
    for (int y = 0; y < img.height; y++) {
        for (int x = 0; x < img.width; x++) {
            const rgb p = img.at(x, y);
            if (p.r > 200 && p.g > 200 && p.b < 60) out.push_back(y * img.width + x);
        }
    }
    return out;
}

// The share of a's pixels that b no longer has.
double share_gone(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.empty()) return 0;
    size_t gone = 0;
    for (int p : a) {
        if (!std::binary_search(b.begin(), b.end(), p)) gone++;
    }
    return static_cast<double>(gone) / a.size();
}

class SegmentPositionBox : public SampleBoxTest {
protected:
    void SetUp() override { load_sample("cloverleaf.bpl"); }
    rgb_image picture3D() { return picture_3DmodelA(); }
};

}  // namespace

TEST_F(SegmentPositionBox, AsAUserAPickedSegmentTurnsInThePicture) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Edit", "Segment Position"}));
    ASSERT_NE(nullptr, box_form("form_rotSegment"));
    EXPECT_EQ(box_form("form_rotSegment"), shown_box_form());
    EXPECT_EQ(quit_editSegmentPosition, open_box_quit());
    EXPECT_EQ("SEGMENT POSITION\n(Pick delimiting\n\t\t\t\t\tbases with Btn1)",
              xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(1, f->rot_seg_pick);
    EXPECT_EQ(1, f->rot_seg_mode);
    EXPECT_EQ(2, f->spline_atom);
    Widget axis = XtNameToWidget(box_form("form_rotSegment"), "axis");
    Widget s_rows = XtNameToWidget(box_form("form_rotSegment"), "sSegmentCtrl");
    Widget xyz_rows = XtNameToWidget(box_form("form_rotSegment"), "xyzSegmentCtrl");
    ASSERT_TRUE(axis && s_rows && xyz_rows);
    EXPECT_FALSE(XtIsManaged(axis));
    for (const char* name : {"rowcol.Add seg", "rowcol.Delete seg", "rowcol.Cancel seg", "rowcol.Quit",
                             "rowcol.Select seg", "rowcol.Reset seg", "rowcol.Reset all", "rowcol.BP_Align"}) {
        EXPECT_NE(nullptr, XtNameToWidget(box_form("form_rotSegment"), name)) << name;
    }

    // Bases 44 and 48 picked in the 2D window make the segment.
    pick(48);
    pick(44);
    ASSERT_EQ(1, f->nrot_segments);
    EXPECT_EQ(&f->rot_segments[0], protseg_global);
    EXPECT_EQ(44, f->rot_segments[0].first);
    EXPECT_EQ(48, f->rot_segments[0].last);
    EXPECT_EQ("\nSegment #1 of 1\nbases 44-48", xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_TRUE(XtIsManaged(axis));
    EXPECT_TRUE(XtIsManaged(s_rows));
    EXPECT_FALSE(XtIsManaged(xyz_rows));
    Widget turn = step_row(s_rows, 0);
    ASSERT_NE(nullptr, turn);
    for (const char* name : {"negative", "angle_value", "positive"}) EXPECT_NE(nullptr, XtNameToWidget(turn, name));
    EXPECT_EQ("  0", field_of(turn));

    const rgb_image before = picture3D();
    const std::vector<int> yellow_before = yellow_pixels(before);
    ASSERT_GT(yellow_before.size(), 20u);  // the segment in its highlight colour
    const std::vector<float> c44 = c1(f, 44), c46 = c1(f, 46);

    // 180 typed about the S axis, then one press of the right arrow.
    type_into(turn, "180");
    click(XtNameToWidget(turn, "positive"));
    settle();
    EXPECT_EQ(181, f->rot_segments[0].counters[0]);
    EXPECT_EQ("181", field_of(turn));
    EXPECT_LT(dist(c44.data(), f->basepos(0, 44)), 1e-3);  // "open  ": the ends stay
    EXPECT_GT(dist(c46.data(), f->basepos(0, 46)), 3.0f);

    const rgb_image after = picture3D();
    keep_screenshot("segment_position_turned", after);
    EXPECT_GT(share_gone(yellow_before, yellow_pixels(after)), 0.3);

    // "Reset seg" brings the segment back and zeroes the field.
    click(XtNameToWidget(box_form("form_rotSegment"), "rowcol.Reset seg"));
    settle();
    EXPECT_LT(dist(c46.data(), f->basepos(0, 46)), 1e-3);
    EXPECT_EQ("  0", field_of(turn));

    click(XtNameToWidget(box_form("form_rotSegment"), "rowcol.Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->rot_seg_mode);
    EXPECT_EQ(1, f->nrot_segments);  // the table stays in the frame
    EXPECT_EQ(2, f->spline_atom);
}

TEST_F(SegmentPositionBox, AsAUserTheTectoSegmentMovesEveryMonomer) {
    const std::string dir = source_dir() + "/samples/TPLfiles";
    ASSERT_EQ(1, load_TPL_path(dir + "/kiss_square.tpl", dir, "kiss_square.tpl", 0, 1));
    settle();
    ASSERT_TRUE(choose_menu_row(main_window().menubar06, {"Utils ", "Edit Segment Position"}));
    ASSERT_NE(nullptr, box_form("form_rotSegmentModelC"));
    EXPECT_EQ(quit_editSegmentPositionModelC, open_box_quit());
    EXPECT_EQ(10, graphics_mode);
    frame_t* m1 = &Model[2][1];
    frame_t* m2 = &Model[2][2];
    EXPECT_EQ(1, m1->rot_seg_pick);
    EXPECT_EQ(1, m1->base_pick);
    EXPECT_EQ(nullptr, XtNameToWidget(box_form("form_rotSegmentModelC"), "rowcol.BP_Align"));

    // The pick of bases 5 and 14 in monomer 1, as the views hand it over.
    base_pick_hit(m1, 5, 5, base_pick_table_3D());
    base_pick_hit(m1, 14, 5, base_pick_table_3D());
    for (int m = 1; m <= 4; m++) {
        ASSERT_EQ(1, Model[2][m].nrot_segments) << m;
        EXPECT_EQ(&Model[2][m].rot_segments[0], xprotseg_global[m]);
    }
    Widget s_rows = XtNameToWidget(box_form("form_rotSegmentModelC"), "sSegmentCtrl");
    ASSERT_TRUE(XtIsManaged(s_rows));
    const rgb_image before = window_pixels(main_window().glw06);
    const std::vector<float> m2_c1 = c1(m2, 1);

    // Ten presses of the right arrow turn every monomer's segment; monomer 2,
    // paired to G7 of monomer 1, follows.
    Widget turn = step_row(s_rows, 0);
    for (int k = 0; k < 10; k++) click(XtNameToWidget(turn, "positive"));
    settle();
    for (int m = 1; m <= 4; m++) EXPECT_EQ(10, xprotseg_global[m]->counters[0]) << m;
    EXPECT_EQ(" 10", field_of(turn));
    EXPECT_GT(dist(m2_c1.data(), m2->basepos(0, 1)), 0.5f);
    refresh_scene();
    settle();
    const rgb_image after = window_pixels(main_window().glw06);
    keep_screenshot("tecto_segment_turned", after);
    EXPECT_GT(fraction_changed(before, after), 0.002);

    click(XtNameToWidget(box_form("form_rotSegmentModelC"), "rowcol.Delete seg"));
    settle();
    EXPECT_EQ(11, graphics_mode);
    for (int m = 1; m <= 4; m++) EXPECT_EQ(0, Model[2][m].nrot_segments) << m;
    click(XtNameToWidget(box_form("form_rotSegmentModelC"), "rowcol.Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, m1->rot_seg_mode);
}
