// The control-box protocol with fake boxes in the real side panel: one box
// at a time, the subset exception, CLEAR, the mode label, and a loader that
// replaces a slot closing the box bound to it first.
#include <gtest/gtest.h>

#include <string>

#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "controlboxes/frame_browser.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/xvfb_harness.h"
#include "modelling/bpl_load.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

// A fake box: counts its quit calls and records whether its frame was still
// in its slot when it was closed.
struct fake_box {
    const char* name;
    Widget form = nullptr;
    // Recorded by the set-up and read back by the quit, which is passed no slot of its own.
    int slot = 0;
    int quits = 0;
    bool frame_alive_at_quit = false;
    controlbox_spec spec{};
};

// These need static storage: the templates below take them as reference arguments. Their forms
// also outlive a single test, so a form made by one test is reused by the next.
fake_box box_x{"fakeX", nullptr, 0, 0, false, {}}, box_y{"fakeY", nullptr, 0, 0, false, {}},
    box_subset{"fakeSubset", nullptr, 0, 0, false, {}};

// The box is a template argument because neither callback signature carries a box. Each box thus
// gets its own functions, and the tests can tell which box is open by comparing quit addresses.
template <fake_box& B>
void setup_fake(int* slot) {
    B.slot = *slot;
    // The set-up runs on every opening, so the form is made only the first time.
    if (!B.form) B.form = create_myForm((std::string("form_") + B.name).c_str());
}

template <fake_box& B>
void quit_fake(Widget, XtPointer, XtPointer) {
    B.quits++;
    // Read before close_controlbox, while the slot is still as the caller left it; a count of 0
    // would mean the frames went first.
    B.frame_alive_at_quit = nBPL[B.slot] > 0;
    close_controlbox(current_frame(B.slot));
}

// The picks are the frame words that opening the box raises to 1 and its quit lowers to 0.
template <fake_box& B>
void declare(const char* prompt, std::vector<pick_word> picks) {
    B.spec.setup = setup_fake<B>;
    B.spec.form = &B.form;
    B.spec.quit = quit_fake<B>;
    B.spec.prompt = prompt;
    B.spec.picks = std::move(picks);
}

// The mode label's text, its line breaks as '\n'.
std::string label_text() { return xm_string_lines(main_window().process_label, XmNlabelString); }

Pixel label_background() {
    Pixel p = 0;
    XtVaGetValues(main_window().process_label, XmNbackground, &p, nullptr);
    return p;
}

// Each test starts with no box open, quit counts at zero and one new frame in both slots, so
// current_frame(0) and current_frame(1) can be used at once.
class SidePanel : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        register_controlbox_commands();
        answers.answer_questions(1);
        // declare sets only five fields of a spec. A test that needs another one, such as layout
        // or usable, changes a copy, or the setting would carry over into later tests.
        declare<box_x>("BOX X\nPICK", {&frame_rec::keep_picking, &frame_rec::base_pick,
                                       &frame_rec::bp_add_mode});
        declare<box_y>("BOX Y", {&frame_rec::keep_picking, &frame_rec::stem_pick});
        declare<box_subset>("SUBSET", {&frame_rec::subset_pick});
        box_subset.spec.subset_box = true;
        for (fake_box* b : {&box_x, &box_y, &box_subset}) b->quits = 0;
        clear_panel(nullptr, nullptr, nullptr);
        for (int s = 0; s < 2; s++) {
            delete_model(s);
            new_slot_frames(s, 1);
        }
    }
    void TearDown() override {
        // The panel is cleared before the models go, because the quit of a box still open works on
        // the frame in its slot.
        clear_panel(nullptr, nullptr, nullptr);
        for (int s = 0; s < 2; s++) delete_model(s);
    }
    test_ui answers;
};

TEST_F(SidePanel, OpeningABoxOverAnotherQuitsTheOtherOnce) {
    open_controlbox(box_x.spec, 0);
    settle();
    EXPECT_EQ(box_x.spec.quit, open_box_quit());
    EXPECT_EQ(box_x.form, shown_box_form());
    EXPECT_TRUE(XtIsManaged(box_x.form));
    EXPECT_EQ("BOX X\nPICK", label_text());
    frame_t* a = current_frame(0);
    EXPECT_EQ(1, a->keep_picking);
    EXPECT_EQ(1, a->bp_add_mode);

    open_controlbox(box_y.spec, 0);
    settle();
    EXPECT_EQ(1, box_x.quits);
    EXPECT_EQ(0, box_y.quits);
    EXPECT_EQ(box_y.spec.quit, open_box_quit());
    EXPECT_EQ(box_y.form, shown_box_form());
    EXPECT_FALSE(XtIsManaged(box_x.form));
    EXPECT_TRUE(XtIsManaged(box_y.form));
    EXPECT_EQ("BOX Y", label_text());
    EXPECT_EQ(0, a->bp_add_mode);  // lowered by X's quit
    EXPECT_EQ(1, a->stem_pick);
    // Both boxes list keep_picking, so a 1 here shows that X's quit lowered it before Y's opening
    // raised it; the other order would leave 0.
    EXPECT_EQ(1, a->keep_picking);

    // The form lies under the mode label, from position 4 to the bottom.
    unsigned char top = 0;
    int pos = 0;
    // XtVaGetValues writes as many bytes as the resource has, so the variables must match: an
    // unsigned char for the attachment, an int for the position.
    XtVaGetValues(box_y.form, XmNtopAttachment, &top, XmNtopPosition, &pos, nullptr);
    EXPECT_EQ(XmATTACH_POSITION, top);
    EXPECT_EQ(4, pos);
}

TEST_F(SidePanel, RefusedOpeningLeavesTheOpenBox) {
    open_controlbox(box_x.spec, 0);
    controlbox_spec refused = box_y.spec;
    // A usable that returns 0 refuses the slot, and this must be settled before the open box is
    // quit.
    refused.usable = [](int) { return 0; };
    open_controlbox(refused, 0);
    EXPECT_EQ(0, box_x.quits);
    EXPECT_EQ(box_x.spec.quit, open_box_quit());
    EXPECT_EQ(box_x.form, shown_box_form());
}

TEST_F(SidePanel, BoxesChooseTheLayoutOfTheirSlot) {
    controlbox_spec two_views = box_x.spec;
    // The layout is indexed by slot: opening on slot 1 gives mode 5, on slot 0 mode 2.
    two_views.layout[0] = 2;
    two_views.layout[1] = 5;
    open_controlbox(two_views, 1);
    EXPECT_EQ(5, graphics_mode);
    open_controlbox(two_views, 0);
    EXPECT_EQ(2, graphics_mode);
    open_controlbox(box_y.spec, 0);  // keeps the layout
    EXPECT_EQ(2, graphics_mode);
    // The mode is global and SetUp does not reset it.
    set_graphics_mode(0);
}

TEST_F(SidePanel, BoxesThatWorkInsideASubsetLeaveTheSubsetBoxOpen) {
    open_controlbox(box_subset.spec, 0);
    controlbox_spec inside = box_y.spec;
    inside.inside_subset = true;
    open_controlbox(inside, 0);
    EXPECT_EQ(0, box_subset.quits);
    EXPECT_EQ(1, current_frame(0)->subset_pick);
    EXPECT_EQ(box_y.form, shown_box_form());
    EXPECT_FALSE(XtIsManaged(box_subset.form));
    // Any other box still closes the one that is open.
    open_controlbox(box_x.spec, 0);
    // The copy kept box_y's quit function, so closing it counts on box_y itself.
    EXPECT_EQ(1, box_y.quits);
}

TEST_F(SidePanel, SetupRunsBeforeOrAfterTheOpenBoxQuitAsTheBoxAsks) {
    // Static so that the lambda can write it without a capture; -1 means that no set-up has run.
    static int quits_seen_at_setup = -1;
    controlbox_spec late = box_y.spec;
    late.setup = [](int* slot) {
        quits_seen_at_setup = box_x.quits;
        setup_fake<box_y>(slot);
    };
    open_controlbox(box_x.spec, 0);
    open_controlbox(late, 0);  // set-up, then the open box's quit
    EXPECT_EQ(0, quits_seen_at_setup);
    EXPECT_EQ(1, box_x.quits);
    open_controlbox(box_x.spec, 0);
    controlbox_spec first = late;
    first.quit_first = true;  // quit, then set-up (a set-up that replaces slot B)
    open_controlbox(first, 0);
    // X was quit once by the first late opening and again just now, so a set-up that runs after
    // the quit sees 2; run before it, it would see 1.
    EXPECT_EQ(2, quits_seen_at_setup);
    EXPECT_EQ(2, box_x.quits);
    EXPECT_EQ(box_y.spec.quit, open_box_quit());
    EXPECT_EQ(box_y.form, shown_box_form());
}

TEST_F(SidePanel, ClearWithoutABoxLowersThePickWordsOfAAndB) {
    // The words are raised by hand with no box open, so there is no quit to lower them and the
    // clearing must do it in both slots.
    current_frame(0)->base_pick = 1;
    current_frame(1)->hbond_pick = 1;
    setProcessNames("SOMETHING");
    clear_panel(nullptr, nullptr, nullptr);
    EXPECT_EQ(0, current_frame(0)->base_pick);
    EXPECT_EQ(0, current_frame(1)->hbond_pick);
    EXPECT_EQ("", label_text());
    EXPECT_EQ(nullptr, open_box_quit());
}

TEST_F(SidePanel, ClearRunsTheOpenBoxQuitOnce) {
    open_controlbox(box_y.spec, 1);
    clear_panel(nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(1, box_y.quits);
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_FALSE(XtIsManaged(box_y.form));
    EXPECT_EQ(0, current_frame(1)->stem_pick);
    // The first clearing forgot the quit function, so a second one must not run it again.
    clear_panel(nullptr, nullptr, nullptr);
    EXPECT_EQ(1, box_y.quits);
}

TEST_F(SidePanel, ClearSidepanelKeepsTheQuitFunction) {
    open_controlbox(box_x.spec, 0);
    clear_sidepanel();
    EXPECT_EQ(nullptr, shown_box_form());
    // Only the form is taken down; the box still counts as open, and its quit can run later.
    EXPECT_EQ(box_x.spec.quit, open_box_quit());
    EXPECT_EQ(0, box_x.quits);
}

TEST_F(SidePanel, EmptyLabelIsWhiteAndNullRestoresTheFirstBackground) {
    setProcessNames("");
    EXPECT_EQ("", label_text());
    EXPECT_EQ(main_window().process_label_white_color, label_background());
    setProcessNames(nullptr);
    EXPECT_EQ(main_window().process_label_bg_color, label_background());
}

TEST_F(SidePanel, ReplacingTheSlotClosesItsBoxWhileItsFrameStillExists) {
    open_controlbox(box_x.spec, 0);
    const std::string bpl = source_dir() + "/samples/BPLfiles/hairpin.bpl";
    ASSERT_EQ(1, load_BPL_path(0, bpl));
    // The load into slot 0 runs X's quit, which finds nBPL[0] still above 0.
    EXPECT_EQ(1, box_x.quits);
    EXPECT_TRUE(box_x.frame_alive_at_quit);
    // A box on the other slot is left alone by the load.
    open_controlbox(box_y.spec, 1);
    ASSERT_EQ(1, load_BPL_path(0, bpl));
    EXPECT_EQ(0, box_y.quits);
}

}  // namespace
