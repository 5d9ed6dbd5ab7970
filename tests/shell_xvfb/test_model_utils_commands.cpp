// The "3DM Utils" menu of the 3D panels on the real widgets: the save,
// rename, replace and delete prompts and refusals, prompts that keep their
// own slot, the copies between models A and B, and the export rows of the
// Utils menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/dir_paths.h"
#include "model/file_io.h"
#include "modelling/bpl_load.h"
#include "modelling/tecto_assembly.h"
#include "shell/main_window.h"
#include "shell/model_utils_commands.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Chooses "Utils > 3DM Utils > <row>" of model A's (bar 02) or model B's
// (bar 04) 3D panel.
void choose_3DM(Widget bar, const char* row) { ASSERT_TRUE(choose_menu_row(bar, {"Utils", "3DM Utils", row})) << row; }

std::string field_of(Widget prompt) {
    char* t = XmTextGetString(XmSelectionBoxGetChild(prompt, XmDIALOG_TEXT));
    std::string s = t ? t : "";
    XtFree(t);
    return s;
}

void press_ok(Widget prompt) {
    click(XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([prompt] { return newest_dialog(main_window().menu_bar0) != prompt; }));
}

class ModelUtils : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        old_cwd_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::current_path(fresh_dir(std::string("model_utils/") + info->name()));
        shown_.record();
        for (int s = 0; s < 2; s++) M3D_name[s].clear();
    }
    void TearDown() override {
        while (Widget d = newest_dialog(main_window().menu_bar0)) XtDestroyWidget(XtParent(d));
        for (int s = 0; s < 3; s++) delete_model(s);
        for (int s = 0; s < 2; s++) M3D_name[s].clear();
        set_graphics_mode(0);
        settle();
        fs::current_path(old_cwd_);
    }
    void load(int slot, const std::string& sample) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(1, load_BPL_path(slot, source_dir() + "/samples/BPLfiles/" + sample));
        testing::internal::GetCapturedStderr();
    }
    fs::path old_cwd_;
    test_ui shown_;
};

TEST_F(ModelUtils, SaveRenameReplaceAndDeleteTheSlotsFile) {
    load(0, "hairpin.bpl");
    choose_3DM(main_window().menubar02, "Rename 3DM file");
    choose_3DM(main_window().menubar02, "Replace 3DM file");
    choose_3DM(main_window().menubar02, "Delete 3DM file");
    EXPECT_EQ(shown_.messages, (std::vector<std::string>{"Command not applicable.", "Command not applicable.",
                                                         "3D model not previously saved. No deletion."}));
    EXPECT_EQ(newest_dialog(main_window().menu_bar0), nullptr);

    choose_3DM(main_window().menubar02, "Save as 3DM file");
    Widget d = newest_dialog(main_window().menu_bar0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(xm_string_resource(d, XmNselectionLabelString), "Change default name as required:");
    EXPECT_EQ(field_of(d), "hairpin.stem6");
    short columns = 0;
    XtVaGetValues(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), XmNcolumns, &columns, nullptr);
    EXPECT_EQ(columns, 50);
    press_ok(d);
    EXPECT_EQ(M3D_name[0], "hairpin.stem6");
    EXPECT_TRUE(fs::exists("Strandweave/3DModels/hairpin.stem6"));

    shown_.messages.clear();
    choose_3DM(main_window().menubar02, "Save as 3DM file");
    EXPECT_EQ(shown_.messages, std::vector<std::string>{"Please use 'Replace 3DM file' command."});

    choose_3DM(main_window().menubar02, "Rename 3DM file");
    d = newest_dialog(main_window().menu_bar0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(xm_string_resource(d, XmNselectionLabelString), "Enter new 3DM file name:");
    EXPECT_EQ(field_of(d), "hairpin.stem6");
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>("renamed"));
    press_ok(d);
    EXPECT_EQ(M3D_name[0], "renamed");
    EXPECT_FALSE(fs::exists("Strandweave/3DModels/hairpin.stem6"));

    choose_3DM(main_window().menubar02, "Delete 3DM file");
    EXPECT_EQ(shown_.questions.back(), "Delete the 3DM file 'renamed'?");
    EXPECT_EQ(shown_.messages.back(), "The 3DM file 'renamed' has been deleted.");
    EXPECT_FALSE(fs::exists("Strandweave/3DModels/renamed"));
    EXPECT_EQ(nBPL[0], 1);

    choose_3DM(main_window().menubar02, "Replace 3DM file");
    d = newest_dialog(main_window().menu_bar0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(xm_string_resource(d, XmNselectionLabelString), "Repacing the 3DM file:");
    EXPECT_EQ(field_of(d), "renamed");
    press_ok(d);
    EXPECT_TRUE(fs::exists("Strandweave/3DModels/renamed"));
}

// Two prompts open at once: each answer saves the model that asked.
TEST_F(ModelUtils, EachPromptSavesTheModelThatAsked) {
    load(0, "hairpin.bpl");
    load(1, "several_lists.bpl");
    choose_3DM(main_window().menubar02, "Save as 3DM file");
    Widget for_a = newest_dialog(main_window().menu_bar0);
    choose_3DM(main_window().menubar04, "Save as 3DM file");
    Widget for_b = newest_dialog(main_window().menu_bar0);
    ASSERT_TRUE(for_a && for_b && for_a != for_b);
    EXPECT_EQ(save_mix, 1);
    press_ok(for_a);
    EXPECT_EQ(M3D_name[0], "hairpin.stem6");
    EXPECT_EQ(M3D_name[1], "");
    press_ok(for_b);
    EXPECT_EQ(M3D_name[1], field_text(current_frame(1)->name) + "." + field_text(current_frame(1)->label));
}

// A copy asks before it replaces a model and gives the target one frame,
// the source's current one named with "_cpy"; the target keeps its lists,
// description, 3DM name and title.
TEST_F(ModelUtils, CopiesGiveTheTargetOneFrame) {
    load(0, "hairpin.bpl");
    load(1, "several_lists.bpl");
    ASSERT_EQ(nBPL[1], 3);
    M3D_name[1] = "kept";
    const std::string title_before = title;
    const std::size_t lists_b = BPL[1].size();
    // The filled target is replaced only after the loaders' question.
    shown_.answer = 0;
    choose_3DM(main_window().menubar02, "Copy Model A to  Model B");
    EXPECT_EQ(shown_.questions, std::vector<std::string>{"Model B exists! Replace it?"});
    EXPECT_TRUE(shown_.messages.empty());
    EXPECT_EQ(nBPL[1], 3);
    shown_.answer = 1;
    choose_3DM(main_window().menubar02, "Copy Model A to  Model B");
    EXPECT_EQ(shown_.messages.back(), "Copying completed.");
    ASSERT_EQ(nBPL[1], 1);
    EXPECT_STREQ(current_frame(1)->name, "hairpin_cpy");
    EXPECT_EQ(BPL[1].size(), lists_b);
    EXPECT_EQ(M3D_name[1], "kept");
    EXPECT_EQ(title, title_before);
    EXPECT_EQ(shown_.changes.back(), std::make_pair(1, slot_change::loaded));

    testing::internal::CaptureStderr();
    choose_3DM(main_window().menubar04, "Copy Model B to  Model A");
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("BtoA: here00\nBtoA: here01\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("BtoA: here1\n"), std::string::npos);
    EXPECT_NE(trace.find("BtoA: here2\n"), std::string::npos);
    ASSERT_EQ(nBPL[0], 1);
    EXPECT_STREQ(current_frame(0)->name, "hairpin_cpy_cpy");
    EXPECT_EQ(shown_.messages.back(), "Copying completed.");
    EXPECT_EQ(shown_.questions.back(), "Model A exists! Replace it?");

    delete_model(1);
    choose_3DM(main_window().menubar04, "Copy Model B to  Model A");
    EXPECT_EQ(shown_.messages.back(), "Model B is empty: nothing to copy.");
    EXPECT_EQ(nBPL[0], 1);
}

// Clearing a slot (no menu row offers it) empties it and hides its panels.
TEST_F(ModelUtils, ClearModelEmptiesTheSlotAndHidesItsPanels) {
    load(0, "hairpin.bpl");
    set_graphics_mode(2);
    settle();
    ASSERT_TRUE(XtIsManaged(main_window().mainw01) && XtIsManaged(main_window().mainw02));
    clear_model(0);
    settle();
    EXPECT_EQ(nBPL[0], 0);
    EXPECT_FALSE(XtIsManaged(main_window().mainw01));
    EXPECT_FALSE(XtIsManaged(main_window().mainw02));
    EXPECT_EQ(shown_.messages.back(), "Model A CLEARED!");
    EXPECT_EQ(shown_.changes.back(), std::make_pair(0, slot_change::loaded));
    const std::size_t said = shown_.messages.size();
    clear_model(0);  // an empty slot is left alone
    EXPECT_EQ(shown_.messages.size(), said);
}


// The export rows hand their PDB type or slot to the writers: a C1' trace
// of model A, the A and B panel's MIS export of model B with model A, and
// the BPL refusal of a frame without subset or branch.
TEST_F(ModelUtils, ExportRowsWriteWhatTheyName) {
    load(0, "hairpin.bpl");
    load(1, "hairpin.bpl");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Make a PDB file", "STANDARD TRACE", "C1'"}));
    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Utilities", "Make a PDB file", "MIS(ACCELRYS) format"}));
    ASSERT_TRUE(choose_menu_row(main_window().menubar04, {"Utils", "Make a BPL file"}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown_.messages, (std::vector<std::string>{"PDB file is 'hairpin_stem6.std_trace_C1p.pdb'",
                                                         "PDB file is 'hairpin_stem6.msi.pdb'",
                                                         "Sorry. BPL files only\nfor Branches and Subsets."}));
    EXPECT_NE(read_file_text("hairpin_stem6.std_trace_C1p.pdb").find(" C1'"), std::string::npos);
    const std::string two = read_file_text("hairpin_stem6.msi.pdb");
    EXPECT_NE(two.find(" A   1"), std::string::npos);
    EXPECT_NE(two.find(" B   1"), std::string::npos);
    EXPECT_EQ(Model[1][0].ab_model, 1);
}

// A model whose name and list label hold '/' (from the BPL file) is
// exported and saved under names made fit for a file; the save prompt shows
// the name it proposes. Every export names the file it wrote: the Tinker
// XYZ file and the tecto PDB rows too.
TEST_F(ModelUtils, NamesFromTheFileBecomeFileNamesAndExportsNameTheirFiles) {
    ASSERT_TRUE(write_file_atomic("slash.bpl", std::string(">slash/name\nGGGAAACCCA\n$ l/x\n1 9 3\n"), nullptr));
    testing::internal::CaptureStderr();
    ASSERT_EQ(1, load_BPL_path(0, "slash.bpl"));
    const std::string saved_tinker = TINKER_DIR;
    TINKER_DIR = make_fake_tinker(fs::current_path().string() + "/tk");
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Make a PDB file", "STANDARD format"}));
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Make a Tinker XYZ file"}));
    TINKER_DIR = saved_tinker;
    const std::string dir = source_dir() + "/samples/TPLfiles";
    ASSERT_EQ(1, load_TPL_path(dir + "/kiss_square.tpl", dir, "kiss_square.tpl", 0, 1));
    ASSERT_TRUE(choose_menu_row(main_window().menubar06, {"Utils ", "Make a PDB file", "STANDARD format"}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown_.messages, (std::vector<std::string>{"PDB file is 'slash_name_l_x.std.pdb'",
                                                         "Tinker XYZ file is 'slash_name_l_x.tinker.xyz'",
                                                         "PDB file is 'TECTO.std.pdb'"}));
    EXPECT_TRUE(fs::exists("slash_name_l_x.std.pdb"));
    EXPECT_TRUE(fs::exists("slash_name_l_x.tinker.xyz"));
    EXPECT_TRUE(fs::exists("TECTO.std.pdb"));
    delete_model(2);
    mono_count = 0;

    choose_3DM(main_window().menubar02, "Save as 3DM file");
    Widget d = newest_dialog(main_window().menu_bar0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(field_of(d), "slash_name.l_x");
    press_ok(d);
    EXPECT_EQ(M3D_name[0], "slash_name.l_x");
    EXPECT_TRUE(fs::exists("Strandweave/3DModels/slash_name.l_x"));
}

}  // namespace
