// The subset replacement box: refused with the homology failure in an
// error dialog, opened on homologous subsets in the 2D A and 2D B layout,
// and Do Replacement showing both 3D views.
#include <gtest/gtest.h>

#include <string>

#include <Xm/Xm.h>

#include "controlboxes/subset_replacement_box.h"
#include "graphics/graphics_modes.h"
#include "sample_a_fixture.h"

namespace {

class SubsetReplacementBox : public SampleModelA {
protected:
    void SetUp() override {
        SampleModelA::SetUp();
        load_slot(1, current_frame_copy(0));
        ASSERT_NE(nullptr, current_frame(1));
        settle();
    }
    void select(int slot, int first, int last) {
        frame_t* f = current_frame(slot);
        f->subset_list[0] = subset_rec{};
        f->subset_list[0].nsegments = 1;
        f->subset_list[0].segments[0].first = static_cast<std::int16_t>(first);
        f->subset_list[0].segments[0].last = static_cast<std::int16_t>(last);
        f->nsubsets = 1;
        f->cur_subset = 0;
    }
    // Opens the box from model A's Utils menu; the text of the error dialog
    // it posts, if any (closed with OK).
    std::string open_box() {
        std::string shown;
        ok_next_dialog(&shown);
        replace_Bsubset_with_Asubset(nullptr, nullptr, nullptr);
        wait_until([&] { return !shown.empty(); }, 600);
        settle();
        return shown;
    }
    std::string label() { return xm_string_lines(main_window().process_label, XmNlabelString); }
};

}  // namespace

TEST_F(SubsetReplacementBox, UnequalSubsetsOpenNoBoxAndHomologousOnesAreReplaced) {
    select(0, 2, 6);
    select(1, 2, 7);
    EXPECT_EQ("Unequal lengths in homologous segment pair", open_box());
    EXPECT_NE(quit_replaceSubset, open_box_quit());
    EXPECT_TRUE(!box_form("form_replaceSubset") || !XtIsManaged(box_form("form_replaceSubset")));

    select(1, 2, 6);
    EXPECT_EQ("", open_box());
    ASSERT_EQ(quit_replaceSubset, open_box_quit());
    EXPECT_EQ(box_form("form_replaceSubset"), shown_box_form());
    EXPECT_EQ("HOMOLOGOUS TSUBSET REPLACEMENT\nModelB SUBSET\n with\nModelA SUBSET", label());
    EXPECT_EQ(6, graphics_mode);

    click(XtNameToWidget(box_form("form_replaceSubset"), "replaceSubsetCtrl.Do Replacement"));
    settle();
    EXPECT_EQ("REPLACEMENT COMPLETED", label());
    EXPECT_EQ(7, graphics_mode);
    click(XtNameToWidget(box_form("form_replaceSubset"), "replaceSubsetCtrl.Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(6, graphics_mode);
    EXPECT_EQ("", label());
}
