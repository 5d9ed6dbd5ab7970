// The atom-atom distance, base-base distance and centre-of-mass boxes as a
// user drives them from model A's 3D Utils menu: presses at the pixels
// where the view projects atoms, the messages they give, the centre they
// choose, and what Quit and the next box's opening lower.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <Xm/Xm.h>

#include "controlboxes/distance_boxes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_view_pixels.h"
#include "modelling/build3d/nucleotides.h"
#include "sample_a_fixture.h"

namespace {

class DistanceBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        show_panels_with_boxes();
        answers.record();
        show_slot_changes();
        ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
        f = current_frame(0);
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(f->has_3D);
        f->nucs_mode = 0;  // every nucleotide by its trace atom
        set_graphics_mode(2);
        ASSERT_TRUE(model_A_3D_window_size(&w, &h));
    }
    void TearDown() override {
        clear_panel(nullptr, nullptr, nullptr);
        delete_model(0);
        set_graphics_mode(0);
        settle();
    }
    pixel pixel_of3D(const float* p) const { return pixel_of_3D(f, w, h, p); }
    void press_at_P(int n) {
        const pixel p = pixel_of3D(role_atom_pos(f, n, ROLE_P));
        click_at(main_window().glw02, p.x, p.y);
        settle();
    }
    float distance(int a, int b, int role) const {
        const float* p = role_atom_pos(f, a, role);
        const float* q = role_atom_pos(f, b, role);
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
    }
    // A button-1 event at window pixel p of model A's 3D view, sent
    // through the server; returns the event.
    XEvent send_to_3D(int type, pixel p) const {
        Display* dpy = XtDisplay(main_window().glw02);
        Position rx = 0, ry = 0;
        XtTranslateCoords(main_window().glw02, static_cast<Position>(p.x), static_cast<Position>(p.y), &rx, &ry);
        XEvent ev{};
        Widget area = main_window().glw02;
        ev.xbutton = {type, 0, True, dpy, XtWindow(area), RootWindowOfScreen(XtScreen(area)), None,
                      CurrentTime, p.x, p.y, rx, ry, type == ButtonRelease ? Button1Mask : 0u, Button1, True};
        XSendEvent(dpy, XtWindow(main_window().glw02), False, NoEventMask, &ev);
        XFlush(dpy);
        return ev;
    }
    static Widget quit_button(Widget form) { return XtNameToWidget(form, "*Quit"); }
    std::string mode_text() const { return xm_string_lines(main_window().process_label, XmNlabelString); }
    test_folder folder{"distance_boxes"};
    test_ui answers;
    frame_t* f = nullptr;
    unsigned w = 0, h = 0;
};

}  // namespace

// Three atom picks: the first two give the distance, the third starts a
// new pair; Quit lowers the words and empties the panel.
TEST_F(DistanceBoxes, AtomAtomDistanceOfTwoPickedAtoms) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Measure Atom-Atom Distance"}));
    ASSERT_NE(nullptr, box_form("form_aaDistance"));
    EXPECT_EQ(box_form("form_aaDistance"), shown_box_form());
    EXPECT_EQ(quit_aaDistance, open_box_quit());
    EXPECT_NE(nullptr, XtNameToWidget(box_form("form_aaDistance"), "aa_distanceCtrl.Quit"));
    EXPECT_EQ("ATOM_ATOM DIST.\n(Pick 2 atoms with\nMouse Btn1)", mode_text());
    EXPECT_EQ((std::vector<int>{f->atom_pick, f->aa_distance_pick, f->natoms_picked}), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(2, graphics_mode);

    press_at_P(4);
    EXPECT_TRUE(answers.messages.empty());
    press_at_P(9);
    char want[64];
    std::snprintf(want, sizeof want, "distance(4:P to 9:P) = %6.2f", distance(4, 9, ROLE_P));
    EXPECT_EQ(answers.messages, std::vector<std::string>{want});
    press_at_P(15);
    EXPECT_EQ(1u, answers.messages.size());
    EXPECT_EQ(1, f->natoms_picked);

    click(quit_button(box_form("form_aaDistance")));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ("", mode_text());
    EXPECT_EQ((std::vector<int>{f->atom_pick, f->aa_distance_pick, f->keep_picking}), (std::vector<int>{0, 0, 0}));
}

// Opening the base-base box runs the atom-atom box's quit; two base picks
// report three distances and the next two measure a new pair.
TEST_F(DistanceBoxes, BaseBaseDistanceAfterTheAtomBoxQuits) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Measure Atom-Atom Distance"}));
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Measure Base-Base Distance"}));
    EXPECT_EQ(box_form("form_bbDistance"), shown_box_form());
    EXPECT_EQ(quit_bbDistance, open_box_quit());
    EXPECT_EQ("BASE_BASE DIST.\n(Pick 2 bases with\nMouse Btn1)", mode_text());
    EXPECT_EQ((std::vector<int>{f->atom_pick, f->aa_distance_pick}), (std::vector<int>{0, 0}));
    EXPECT_EQ((std::vector<int>{f->keep_picking, f->base_pick, f->bb_distance_pick, f->npicks}),
              (std::vector<int>{1, 1, 1, 0}));

    press_at_P(3);
    press_at_P(14);
    char want[160];
    std::snprintf(want, sizeof want, "A(3) to U(14)\n\nC1'-C1':%6.2f\nC3'-C3':%6.2f\n    P-P:%6.2f",
                  distance(3, 14, ROLE_C1), distance(3, 14, ROLE_C3), distance(3, 14, ROLE_P));
    ASSERT_EQ(answers.messages, std::vector<std::string>{want});
    EXPECT_EQ(0, f->npicks);
    press_at_P(6);
    press_at_P(6);
    ASSERT_EQ(2u, answers.messages.size());
    EXPECT_EQ("C(6) to C(6)\n\nC1'-C1':  0.00\nC3'-C3':  0.00\n    P-P:  0.00", answers.messages[1]);

    click(quit_button(box_form("form_bbDistance")));
    settle();
    EXPECT_EQ((std::vector<int>{f->base_pick, f->bb_distance_pick, f->keep_picking}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(nullptr, open_box_quit());
}

// The base-base box takes its two bases from the 2D view too: presses on
// the middles of the letters in model A's 2D window.
TEST_F(DistanceBoxes, BaseBaseDistanceOfTwoLettersPickedIn2D) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Measure Base-Base Distance"}));
    unsigned w2 = 0, h2 = 0;
    ASSERT_TRUE(model_A_2D_window_size(&w2, &h2));
    for (int k : {3, 14}) {
        const pixel p = letter_of(f, w2, h2, k);
        click_at(main_window().glw01, p.x, p.y);
        settle();
    }
    char want[160];
    std::snprintf(want, sizeof want, "A(3) to U(14)\n\nC1'-C1':%6.2f\nC3'-C3':%6.2f\n    P-P:%6.2f",
                  distance(3, 14, ROLE_C1), distance(3, 14, ROLE_C3), distance(3, 14, ROLE_P));
    EXPECT_EQ(answers.messages, std::vector<std::string>{want});
    EXPECT_EQ(0, f->npicks);
}

// One pick makes the base's C1' the centre the view turns about; further
// plain presses change nothing, button 1 then Alt chooses again.
TEST_F(DistanceBoxes, CentreOfMassFromAPickedBase) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Specify Center-of-Mass"}));
    EXPECT_EQ(box_form("form_specifyCOM"), shown_box_form());
    EXPECT_EQ("SPECIFY CENTER-OF-MASS\n\n(Pick a base with\nMouse Btn1)", mode_text());
    EXPECT_EQ((std::vector<int>{f->keep_picking, f->base_pick, f->com_pick}), (std::vector<int>{1, 1, 1}));
    const rgb_image before = window_pixels(main_window().glw02);

    press_at_P(3);
    const auto at_centre = [&](int n) {
        const float* c1 = f->basepos(0, n);
        for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(c1[k], f->view3d.com[k]) << "base " << n << " axis " << k;
        const pixel p = pixel_of3D(c1);
        EXPECT_NEAR(static_cast<int>(w / 2), p.x, 1) << "base " << n;
        EXPECT_NEAR(static_cast<int>(h / 2), p.y, 1) << "base " << n;
    };
    at_centre(3);
    EXPECT_EQ(0, f->com_pick);
    rgb_image after;
    ASSERT_TRUE(wait_until([&] {
        refresh_3DmodelA();
        after = window_pixels(main_window().glw02);
        return after.width > 0;
    }));
    EXPECT_GT(fraction_changed(before, after), 0.001) << "the view is drawn about its new centre";
    keep_screenshot("model_A_3D_centre_at_base_3", after);

    press_at_P(12);
    at_centre(3);

    // Button 1 at base 12, then Alt while it is held: the press goes
    // through the server, the Alt completes the translation's sequence.
    const pixel p = pixel_of3D(role_atom_pos(f, 12, ROLE_P));
    XEvent press = send_to_3D(ButtonPress, p);
    settle();
    XtCallActionProc(main_window().glw02, "arm1COM", &press, nullptr, 0);
    send_to_3D(ButtonRelease, p);
    settle();
    at_centre(12);
}
