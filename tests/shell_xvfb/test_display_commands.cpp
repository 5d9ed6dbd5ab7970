// The Features and Params commands in the running program: every feature
// toggle changes what the 3D view draws and its mark shows the flag drawn;
// a toggle whose press changes nothing keeps its mark; the show mode, the
// trace atom and the 2D hide commands redraw what they change.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "graphics/graphics_modes.h"
#include "gui_support/programs.h"
#include "gui_support/xvfb_harness.h"
#include "model/display_settings.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/build3d/nucleotides.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "support/test_support.h"

namespace {

bool mark(Widget w) { return XmToggleButtonGetState(w) == True; }

// A press of the toggle as the user makes it: the mark changes, then the
// row's command runs.
void press(Widget w) {
    XmToggleButtonSetState(w, mark(w) ? False : True, True);
    settle();
}

bool differ(const rgb_image& a, const rgb_image& b) { return a.width > 0 && a.data != b.data; }

// A click of the pointer in the middle of a widget or gadget, through the
// server as a user makes it; then the events are handled.
void click_on_screen(Widget w) {
    Widget window = XtIsWidget(w) ? w : XtParent(w);
    Position x = 0, y = 0, rx = 0, ry = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
    if (XtIsWidget(w)) x = y = 0;
    XtTranslateCoords(window, Position(x + width / 2), Position(y + height / 2), &rx, &ry);
    ASSERT_EQ(0, click_at(gui_environment(DisplayString(XtDisplay(window))), rx, ry));
    settle();
}

bool shown_on_screen(Widget w) {
    XWindowAttributes a{};
    return XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable;
}

// Features of the 3D A panel opened, then its row clicked.
void click_feature_row(Widget row) {
    Widget cascade = XtNameToWidget(main_window().menubar02, "Features");
    ASSERT_NE(nullptr, cascade);
    Widget pane = XtParent(row);
    click_on_screen(cascade);
    ASSERT_TRUE(wait_until([&] { return shown_on_screen(pane); })) << "the menu did not open";
    click_on_screen(row);
    ASSERT_TRUE(wait_until([&] { return !shown_on_screen(pane); })) << "the menu stayed open";
}

class DisplayCommands : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        register_controlbox_commands();
        if (main_window().title_page) XtUnmanageChild(main_window().title_page);
        if (main_window().form0) XtManageChild(main_window().form0);
        answers.answer_questions(1);
        settle();
    }
    void TearDown() override {
        for (int s = 0; s < 2; s++) delete_model(s);
        set_graphics_mode(0);
        settle();
    }
    frame_t* load(int slot, const std::string& name) {
        testing::internal::CaptureStderr();
        const int ok = load_BPL_path(slot, source_dir() + "/samples/BPLfiles/" + name);
        testing::internal::GetCapturedStderr();
        settle();
        return ok ? current_frame(slot) : nullptr;
    }
    // The window's picture once it has been drawn.
    rgb_image shot(Widget w) {
        rgb_image img;
        wait_until([&] {
            img = window_pixels(w);
            return img.width > 0;
        });
        return img;
    }
    test_ui answers;
};

}  // namespace

TEST_F(DisplayCommands, EveryFeatureToggleChangesThePictureAndItsMarkShowsTheFlag) {
    frame_t* f = load(0, "hairpin.bpl");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(2, graphics_mode);
    // In row order each press shows: Nucleotides on (the loop's atoms),
    // SplineFit off (the atom trace), HelixFill on, Hydrogens on (of the
    // nucleotides drawn), Nuc markers off (of the trace), Backbone off,
    // Cbonds off.
    for (size_t k = 0; k < feature_flags_3D.size(); k++) {
        Widget t = main_window().FeatureToggles_3DmodelA[k];
        ASSERT_NE(nullptr, t);
        SCOPED_TRACE(XtName(t));
        EXPECT_EQ(f->*feature_flags_3D[k] != 0, mark(t)) << "before";
        const rgb_image before = shot(main_window().glw02);
        press(t);
        EXPECT_EQ(f->*feature_flags_3D[k] != 0, mark(t)) << "after";
        EXPECT_TRUE(differ(before, shot(main_window().glw02)));
    }
    keep_screenshot("features_all_pressed", shot(main_window().glw02));
    // The flags are the current frame's; the frame browser shows them.
    EXPECT_EQ(0, f->show_cbonds);
    EXPECT_EQ(1, f->nucs_mode);
}

TEST_F(DisplayCommands, AToggleWhosePressChangesNothingKeepsItsMark) {
    // Every toggle row of the menus is a Features row of the 3D A or B panel.
    std::set<std::string> toggle_tables;
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        for (const menu_item_rec* r = t->rows; r->label; r++) {
            if (r->wclass == &xmToggleButtonGadgetClass) toggle_tables.insert(t->name);
        }
    }
    EXPECT_EQ((std::set<std::string>{"menu_rtoggles3DmodelA", "menu_rtoggles3DmodelB"}), toggle_tables);

    ASSERT_NE(nullptr, load(0, "hairpin.bpl"));
    ASSERT_EQ(nullptr, current_frame(1));
    test_ui shown;
    shown.record();
    for (const Widget* toggles : {main_window().FeatureToggles_3DmodelA, main_window().FeatureToggles_3DmodelB}) {
        const menu_item_rec* rows =
            toggles == main_window().FeatureToggles_3DmodelA ? menu_rtoggles3DmodelA : menu_rtoggles3DmodelB;
        for (size_t k = 0; k < feature_flags_3D.size(); k++) {
            Widget t = toggles[k];
            SCOPED_TRACE(std::string(XtName(XtParent(t))) + " " + XtName(t));
            const std::string name = menu_command_name(rows[k].callback);
            const bool was = mark(t);
            // Not built: the message says so and the mark stays.
            const command_proc proc = find_command(name);
            ASSERT_NE(nullptr, proc);
            register_command(name, nullptr);
            shown.messages.clear();
            press(t);
            EXPECT_EQ(was, mark(t));
            EXPECT_EQ(std::vector<std::string>{not_available_text(XtName(t))}, shown.messages);
            register_command(name, proc);
            // Model B is empty: no frame to change, the mark stays.
            if (toggles == main_window().FeatureToggles_3DmodelB) {
                press(t);
                EXPECT_EQ(was, mark(t));
            }
        }
    }
}

TEST_F(DisplayCommands, ShowModeTraceAtomAndAllFramesOfTheParams) {
    ASSERT_NE(nullptr, load(1, "several_lists.bpl"));
    ASSERT_EQ(5, graphics_mode);
    frame_t* f = current_frame(1);
    f->nucs_mode = 1;
    const rgb_image loaded = shot(main_window().glw04);
    find_command("nuc_showMode_modelB")(nullptr, &nsm[1], nullptr);
    for (int i = 1; i <= f->len; i++) ASSERT_EQ(1, f->nucs[i].shown) << i;
    EXPECT_EQ(1, f->nuc_show_mode);
    const rgb_image all = shot(main_window().glw04);
    EXPECT_TRUE(differ(loaded, all));

    // C1': the spline runs through the C1' atoms at once.
    find_command("backboneAtom_modelB")(nullptr, &bba[0], nullptr);
    EXPECT_EQ(0, f->spline_atom);
    const nuc_rec& n = f->nucs[5];
    const float* c1 = n.atoms[n.role[ROLE_C1]].pos;
    for (int m = 0; m < 3; m++) EXPECT_NEAR(c1[m], f->spline_pts[6 * 4][m], 1e-3f) << m;
    EXPECT_TRUE(differ(all, shot(main_window().glw04)));

    find_command("mk_3Dparams_common")(nullptr, &Mix[1], nullptr);
    for (int h = 0; h < nBPL[1]; h++) EXPECT_EQ(1, Model[1][h].nuc_show_mode) << h;
    EXPECT_EQ(2, Model[1][1].spline_atom);
}

TEST_F(DisplayCommands, BasesAndTertiaryBondsHideShowRedraw) {
    ASSERT_NE(nullptr, load(0, "tertiary.bpl"));
    frame_t* f = current_frame(0);
    const rgb_image letters = shot(main_window().glw01);
    find_command("bases_hide_show")(nullptr, &Mix[0], nullptr);
    EXPECT_EQ(1, f->points_mode);
    EXPECT_TRUE(differ(letters, shot(main_window().glw01)));
    find_command("bases_hide_show")(nullptr, &Mix[0], nullptr);
    EXPECT_EQ(0, f->points_mode);

    const rgb_image d2 = shot(main_window().glw01), d3 = shot(main_window().glw02);
    find_command("tcbonds_hide")(nullptr, &Mix[0], nullptr);
    EXPECT_EQ(1, f->hide_tcbonds);
    EXPECT_TRUE(differ(d2, shot(main_window().glw01)));
    EXPECT_TRUE(differ(d3, shot(main_window().glw02)));
    find_command("tcbonds_show")(nullptr, &Mix[0], nullptr);
    EXPECT_EQ(0, f->hide_tcbonds);
    EXPECT_FALSE(differ(d3, shot(main_window().glw02)));
}

TEST_F(DisplayCommands, ClickedFeatureRowsDrawWhatTheirMarksShow) {
    frame_t* f = load(0, "hairpin.bpl");
    ASSERT_NE(nullptr, f);
    test_ui shown;
    shown.record();
    // Built: Nucleotides goes on, its mark with it, and the picture changes.
    Widget nucleotides = main_window().FeatureToggles_3DmodelA[0];
    ASSERT_FALSE(mark(nucleotides));
    const rgb_image before = shot(main_window().glw02);
    click_feature_row(nucleotides);
    EXPECT_TRUE(mark(nucleotides));
    EXPECT_EQ(1, f->nucs_mode);
    EXPECT_TRUE(differ(before, shot(main_window().glw02)));
    // Not built: Cbonds says so, and its mark and the picture stay.
    Widget cbonds = main_window().FeatureToggles_3DmodelA[6];
    const command_proc proc = find_command("show_cbonds_mode");
    register_command("show_cbonds_mode", nullptr);
    const rgb_image drawn = shot(main_window().glw02);
    click_feature_row(cbonds);
    register_command("show_cbonds_mode", proc);
    EXPECT_TRUE(mark(cbonds));
    EXPECT_EQ(1, f->show_cbonds);
    EXPECT_EQ(std::vector<std::string>{not_available_text("Cbonds")}, shown.messages);
    EXPECT_FALSE(differ(drawn, shot(main_window().glw02)));
}
