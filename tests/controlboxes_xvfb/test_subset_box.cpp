// The subset box as a user drives it: opened from model A's Level menu, a
// segment defined by two base picks in the 2D window (the end fields show
// them), accepted and selected; the 3D window then draws the subset alone.
// Also the typed ends' range message, Accept selection and QUIT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/subset_box.h"
#include "graphics/draw_3d_nuc.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "model/matrix4.h"
#include "sample_a_fixture.h"

namespace {

// Two hairpins, 1-9 and 11-19.
const char* const two_hairpins = ">two_hairpins\nGGGAAACCCAGGGAAACCCA\n$ both\n1 9 3\n11 19 3\n";

class SubsetBox : public TextModelA {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(load("subset_box", two_hairpins));
        ASSERT_EQ(1, f->has_3D);
        ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Level", "Subset"}));
        ASSERT_EQ(quit_subset, open_box_quit());
    }
    Widget child(const char* name) { return XtNameToWidget(box_form("form_subset"), name); }
    void press(const char* name) {
        click(child(name));
        settle();
    }
    std::string label() { return xm_string_lines(main_window().process_label, XmNlabelString); }
};

// Where model A's 3D view draws the point p in a w x h window.
pixel pixel_3D(const frame_t* f, unsigned w, unsigned h, const float* p) {
    const mat4 m = m4_mul(ortho3D_matrix(f, w, h), m4_from(f->view3d.model));
    const auto ndc = m4_apply(m, p[0], p[1], p[2]);
    return {static_cast<int>(std::lround((ndc[0] + 1.0f) * 0.5f * w)),
            static_cast<int>(h) - static_cast<int>(std::lround((ndc[1] + 1.0f) * 0.5f * h))};
}

// Something is drawn in the 3 x 3 pixels about p (false at the window's edge).
bool drawn_at(const rgb_image& shot, pixel p) {
    if (p.x < 1 || p.y < 1 || p.x + 1 >= shot.width || p.y + 1 >= shot.height) return false;
    return fraction_near(shot, p.x - 1, p.y - 1, p.x + 2, p.y + 2, rgb{0, 0, 0}, 30) < 1.0;
}

}  // namespace

TEST_F(SubsetBox, ASegmentOfTwoPicksSelectedIsAllThe3DViewDraws) {
    EXPECT_EQ(box_form("form_subset"), shown_box_form());
    EXPECT_EQ("SUBSET LEVEL CONTROL", label());
    for (const char* name : {"subsetCtrl.DEFINE by picking", "subsetCtrl.sep0", "subsetCtrl.QUIT", "sep00",
                             "segmentsCtrl.e1_control.e1_value", "segmentsCtrl.ed_control.e2_value"}) {
        EXPECT_NE(nullptr, child(name)) << name;
    }
    EXPECT_FALSE(XtIsManaged(child("segmentsCtrl")));

    press("subsetCtrl.DEFINE by picking");
    EXPECT_EQ("DEFINE SUBSET\n(Pick segment ends\nwith Mouse Btn1)", label());
    pick(11);
    EXPECT_EQ("11", field_text(child("segmentsCtrl.e1_control.e1_value")));
    EXPECT_EQ(0, f->npicked_segments);
    pick(19);
    EXPECT_EQ("19", field_text(child("segmentsCtrl.ed_control.e2_value")));
    ASSERT_EQ(1, f->npicked_segments);
    press("subsetCtrl.Accept definition");
    EXPECT_EQ("DEFINITION ACCEPTED\nand named 'subset 0'", label());
    ASSERT_EQ(1, f->nsubsets);
    EXPECT_EQ(11, f->subset_list[0].segments[0].first);
    EXPECT_EQ(19, f->subset_list[0].segments[0].last);
    EXPECT_EQ(3, f->subset_list[0].npairs);

    press("subsetCtrl.SELECT a subset");
    EXPECT_EQ("subset 0", label());
    ASSERT_EQ(&f->subset_list[0], f->selected_subset());

    // Zoomed out (the margin of the view's zoom control) so that the chain
    // around the subset lies in the window too. Where the backbone trace
    // runs: the window pixels of the nucleotides' trace atoms, of the subset
    // and of the others away from every subset nucleotide.
    auto c = open_canvas(2);
    ASSERT_TRUE(c);
    const unsigned w3 = c->width(), h3 = c->height();
    c.reset();
    f->view3d.n = static_cast<float>(w3);
    std::vector<pixel> inside, outside;
    for (int i = 1; i <= f->len; i++) {
        if (const float* p = trace_pos(f, i)) (i >= 11 && i <= 19 ? inside : outside).push_back(pixel_3D(f, w3, h3, p));
    }
    std::vector<pixel> apart;
    for (const pixel& p : outside) {
        const bool near_subset = std::any_of(inside.begin(), inside.end(), [&](const pixel& q) {
            return std::abs(p.x - q.x) < 8 && std::abs(p.y - q.y) < 8;
        });
        if (!near_subset) apart.push_back(p);
    }
    ASSERT_GE(apart.size(), 5u);
    const auto count_drawn = [](const rgb_image& shot, const std::vector<pixel>& places) {
        return std::count_if(places.begin(), places.end(), [&](const pixel& p) { return drawn_at(shot, p); });
    };

    rgb_image alone, whole;
    const bool drawn = wait_until([&] {
        refresh_3DmodelA();
        alone = window_pixels(main_window().glw02);
        return count_drawn(alone, inside) > static_cast<long>(inside.size() / 2);
    });
    keep_screenshot("subset_box_selected_subset", alone);
    ASSERT_TRUE(drawn);
    // The same view (turned about the subset's centre) with the whole chain
    // drawn: the places apart show the trace there.
    const view_3d_rec view = f->view3d;
    std::copy(f->subset_list[0].com, f->subset_list[0].com + 3, f->view3d.com);
    f->subset_list[0].isolated = 0;
    refresh_3DmodelA();
    settle();
    whole = window_pixels(main_window().glw02);
    f->subset_list[0].isolated = 1;
    f->view3d = view;
    keep_screenshot("subset_box_whole_chain", whole);
    EXPECT_GT(count_drawn(whole, apart), static_cast<long>(apart.size() / 2));
    EXPECT_EQ(0, count_drawn(alone, apart)) << apart.size() << " places apart";

    // Accept selection closes the box at subset level.
    press("subsetCtrl.Accept selection");
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(2, f->level);
    EXPECT_EQ(&f->subset_list[0], f->selected_subset());
    EXPECT_EQ("Selection accepted.\n\nNow at SUBSET LEVEL.", label());
}

TEST_F(SubsetBox, TypedEndsOutsideTheChainShowTheRangeAndQuitRestoresTheLevel) {
    press("subsetCtrl.DEFINE by typing");
    EXPECT_TRUE(XtIsManaged(child("segmentsCtrl")));
    EXPECT_EQ("DEFINE SUBSET\n(Type segment ends\nend1 and end2)", label());
    Widget e1 = child("segmentsCtrl.e1_control.e1_value"), e2 = child("segmentsCtrl.ed_control.e2_value");
    set_field_text(e1, "3");
    set_field_text(e2, "25");
    std::string shown;
    ok_next_dialog(&shown);
    press("segmentsCtrl.Submit entry");
    ASSERT_TRUE(wait_until([&] { return !shown.empty(); }));
    EXPECT_EQ("end1 or end2 out of range (1-20)", shown);
    EXPECT_EQ(0, f->npicked_segments);
    EXPECT_EQ("25", field_text(e2));  // the fields keep their text

    set_field_text(e2, "7");
    press("segmentsCtrl.Submit entry");
    ASSERT_EQ(1, f->npicked_segments);
    EXPECT_EQ(3, f->picked_segments[0].first);
    EXPECT_EQ(7, f->picked_segments[0].last);
    press("segmentsCtrl.Cancel submission");
    EXPECT_EQ(0, f->npicked_segments);
    EXPECT_EQ("", field_text(e1));

    press("subsetCtrl.QUIT");
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->level);
    EXPECT_EQ(0, f->subset_pick);
    EXPECT_EQ("", label());
}
