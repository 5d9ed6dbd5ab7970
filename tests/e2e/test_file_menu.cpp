// The File menu as a user meets it: File > Sample BPL opens the sample list,
// a pick loads into model A with MODEL A, model A's 2D window then shows the
// drawing (screenshot), and File > QUIT ends the program with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui_support/images.h"
#include "gui_support/programs.h"
#include "support/test_support.h"

namespace {

const rgb black{0, 0, 0};
const rgb white{255, 255, 255};
const rgb grey60{153, 153, 153};

// Model A's 2D window (the left panel) shows a drawing: a black ground with
// letters and lines on it.
bool shows_2D_drawing(const rgb_image& im) {
    const int x0 = 20, y0 = 90, x1 = 300, y1 = 740;
    const double ground = fraction_near(im, x0, y0, x1, y1, black, 8);
    const double drawn = 1.0 - fraction_near(im, x0, y0, x1, y1, black, 40);
    return ground > 0.80 && drawn > 0.005 && fraction_near(im, x0, y0, x1, y1, white, 60) > 0.001;
}

}  // namespace

TEST(FileMenu, SampleBplLoadsIntoModelAWhose2DWindowShowsItAndQuitExitsZero) {
    private_xvfb x;
    ASSERT_TRUE(x.ok());
    const std::vector<std::string> env = gui_environment(x.display());
    child_program prog({build_dir() + "/strandweave"}, env);
    ASSERT_TRUE(prog.started());
    const std::string main_id = window_named(env, "^Strandweave 5", 60000);
    ASSERT_FALSE(main_id.empty()) << prog.err();
    rgb_image shot;
    // Wait until the title page has drawn (its ground is not the panel grey).
    ASSERT_TRUE(wait_for([&] { return screenshot(x.display(), main_id, &shot) && shot.width == 1024; }, 20000));

    // File, then its fifth row, "Sample BPL" (rows of about 21 pixels, one
    // separator above it).
    ASSERT_EQ(0, run_tool({"xdotool", "mousemove", "--window", main_id, "35", "20", "click", "1"}, env, nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(0, click_at(env, 50, 105));
    const std::string list_id = window_named(env, "^Selection_popup$", 20000);
    ASSERT_FALSE(list_id.empty()) << "the sample list did not open";

    // The panel area has replaced the title page: grey until a model shows.
    ASSERT_TRUE(wait_for([&] {
        return screenshot(x.display(), main_id, &shot) &&
               fraction_near(shot, 600, 400, 800, 700, grey60) > 0.9;
    }, 10000));

    // The list holds the seven samples sorted: hairpin.bpl is the second
    // row; MODEL A is the first button of the dialog's bottom row.
    int g[4] = {0, 0, 0, 0};
    ASSERT_TRUE(geometry(env, list_id, g));
    rgb_image list_shot;
    ASSERT_TRUE(screenshot(x.display(), list_id, &list_shot));
    keep_screenshot("file_menu_sample_list", list_shot);
    ASSERT_EQ(0, click_at(env, g[0] + 64, g[1] + 54));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(0, click_at(env, g[0] + 49, g[1] + g[3] - 33));

    // The title names the model; the 2D window of model A shows the hairpin.
    ASSERT_TRUE(wait_for([&] { return window_name(env, main_id).rfind("ModelA: 'hairpin'(BPL)", 0) == 0; },
                         60000))
        << window_name(env, main_id) << "\n" << prog.err();
    const bool drawn = wait_for([&] { return screenshot(x.display(), main_id, &shot) && shows_2D_drawing(shot); },
                                20000);
    keep_screenshot("file_menu_model_A", shot);
    ASSERT_TRUE(drawn) << "see screenshots/file_menu_model_A.png";
    // MODEL A took the list down.
    std::string ids;
    EXPECT_NE(0, run_tool({"xdotool", "search", "--onlyvisible", "--name", "^Selection_popup$"}, env, &ids, 5000));

    // File, then its last row, QUIT.
    ASSERT_EQ(0, run_tool({"xdotool", "mousemove", "--window", main_id, "35", "20", "click", "1"}, env, nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(0, click_at(env, 30, 195));
    EXPECT_EQ(0, prog.wait_exit(20000)) << prog.err();
}
