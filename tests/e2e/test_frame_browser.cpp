// The frame browser and the view drags as a user meets them: File > Sample
// BPL loads the three-list sample into model A, the browser opens in the
// side panel, a frame number typed into it redraws model A's windows with
// frame 2, and a button-3 drag over model A's 3D window turns the picture
// (screenshots compared, kept as PNG in the test output).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
const rgb grey60{153, 153, 153};
const rgb bisque3{205, 183, 158};

using env_t = std::vector<std::string>;

int xdotool(const env_t& env, std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return run_tool(args, env, nullptr);
}

// Fraction of the pixels of the rectangle that differ between two shots.
double changed(const rgb_image& a, const rgb_image& b, int x0, int y0, int x1, int y1) {
    if (a.width != b.width || a.height != b.height) return 0.0;
    long n = 0, all = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++, all++) {
            const rgb p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) n++;
        }
    }
    return all ? static_cast<double>(n) / all : 0.0;
}

double drawn(const rgb_image& im, int x0, int y0, int x1, int y1) {
    return 1.0 - fraction_near(im, x0, y0, x1, y1, black, 40);
}

// The first bisque3 field from the top of the side panel (the frame number
// field): its centre, or false when none shows.
bool first_field(const rgb_image& im, int* cx, int* cy) {
    int top = -1, bottom = -1, left = im.width, right = -1;
    for (int y = 0; y < im.height; y++) {
        bool row = false;
        for (int x = 840; x < im.width; x++) {
            const rgb p = im.at(x, y);
            if (std::abs(p.r - bisque3.r) < 6 && std::abs(p.g - bisque3.g) < 6 && std::abs(p.b - bisque3.b) < 6) {
                row = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (row && top < 0) top = y;
        if (!row && top >= 0) {
            bottom = y;
            break;
        }
    }
    if (top < 0 || bottom - top < 6) return false;
    *cx = (left + right) / 2;
    *cy = (top + bottom) / 2;
    return true;
}

}  // namespace

TEST(FrameBrowserEndToEnd, TypedFrameRedrawsModelAAndAButtonThreeDragTurnsIt) {
    private_xvfb x;
    ASSERT_TRUE(x.ok());
    const env_t env = gui_environment(x.display());
    child_program prog({build_dir() + "/strandweave"}, env);
    ASSERT_TRUE(prog.started());
    const std::string main_id = window_named(env, "^Strandweave 5", 60000);
    ASSERT_FALSE(main_id.empty()) << prog.err();
    rgb_image shot;
    ASSERT_TRUE(wait_for([&] { return screenshot(x.display(), main_id, &shot) && shot.width == 1024; }, 20000));

    // File > Sample BPL, a click on the list, then the sample's name typed.
    ASSERT_EQ(0, xdotool(env, {"mousemove", "--window", main_id, "35", "20", "click", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(0, click_at(env, 50, 105));
    const std::string list_id = window_named(env, "^Selection_popup$", 20000);
    ASSERT_FALSE(list_id.empty()) << "the sample list did not open";
    int g[4] = {0, 0, 0, 0};
    ASSERT_TRUE(geometry(env, list_id, g));
    ASSERT_EQ(0, click_at(env, g[0] + 64, g[1] + 54));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rgb_image list_shot;
    ASSERT_TRUE(screenshot(x.display(), list_id, &list_shot));
    keep_screenshot("e2e_browser_sample_list", list_shot);
    // The sample's name typed into the Selection field (three clicks select
    // what the click on the list put there).
    ASSERT_EQ(0, xdotool(env, {"mousemove", std::to_string(g[0] + 100), std::to_string(g[1] + g[3] - 97),
                               "click", "--repeat", "3", "--delay", "80", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(0, xdotool(env, {"type", "several_lists.bpl"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(screenshot(x.display(), list_id, &list_shot));
    keep_screenshot("e2e_browser_sample_typed", list_shot);
    ASSERT_EQ(0, click_at(env, g[0] + 49, g[1] + g[3] - 33));
    ASSERT_TRUE(wait_for([&] { return window_name(env, main_id).rfind("ModelA: 'several_lists'(BPL)", 0) == 0; },
                         90000))
        << window_name(env, main_id) << "\n" << prog.err();

    // Model A's 2D (left) and 3D (right) windows show frame 0; the browser's
    // fields show in the side panel.
    const int x2[4] = {20, 90, 410, 740}, x3[4] = {440, 90, 820, 740};
    int fx = 0, fy = 0;
    ASSERT_TRUE(wait_for([&] {
        return screenshot(x.display(), main_id, &shot) && drawn(shot, x2[0], x2[1], x2[2], x2[3]) > 0.001 &&
               drawn(shot, x3[0], x3[1], x3[2], x3[3]) > 0.001 && first_field(shot, &fx, &fy);
    }, 30000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    rgb_image frame0;
    ASSERT_TRUE(screenshot(x.display(), main_id, &frame0));
    keep_screenshot("e2e_browser_frame0", frame0);

    // Type 2 into the frame number field (three clicks select its text).
    int m[4] = {0, 0, 0, 0};
    ASSERT_TRUE(geometry(env, main_id, m));
    ASSERT_EQ(0, xdotool(env, {"mousemove", std::to_string(m[0] + fx), std::to_string(m[1] + fy), "click",
                               "--repeat", "3", "--delay", "80", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(0, xdotool(env, {"type", "2"}));
    ASSERT_EQ(0, xdotool(env, {"key", "Return"}));
    rgb_image frame2;
    const bool redrawn = wait_for([&] {
        return screenshot(x.display(), main_id, &frame2) &&
               changed(frame0, frame2, x2[0], x2[1], x2[2], x2[3]) > 0.001 &&
               changed(frame0, frame2, x3[0], x3[1], x3[2], x3[3]) > 0.001;
    }, 20000);
    keep_screenshot("e2e_browser_frame2", frame2);
    ASSERT_TRUE(redrawn) << "model A's windows still show frame 0 (see screenshots)";

    // A button-3 drag to the right over the 3D window turns the picture.
    const int cx = m[0] + (x3[0] + x3[2]) / 2, cy = m[1] + (x3[1] + x3[3]) / 2;
    ASSERT_EQ(0, xdotool(env, {"mousemove", std::to_string(cx), std::to_string(cy), "mousedown", "3"}));
    for (int step = 1; step <= 4; step++) {
        ASSERT_EQ(0, xdotool(env, {"mousemove", std::to_string(cx + 15 * step), std::to_string(cy)}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(0, xdotool(env, {"mouseup", "3"}));
    rgb_image turned;
    const bool turned_ok = wait_for([&] {
        return screenshot(x.display(), main_id, &turned) &&
               changed(frame2, turned, x3[0], x3[1], x3[2], x3[3]) > 0.001;
    }, 20000);
    keep_screenshot("e2e_drag_turned", turned);
    ASSERT_TRUE(turned_ok) << "the 3D picture did not turn";
    // The 2D window is not moved by a drag over the 3D window.
    EXPECT_EQ(0.0, changed(frame2, turned, x2[0], x2[1], x2[2], x2[3]));

    // File > QUIT.
    ASSERT_EQ(0, xdotool(env, {"mousemove", "--window", main_id, "35", "20", "click", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(0, click_at(env, 30, 195));
    EXPECT_EQ(0, prog.wait_exit(20000)) << prog.err();
}
