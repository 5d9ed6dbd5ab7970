// BPL Description in the text pane and DONE, Recompute Center-of-Mass, the
// menu-bar lock and the rows that answer with a message.
#include <gtest/gtest.h>

#include <string>

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "shell/slot_display.h"
#include "shell/small_commands.h"
#include "support/test_support.h"

namespace {

// Bound during static initialisation, before start_program_window() has run. It is a reference
// rather than a copy, so each test reads the handles as they are at that moment.
const main_window_widgets& mw = main_window();  // the program's widgets

// Puts every test on the same footing: title page hidden, panels shown, messages recorded.
// TearDown() empties slot 0 and returns to graphics mode 0, because the tests share one program
// window.
class SmallCommandRows : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        if (mw.title_page) XtUnmanageChild(mw.title_page);
        if (mw.form0) XtManageChild(mw.form0);
        // Messages recorded; the slot changes shown as the program shows them.
        shown.record();
        // Starts from the installed callbacks and replaces only slot_changed. Since u is a copy,
        // the change counts only once install_ui() has run.
        program_ui u = ui();
        u.slot_changed = show_slot_change;
        install_ui(u);
        settle();
    }
    void TearDown() override {
        delete_model(0);
        set_graphics_mode(0);
        settle();
    }
    // Goes through a real file, so the text takes the same path as a user's BPL file into slot 0.
    // Returns nullptr when the load reports 0, which callers must assert on before using the
    // frame. What the loader prints to standard error is captured and dropped.
    frame_t* load_text(const std::string& name, const std::string& text) {
        const std::string path = fresh_dir("small_commands") + "/" + name + ".bpl";
        write_text(path, text);
        testing::internal::CaptureStderr();
        const int ok = load_BPL_path(0, path);
        testing::internal::GetCapturedStderr();
        settle();
        return ok ? current_frame(0) : nullptr;
    }
    // A void function of its own because ASSERT_NE returns without a value on failure, which
    // load_text() could not do.
    static void write_text(const std::string& path, const std::string& text) {
        FILE* out = std::fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, out);
        std::fputs(text.c_str(), out);
        std::fclose(out);
    }
    test_ui shown;
};

// 32 bases; each row gives first base, last base and number of pairs. "1 16 6" pairs 1-16 inwards
// to 6-11, and "21 32 4" pairs 21-32 inwards to 24-29.
const std::string two_hairpins = "GGGAGCUUCGGCUCCCAAAAGCGCGAAAGCGC\n$ both\n21 32 4\n1 16 6\n";

}  // namespace

TEST_F(SmallCommandRows, BplDescriptionInTheTextPaneUntilDone) {
    // Sixty lines are far more than the 11 rows of the pane, so the comparison below covers text
    // that has to be scrolled to.
    std::string block;
    for (int k = 1; k <= 60; k++) block += "# description line " + std::to_string(k) + "\n";
    ASSERT_NE(nullptr, load_text("described", block + ">two\n" + two_hairpins));
    find_command("bpl_description")(nullptr, &Mix[0], nullptr);
    settle();
    EXPECT_TRUE(XtIsManaged(mw.formHT));
    EXPECT_FALSE(XtIsManaged(mw.form0));
    // XmTextGetString() hands over an allocated copy, which the caller frees with XtFree().
    char* text = XmTextGetString(mw.text_w);
    EXPECT_EQ(block, text);
    XtFree(text);
    // XtVaGetValues() writes through untyped pointers, so these variables must have exactly the
    // resource types: short for rows and columns, Boolean for editable.
    short rows = 0, columns = 0;
    Boolean editable = True;
    XtVaGetValues(mw.text_w, XmNrows, &rows, XmNcolumns, &columns, XmNeditable, &editable, nullptr);
    EXPECT_EQ(11, rows);
    EXPECT_EQ(72, columns);
    EXPECT_FALSE(editable);
    EXPECT_FALSE(XtIsSensitive(mw.ok_button));  // cannot be saved back
    click(mw.cancel_button);
    ASSERT_TRUE(wait_until([] { return XtIsManaged(mw.form0) && !XtIsManaged(mw.formHT); }));
    EXPECT_FALSE(XtIsManaged(mw.title_page));
    EXPECT_TRUE(shown.messages.empty());

    ASSERT_NE(nullptr, load_text("undescribed", ">two\n" + two_hairpins));
    find_command("bpl_description")(nullptr, &Mix[0], nullptr);
    EXPECT_EQ(std::vector<std::string>{"No BPL description available!"}, shown.messages);
    EXPECT_FALSE(XtIsManaged(mw.formHT));
}

TEST_F(SmallCommandRows, RecomputeCenterOfMassCentresTheViewOnTheBranch) {
    frame_t* f = load_text("com", ">two\n" + two_hairpins);
    ASSERT_NE(nullptr, f);
    // The values left by loading are the reference for the whole molecule, which the last two
    // checks must reach again.
    const float whole_scale = f->view3d.scale[0];
    const float whole_com = f->view3d.com[0];
    f->level = 1;
    f->branch_stem = 2;  // the second hairpin
    find_command("recompute_com")(nullptr, &Mix[0], nullptr);
    EXPECT_NE(whole_com, f->view3d.com[0]);
    EXPECT_GT(f->view3d.scale[0], whole_scale);  // the branch alone fills the window
    // Back to the whole molecule.
    f->level = 0;
    f->branch_stem = 0;
    find_command("recompute_com")(nullptr, &Mix[0], nullptr);
    // EXPECT_FLOAT_EQ allows for rounding, since the values are computed anew and not restored.
    EXPECT_FLOAT_EQ(whole_com, f->view3d.com[0]);
    EXPECT_FLOAT_EQ(whole_scale, f->view3d.scale[0]);
}

TEST_F(SmallCommandRows, MenuBarLockAndMessageRows) {
    lock_menubars();
    for (Widget bar : {mw.menubar01, mw.menubar02, mw.menubar03, mw.menubar04})
        EXPECT_FALSE(XtIsSensitive(bar)) << XtName(bar);
    EXPECT_TRUE(XtIsSensitive(mw.menu_bar0));
    unlock_menubars();
    for (Widget bar : {mw.menubar01, mw.menubar02, mw.menubar03, mw.menubar04})
        EXPECT_TRUE(XtIsSensitive(bar)) << XtName(bar);
    // Each row must answer exactly once, hence the vector of two equal messages.
    find_command("align_to_concensusFrame")(nullptr, &Mix[0], nullptr);
    find_command("align_to_minEnergyFrame")(nullptr, &Mix[0], nullptr);
    EXPECT_EQ(std::vector<std::string>(2, "Not operational yet!"), shown.messages);
}
