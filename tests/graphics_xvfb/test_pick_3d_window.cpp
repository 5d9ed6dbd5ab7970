// Picking in model A's 3D window for real: presses at the pixel where the
// view arithmetic projects an atom, the OpenGL selection pass under Xvfb,
// and what the pick records and draws.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/build3d/nucleotides.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

class Pick3DWindow : public ::testing::Test {
protected:
    void SetUp() override {
        f = show_sample_as_model_A("hairpin.bpl");
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(f->has_3D);
        f->nucs_mode = 0;
        ASSERT_TRUE(model_A_3D_window_size(&w, &h));
    }
    void TearDown() override {
        delete_model(0);
        set_graphics_mode(0);
        settle();
    }
    // Where the 3D view draws the point p.
    pixel pixel_of(const float* p) const { return pixel_of_3D(f, w, h, p); }
    pixel atom_pixel(int n, int role) const { return pixel_of(role_atom_pos(f, n, role)); }
    void press(pixel p) {
        click_at(main_window().glw02, p.x, p.y);
        settle();
    }
    frame_t* f = nullptr;
    unsigned w = 0, h = 0;
};

}  // namespace

TEST_F(Pick3DWindow, PressAtThePAtomOfABasePicksIt) {
    for (int k : {4, 9, 15}) {
        press(atom_pixel(k, ROLE_P));
        EXPECT_EQ(k, f->last_base) << "base " << k;
        EXPECT_EQ(0, f->base_pick);  // no box open: the pick ends the picking
    }
}

TEST_F(Pick3DWindow, TwoAtomPicksInHBondAddModeGiveThePendingHBond) {
    // What the H-bond box raises in its add mode.
    f->atom_pick = f->hb_add_mode = 1;
    f->nucs_mode = 1;
    f->nucs[3].shown = f->nucs[16].shown = 1;
    refresh_3DmodelA();
    settle();
    const int a = f->nucs[3].role[ROLE_P], b = f->nucs[16].role[ROLE_P];
    press(atom_pixel(3, ROLE_P));
    EXPECT_EQ(1, f->natoms_picked);
    EXPECT_EQ(0, f->npending_hbonds);
    press(atom_pixel(16, ROLE_P));
    ASSERT_EQ(1, f->npending_hbonds);
    EXPECT_EQ(300 + a, f->pending_hbonds[0].donor);
    EXPECT_EQ(1600 + b, f->pending_hbonds[0].acceptor);
    char want[64];
    std::snprintf(want, sizeof want, "3:%.8s-16:%.8s", f->nucs[3].atoms[a].name, f->nucs[16].atoms[b].name);
    EXPECT_STREQ(want, f->pending_hbonds[0].text);
    // The pending H-bond is drawn in yellow between its atoms.
    const pixel p = atom_pixel(3, ROLE_P), q = atom_pixel(16, ROLE_P);
    const pixel mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    rgb_image shot;
    ASSERT_TRUE(wait_until([&] {
        refresh_3DmodelA();
        shot = window_pixels(main_window().glw02);
        return shot.width > 0 && fraction_near(shot, mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4, {255, 255, 0}, 40) > 0.05;
    }));
    keep_screenshot("model_A_3D_pending_hbond", shot);
}

TEST_F(Pick3DWindow, PairPickInHideModeHidesTheStem) {
    // The press keeps base_pick down while a stem pick is under way: the
    // hide word alone is enough.
    f->hide_stem_pick = 1;
    ASSERT_GE(f->npairs, 2);
    const int k = 2;
    const pixel p = atom_pixel(f->pairs[k].base5, ROLE_P), q = atom_pixel(f->pairs[k].base3, ROLE_P);
    // Near the 5' end of its line: the pair lines of a helix cross about
    // their middles.
    press({p.x + (q.x - p.x) / 5, p.y + (q.y - p.y) / 5});
    EXPECT_EQ(1, f->stems[1].hidden);
}
