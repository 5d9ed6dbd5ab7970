// The program window with the three-list BPL sample loaded as model A: the
// set-up of the tests that drive model A's views by real input.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <X11/Intrinsic.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "shell/slot_display.h"
#include "support/test_support.h"

// The program window with its panels in place of the title page and the
// box commands registered (once per process).
inline void show_panels_with_boxes() {
    start_program_window();
    static bool registered = false;
    if (!registered) {
        register_controlbox_commands();
        registered = true;
    }
    if (title_page) XtUnmanageChild(title_page);
    if (form0) XtManageChild(form0);
}

// The test's own fresh folder (tests of one fixture run side by side) as
// the working directory while it lives.
class test_folder {
public:
    explicit test_folder(const std::string& group)
        : saved_(std::filesystem::current_path()),
          path_(fresh_dir(group + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::current_path(path_);
    }
    ~test_folder() { std::filesystem::current_path(saved_); }
    const std::string& path() const { return path_; }

private:
    std::filesystem::path saved_;
    std::string path_;
};

// Slot changes reach the views, as in the program, after a test_ui's record().
inline void show_slot_changes() {
    program_ui u = ui();
    u.slot_changed = show_slot_change;
    install_ui(u);
}

class SampleModelA : public ::testing::Test {
protected:
    void SetUp() override {
        show_panels_with_boxes();
        answers.answer_questions(1);
        ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/several_lists.bpl"));
        ASSERT_EQ(3, nBPL[0]);
        ASSERT_EQ(1, current_frame(0)->has_3D);
        settle();
    }
    void TearDown() override {
        clear_panel(nullptr, nullptr, nullptr);
        for (int s = 0; s < 2; s++) delete_model(s);
        set_graphics_mode(0);
        settle();
    }
    test_ui answers;
};
