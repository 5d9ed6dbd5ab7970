// Level > Molecule in the running program: from subset level the side panel
// and its prompt are emptied, from branch level the prompt alone, and the
// views are fitted to the whole molecule and drawn; at molecule level the
// side panel stays as it is.
#include <gtest/gtest.h>

#include <string>

#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "support/test_support.h"

TEST(MoleculeLevel, BackFromSubsetAndBranchLevel) {
    start_program_window();
    register_controlbox_commands();
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtManageChild(main_window().form0);
    test_ui answers;
    answers.answer_questions(1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/cloverleaf.bpl"));
    testing::internal::GetCapturedStderr();
    settle();
    frame_t* f = current_frame(0);
    const float whole2D = f->view2d.scale[0], whole3D = f->view3d.scale[0];
    static Widget box = create_myForm("form_levelTest");
    const command_proc set_level0 = find_command("set_level0");
    ASSERT_NE(nullptr, set_level0);
    const std::string label = "Subset\nlevel";
    auto label_text = [] { return xm_string_lines(main_window().process_label, XmNlabelString); };

    // Subset level: a subset of the first hairpin, fitted alone.
    f->level = 2;
    f->cur_subset = 0;
    f->subset_list[0].nsegments = 1;
    f->subset_list[0].segments[0] = {10, 25, {}, {}, {}};
    f->view2d.scale[0] = f->view3d.scale[0] = 1.0f;
    show_box_form(box);
    setProcessNames(label.c_str());
    set_level0(nullptr, &Mix[0], nullptr);
    settle();
    EXPECT_EQ(0, f->level);
    EXPECT_EQ(nullptr, f->selected_subset());
    EXPECT_FALSE(XtIsManaged(box));
    EXPECT_EQ("", label_text());
    EXPECT_FLOAT_EQ(whole2D, f->view2d.scale[0]);
    EXPECT_FLOAT_EQ(whole3D, f->view3d.scale[0]);

    // Branch level: the pick words go down, the box stays.
    f->level = 1;
    f->branch_stem = 2;
    f->stem_pick = f->keep_picking = 1;
    show_box_form(box);
    setProcessNames(label.c_str());
    set_level0(nullptr, &Mix[0], nullptr);
    EXPECT_EQ(0, f->branch_stem);
    EXPECT_EQ(0, f->stem_pick + f->keep_picking);
    EXPECT_TRUE(XtIsManaged(box));
    EXPECT_EQ("", label_text());

    // Molecule level already: refitted, the side panel unchanged.
    set_level0(nullptr, &Mix[0], nullptr);
    EXPECT_TRUE(XtIsManaged(box));
    EXPECT_FLOAT_EQ(whole3D, f->view3d.scale[0]);
    clear_sidepanel();
    delete_model(0);
    set_graphics_mode(0);
    settle();
}
