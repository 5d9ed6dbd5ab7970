// The stem length and tail-pairing boxes as a user drives them: the stem
// picked in model A's 2D window, INCREASE and DECREASE pressed, the new pair
// drawn; the tecto tail pairing shifted and shifted back in the tecto view.
#include <gtest/gtest.h>

#include <string>

#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/length_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/tecto_assembly.h"
#include "sample_a_fixture.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

// Two hairpins of three G-C pairs: stem 1 is 1-9 .. 3-7.
const char* const two_hairpins = ">two_hairpins\nGGGAAACCCAGGGAAACCCA\n$ both\n1 9 3\n11 19 3\n";

// The fixture for both boxes: the first test edits a small hairpin model held as text, the other
// two load a tecto assembly. The helpers find a box's buttons, read the side panel's prompt and
// take a picture of the tecto window.
class LengthBoxes : public TextModelA {
protected:
    // No model is loaded here, since the tests need different ones; the hairpin test calls
    // load_hairpins() itself.
    void SetUp() override { show_panels_with_boxes(); }
    void load_hairpins() {
        load("length_boxes", two_hairpins);
        set_graphics_mode(2);
        // w and h must be filled before between_bases() can turn base numbers into a pixel of this
        // window.
        ASSERT_TRUE(model_A_2D_window_size(&w, &h));
    }
    static Widget button(Widget form, const char* name) {
        // The buttons sit inside the form's "rowcol" child, so the name is a two-part path. A name
        // not found gives null.
        return XtNameToWidget(form, (std::string("rowcol.") + name).c_str());
    }
    static std::string prompt() { return xm_string_lines(main_window().process_label, XmNlabelString); }
    // The tecto window as the scene refresh draws it now.
    static rgb_image tecto_view() {
        // Redraw and let events run before reading pixels, or the picture could show the scene
        // from before the last click.
        refresh_scene();
        settle();
        return window_pixels(main_window().glw06);
    }
    test_ui answers;
};

}  // namespace

TEST_F(LengthBoxes, AsAUserThePickedStemGainsAPairThatIsDrawnAndLosesItAgain) {
    load_hairpins();
    // A copy taken before any edit, to compare with after DECREASE.
    const std::string seq(f->sequence.data(), f->len);
    ASSERT_TRUE(choose_menu_row(main_window().menubar01, {"Edit", "Stem Length"}));
    ASSERT_NE(nullptr, box_form("form_editStemLength"));
    EXPECT_EQ(box_form("form_editStemLength"), shown_box_form());
    EXPECT_EQ(quit_editStemLength, open_box_quit());
    EXPECT_EQ("EDITING\n(Stem Length)\nPick Stem\nwith Mouse Btn1", prompt());
    EXPECT_EQ(1, f->stem_length_pick);
    EXPECT_EQ(1, f->stem_pick);
    Widget form = box_form("form_editStemLength");
    Widget increase = button(form, "INCREASE"), decrease = button(form, "DECREASE");
    ASSERT_NE(nullptr, increase);
    ASSERT_NE(nullptr, decrease);
    // Both buttons stay insensitive until a stem has been picked.
    EXPECT_FALSE(XtIsSensitive(increase));
    EXPECT_FALSE(XtIsSensitive(decrease));

    // 2-8 is the middle pair of stem 1, so the pick must lead from a pair to its stem.
    pick_pair(2, 8);
    ASSERT_EQ(1, f->stem_length_stem);
    EXPECT_TRUE(XtIsSensitive(increase));
    EXPECT_TRUE(XtIsSensitive(decrease));

    // One pair adds a base to each strand: 20 bases become 22 and 6 pairs become 7. The partners
    // in stem 1 then sum to 12 instead of 10, so pair 3 is 3-9 where it was 3-7.
    click(increase);
    ASSERT_TRUE(wait_until([&] { return f->len == 22; }));
    EXPECT_EQ(7, f->npairs);
    EXPECT_EQ(3, f->pairs[3].base5);
    EXPECT_EQ(9, f->pairs[3].base3);
    // The new pair's line is drawn green with the rest of the chosen stem.
    const pixel mid = between_bases(f, w, h, 3, 9);
    const rgb green{0, 255, 0};
    rgb_image shot;
    // Each try redraws and reads the window anew. The line is thin, so a green share above 5% of
    // the small square round its midpoint is enough.
    ASSERT_TRUE(wait_until([&] {
        refresh_2DmodelA();
        shot = window_pixels(main_window().glw01);
        return fraction_near(shot, mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4, green, 60) > 0.05;
    }));
    keep_screenshot("stem_length_increased", shot);

    click(decrease);
    ASSERT_TRUE(wait_until([&] { return f->len == 20; }));
    EXPECT_EQ(seq, std::string(f->sequence.data(), f->len));
    EXPECT_EQ(6, f->npairs);

    // Quit must also clear the pick flags, or later clicks in the 2D window would still count as
    // stem picks.
    click(button(box_form("form_editStemLength"), "Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(0, f->stem_length_pick);
    EXPECT_EQ(0, f->keep_picking);
}

TEST_F(LengthBoxes, AsAUserTheTailPairingShiftsAndShiftsBack) {
    const std::string dir = source_dir() + "/samples/TPLfiles";
    ASSERT_EQ(1, load_TPL_path(dir + "/kiss_square.tpl", dir, "kiss_square.tpl", 0, 1));
    settle();
    const rgb_image before = tecto_view();
    // A blank picture would make the comparisons below meaningless.
    ASSERT_GT(fraction_drawn(before), 0.0);

    ASSERT_TRUE(choose_menu_row(main_window().menubar06, {"Utils ", "Edit 3' Tail Pairing (kissing)"}));
    ASSERT_NE(nullptr, box_form("form_editTailPairing"));
    EXPECT_EQ(box_form("form_editTailPairing"), shown_box_form());
    EXPECT_EQ(quit_editTailPairing, open_box_quit());
    EXPECT_EQ("EDITING\n(Tail Pairing)", prompt());
    EXPECT_EQ(11, graphics_mode);
    Widget increase = button(box_form("form_editTailPairing"), "INCREASE");
    ASSERT_NE(nullptr, increase);
    // This box needs no pick first, so its button is sensitive at once.
    EXPECT_TRUE(XtIsSensitive(increase));

    click(increase);
    settle();
    // INCREASE lowers this nucleotide number to 9; DECREASE below brings it to 10.
    EXPECT_EQ(9, mono[3].word2.nuc_d);
    const rgb_image shifted = tecto_view();
    keep_screenshot("tail_pairing_increased", shifted);
    EXPECT_GT(fraction_changed(before, shifted), 0.002);

    click(button(box_form("form_editTailPairing"), "DECREASE"));
    settle();
    EXPECT_EQ(10, mono[3].word2.nuc_d);
    // The limit is half the change demanded after INCREASE, which keeps a restored view distinct
    // from a shifted one.
    EXPECT_LT(fraction_changed(before, tecto_view()), 0.001);

    click(button(box_form("form_editTailPairing"), "Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
}

TEST_F(LengthBoxes, AsAUserEveryTectoMonomerGainsThePairPickedOnMonomerOne) {
    const std::string dir = source_dir() + "/samples/TPLfiles";
    ASSERT_EQ(1, load_TPL_path(dir + "/kiss_square.tpl", dir, "kiss_square.tpl", 0, 1));
    settle();
    ASSERT_TRUE(choose_menu_row(main_window().menubar06, {"Utils ", "Edit Stem Length"}));
    EXPECT_EQ(quit_editStemLength, open_box_quit());
    EXPECT_EQ(10, graphics_mode);  // monomer 1's 2D view beside the assembly
    // The pick is made on monomer 1, and its frame holds the pick state checked below.
    frame_t* m1 = &Model[2][1];
    EXPECT_EQ(1, m1->stem_length_pick);
    const int len = m1->len;
    // Index into pairs of the stem's first pair; its two bases give the point to click.
    const int k = m1->stems[1].first_pair;

    rgb_image shown;
    // The monomer's window has to yield a picture before its canvas is measured and clicked.
    ASSERT_TRUE(wait_until([&] {
        refresh_scene();
        shown = window_pixels(main_window().glw07);
        return shown.width > 0;
    }));
    auto c = open_canvas(7);
    ASSERT_TRUE(c);
    const pixel pair = between_bases(m1, c->width(), c->height(), m1->pairs[k].base5, m1->pairs[k].base3);
    click_at(main_window().glw07, pair.x, pair.y);
    settle();
    ASSERT_EQ(1, m1->stem_length_stem);
    click(button(box_form("form_editStemLength"), "INCREASE"));
    settle();
    // The pick was on monomer 1 alone, yet each monomer must grow by two bases, one per strand; a
    // failure prints the monomer's number.
    for (int m = 1; m <= mono_count; m++) EXPECT_EQ(len + 2, Model[2][m].len) << m;
    click(button(box_form("form_editStemLength"), "DECREASE"));
    settle();
    for (int m = 1; m <= mono_count; m++) EXPECT_EQ(len, Model[2][m].len) << m;
    click(button(box_form("form_editStemLength"), "Quit"));
    settle();
    EXPECT_EQ(0, m1->stem_length_pick);
}
