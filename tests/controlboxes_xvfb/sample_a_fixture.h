// The program window with the three-list BPL sample loaded as model A: the
// set-up of the tests that drive model A's views by real input.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <X11/Intrinsic.h>
#include <Xm/MessageB.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/tecto_assembly.h"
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
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtManageChild(main_window().form0);
}

// A click on base k of the frame in model A's 2D window (w x h pixels).
inline void pick_base_2DmodelA(const frame_t* f, unsigned w, unsigned h, int k) {
    const pixel p = letter_of(f, w, h, k);
    click_at(main_window().glw01, p.x, p.y);
    settle();
}

// Model A's 3D window drawn afresh, as its pixels.
inline rgb_image picture_3DmodelA() {
    refresh_3DmodelA();
    settle();
    return window_pixels(main_window().glw02);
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

// Model A loaded from BPL text written into a fresh folder of its own (the
// tests of a fixture run side by side), with the size of its 2D window.
class TextModelA : public ::testing::Test {
protected:
    // Loads the text as <folder>/<test name>/model.bpl.
    void load(const std::string& folder, const char* bpl_text) {
        show_panels_with_boxes();
        const std::string path =
            fresh_dir(folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/model.bpl";
        ASSERT_TRUE(write_file_atomic(path, std::string(bpl_text), nullptr));
        ASSERT_EQ(1, load_BPL_path(0, path));
        f = current_frame(0);
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(model_A_2D_window_size(&w, &h));
    }
    // Model A and any tecto assembly a test built go with the test.
    void TearDown() override {
        clear_panel(nullptr, nullptr, nullptr);
        delete_model(0);
        delete_model(2);
        mono_count = 0;
        set_graphics_mode(0);
        settle();
    }
    // A press on base k's letter, or on the pair line of bases a and b, in
    // model A's 2D window.
    void pick(int base) { press_at(letter_of(f, w, h, base)); }
    void pick_pair(int a, int b) { press_at(between_bases(f, w, h, a, b)); }
    void press_at(pixel p) {
        click_at(main_window().glw01, p.x, p.y);
        settle();
    }
    frame_t* f = nullptr;
    unsigned w = 0, h = 0;
};

// The next message dialog, 100 ms from now, answered with its OK button; its
// text goes to *shown.
inline void ok_next_dialog(std::string* shown) {
    after(100, [shown] {
        Widget d = newest_dialog(main_window().menu_bar0);
        if (!d) return;
        *shown = xm_string_resource(d, XmNmessageString);
        click(XmMessageBoxGetChild(d, XmDIALOG_OK_BUTTON));
    });
}
