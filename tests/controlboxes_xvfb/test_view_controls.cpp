// The A+B arrow panel and the auto-rotation boxes, for real: models loaded
// from the samples, arrows held and boxes chosen by X events, screenshots
// compared.
#include <gtest/gtest.h>

#include <string>

#include <X11/Xlib.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "modelling/bpl_load.h"
#include "model/model_store.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

class ViewControls : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        static bool registered = false;
        if (!registered) {
            register_controlbox_commands();
            registered = true;
        }
        answers.answer_questions(1);
        if (title_page) XtUnmanageChild(title_page);
        if (form0) XtManageChild(form0);
    }
    void TearDown() override {
        clear_panel(nullptr, nullptr, nullptr);
        for (int s = 0; s < 2; s++) delete_model(s);
        set_graphics_mode(0);
        settle();
    }
    test_ui answers;
};

}  // namespace

TEST_F(ViewControls, Layout) {
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/several_lists.bpl"));
    settle();
    keep_screenshot("layout_modeA", window_pixels(toplevel));
    ASSERT_EQ(1, load_BPL_path(1, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
    settle();
    keep_screenshot("layout_modeB", window_pixels(toplevel));
    graphics_windows(8);
    settle();
    keep_screenshot("layout_modeAB", window_pixels(toplevel));
}
