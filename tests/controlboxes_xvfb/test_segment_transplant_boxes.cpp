// The segment insertion box as a user drives it (no menu row opens it):
// segments picked in the 2D windows of A and B, "Do insertion" copies A's
// atoms onto B after the status text; unequal segments are refused and B
// stays. Without a model B the box does not open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Xm/MessageB.h>
#include <Xm/Xm.h>

#include "controlboxes/segment_transplant_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/canvas.h"
#include "graphics/views.h"
#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/segment_moves.h"
#include "sample_a_fixture.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

const char* const two_hairpins = ">two_hairpins\nGGGAAACCCAGGGAAACCCA\n$ both\n1 9 3\n11 19 3\n";

std::vector<float> atoms_of(const frame_t* f, int first, int last) {
    std::vector<float> v;
    for (int i = first; i <= last; i++) {
        const nuc_rec& n = f->nucs[i];
        for (int a = 0; a < n.atom_count; a++) v.insert(v.end(), n.atoms[a].pos, n.atoms[a].pos + 3);
    }
    return v;
}

class SegmentTransplantBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        show_panels_with_boxes();
        path = fresh_dir(std::string("segment_transplant_boxes/") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "/two_hairpins.bpl";
        ASSERT_TRUE(write_file_atomic(path, std::string(two_hairpins), nullptr));
        answers.answer_questions(1);
        ASSERT_EQ(1, load_BPL_path(0, path));
        A = current_frame(0);
    }
    void TearDown() override {
        clear_panel(nullptr, nullptr, nullptr);
        for (int s = 0; s < 2; s++) delete_model(s);
        set_graphics_mode(0);
        settle();
    }
    // The message a call shows (at once or from the work it schedules),
    // answered with OK as a user does.
    static std::string message_of(const std::function<void()>& call) {
        struct wait_state {
            std::string said;
            bool answered = false;
            int tries = 30;  // 3 s
        };
        auto st = std::make_shared<wait_state>();
        auto answer = std::make_shared<std::function<void()>>();
        *answer = [st, answer] {
            Widget d = newest_dialog(main_window().menu_bar0);
            if (!d) {
                if (--st->tries > 0 && *answer) after(100, *answer);
                return;
            }
            st->said = xm_string_resource(d, XmNmessageString);
            st->answered = true;
            click(XmMessageBoxGetChild(d, XmDIALOG_OK_BUTTON));
        };
        after(100, *answer);
        call();
        wait_until([&] { return st->answered; }, 3000);
        settle();
        *answer = nullptr;  // ends the chain and the cycle
        return st->said;
    }

    static void choose(int k) {
        const std::string name = "insertSegmentsCtrl.radio_box.button_" + std::to_string(k);
        click(XtNameToWidget(box_form("form_insertSegments"), name.c_str()));
        settle();
    }
    // Picks base k of the frame in its 2D window (1 for A, 3 for B).
    static void pick(const frame_t* f, int window, int k) {
        auto c = open_canvas(window);
        ASSERT_TRUE(c);
        const pixel p = letter_of(f, c->width(), c->height(), k);
        click_at(window == 1 ? main_window().glw01 : main_window().glw03, p.x, p.y);
        settle();
    }
    static std::string prompt() { return xm_string_lines(main_window().process_label, XmNlabelString); }
    test_ui answers;
    std::string path;
    frame_t* A = nullptr;
};

}  // namespace

TEST_F(SegmentTransplantBoxes, WithoutModelBTheBoxDoesNotOpen) {
    EXPECT_EQ("There is no model B.", message_of([] { insert_AintoB(nullptr, nullptr, nullptr); }));
    EXPECT_EQ(nullptr, open_box_quit());
}

TEST_F(SegmentTransplantBoxes, AsAUserInsertionCopiesAsAtomsOntoB) {
    ASSERT_EQ(1, load_BPL_path(1, path));
    frame_t* B = current_frame(1);
    ASSERT_NE(nullptr, B);
    const float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    turn_run(B, {4, 6}, origin, axis, 0.5);
    ASSERT_NE(atoms_of(A, 4, 6), atoms_of(B, 4, 6));

    insert_AintoB(nullptr, nullptr, nullptr);
    settle();
    ASSERT_NE(nullptr, box_form("form_insertSegments"));
    EXPECT_EQ(box_form("form_insertSegments"), shown_box_form());
    EXPECT_EQ(quit_insertSegments, open_box_quit());
    EXPECT_EQ("INSERT ModelA into ModelB\n(Pick segments with\nMouse Btn1)", prompt());
    EXPECT_EQ(6, graphics_mode);

    choose(0);
    EXPECT_EQ("DEFINE ModelA INSERT\nSEGMENTS\n(Pick delimiting bases\nwith Mouse Btn1)", prompt());
    EXPECT_EQ(1, A->insert_pick);
    pick(A, 1, 4);
    pick(A, 1, 6);
    ASSERT_EQ(1, A->ninsert_segments);
    choose(1);
    EXPECT_EQ(0, A->insert_pick);
    EXPECT_EQ(1, B->insert_pick);
    pick(B, 3, 6);
    pick(B, 3, 4);
    ASSERT_EQ(1, B->ninsert_segments);

    const std::vector<float> b_rest = atoms_of(B, 7, B->len);
    choose(3);
    EXPECT_EQ("COMPUTING INSERTION", prompt());
    ASSERT_TRUE(wait_until([] { return prompt() == "INSERTION COMPLETED"; }));
    EXPECT_EQ(atoms_of(A, 4, 6), atoms_of(B, 4, 6));
    EXPECT_EQ(b_rest, atoms_of(B, 7, B->len));
    EXPECT_EQ(7, graphics_mode);

    // A segment of B one base longer: refused before B changes.
    A->insert_segments[0].first = B->insert_segments[0].first = 11;
    A->insert_segments[0].last = 13;
    B->insert_segments[0].last = 14;
    const std::vector<float> b_before = atoms_of(B, 1, B->len);
    choose(0);  // "Do insertion" is chosen anew after another choice
    EXPECT_EQ("Segment 0 of model A and of model B differ in length.", message_of([] { choose(3); }));
    settle();
    EXPECT_NE("INSERTION COMPLETED", prompt());
    EXPECT_EQ(b_before, atoms_of(B, 1, B->len));

    choose(4);  // Cancel closes the box
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(0, A->ninsert_segments);
    EXPECT_EQ(0, B->insert_pick);
}
