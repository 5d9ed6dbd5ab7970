// The 2D panels' compaction and region-stacking rows in the running
// program: the structure is rebuilt, laid out and drawn, and the rebuilt 3D
// model is shown in the slot's layout, fitted.
#include <gtest/gtest.h>

#include <string>

#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "support/test_support.h"

TEST(StructureCommands, CompactAndStackRowsRebuildAndShowTheModel) {
    start_program_window();
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtManageChild(main_window().form0);
    test_ui answers;
    answers.answer_questions(1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(1, load_BPL_path(1, source_dir() + "/samples/BPLfiles/interior_bulge.bpl"));
    testing::internal::GetCapturedStderr();
    frame_t* f = current_frame(1);
    const int npairs = f->npairs;
    for (const char* row : {"compact_single", "stack_all_regs"}) {
        SCOPED_TRACE(row);
        set_graphics_mode(3);  // model B's 2D alone
        f->view3d.scale[0] = 0.0f;
        settle();
        find_command(row)(nullptr, &Mix[1], nullptr);
        settle();
        EXPECT_EQ(5, graphics_mode);
        EXPECT_GT(f->view3d.scale[0], 0.0f);
        EXPECT_GT(window_pixels(main_window().glw04).width, 0);
    }
    EXPECT_GT(f->npairs, npairs);
    find_command("decompact_all")(nullptr, &Mix[1], nullptr);
    EXPECT_EQ(npairs, f->npairs);
    delete_model(1);
    set_graphics_mode(0);
    settle();
}
