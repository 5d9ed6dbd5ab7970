// The interactive start-up and the main window it builds, found by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include "graphics/gl_context.h"
#include "graphics/graphics_modes.h"
#include "graphics/views_joint.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/slot_display.h"

namespace {

// Bound during static initialisation, before any test has started the program. The tests see the
// widgets built later only because this names the object that start-up fills in; a copy taken here
// would keep the values from before the start.
const main_window_widgets& mw = main_window();  // the program's widgets

class MainWindow : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so start_program_window() has to accept repeated
    // calls in one process. Tests that resize the form, change the title or manage panels put
    // things back at their end, since other tests check the start state.
    void SetUp() override { start_program_window(); }
};

std::string title_of_shell() {
    char* title = nullptr;
    // Xt hands out a pointer to the shell's own title string, so it is not freed here; the return
    // below copies it into a std::string.
    XtVaGetValues(toplevel, XmNtitle, &title, nullptr);
    return title ? title : "";
}

// Names of the managed children of a composite, in order.
std::vector<std::string> child_names(Widget w) {
    std::vector<std::string> names;
    WidgetList children = nullptr;
    // XtVaGetValues writes through the pointer with the size of the resource, so each variable
    // must have the exact toolkit type: Cardinal here, Position and Dimension for geometry. An int
    // in place of a Dimension would be only partly written.
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++) names.emplace_back(XtName(children[i]));
    return names;
}

// Returns null when the bar names no help widget. Motif puts the widget named by this resource at
// the far end of the menu bar.
Widget help_widget(Widget bar) {
    Widget help = nullptr;
    XtVaGetValues(bar, XmNmenuHelpWidget, &help, nullptr);
    return help;
}

bool is_identity(const float* m) {
    for (int i = 0; i < 16; i++) {
        // In a flat 4 x 4 matrix the diagonal sits at 0, 5, 10 and 15, the multiples of 5, so the
        // test holds for row and column order alike. The comparison is exact: an element of 0.9999
        // fails. The pointer must lead to 16 floats.
        if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
    }
    return true;
}

}  // namespace

TEST_F(MainWindow, ShellIsTitledAtTheOrigin) {
    EXPECT_EQ("Strandweave 5.6.3 (Linux/OpenGL & Tinker 4.2)", title_of_shell());
    // Starting from -1 makes a read that stores nothing fail, as 0 is the expected answer.
    Position x = -1, y = -1;
    XtVaGetValues(toplevel, XmNx, &x, XmNy, &y, nullptr);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    Dimension w = 0, h = 0;
    XtVaGetValues(mw.top_form, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
    // Window managers and session tools know the program by its class.
    XClassHint hint{};
    // XGetClassHint returns 0 on failure and leaves no usable strings, so the test must stop
    // there. On success Xlib allocates both strings, and each needs its own XFree.
    ASSERT_NE(0, XGetClassHint(XtDisplay(toplevel), XtWindow(toplevel), &hint));
    EXPECT_STREQ("Strandweave", hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
}

// The main menu bar keeps the height its menus need in a small window.
TEST_F(MainWindow, MenuBarKeepsItsHeightAt640x480) {
    auto bar_height = [] {
        Dimension h = 0;
        XtVaGetValues(mw.menu_bar0, XmNheight, &h, nullptr);
        return static_cast<int>(h);
    };
    XtWidgetGeometry wanted{};
    // With no proposed geometry, XtQueryGeometry asks the bar for the size it would like. The bar
    // may be taller than that at full size but not shorter.
    XtQueryGeometry(mw.menu_bar0, nullptr, &wanted);
    const int full = bar_height();
    EXPECT_GE(full, static_cast<int>(wanted.height));
    // The full height was read before this shrink, so the check below compares two measured
    // heights and not a fixed number of pixels that would depend on the font.
    XtVaSetValues(mw.top_form, XmNwidth, 640, XmNheight, 480, nullptr);
    settle();
    EXPECT_EQ(full, bar_height());
    // The title test expects 1024 x 768. The check above is an EXPECT, which does not leave the
    // test, so the size is restored even when it fails.
    XtVaSetValues(mw.top_form, XmNwidth, 1024, XmNheight, 768, nullptr);
    settle();
}

namespace {
// A toolkit warning handler gets only the message and no client data, so it has to collect into a
// variable at file scope.
std::vector<std::string> warnings;
void keep_warning(String msg) { warnings.emplace_back(msg ? msg : "?"); }
}  // namespace

TEST_F(MainWindow, EveryLayoutIsTakenWithoutToolkitWarnings) {
    XtAppSetWarningHandler(app_context, keep_warning);
    for (int m = 0; m < 12; m++) {
        // Cleared for each mode, so that a failure names the mode that caused it. The message may
        // read warnings[0] because gtest evaluates it only when the check has failed, that is,
        // when the list has an entry.
        warnings.clear();
        set_graphics_mode(m);
        settle();
        EXPECT_TRUE(warnings.empty()) << "mode " << m << ": " << warnings[0];
    }
    // Going through the modes leaves panels managed, while the start-up test expects mainw01 to
    // mainw08 unmanaged. Tests may run in any order, so the start state is brought back here.
    for (int p = 1; p <= 8; p++) panel_ops.unmanage(p);  // as at start
    settle();
    // A null handler puts Xt's default handler back, so later warnings are printed again instead
    // of being collected.
    XtAppSetWarningHandler(app_context, nullptr);
}

TEST_F(MainWindow, WidgetsHaveTheirFixedNamesAndParents) {
    struct expected {
        Widget w;
        const char* name;
        Widget parent;
    };
    // A null parent means that the parent is not checked. The drawing areas all carry the name
    // "glwidget", so for glw01 to glw08 it is the parent that tells one from another: glw03 must
    // sit in mainw03.
    const expected table[] = {
        {mw.top_form, "form", toplevel},
        {mw.form_mainpanel, "form_mainpanel", mw.top_form},
        {mw.menu_bar0, "menu_bar0", mw.form_mainpanel},
        {mw.title_page, "title_page", mw.form_mainpanel},
        {mw.formHT, "formHT", mw.form_mainpanel},
        {mw.form0, "form0", mw.form_mainpanel},
        {mw.mainw01, "mainw01", mw.form0}, {mw.mainw02, "mainw02", mw.form0},
        {mw.mainw03, "mainw03", mw.form0}, {mw.mainw04, "mainw04", mw.form0},
        {mw.mainw05, "mainw05", mw.form0}, {mw.mainw06, "mainw06", mw.form0},
        {mw.mainw07, "mainw07", mw.form0}, {mw.mainw08, "mainw08", mw.form0},
        {mw.menubar01, "menubar01", mw.mainw01}, {mw.menubar05, "menubar05", mw.mainw05},
        {mw.menubar08, "menubar08", mw.mainw08},
        {mw.glw01, "glwidget", mw.mainw01}, {mw.glw02, "glwidget", mw.mainw02},
        {mw.glw03, "glwidget", mw.mainw03}, {mw.glw04, "glwidget", mw.mainw04},
        {mw.glw05, "glwidget", mw.mainw05}, {mw.glw06, "glwidget", mw.mainw06},
        {mw.glw07, "glwidget", mw.mainw07}, {mw.glw08, "glwidget", mw.mainw08},
        {mw.glw001, "glwidget", toplevel}, {mw.glw002, "glwidget", toplevel},
        {mw.glw003, "glwidget", toplevel}, {mw.glw004, "glwidget", toplevel},
        {mw.glw005, "glwidget", toplevel}, {mw.glw006, "glwidget", toplevel},
        {mw.glw008, "glwidget", toplevel},
        {mw.form_sidepanel, "form_sidepanel", mw.top_form},
        {mw.process_label, "Hello", mw.form_sidepanel},
        {mw.text_w, "text_w", nullptr},
        {mw.ok_button, "SAVE CHANGES", nullptr},
        {mw.cancel_button, "DONE", nullptr},
    };
    for (const expected& e : table) {
        // Has to be an ASSERT, since XtName and XtParent below read the widget.
        ASSERT_NE(nullptr, e.w) << e.name;
        EXPECT_STREQ(e.name, XtName(e.w));
        if (e.parent) {
            EXPECT_EQ(e.parent, XtParent(e.w)) << e.name;
        }
    }
    // These widgets are looked up by their path of names. The last two paths also settle where the
    // SAVE CHANGES and DONE buttons sit, which the table leaves open with its null parents.
    for (const char* path : {"form.sepm", "form.form_sidepanel.sep0", "form.form_sidepanel.sep00",
                             "form.form_sidepanel.sep1", "form.form_sidepanel.sep2",
                             "form.form_sidepanel.sidepanel_form0", "form.form_sidepanel.sidepanel_form3",
                             "form.form_mainpanel.formHT.frameHT.helpText.control_ht.SAVE CHANGES",
                             "form.form_mainpanel.formHT.frameHT.helpText.control_ht.DONE"}) {
        EXPECT_NE(nullptr, find_widget(path)) << path;
    }
    // The full-screen areas are 1024 x 768 whatever the fallback resources say.
    Dimension w = 0, h = 0;
    // Read from glw002 alone, as a sample of the areas that hang directly from the shell.
    XtVaGetValues(mw.glw002, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(768, h);
}

TEST_F(MainWindow, OnlyMenuBarTitlePageAndSidePanelShowAtStart) {
    for (Widget w :
         {mw.top_form, mw.form_mainpanel, mw.menu_bar0, mw.title_page, mw.form_sidepanel, mw.process_label}) {
        EXPECT_TRUE(XtIsManaged(w)) << XtName(w);
    }
    for (Widget w : {mw.formHT, mw.form0, mw.mainw01, mw.mainw02, mw.mainw03, mw.mainw04, mw.mainw05, mw.mainw06,
                     mw.mainw07, mw.mainw08, mw.glw001, mw.glw002, mw.glw003, mw.glw004, mw.glw005, mw.glw006,
                     mw.glw008}) {
        EXPECT_FALSE(XtIsManaged(w)) << XtName(w);
    }
    for (Widget w : mw.sidepanel_form) EXPECT_FALSE(XtIsManaged(w)) << XtName(w);
    // Inside their unmanaged windows the menu bars and drawing areas are managed.
    for (Widget w : {mw.menubar01, mw.glw01, mw.menubar08, mw.glw08}) EXPECT_TRUE(XtIsManaged(w));
    // XtIsManaged reads only the widget's own flag, not those of its ancestors. helpText can
    // therefore be managed while formHT above it is not, and it appears as soon as formHT is
    // managed.
    EXPECT_TRUE(XtIsManaged(find_widget("form.form_mainpanel.formHT.frameHT.helpText")));

    // A Motif label without a label string shows its widget name, here "Hello". An empty result
    // therefore proves that the text was set explicitly.
    EXPECT_EQ("", xm_string_resource(mw.process_label, XmNlabelString));
    EXPECT_EQ(0, whole_screen_flag);
}

TEST_F(MainWindow, TitlePageShowsItsFiveLines) {
    const std::string text = xm_string_resource(mw.title_page, XmNlabelString);
    for (const char* part : {"'Strandweave'", "A Program for Generating, Displaying and",
                             "Comparing 3D Models of RNA",
                             "(New users: see Help 'Overview' & 'Getting started')",
                             "(Others: see Help 'Release Notes')"}) {
        // Each part is searched for by itself, so line breaks and padding between the lines can
        // change without failing the test.
        EXPECT_NE(std::string::npos, text.find(part)) << part;
    }
}

TEST_F(MainWindow, MenuBarsHoldTheirMenusWithHelpAtTheRightEnd) {
    struct bar {
        Widget w;
        std::vector<std::string> titles;
        // Null means that the bar must have no help widget at all, not that the check is skipped.
        const char* right_end;
    };
    const bar bars[] = {
        {mw.menu_bar0, {"File", "View", "Utilities", "Help"}, "Help"},
        {mw.menubar01, {"2D A:", "Level", "Edit", "Features", "(2D->3D) Mode"}, nullptr},
        {mw.menubar02, {"3D A:", "Edit", "Features", "Params", "Utils", "Refine"}, nullptr},
        {mw.menubar03, {"2D B:", "Level", "Edit", "Features"}, nullptr},
        {mw.menubar04, {"3D B:", "Edit", "Features", "Params", "Utils"}, nullptr},
        {mw.menubar05, {"Utilities", "Alignment"}, "Alignment"},
        {mw.menubar06, {"Utils ", "Params", "Help"}, "Help"},
        {mw.menubar07, {"2D (tecto monomer #1)"}, nullptr},
        {mw.menubar08, {"3D (tecto monomer #1)"}, nullptr},
    };
    for (const bar& b : bars) {
        // Compares the whole list, so a missing, extra or reordered menu fails. Names must match
        // to the last blank, as in "Utils " of menubar06.
        EXPECT_EQ(b.titles, child_names(b.w)) << XtName(b.w);
        Widget help = help_widget(b.w);
        if (b.right_end) {
            ASSERT_NE(nullptr, help) << XtName(b.w);
            EXPECT_STREQ(b.right_end, XtName(help));
        } else {
            EXPECT_EQ(nullptr, help) << XtName(b.w);
        }
    }
    // The tecto panel's Help menu is an empty pulldown.
    Widget tecto_help = help_widget(mw.menubar06);
    // The loop above has already asserted that menubar06 has a help widget, so tecto_help is not
    // null here. The pane itself must exist too; only its list of children is empty.
    Widget pane = nullptr;
    XtVaGetValues(tecto_help, XmNsubMenuId, &pane, nullptr);
    ASSERT_NE(nullptr, pane);
    EXPECT_TRUE(child_names(pane).empty());
}

TEST_F(MainWindow, ViewMenuStartsInsensitiveWithTwelveModeEntries) {
    ASSERT_NE(nullptr, mw.graphics_view);
    EXPECT_STREQ("View", XtName(mw.graphics_view));
    // XtIsSensitive is true only if the widget and all its ancestors are sensitive.
    EXPECT_FALSE(XtIsSensitive(mw.graphics_view));
    const char* labels[12] = {"2D A", "3D A", "2D A & 3D A", "2D B", "3D B", "2D B & 3D B",
                              "2D A & 2D B", "3D A & 3D B", "3D AB", "2D & 3D mono #1",
                              "2D momo #1 & 3D TECTO", "3D TECTO"};
    for (int i = 0; i < 12; i++) {
        ASSERT_NE(nullptr, mw.graphicsWindows_item[i]) << i;
        EXPECT_STREQ(labels[i], XtName(mw.graphicsWindows_item[i]));
    }
    EXPECT_STREQ("Utilities", XtName(mw.utilities));
    EXPECT_STREQ("Refine", XtName(mw.refine));
    EXPECT_STREQ("Single Strands (LC)", XtName(mw.refine_item[0]));
    // The index is part of what is checked: code that uses FeatureToggles_3DmodelA[6] relies on
    // finding Cbonds there, and a row inserted above it would shift the entry.
    EXPECT_STREQ("Cbonds", XtName(mw.FeatureToggles_3DmodelA[6]));
    EXPECT_STREQ("Stem Length", XtName(mw.EditButtons_2DmodelA[5]));
}

TEST_F(MainWindow, TheInstalledInterfaceReachesTheWindow) {
    EXPECT_EQ(1, interactive_mode_flag);
    ASSERT_TRUE(ui().message);
    ASSERT_TRUE(ui().question);
    // Must be installed before slot_changed() is called below, as the title is expected to follow
    // from that notice.
    ASSERT_TRUE(ui().slot_changed);
    ASSERT_TRUE(ui().busy);
    ASSERT_TRUE(ui().wait);
    ASSERT_TRUE(ui().status);

    const std::string saved = stringA;
    stringA = "A: hairpin.bpl";
    slot_changed(0, slot_change::renamed);
    // The title is stringA, twelve blanks, stringB and one closing blank. stringB is used as it
    // stands, so the check does not depend on what the second slot shows.
    EXPECT_EQ("A: hairpin.bpl" + std::string(12, ' ') + stringB + " ", title_of_shell());
    stringA = saved;
    // Restoring the string does not by itself change the shell, so the title is shown again.
    show_toplevel_title();

    new_slot_frames(0, 1);
    update_sensitivity_graphicsModes();
    // With a model in slot 0 only, entries 0 to 2 (2D A, 3D A, 2D A & 3D A) can be chosen. Entries
    // such as 2D A & 2D B also need the second slot and stay insensitive.
    for (int i = 0; i < 12; i++) EXPECT_EQ(i <= 2, XtIsSensitive(mw.graphicsWindows_item[i]) == True) << i;
    delete_model(0);
    // Sensitivity is recomputed on request, so the update follows the deletion. It also returns
    // the menu to its start state.
    update_sensitivity_graphicsModes();
    for (int i = 0; i < 12; i++) EXPECT_FALSE(XtIsSensitive(mw.graphicsWindows_item[i])) << i;
}

TEST_F(MainWindow, ViewMatricesAreIdentityAfterStart) {
    EXPECT_TRUE(is_identity(joint_views.cm_3Dab));
    EXPECT_TRUE(is_identity(joint_views.cm_3Dab_reset));
    EXPECT_TRUE(is_identity(joint_views.cm_3Dcdef_all));
    EXPECT_TRUE(is_identity(joint_views.cm_3Dcdef_all_reset));
    // Each view has a working matrix and one to reset to; both must start as identity, or the
    // first reset would move the model.
    for (int k = 0; k < max_tecto_monomer_views; k++) {
        EXPECT_TRUE(is_identity(joint_views.cm_3Dcdef[k])) << k;
        EXPECT_TRUE(is_identity(joint_views.cm_3Dcdef_reset[k])) << k;
    }
}

TEST_F(MainWindow, ColormapWindowsNameTheFirstAreaThenTheShell) {
    Window* windows = nullptr;
    int n = 0;
    ASSERT_TRUE(XGetWMColormapWindows(XtDisplay(toplevel), XtWindow(toplevel), &windows, &n));
    ASSERT_EQ(2, n);
    // The order matters: window managers take the list as a priority order, so the drawing area's
    // colormap goes before the shell's.
    EXPECT_EQ(XtWindow(mw.glw01), windows[0]);
    EXPECT_EQ(XtWindow(toplevel), windows[1]);
    XFree(windows);
    // mainw01 is not managed at start, yet its drawing area must already have an X window, which
    // the colormap list and the GL context both need.
    EXPECT_NE(0u, XtWindow(mw.glw01));
}

TEST_F(MainWindow, ContextIsCurrentOnTheFirstArea) {
    ASSERT_NE(nullptr, glx_context);
    // GLX keeps the current context per thread, so this holds only when the test runs in the
    // thread that did the start-up.
    EXPECT_EQ(glx_context, glXGetCurrentContext());
    EXPECT_EQ(XtWindow(mw.glw01), glXGetCurrentDrawable());
    EXPECT_EQ(0, first_window);
}
