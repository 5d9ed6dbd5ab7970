// The 2D-to-3D commands from model A's menu as a user runs them: Automatic,
// and the Movie, whose pauses wait in the program's own event loop while
// the box's buttons are pressed; Do Remaining at a pause gives the model
// Automatic gives. Also the 3D rebuild that follows a compaction from the
// Edit menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <Xm/Xm.h>

#include "controlboxes/movie_box.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/structure_edits.h"
#include "sample_a_fixture.h"

namespace {

std::vector<float> triads(const frame_t* f) {
    std::vector<float> v;
    for (int i = 1; i <= f->len; i++)
        for (int k = 0; k < 3; k++) v.insert(v.end(), f->basepos(k, i), f->basepos(k, i) + 3);
    return v;
}

float largest_difference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = a.size() == b.size() ? 0.0f : 1e9f;
    for (size_t k = 0; k < a.size() && k < b.size(); k++) d = std::max(d, std::fabs(a[k] - b[k]));
    return d;
}

// Runs action once pred holds, looking every 50 ms from a toolkit timer
// (these run inside the movie's pauses); gives up after 20 s.
void when(std::function<bool()> pred, std::function<void()> action, int tries = 400) {
    after(50, [pred, action, tries] {
        if (pred()) action();
        else if (tries > 0) when(pred, action, tries - 1);
    });
}

class MovieBox : public SampleModelA {
protected:
    Widget button(const char* name) {
        return XtNameToWidget(box_form("form_2Dto3D"), (std::string("rowcolumn.") + name).c_str());
    }
};

}  // namespace

TEST_F(MovieBox, DoRemainingAtAPauseGivesTheAutomaticModel) {
    frame_t* f = current_frame(0);
    set_graphics_mode(1);
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"(2D->3D) Mode", "Automatic"}));
    EXPECT_EQ(2, graphics_mode);
    const std::vector<float> automatic = triads(f);

    bool paused_in_mode_1 = false, second_pause = false;
    std::string prompt;
    int regions_before = -1;
    when([&] { return movie_rebuild_paused(f) != 0; },
         [&] {
             paused_in_mode_1 = graphics_mode == 1 && open_box_quit() == quit_2Dto3D &&
                                shown_box_form() == box_form("form_2Dto3D");
             prompt = xm_string_lines(main_window().process_label, XmNlabelString);
             regions_before = f->movie_bp_step;
             click(button("Region step"));
             when([&] { return movie_rebuild_paused(f) != 0 && f->movie_bp_step == 0; },
                  [&] {
                      second_pause = true;
                      click(button("Do Remaining"));
                  });
         });
    // The command returns once the movie has ended.
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"(2D->3D) Mode", "Movie"}));
    ASSERT_TRUE(wait_until([&] { return second_pause && !movie_rebuild_paused(f); }, 20000));
    EXPECT_TRUE(paused_in_mode_1);
    EXPECT_EQ("2D->3D\nMovie Mode", prompt);
    EXPECT_EQ(0, regions_before);  // the pause cleared the step that caused it
    EXPECT_EQ(0, f->movie_mode);
    EXPECT_EQ(2, graphics_mode);
    EXPECT_LT(largest_difference(automatic, triads(f)), 1e-3f);
    EXPECT_EQ(quit_2Dto3D, open_box_quit());  // Do Remaining leaves the box open

    click(button("Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
}

TEST_F(MovieBox, OpeningAnotherBoxAtAPauseFinishesTheModel) {
    frame_t* f = current_frame(0);
    ASSERT_EQ(1, rebuild_current_3D(0));
    const std::vector<float> automatic = triads(f);
    when([&] { return movie_rebuild_paused(f) != 0; },
         [&] { choose_menu_row(main_window().menubar01, {"Edit", "Base Pairing", "Secondary"}); });
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"(2D->3D) Mode", "Movie"}));
    ASSERT_TRUE(wait_until([&] { return !movie_rebuild_paused(f); }, 20000));
    EXPECT_EQ(0, f->movie_mode);
    EXPECT_LT(largest_difference(automatic, triads(f)), 1e-3f);
    EXPECT_NE(quit_2Dto3D, open_box_quit());
}

TEST_F(MovieBox, MovieChosenAgainAtAPauseCompletesTheModelAndRunsThrough) {
    frame_t* f = current_frame(0);
    ASSERT_EQ(1, rebuild_current_3D(0));
    const std::vector<float> automatic = triads(f);
    bool second_done = false;
    when([&] { return movie_rebuild_paused(f) != 0; },
         [&] {
             // The box's quit completes the frame first: the new movie
             // then runs without pausing, and the command returns.
             choose_menu_row(main_window().menubar01, {"(2D->3D) Mode", "Movie"});
             second_done = !movie_rebuild_paused(f) && f->movie_mode == 0;
         });
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"(2D->3D) Mode", "Movie"}));
    ASSERT_TRUE(wait_until([&] { return second_done; }, 20000));
    EXPECT_EQ(quit_2Dto3D, open_box_quit());
    EXPECT_LT(largest_difference(automatic, triads(f)), 1e-3f);
}

TEST_F(MovieBox, CompactionFromTheMenuRebuildsTheModelInTheSlotsLayout) {
    // A hairpin with an interior loop and a bulge, which the compaction fills.
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/interior_bulge.bpl"));
    settle();
    frame_t* f = current_frame(0);
    const int pairs_before = f->npairs;
    const std::vector<float> before = triads(f);
    set_graphics_mode(1);
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Edit", "Compacting", "This Frame"}));
    settle();
    ASSERT_GT(f->npairs, pairs_before);  // compaction pairs were added
    EXPECT_EQ(2, graphics_mode);        // the 3D rebuild was shown in model A's layout
    EXPECT_GT(largest_difference(before, triads(f)), 0.1f);
}
