// The alignment and tecto rows on the real widgets: "Do Global" superposes a
// turned copy of model A and shows the A+B view, "Set to 'None'" clears it,
// "to this frame" needs two frames; the tecto window saves its assembly after
// the name prompt and writes its PDB file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <Xm/SelectioB.h>

#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/matrix4.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/alignment.h"
#include "modelling/bpl_load.h"
#include "modelling/centre_of_mass.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_model_files.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"
#include "shell/slot_display.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Every atom of the frame through p -> R p + t.
void turn_frame(frame_t* f, const mat4& R, const float t[3]) {
    for (int i = 0; i <= f->len + 1; i++) {
        nuc_rec& n = f->nucs[i];
        for (int a = 0; a < n.atom_count; a++) {
            float q[3];
            m4_apply(R, n.atoms[a].pos, q);
            for (int c = 0; c < 3; c++) n.atoms[a].pos[c] = q[c] + t[c];
        }
    }
    center_of_mass(f, 0);
}

class AlignmentRows : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        old_cwd_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::current_path(fresh_dir(std::string("alignment_rows/") + info->name()));
        shown_.record();
        // Slot changes reach the views, as in the program.
        program_ui u = ui();
        u.slot_changed = show_slot_change;
        install_ui(u);
    }
    void TearDown() override {
        while (Widget d = newest_dialog(menu_bar0)) XtDestroyWidget(XtParent(d));
        for (int s = 0; s < 3; s++) delete_model(s);
        mono_count = 0;
        tpl_file = {};
        pmA = pmB = nullptr;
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

TEST_F(AlignmentRows, DoGlobalSuperposesATurnedCopyAndNoneClearsIt) {
    load(0, "hairpin.bpl");
    load(1, "hairpin.bpl");
    const float shift[3] = {8.0f, -3.0f, 20.0f};
    turn_frame(current_frame(1), m4_rotate(70.0f, 0.4f, 1.0f, -0.3f), shift);
    ASSERT_TRUE(choose_menu_row(menubar05, {"Alignment", "Do Global"}));
    ASSERT_TRUE(wait_until([this] { return !shown_.messages.empty(); }));
    ASSERT_EQ(shown_.messages.size(), 1u);
    const std::string& m = shown_.messages[0];
    ASSERT_EQ(m.compare(0, 6, "count="), 0) << m;
    const size_t at = m.find("\nRMSD=");
    ASSERT_NE(at, std::string::npos) << m;
    EXPECT_LT(std::strtof(m.c_str() + at + 6, nullptr), 0.01f) << m;
    EXPECT_EQ(current_frame(1)->aligned, 1);
    EXPECT_EQ(current_frame(1)->align_kind, 0);
    EXPECT_EQ(graphics_mode, 8);

    ASSERT_TRUE(choose_menu_row(menubar05, {"Alignment", "Set to 'None'"}));
    EXPECT_EQ(current_frame(1)->aligned, 0);

    shown_.messages.clear();
    // No menu builds the frame-alignment rows: the command runs by its name.
    int slot = 0;
    run_command("align_to_thisFrame", menu_bar0, &slot, nullptr);
    EXPECT_EQ(shown_.messages, std::vector<std::string>{"Need more than one frame!"});
}

TEST_F(AlignmentRows, TectoModelSavedFromThePromptLoadsBackEqual) {
    const std::string dir = source_dir() + "/samples/TPLfiles";
    tpl_file.selected = "kiss_square.tpl";  // as the sample list hands it over
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_TPL_path(dir + "/kiss_square.tpl", dir, "kiss_square.tpl", 0, 1), 1);
    testing::internal::GetCapturedStderr();
    const int count = mono_count;
    const float x = Model[2][count].nucs[1].atoms[0].pos[0];

    ASSERT_TRUE(choose_menu_row(menubar06, {"Utils ", "Save the Tecto Model"}));
    Widget prompt = newest_dialog(menu_bar0);
    ASSERT_NE(prompt, nullptr);
    click(XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([prompt] { return newest_dialog(menu_bar0) != prompt; }));
    ASSERT_TRUE(fs::exists("Strandweave/Tecto3DModels/kiss_square")) << testing::PrintToString(shown_.messages);

    ASSERT_TRUE(choose_menu_row(menubar06, {"Utils ", "Make a PDB file", "STANDARD format"}));
    EXPECT_NE(read_file_text("TECTO.std.pdb").find("TER"), std::string::npos);

    delete_model(2);
    mono_count = 0;
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_TECTO_path("Strandweave/Tecto3DModels", "kiss_square"), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mono_count, count);
    EXPECT_NEAR(Model[2][count].nucs[1].atoms[0].pos[0], x, 1e-3f);  // rebuilt from local coordinates
    EXPECT_TRUE(shown_.messages.empty()) << shown_.messages[0];
}

}  // namespace
