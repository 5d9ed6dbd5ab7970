// The local-segment and base-pair alignment boxes as a user drives them
// from the Alignment menu of the A+B window: base picks in the 2D views of
// A and B, the radio choices, the "undefined" messages that keep the box,
// the superposed result and what Cancel clears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/ToggleB.h>

#include "controlboxes/alignment_boxes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/matrix4.h"
#include "modelling/alignment.h"
#include "modelling/centre_of_mass.h"
#include "sample_a_fixture.h"
#include "shell/arrow_panels.h"

namespace {

class AlignmentBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        show_panels_with_boxes();
        shown.record();
        show_slot_changes();
        for (int s = 0; s < 2; s++) ASSERT_EQ(1, load_BPL_path(s, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
        A = current_frame(0);
        B = current_frame(1);
        // B turned and moved away from A.
        const mat4 R = m4_rotate(50.0f, 0.3f, 1.0f, -0.2f);
        for (int i = 0; i <= B->len + 1; i++) {
            nuc_rec& n = B->nucs[i];
            for (int a = 0; a < n.atom_count; a++) {
                float q[3];
                m4_apply(R, n.atoms[a].pos, q);
                for (int c = 0; c < 3; c++) n.atoms[a].pos[c] = q[c] + 10.0f;
            }
        }
        center_of_mass(B, 0);
        settle();
    }
    void TearDown() override {
        clear_panel(nullptr, nullptr, nullptr);
        for (int s = 0; s < 2; s++) delete_model(s);
        pmA = pmB = nullptr;
        set_graphics_mode(0);
        settle();
    }
    // A base pick in the 2D view of A (window 1) or of B (window 3).
    void pick(frame_t* f, int base) {
        const int window = f == A ? 1 : 3;
        Widget area = f == A ? main_window().glw01 : main_window().glw03;
        ASSERT_TRUE(wait_until([&] { return window_pixels(area).width > 0; }));
        auto c = open_canvas(window);
        ASSERT_TRUE(c);
        const pixel p = letter_of(f, c->width(), c->height(), base);
        click_at(area, p.x, p.y);
        settle();
    }
    // Toggle k of the box's radio box (every toggle is "radioButton").
    static Widget toggle(Widget form, int k) {
        Widget radio = XtNameToWidget(form, "*radio_box");
        WidgetList children = nullptr;
        Cardinal n = 0;
        XtVaGetValues(radio, XmNchildren, &children, XmNnumChildren, &n, nullptr);
        return static_cast<Cardinal>(k) < n ? children[k] : nullptr;
    }
    static void choose(Widget form, int k) {
        click(toggle(form, k));
        settle();
    }
    std::string mode_text() const { return xm_string_lines(main_window().process_label, XmNlabelString); }
    std::string align_label() const { return xm_string_lines(align_type, XmNlabelString); }
    test_folder folder{"alignment_boxes"};
    test_ui shown;
    frame_t* A = nullptr;
    frame_t* B = nullptr;
};

}  // namespace

// Picks 12 then 5 in A, 5 and 12 in B, "Do alignment": the search reports,
// the box closes and the superposed view shows the local alignment.
TEST_F(AlignmentBoxes, LocalSegmentsPickedInBothViewsAreAligned) {
    set_graphics_mode(8);
    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Alignment", "Do Local"}));
    ASSERT_NE(nullptr, box_form("form_alignSegments"));
    EXPECT_EQ(box_form("form_alignSegments"), shown_box_form());
    EXPECT_EQ(quit_alignSegments, open_box_quit());
    EXPECT_EQ(6, graphics_mode);
    EXPECT_EQ("LOCAL SEGMENT ALIGNMENT\n(Pick delimiting\nbases of Model A\nwith Mouse Btn1)", mode_text());
    const char* labels[] = {"Def A segment", "Def B segment", "Do alignment", "Cancel"};
    for (int k = 0; k < 4; k++) {
        Widget t = toggle(box_form("form_alignSegments"), k);
        ASSERT_NE(nullptr, t) << k;
        EXPECT_STREQ("radioButton", XtName(t));
        EXPECT_EQ(labels[k], xm_string_resource(t, XmNlabelString));
        EXPECT_EQ(k == 0, XmToggleButtonGetState(t) == True) << k;
    }

    pick(A, 12);
    pick(A, 5);
    EXPECT_EQ((std::vector<int>{A->align_seg_set, A->align_segment[0], A->align_segment[1], A->align_seg_pick}),
              (std::vector<int>{1, 5, 12, 0}));
    // The segment's letters are drawn green in A's 2D view, the others not.
    auto c = open_canvas(1);
    ASSERT_TRUE(c);
    const auto green_near = [&](const rgb_image& shot, int base) {
        const pixel p = letter_of(A, c->width(), c->height(), base);
        return fraction_near(shot, p.x - 8, p.y - 8, p.x + 8, p.y + 8, {0, 255, 0}, 60);
    };
    rgb_image shot;
    ASSERT_TRUE(wait_until([&] {
        refresh_2DmodelA();
        shot = window_pixels(main_window().glw01);
        return shot.width > 0 && green_near(shot, 8) > 0.02;
    }));
    EXPECT_EQ(0.0, green_near(shot, 15));
    keep_screenshot("model_A_2D_align_segment", shot);

    choose(box_form("form_alignSegments"), 1);
    EXPECT_EQ("LOCAL SEGMENT ALIGNMENT\n(Pick delimiting\nbases of Model B\nwith Mouse Btn1)", mode_text());
    EXPECT_EQ((std::vector<int>{B->keep_picking, B->base_pick, B->align_seg_pick, A->base_pick}),
              (std::vector<int>{1, 1, 1, 0}));
    pick(B, 5);
    pick(B, 12);
    EXPECT_EQ((std::vector<int>{B->align_seg_set, B->align_segment[0], B->align_segment[1]}),
              (std::vector<int>{1, 5, 12}));

    choose(box_form("form_alignSegments"), 2);
    EXPECT_EQ("COMPUTING LOCAL SEGMENT\nALIGNMENT", mode_text());
    ASSERT_TRUE(wait_until([&] { return !shown.messages.empty(); }));
    EXPECT_EQ(0, shown.messages[0].compare(0, 6, "count=")) << shown.messages[0];
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ("", mode_text());
    EXPECT_EQ(8, graphics_mode);
    EXPECT_EQ("alignment:LOCAL_SEGMENT", align_label());
    EXPECT_EQ((std::vector<int>{A->aligned, A->align_kind, B->aligned, B->align_kind}), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ((std::vector<int>{A->base_pick, A->keep_picking, B->base_pick, B->keep_picking}),
              (std::vector<int>{0, 0, 0, 0}));
}

// "Do alignment" with a segment missing says which and keeps the box; a
// Cancel before the 500 ms have passed stops the search from running.
TEST_F(AlignmentBoxes, UndefinedSegmentsKeepTheBoxOpen) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Alignment", "Do Local"}));
    choose(box_form("form_alignSegments"), 2);
    ASSERT_TRUE(wait_until([&] { return !shown.messages.empty(); }));
    EXPECT_EQ(shown.messages, std::vector<std::string>{"Model A align segment undefined!"});
    EXPECT_EQ(quit_alignSegments, open_box_quit());
    EXPECT_EQ(box_form("form_alignSegments"), shown_box_form());

    choose(box_form("form_alignSegments"), 0);  // the radio box fires on a change only
    pick(A, 3);
    pick(A, 9);
    choose(box_form("form_alignSegments"), 1);
    choose(box_form("form_alignSegments"), 2);
    ASSERT_TRUE(wait_until([&] { return shown.messages.size() == 2; }));
    EXPECT_EQ("Model B align segment undefined!", shown.messages[1]);
    EXPECT_EQ(quit_alignSegments, open_box_quit());
    EXPECT_EQ(0, B->aligned);

    choose(box_form("form_alignSegments"), 1);
    pick(B, 3);
    pick(B, 9);
    click(toggle(box_form("form_alignSegments"), 2));
    click(toggle(box_form("form_alignSegments"), 3));  // Cancel at once
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    wait_until([] { return false; }, 700);
    EXPECT_EQ(2u, shown.messages.size()) << shown.messages.back();
    EXPECT_EQ(0, A->aligned + B->aligned);
    EXPECT_EQ(8, graphics_mode);
}

// A base of A and a base of B: the base pair places B and the box stays;
// Cancel then clears the alignment in both frames, B keeping its atoms.
TEST_F(AlignmentBoxes, BasePairAlignmentAndCancel) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Alignment", "Do Base Pairing"}));
    ASSERT_NE(nullptr, box_form("form_alignBasepairs"));
    EXPECT_EQ(box_form("form_alignBasepairs"), shown_box_form());
    EXPECT_EQ("BASEPAIR ALIGNMENT\n(Pick first base from Model A\nwith Mouse Btn1)", mode_text());
    EXPECT_NE(nullptr, XtNameToWidget(box_form("form_alignBasepairs"), "alignBasepairsCtrl.radio_box.radioButton"));
    pick(A, 8);
    EXPECT_EQ((std::vector<int>{A->bp_align_set, A->bp_align_pair, A->bp_align_mode}), (std::vector<int>{1, 8, 0}));
    choose(box_form("form_alignBasepairs"), 1);
    EXPECT_EQ("LOCAL BASEPAIR ALIGNMENT\n(Pick 2nd base from Model B\nwith Mouse Btn1)", mode_text());
    pick(B, 9);
    EXPECT_EQ((std::vector<int>{B->bp_align_set, B->bp_align_pair}), (std::vector<int>{1, 9}));

    choose(box_form("form_alignBasepairs"), 2);
    EXPECT_TRUE(shown.messages.empty()) << shown.messages[0];
    EXPECT_EQ((std::vector<int>{A->aligned, A->align_kind, B->aligned, B->align_kind}), (std::vector<int>{1, 3, 1, 3}));
    EXPECT_EQ("alignment:LOCAL_BASEPAIR", align_label());
    EXPECT_EQ(8, graphics_mode);
    EXPECT_EQ(box_form("form_alignBasepairs"), shown_box_form());
    EXPECT_EQ("COMPUTING LOCAL BASEPAIR\nALIGNMENT", mode_text());
    const std::vector<float> placed(B->nucs[9].atoms[0].pos, B->nucs[9].atoms[0].pos + 3);

    choose(box_form("form_alignBasepairs"), 3);
    EXPECT_EQ((std::vector<int>{A->aligned, A->align_kind, B->aligned, B->align_kind}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(placed, std::vector<float>(B->nucs[9].atoms[0].pos, B->nucs[9].atoms[0].pos + 3));
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ("", mode_text());
    EXPECT_EQ("alignment:NONE", align_label());
    EXPECT_EQ(8, graphics_mode);
}
