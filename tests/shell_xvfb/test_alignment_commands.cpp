// The alignment and tecto rows on the real widgets: "Do Global" superposes a
// turned copy of model A and shows the A+B view, "Set to 'None'" clears it,
// "to this frame" needs two frames and shows the busy cursor; "Do Local" and
// "Do Base Pairing" arm the picks; the tecto window saves its assembly after
// the name prompt and writes its PDB file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <X11/extensions/Xfixes.h>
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
#include "shell/interactive_start.h"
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

// RMS distance (Å) of B's C1' atoms turned by its alignment about its
// centre of mass from A's about A's.
float c1_rmsd_after_alignment(const frame_t* A, const frame_t* B) {
    const mat4 M = m4_from(B->align_matrix);
    const int n = std::min(A->len, B->len);
    double sum = 0.0;
    for (int s = 1; s <= n; s++) {
        float p[3], q[3];
        for (int c = 0; c < 3; c++) p[c] = B->basepos(0, s)[c] - B->view3d.com[c];
        m4_apply(M, p, q);
        for (int c = 0; c < 3; c++) {
            const double d = q[c] - (A->basepos(0, s)[c] - A->view3d.com[c]);
            sum += d * d;
        }
    }
    return static_cast<float>(std::sqrt(sum / n));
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
        while (Widget d = newest_dialog(main_window().menu_bar0)) XtDestroyWidget(XtParent(d));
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
    // The side panel's mode text as the result is shown.
    std::string panel_at_result = "(none)";
    program_ui u = ui();
    const auto record = u.message;
    u.message = [&](const std::string& t) {
        panel_at_result = xm_string_lines(main_window().process_label, XmNlabelString);
        record(t);
    };
    install_ui(u);
    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Alignment", "Do Global"}));
    ASSERT_TRUE(wait_until([this] { return !shown_.messages.empty(); }));
    ASSERT_EQ(shown_.messages.size(), 1u);
    const std::string& m = shown_.messages[0];
    ASSERT_EQ(m.compare(0, 6, "count="), 0) << m;
    // The count and the change, then the RMSD over the hairpin's 16 C1' atoms.
    const float rmsd = c1_rmsd_after_alignment(current_frame(0), current_frame(1));
    const std::size_t at = m.find("\nRMSD = ");
    ASSERT_NE(at, std::string::npos) << m;
    EXPECT_NEAR(std::atof(m.c_str() + at + 8), rmsd, 1.5e-3) << m;
    const std::string tail = " Angstrom over 16 C1' atoms";
    EXPECT_EQ(m.substr(m.size() - tail.size()), tail) << m;
    EXPECT_EQ("", panel_at_result);
    EXPECT_LT(rmsd, 0.01f);
    EXPECT_EQ(current_frame(1)->aligned, 1);
    EXPECT_EQ(current_frame(1)->align_kind, 0);
    EXPECT_EQ(graphics_mode, 8);

    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Alignment", "Set to 'None'"}));
    EXPECT_EQ(current_frame(1)->aligned, 0);

    shown_.messages.clear();
    // No menu builds the frame-alignment rows: the command runs by its name.
    int slot = 0;
    run_command("align_to_thisFrame", main_window().menu_bar0, &slot, nullptr);
    EXPECT_EQ(shown_.messages, std::vector<std::string>{"Need more than one frame!"});
}

// "Do Local" and "Do Base Pairing" arm model A's picks and show the 2D
// views of A and B.
TEST_F(AlignmentRows, LocalAndBasePairRowsArmThePicks) {
    load(0, "hairpin.bpl");
    load(1, "hairpin.bpl");
    set_graphics_mode(8);
    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Alignment", "Do Local"}));
    EXPECT_EQ(graphics_mode, 6);
    EXPECT_EQ(current_frame(0)->align_seg_pick, 1);
    EXPECT_EQ(current_frame(0)->base_pick, 1);
    EXPECT_EQ(current_frame(1)->base_pick, 0);
    ASSERT_TRUE(choose_menu_row(main_window().menubar05, {"Alignment", "Do Base Pairing"}));
    EXPECT_EQ(graphics_mode, 6);
    EXPECT_EQ(current_frame(0)->bp_align_mode, 1);
    EXPECT_TRUE(shown_.messages.empty()) << shown_.messages[0];
}

// The interactive program shows the watch cursor while it aligns the frames
// of a slot, and the plain one again afterwards.
TEST_F(AlignmentRows, FrameAlignmentShowsTheBusyCursor) {
    load(0, "several_lists.bpl");
    ASSERT_GE(nBPL[0], 2);
    Display* dpy = XtDisplay(toplevel);
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XFixesQueryExtension(dpy, &event_base, &error_base));
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, XtWindow(toplevel), &wa);
    XWarpPointer(dpy, None, XtWindow(toplevel), 0, 0, 0, 0, wa.width / 2, wa.height / 2);
    XSync(dpy, False);
    auto cursor = [dpy] {
        XFixesCursorImage* c = XFixesGetCursorImage(dpy);
        std::vector<unsigned long> px(c->pixels, c->pixels + c->width * c->height);
        XFree(c);
        return px;
    };
    const std::vector<unsigned long> plain = cursor();
    std::vector<std::vector<unsigned long>> shown;
    program_ui u = ui();
    const auto busy = interactive_ui().busy;
    u.busy = [&](bool on) {
        busy(on);
        XSync(dpy, False);
        shown.push_back(cursor());
    };
    install_ui(u);
    int slot = 0;
    run_command("align_to_thisFrame", main_window().menu_bar0, &slot, nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], plain);  // the watch
    EXPECT_EQ(shown[1], plain);
    EXPECT_EQ(shown_.messages.size(), size_t(nBPL[0] - 1));
}

TEST_F(AlignmentRows, TectoModelSavedFromThePromptLoadsBackEqual) {
    const std::string dir = source_dir() + "/samples/TPLfiles";
    tpl_file.selected = "kiss_square.tpl";  // as the sample list hands it over
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_TPL_path(dir + "/kiss_square.tpl", dir, "kiss_square.tpl", 0, 1), 1);
    testing::internal::GetCapturedStderr();
    const int count = mono_count;
    const float x = Model[2][count].nucs[1].atoms[0].pos[0];

    ASSERT_TRUE(choose_menu_row(main_window().menubar06, {"Utils ", "Save the Tecto Model"}));
    Widget prompt = newest_dialog(main_window().menu_bar0);
    ASSERT_NE(prompt, nullptr);
    click(XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([prompt] { return newest_dialog(main_window().menu_bar0) != prompt; }));
    ASSERT_TRUE(fs::exists("Strandweave/Tecto3DModels/kiss_square")) << testing::PrintToString(shown_.messages);

    ASSERT_TRUE(choose_menu_row(main_window().menubar06, {"Utils ", "Make a PDB file", "STANDARD format"}));
    EXPECT_NE(read_file_text("TECTO.std.pdb").find("TER"), std::string::npos);

    delete_model(2);
    mono_count = 0;
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_TECTO_path("Strandweave/Tecto3DModels", "kiss_square"), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mono_count, count);
    EXPECT_NEAR(Model[2][count].nucs[1].atoms[0].pos[0], x, 1e-3f);  // rebuilt from local coordinates
    EXPECT_EQ(shown_.messages, std::vector<std::string>{"PDB file is 'TECTO.std.pdb'"});
}

}  // namespace
