// What the interactive program shows when a slot changes: the graphics mode,
// the fits by the slot's source, the title, the View-menu sensitivity, and
// the boxes' part (a box bound to the slot closed first, the frame browser
// after the fits).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/model_file_load.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/slot_display.h"
#include "support/test_support.h"

namespace {

std::string title_of_shell() {
    char* t = nullptr;
    XtVaGetValues(toplevel, XmNtitle, &t, nullptr);
    return t ? t : "";
}

class SlotDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        if (main_window().title_page) XtUnmanageChild(main_window().title_page);
        if (main_window().form0) XtManageChild(main_window().form0);
        settle();
        saved_hooks = box_hooks;
        box_hooks.replaced = [this](int slot) { events.push_back("replaced " + std::to_string(slot)); };
        box_hooks.shown = [this](int slot) {
            // The frames are fitted before the browser shows one.
            const frame_t* f = current_frame(slot);
            events.push_back("shown " + std::to_string(slot) + (f && f->view3d.scale[0] > 0 ? " fitted" : ""));
        };
        answers.answer_questions(1);
        for (int s = 0; s < 3; s++) delete_model(s);
    }
    void TearDown() override {
        for (int s = 0; s < 3; s++) delete_model(s);
        update_sensitivity_graphicsModes();
        box_hooks = saved_hooks;
        set_graphics_mode(0);
        settle();
    }
    int load_sample(int slot, const std::string& name) {
        testing::internal::CaptureStderr();
        const int r = load_BPL_path(slot, source_dir() + "/samples/BPLfiles/" + name);
        testing::internal::GetCapturedStderr();
        return r;
    }
    slot_box_hooks saved_hooks;
    std::vector<std::string> events;
    test_ui answers;
};

TEST_F(SlotDisplay, ABplLoadShowsModelBWithEveryFrameFitted) {
    ASSERT_EQ(1, load_sample(1, "several_lists.bpl"));
    EXPECT_EQ(5, graphics_mode);
    ASSERT_EQ(3, nBPL[1]);
    for (int h = 0; h < 3; h++) {
        const frame_t& f = Model[1][h];
        EXPECT_GT(f.view2d.scale[0], 0.0f) << h;
        EXPECT_GT(f.view3d.scale[0], 0.0f) << h;
        EXPECT_EQ(f.view2d.centre[0], Model[1][0].view2d.centre[0]) << h;  // one window for all
        EXPECT_GT(f.view2d.centre[0], 0.0f) << h;
    }
    EXPECT_EQ(std::vector<std::string>({"replaced 1", "shown 1 fitted"}), events);
    EXPECT_EQ(title_of_shell(), stringA + std::string(12, ' ') + "ModelB: 'several_lists'(BPL) ");
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(i >= 3 && i <= 5, XtIsSensitive(main_window().graphicsWindows_item[i]) == True) << i;
}

TEST_F(SlotDisplay, FitsFollowTheSourceOfTheModel) {
    ASSERT_EQ(1, load_sample(0, "hairpin.bpl"));
    const auto built = std::make_unique<frame_t>(*current_frame(0));
    // The same frame as read from a 3DM file keeps its stored views, as read
    // from a PDB file its 3D view is fitted about its centre of mass.
    // Shown in model B's layout already, so that no resize refits them.
    set_graphics_mode(5);
    settle();
    for (slot_source source : {slot_source::model_file, slot_source::pdb}) {
        slot_record rec;
        rec.frames.push_back(*built);
        rec.frames[0].view3d.scale[0] = 123.0f;
        rec.frames[0].view3d.centre[0] = 7.0f;
        rec.source = source;
        load_slot(1, std::move(rec));
        events.clear();
        slot_changed(1, slot_change::loaded);
        settle();
        EXPECT_EQ(5, graphics_mode);
        const frame_t* f = current_frame(1);
        if (source == slot_source::model_file) {
            EXPECT_EQ(123.0f, f->view3d.scale[0]);
            EXPECT_EQ(7.0f, f->view3d.centre[0]);
        } else {
            EXPECT_NE(123.0f, f->view3d.scale[0]);
            EXPECT_NE(7.0f, f->view3d.centre[0]);  // the window's centre
        }
        EXPECT_EQ(std::vector<std::string>({"replaced 1", "shown 1 fitted"}), events);
    }
    // Both models: the superposed modes become sensitive; an alignment of B
    // on A shows them superposed.
    for (int i = 6; i <= 8; i++) EXPECT_TRUE(XtIsSensitive(main_window().graphicsWindows_item[i])) << i;
    slot_changed(1, slot_change::aligned);
    EXPECT_EQ(8, graphics_mode);
}

// A 3DM file that replaces model A in the layout already shown redraws both
// of its windows. The sample was written where no window was open: its
// stored views have no scale, and are fitted.
TEST_F(SlotDisplay, A3dmReplaceRedrawsBothPanels) {
    ASSERT_EQ(1, load_sample(0, "hairpin.bpl"));
    settle();
    const rgb_image hairpin2D = window_pixels(main_window().glw01), hairpin3D = window_pixels(main_window().glw02);
    ASSERT_GT(fraction_drawn(hairpin2D), 0.001);
    loading_model = 0;
    ASSERT_EQ(1, load_model(source_dir() + "/samples/3DModels", "kiss_hairpin.3dm"));
    EXPECT_EQ(2, graphics_mode);
    EXPECT_GT(current_frame(0)->view2d.scale[0], 0.0f);
    EXPECT_GT(current_frame(0)->view3d.scale[0], 0.0f);
    settle();
    const rgb_image shown2D = window_pixels(main_window().glw01), shown3D = window_pixels(main_window().glw02);
    keep_screenshot("replaced_3dm_2D", shown2D);
    keep_screenshot("replaced_3dm_3D", shown3D);
    EXPECT_GT(fraction_drawn(shown2D), 0.001);
    EXPECT_GT(fraction_drawn(shown3D), 0.001);
    EXPECT_GT(fraction_changed(hairpin2D, shown2D), 0.002);
    EXPECT_GT(fraction_changed(hairpin3D, shown3D), 0.002);
}

TEST_F(SlotDisplay, AnEmptiedSlotOnlyClosesItsBoxAndUpdatesTheMenu) {
    ASSERT_EQ(1, load_sample(0, "hairpin.bpl"));
    set_graphics_mode(1);
    load_slot(0, slot_record{});
    events.clear();
    slot_changed(0, slot_change::loaded);
    EXPECT_EQ(std::vector<std::string>{"replaced 0"}, events);
    EXPECT_EQ(1, graphics_mode);
    for (int i = 0; i < 12; i++) EXPECT_FALSE(XtIsSensitive(main_window().graphicsWindows_item[i])) << i;
}

TEST_F(SlotDisplay, ANewLayoutIsFittedAgain) {
    ASSERT_EQ(1, load_sample(0, "several_lists.bpl"));
    for (int h = 0; h < nBPL[0]; h++) Model[0][h].view2d.scale[0] = 0.0f;
    events.clear();
    slot_changed(0, slot_change::layout_2D);
    for (int h = 0; h < nBPL[0]; h++) EXPECT_GT(Model[0][h].view2d.scale[0], 0.0f) << h;
    EXPECT_TRUE(events.empty());
}

// The boxes' kinds of change: the layout each chooses (-1: the one shown
// stays) and, where the layout stays, the views of model A it fits (a new
// layout refits the panels it resizes).
TEST_F(SlotDisplay, EachKindOfChangeOfTheBoxesTakesItsLayoutAndItsFits) {
    ASSERT_EQ(1, load_sample(0, "hairpin.bpl"));
    ASSERT_EQ(1, load_sample(1, "hairpin.bpl"));
    struct kind_case {
        int slot;
        slot_change what;
        int mode;
        bool fits_2D, fits_3D;
    };
    const kind_case cases[] = {
        {0, slot_change::overlay, -1, false, false},
        {0, slot_change::marks, -1, false, false},
        {0, slot_change::drawing_2D, -1, false, false},
        {0, slot_change::shown_3D, -1, false, false},
        {0, slot_change::frame_chosen, -1, false, false},
        {0, slot_change::frame_layout_2D, -1, true, false},
        {0, slot_change::level, -1, true, true},
        {0, slot_change::branch, -1, true, true},
        {0, slot_change::subset, -1, false, true},
        {1, slot_change::superposed, -1, false, false},
        {1, slot_change::working_copy, 8, false, false},
        {1, slot_change::refining, 8, false, false},
        {0, slot_change::working_copy_done, 2, false, false},
        {0, slot_change::compare_2D, 6, false, false},
        {0, slot_change::comparing, 6, false, false},
        {1, slot_change::transplanted, 7, false, false},
    };
    for (const kind_case& c : cases) {
        const int shown = c.mode == 2 ? 5 : 2;
        set_graphics_mode(shown);
        settle();
        frame_t* a = current_frame(0);
        a->view2d.scale[0] = a->view3d.scale[0] = 0.0f;
        events.clear();
        slot_changed(c.slot, c.what);
        const int what = static_cast<int>(c.what);
        EXPECT_EQ(c.mode < 0 ? shown : c.mode, graphics_mode) << what;
        if (c.mode < 0) {
            EXPECT_EQ(c.fits_2D, a->view2d.scale[0] > 0.0f) << what;
            EXPECT_EQ(c.fits_3D, a->view3d.scale[0] > 0.0f) << what;
        }
        EXPECT_TRUE(events.empty()) << what;
    }
}

}  // namespace
