// The display-parameter, colour, hide/show, helicity and branch boxes as a
// user drives them: opened from the panel menus, scales moved, presets and
// Set, Reset, Quit pressed, stems and bases picked in model A's 2D window;
// colour changes checked in the views' pixels.
#include <gtest/gtest.h>

#include <string>

#include <Xm/Scale.h>
#include <Xm/Xm.h>

#include "controlboxes/branch_box.h"
#include "controlboxes/colour_boxes.h"
#include "controlboxes/controlbox_commands.h"
#include "controlboxes/display_param_boxes.h"
#include "controlboxes/pick_only_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "sample_a_fixture.h"

namespace {

// Three hairpins of three G-C pairs: stems 1 (1-9), 2 (11-19), 3 (21-29).
const char* const three_hairpins = ">three\nGGGAAACCCAGGGAAACCCAGGGAAACCCAAA\n$ all\n1 9 3\n11 19 3\n21 29 3\n";

// Loads a fresh model A with three separate stems for each test. Stems are indexed from 1, so
// stems[2] is the one pairing 11 with 19.
class DisplayBoxes : public TextModelA {
protected:
    void SetUp() override {
        show_panels_with_boxes();  // the program's dialogs first, then the answers
        answers.answer_questions(1);
        // A fatal failure inside load() only returns from load() itself. This wrapper stops SetUp
        // as well, before f is used.
        ASSERT_NO_FATAL_FAILURE(load("display_boxes", three_hairpins));
        ASSERT_EQ(3, f->nstems);
        set_graphics_mode(2);
    }
    // A scale moved by the user to the value.
    static void move_scale(Widget scale, int value) {
        // Setting the value moves the slider but runs no callbacks, so the value-changed callback
        // is called afterwards with the same number, as a real drag would do.
        XmScaleSetValue(scale, value);
        XmScaleCallbackStruct cbs{};
        cbs.reason = XmCR_VALUE_CHANGED;
        cbs.value = value;
        XtCallCallbacks(scale, XmNvalueChangedCallback, &cbs);
        settle();
    }
    static int scale_value(Widget scale) {
        int v = -1;
        XmScaleGetValue(scale, &v);
        return v;
    }
    static Widget child(Widget form, const char* path) { return XtNameToWidget(form, path); }
    static std::string prompt() { return xm_string_lines(main_window().process_label, XmNlabelString); }
    // Looks at a square reaching r pixels each way from the point. A share just above 2 percent is
    // enough, so a thin line crossing it counts: with r = 4, two red pixels will do.
    bool red_near(Widget area, int x, int y, int r) {
        const rgb red{255, 0, 0};
        return fraction_near(window_pixels(area), x - r, y - r, x + r, y + r, red, 40) > 0.02;
    }
    test_ui answers;
};

}  // namespace

TEST_F(DisplayBoxes, AWidthKeepsItsValueOverQuitAndResetReturnsToTheSetOne) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Params", "BackboneWidth"}));
    EXPECT_EQ(box_form("form_backboneWidth"), shown_box_form());
    EXPECT_EQ(quit_backboneWidth, open_box_quit());
    EXPECT_EQ("Model A PARAMETER\n(backboneWidth)", prompt());
    Widget scale = child(box_form("form_backboneWidth"), "rowcol.scale_scalar");
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ(2, scale_value(scale));
    move_scale(scale, 5);
    // The move reaches the frame at once, without Set, and Quit leaves it there. The colour boxes
    // below differ: their Quit drops an unsaved colour.
    EXPECT_EQ(5, f->backbone_width.value);
    click(child(box_form("form_backboneWidth"), "rowcol.rowcolx.Quit"));
    settle();
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(5, f->backbone_width.value);

    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Params", "BackboneWidth"}));
    // The form is kept between openings, so the scale pointer found earlier is still good and
    // shows the frame's present width.
    EXPECT_EQ(5, scale_value(scale));
    click(child(box_form("form_backboneWidth"), "rowcol.rowcolx.Reset"));
    settle();
    // Quit kept the 5 as the value but did not save it, so Reset still goes back to the 2 from
    // loading.
    EXPECT_EQ(2, f->backbone_width.value);
    EXPECT_EQ(2, scale_value(scale));
    // Set saves the 7, the 3 after it stays unsaved, and Reset returns to 7 and no longer to 2.
    move_scale(scale, 7);
    click(child(box_form("form_backboneWidth"), "rowcol.rowcolx.Set"));
    settle();
    move_scale(scale, 3);
    click(child(box_form("form_backboneWidth"), "rowcol.rowcolx.Reset"));
    settle();
    EXPECT_EQ(7, f->backbone_width.value);

    // Another box of the family takes the panel's place.
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Params", "CbondWidth"}));
    EXPECT_EQ(box_form("form_cbondWidth"), shown_box_form());
    // Only one box holds the panel: opening the second unmanages the first, and the open quit
    // function changes along with it.
    EXPECT_FALSE(XtIsManaged(box_form("form_backboneWidth")));
    EXPECT_EQ(quit_cbondWidth, open_box_quit());

    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Params", "DepthQ/Clipping"}));
    EXPECT_EQ("Model A PARAMETER\n(DepthQ/Clipping)", prompt());
    Widget span = child(box_form("form_DQClip"), "rowcolx.scale_vector0");
    ASSERT_NE(nullptr, span);
    EXPECT_EQ(1000, scale_value(span));
    // This box has its scales under rowcolx, and the first one writes to the 3D view's depth range
    // instead of a width.
    move_scale(span, 600);
    EXPECT_EQ(600, f->view3d.depth_range.value);
}

// "red" turns the backbone red in model A's 3D view; Quit drops the
// unsaved colour and the red goes.
TEST_F(DisplayBoxes, ABackboneColourShowsInThe3DViewAndQuitDropsIt) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Params", "BackboneColor"}));
    EXPECT_EQ(box_form("form_colorBackbone"), shown_box_form());
    EXPECT_EQ("Model A PARAMETER\n(backboneColor)", prompt());
    for (const char* name : {"colorStemCtrl.white", "colorStemCtrl.specify", "rowcolx.scale_vector2",
                             "rowcolx.rowcolxx.Quit", "sep00"}) {
        EXPECT_NE(nullptr, child(box_form("form_colorBackbone"), name)) << name;
    }
    const rgb red{255, 0, 0};
    // Redraws before each measurement so the picture shows the present colour, and hands the
    // picture back so the screenshot kept is the one that passed.
    auto red_fraction = [&](rgb_image* shot) {
        refresh_3DmodelA();
        settle();
        *shot = window_pixels(main_window().glw02);
        return fraction_near(*shot, 0, 0, shot->width, shot->height, red, 30);
    };
    rgb_image shot;
    // Other parts of the model may already be near red, so the checks compare with this first
    // share and not with zero.
    const double before = red_fraction(&shot);
    click(child(box_form("form_colorBackbone"), "colorStemCtrl.red"));
    settle();
    EXPECT_EQ(255, f->backbone_color[0].value);
    EXPECT_EQ(0, f->backbone_color[1].value);
    // A preset must move the scales as well as the frame's colour; the green scale follows to 0.
    EXPECT_EQ(0, scale_value(child(box_form("form_colorBackbone"), "rowcolx.scale_vector1")));
    // The backbone covers little of the window, so a small rise is enough: in a 400 by 400
    // picture, 0.002 is 320 pixels.
    ASSERT_TRUE(wait_until([&] { return red_fraction(&shot) > before + 0.002; }));
    keep_screenshot("backbone_colour_red", shot);

    click(child(box_form("form_colorBackbone"), "rowcolx.rowcolxx.Quit"));
    settle();
    // Green is the telling component: it was 0 under "red" and goes back to 255. The picture must
    // then match the first share closely.
    EXPECT_EQ(255, f->backbone_color[1].value);
    EXPECT_NEAR(before, red_fraction(&shot), 0.0005);
}

// Pick stem 1, "red", pick stem 2, "blue", Quit: stem 1 stays red (drawn
// so), stem 2 returns to its first colour.
TEST_F(DisplayBoxes, StemColourQuitRevertsOnlyTheLastStemsUnsavedColour) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Features", "Stem Coloring"}));
    EXPECT_EQ(box_form("form_colorStem"), shown_box_form());
    EXPECT_EQ("Model A: COLOR STEMS\n(Pick stems with\nMouse Btn1)", prompt());
    EXPECT_EQ(1, f->color_stem_pick);
    Widget red_scale = child(box_form("form_colorStem"), "rowcolx.scale_vector0");
    // With no stem picked the scale stands at 100, which is not stem 1's own red of 125. Moving it
    // must leave the stem alone.
    EXPECT_EQ(100, scale_value(red_scale));
    move_scale(red_scale, 7);  // no stem chosen: nothing changes
    EXPECT_EQ(125, f->stems[1].color[0].value);

    // The outermost pair picks the stem: 1-9 is stem 1 and 11-19 is stem 2.
    pick_pair(1, 9);
    click(child(box_form("form_colorStem"), "colorStemCtrl.red"));
    settle();
    EXPECT_EQ(255, f->stems[1].color[0].value);
    EXPECT_EQ(0, f->stems[1].color[1].value);
    // Picking another stem keeps the red on stem 1 although Set was never pressed. From here on
    // Quit can only take back stem 2's colour, and the scales load stem 2's values.
    pick_pair(11, 19);
    EXPECT_EQ(125, scale_value(red_scale));
    click(child(box_form("form_colorStem"), "colorStemCtrl.blue"));
    settle();
    EXPECT_EQ(0, f->stems[2].color[0].value);
    click(child(box_form("form_colorStem"), "rowcolx.rowcolxx.Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->color_stem_pick);
    EXPECT_EQ(255, f->stems[1].color[0].value);
    EXPECT_EQ(0, f->stems[1].color[2].value);
    // Stem 2 is back at its loaded red of 125, while stem 1 keeps the preset's 255.
    EXPECT_EQ(125, f->stems[2].color[0].value);
    EXPECT_EQ(255, f->stems[2].color[2].value);
    // Stem 1 pairs 1-9, 2-8 and 3-7, so the point between bases 2 and 8 lies on its middle pair,
    // away from the neighbouring stems.
    const pixel mid = between_bases(f, w, h, 2, 8);
    ASSERT_TRUE(wait_until([&] {
        refresh_2DmodelA();
        return red_near(main_window().glw01, mid.x, mid.y, 4);
    }));
}

TEST_F(DisplayBoxes, SegmentsAreAddedFromTwoPicksAndColouredByPicking) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Features", "Segment Coloring"}));
    EXPECT_EQ(box_form("form_colorSegment"), shown_box_form());
    EXPECT_EQ("SEGMENT ADDITION\n(Pick delimiting\nbases with\nMouse Btn1)", prompt());
    // The ends are picked from high to low on purpose: the segment must still be stored as 12 to
    // 30.
    pick(30);
    pick(12);
    ASSERT_EQ(1, f->nuser_segments);
    EXPECT_EQ(12, f->user_segments[0].first);
    EXPECT_EQ(30, f->user_segments[0].last);
    EXPECT_EQ(255, f->user_segments[0].green.value);
    // The two picks are used up by the new segment, so the next pick starts another one.
    EXPECT_EQ(0, f->npicked_segments);

    click(child(box_form("form_colorSegment"), "colorSegmentMode.radio_box.button_2"));
    settle();
    EXPECT_EQ("SEGMENT COLORING\n\n(Pick segment\nwith Btn1)", prompt());
    // Base 20 lies inside 12 to 30, and any base within a segment picks it for colouring.
    pick(20);
    click(child(box_form("form_colorSegment"), "colorboxCtrl.red"));
    // Set saves the red, so the Quit after it has nothing to drop, unlike in the stem test.
    click(child(box_form("form_colorSegment"), "rowcolx.rowcolxx.Set"));
    settle();
    EXPECT_EQ(255, f->user_segments[0].red.value);
    EXPECT_EQ(0, f->user_segments[0].green.value);
    click(child(box_form("form_colorSegment"), "rowcolx.rowcolxx.Quit"));
    settle();
    EXPECT_EQ(255, f->user_segments[0].red.value);
    EXPECT_EQ(0, f->user_segments[0].green.value);
    EXPECT_EQ(0, f->seg_mode);

    // Reopened, the box adds segments again.
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Features", "Segment Coloring"}));
    // Quit left the box in colouring mode, but opening it again starts in adding mode. Picks 2 and
    // 5 therefore make a second segment and colour nothing.
    EXPECT_EQ(1, f->seg_pick);
    EXPECT_EQ(0, f->seg_color_mode);
    pick(2);
    pick(5);
    EXPECT_EQ(2, f->nuser_segments);
}

TEST_F(DisplayBoxes, ASecondHidePickShowsTheStemAgainAndQuitEndsThePicks) {
    // Another picking mode is chosen first, so that the hide/show box opens on top of it;
    // bp_add_mode must be 0 once it has.
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Edit", "Base Pairing", "Secondary"}));
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Features", "Stem Hide/Show"}));
    EXPECT_EQ(box_form("form_hideshowStem"), shown_box_form());
    EXPECT_EQ("STEM HIDE/SHOW\n(Pick stem(s) with\nMouse Btn1)", prompt());
    EXPECT_EQ(1, f->hide_stem_pick);
    EXPECT_EQ(0, f->bp_add_mode);
    // Each pick flips the stem's hidden flag, 0 to 1 and back to 0, so a hidden stem must stay
    // pickable.
    pick_pair(11, 19);
    EXPECT_EQ(1, f->stems[2].hidden);
    pick_pair(11, 19);
    EXPECT_EQ(0, f->stems[2].hidden);
    click(child(box_form("form_hideshowStem"), "hideshowStemCtrl.Quit"));
    settle();
    EXPECT_EQ(0, f->hide_stem_pick);
    // The same pick after Quit must change nothing, which shows that the box's picking has really
    // ended.
    pick_pair(11, 19);
    EXPECT_EQ(0, f->stems[2].hidden);
}

TEST_F(DisplayBoxes, TheHelicityBoxRaisesItsPicksInModelAsLayout) {
    // Undoes the mode 2 from SetUp, so the check below can tell that opening the box brought mode
    // 2 back.
    set_graphics_mode(0);
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Edit", "Extend Single Strand Helicity"}));
    EXPECT_EQ(quit_editSSHelicity, open_box_quit());
    EXPECT_EQ("EXTEND SSTRAND HELICITY\nPick end bases with Btn1\nFirst is ref base.", prompt());
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(0, helicity_gap());
    // The box needs both flags up: its own and the general base pick.
    EXPECT_EQ(1, f->ss_helicity_pick);
    EXPECT_EQ(1, f->base_pick);
    click(child(shown_box_form(), "sstrand_helicity_ctrl.Quit"));
    settle();
    EXPECT_EQ(0, f->ss_helicity_pick);
    EXPECT_EQ(nullptr, shown_box_form());
}

TEST_F(DisplayBoxes, TheBranchBoxWalksIsolatesAndAccepts) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Level", "Branch"}));
    EXPECT_EQ(box_form("form_branch"), shown_box_form());
    EXPECT_EQ("BRANCH LEVEL CONTROL\n\n(For branch picking\nuse Mouse Btn1)", prompt());
    EXPECT_EQ(1, f->level);
    // Accept with no stem picked must leave the box open.
    click(child(box_form("form_branch"), "branchCtrl.Accept_branch"));  // no stem picked: nothing
    settle();
    EXPECT_EQ(box_form("form_branch"), shown_box_form());

    pick_pair(11, 19);
    EXPECT_EQ(2, f->branch_sel);
    click(child(box_form("form_branch"), "branchCtrl.Traverse Forward"));
    // The first press goes from stem 2 to 3. The second has nowhere to go, so the selection stays
    // at 3 and does not wrap round to 1.
    click(child(box_form("form_branch"), "branchCtrl.Traverse Forward"));  // stem 3 is the last
    settle();
    EXPECT_EQ(3, f->branch_sel);
    click(child(box_form("form_branch"), "branchCtrl.Isolate"));
    settle();
    // Isolate takes the selected stem as the branch; until then only branch_sel has moved.
    EXPECT_EQ(3, f->branch_stem);
    EXPECT_EQ(1, f->branch_isolate);
    // Once isolated, walking keeps to the stems nested inside the branch. Stem 3 encloses none, so
    // the selection stays.
    click(child(box_form("form_branch"), "branchCtrl.Traverse Forward"));  // nothing nested in stem 3
    settle();
    EXPECT_EQ(3, f->branch_sel);
    click(child(box_form("form_branch"), "branchCtrl.Accept_branch"));
    settle();
    // Accept closes the box by itself, without Quit, and keeps the branch while ending its
    // picking.
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ("Selected branch accepted.\n\nNow at BRANCH LEVEL.", prompt());
    EXPECT_EQ(3, f->branch_stem);
    EXPECT_EQ(0, f->branch_pick);

    // A frame read from a PDB file has no branch level.
    f->source = 2;
    // The branch box raised the level to 1, so it is set to 0 here to show that the refused
    // opening leaves it untouched.
    f->level = 0;
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Level", "Branch"}));
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(0, f->level);
    // Takes the PDB mark off again, since this frame was loaded from text, before the fixture
    // cleans up.
    f->source = 0;
}
