// The interactive program as a user starts it: its titled window with the
// title page (checked on a screenshot), the File menu's QUIT by real input,
// and the start-up faults that end it with status 1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gui_support/images.h"
#include "gui_support/programs.h"
#include "support/test_support.h"

namespace {

const char* const title = "Strandweave 5.6.3 (Linux/OpenGL & Tinker 4.2)";
const rgb gray20{51, 51, 51};
const rgb grey60{153, 153, 153};
const rgb white{255, 255, 255};

std::string program() { return build_dir() + "/strandweave"; }

// What the start shows: the title page (gray20 with white text) left of the
// grey60 side panel, under the menu bar.
bool shows_title_page(const rgb_image& im) {
    return im.width == 1024 && im.height == 768 &&
           fraction_near(im, 20, 60, 820, 740, gray20) > 0.80 &&
           fraction_near(im, 100, 320, 740, 480, white) > 0.02 &&
           fraction_near(im, 20, 60, 820, 300, white) == 0.0 &&
           fraction_near(im, 880, 200, 1010, 700, grey60) > 0.80;
}

}  // namespace

TEST(Startup, TitledWindowShowsTheTitlePageAndQuitsFromTheFileMenu) {
    private_xvfb x;
    ASSERT_TRUE(x.ok());
    const std::vector<std::string> env = gui_environment(x.display());
    child_program prog({program()}, env);
    ASSERT_TRUE(prog.started());

    std::string id;
    ASSERT_EQ(0, run_tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Strandweave 5"},
                          env, &id, 60000))
        << prog.err();
    id = trim(id.substr(0, id.find('\n')));
    std::string name;
    ASSERT_EQ(0, run_tool({"xdotool", "getwindowname", id}, env, &name));
    EXPECT_EQ(title, trim(name));

    // The window draws after it maps: take screenshots until it shows.
    rgb_image shot;
    std::string error;
    const bool shown = wait_for(
        [&] { return screenshot(x.display(), id, &shot, &error) && shows_title_page(shot); }, 20000);
    ASSERT_TRUE(keep_screenshot("startup_title_page", shot));
    ASSERT_TRUE(shown) << error << " (see screenshots/startup_title_page.png)";
    // The View menu is insensitive: its label is drawn greyed, not black.
    EXPECT_GT(fraction_near(shot, 15, 12, 55, 30, rgb{0, 0, 0}, 40), 0.03) << "File label";
    EXPECT_EQ(0.0, fraction_near(shot, 62, 12, 98, 30, rgb{0, 0, 0}, 40)) << "View label";

    // Open the File menu with the mouse, then choose its last entry, QUIT.
    ASSERT_EQ(0, run_tool({"xdotool", "mousemove", "--window", id, "35", "20", "click", "1"}, env, nullptr));
    rgb_image root;
    ASSERT_TRUE(wait_for(
        [&] {
            return screenshot(x.display(), "root", &root, &error) &&
                   fraction_near(root, 20, 60, 150, 180, gray20) < 0.5;
        },
        10000))
        << "the File pulldown did not open";
    // QUIT is the pulldown's last row: find the pane's lower edge over the
    // title page and click just above it.
    int bottom = 60;
    while (bottom < root.height && fraction_near(root, 30, bottom, 31, bottom + 1, gray20) == 0.0) bottom++;
    ASSERT_LT(bottom, 400) << "no lower edge of the File pulldown";
    ASSERT_EQ(0, run_tool({"xdotool", "mousemove", "30", std::to_string(bottom - 12), "click", "1"},
                          env, nullptr));
    EXPECT_EQ(0, prog.wait_exit(20000)) << prog.err();
}

TEST(Startup, StartupFaultsExitOneNamingWhatIsMissing) {
    private_xvfb x;
    ASSERT_TRUE(x.ok());
    private_xvfb no_glx(false);
    ASSERT_TRUE(no_glx.ok());
    struct fault {
        std::vector<std::string> env;
        const char* message;
    };
    std::vector<fault> faults;
    for (const char* v : {"KEL_RNA_ROOT", "KEL_RNA_CONTEXT", "TINKER_DIR", "SAMPLE_DIR"}) {
        std::vector<std::string> env = gui_environment(x.display());
        env.push_back(v);  // removed from the environment
        faults.push_back({env, v});
    }
    std::vector<std::string> no_data = gui_environment(x.display());
    no_data.push_back("KEL_RNA_CONTEXT=no_such_context");
    faults.push_back({no_data, "no_such_context/residue.dir is missing"});
    faults.push_back({gui_environment(no_glx.display()), "No suitable visual fitting attribs."});
    faults.push_back({gui_environment(":65001"), "Can't open display"});
    for (const fault& f : faults) {
        SCOPED_TRACE(f.message);
        child_program prog({program()}, f.env);
        EXPECT_EQ(1, prog.wait_exit(30000));
        EXPECT_NE(std::string::npos, prog.err().find(f.message)) << prog.err();
    }
}
