// Graphics modes: panels laid out per mode, the windows each mode redraws in
// order, the refresh and reset requests and the View-menu switch.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "graphics/draw_2d.h"
#include "graphics/graphics_modes.h"
#include "graphics/recording_canvas.h"
#include "graphics/views.h"
#include "graphics/views_joint.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "support/layout_svg.h"

namespace {

// Records the panel operations and every canvas opened, in order.
struct recorder {
    // Calls are kept as text in one list, so a comparison checks the order across the different
    // kinds of panel operation.
    std::vector<std::string> panel_calls;
    std::vector<int> windows_opened;
    std::map<int, std::vector<canvas_op>> ops;  // by window, of the last canvas

    // The global hooks capture this, so a recorder must stay in place while they are installed. A
    // later recorder takes the hooks over; the earlier one keeps what it has recorded but receives
    // nothing more.
    recorder() {
        defChildLists();
        panel_ops.attach = [this](int p, int l, int r) {
            panel_calls.push_back("attach " + std::to_string(p) + " " + std::to_string(l) + " " + std::to_string(r));
        };
        panel_ops.manage = [this](int p) { panel_calls.push_back("manage " + std::to_string(p)); };
        panel_ops.unmanage = [this](int p) { panel_calls.push_back("unmanage " + std::to_string(p)); };
        panel_ops.autorot_row = [this](int row, bool m) {
            // The row number indexes the string: 0 is A, 1 is B, 2 is X and 3 is C. M stands for
            // managed and U for unmanaged.
            panel_calls.push_back(std::string("row ") + "ABXC"[row] + (m ? " M" : " U"));
        };
        // Opening a window is noted at once, but it counts as drawn only after a buffer swap, so a
        // test can tell a window that was merely opened from one that was painted.
        canvas_for_window = [this](int window) -> std::unique_ptr<Canvas> {
            windows_opened.push_back(window);
            return std::make_unique<logged>(this, window);
        };
    }
    // The hooks have to go before the object they point to does.
    ~recorder() {
        panel_ops = {};
        canvas_for_window = nullptr;
    }
    // Windows that were drawn into (a swap), in order.
    std::vector<int> drawn() const { return drawn_; }

    struct logged : RecordingCanvas {
        recorder* r;
        logged(recorder* rec, int window) : RecordingCanvas(window, 400, 200), r(rec) {}
        // The results are handed over when the canvas is destroyed, so drawn() is complete only
        // once the drawing code has released it. The operations replace those of an earlier canvas
        // for the same window, while swaps accumulate.
        ~logged() override {
            r->ops[window()] = ops;
            for (const canvas_op& op : ops) {
                if (op.kind == op_kind::swap_buffers) r->drawn_.push_back(window());
            }
        }
    };
    std::vector<int> drawn_;
};

// A laid-out frame with a 3D model stand-in (triads at the 2D rows).
void fill_slot(int slot, int frames) {
    delete_model(slot);
    frame_t* f = new_slot_frames(slot, frames);
    for (int k = 0; k < frames; k++) {
        auto src = make_layout_frame(6, {{1, 6}}, "GAAAAC");
        for (int i = 0; i <= 7; i++) src->xy[i] = {static_cast<float>(i), static_cast<float>(k)};
        src->has_2D = 1;
        // The records start zeroed and only 1 to 6 get positions, so the chain ends 0 and 7 stay
        // at the origin. They still count in the centre of mass.
        src->nucs.assign(src->len + 52, nuc_rec{});
        for (int i = 1; i <= 6; i++) {
            for (int t = 0; t < 3; t++) {
                // All three triad atoms share one point, so a base weighs three times in the
                // centre without spreading it.
                src->nucs[i].triad_atom[t] = t;
                src->nucs[i].atoms[t].pos[0] = static_cast<float>(i);
            }
        }
        src->has_3D = 1;
        copy_model(&f[k], src.get());
    }
    Frame[slot] = 0;
}

// Mode, screen flag, slots and user interface are global, so they are set before and put back
// after a test. The message hook captures the fixture and must be replaced before the fixture is
// gone.
class GraphicsModes : public ::testing::Test {
protected:
    void SetUp() override {
        for (int s = 0; s < 3; s++) delete_model(s);
        whole_screen_flag = 0;
        graphics_mode = 0;
        program_ui u;
        u.message = [this](const std::string& t) { messages.push_back(t); };
        install_ui(u);
        interactive_mode_flag = 1;
    }
    void TearDown() override {
        for (int s = 0; s < 3; s++) delete_model(s);
        install_ui(program_ui{});
        interactive_mode_flag = 0;
        whole_screen_flag = 0;
        graphics_mode = 0;
    }
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(GraphicsModes, ChildListsHideTheComplementOfEachLayout) {
    defChildLists();
    // Row m lists the panels to hide out of 1 to 8. Mode 2 shows panels 1 and 2, so its row is 3
    // to 8.
    const std::vector<int> rows[12] = {
        {2, 3, 4, 5, 6, 7, 8}, {1, 3, 4, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8}, {1, 2, 4, 5, 6, 7, 8},
        {1, 2, 3, 5, 6, 7, 8}, {1, 2, 5, 6, 7, 8},    {2, 4, 5, 6, 7, 8}, {1, 3, 5, 6, 7, 8},
        {1, 2, 3, 4, 6, 7, 8}, {1, 2, 3, 4, 5, 6},    {1, 2, 3, 4, 5, 8}, {1, 2, 3, 4, 5, 7, 8}};
    for (int m = 0; m < 12; m++) EXPECT_EQ(rows[m], childList[m]) << "mode " << m;
}

TEST_F(GraphicsModes, SetModeLaysOutThePanelsAndRows) {
    struct row { int mode; std::vector<std::string> calls; };
    // The expected order is attach, unmanage, manage, then the rotation rows. Two-panel modes
    // split the width at 50; mode 10 puts panel 7 on the left and 6 on the right, yet manages 6
    // first.
    const row table[] = {
        {0, {"attach 1 0 100", "unmanage 2", "unmanage 3", "unmanage 4", "unmanage 5", "unmanage 6", "unmanage 7",
             "unmanage 8", "manage 1", "row A U", "row B U", "row X U"}},
        {2, {"attach 1 0 50", "attach 2 50 100", "unmanage 3", "unmanage 4", "unmanage 5", "unmanage 6",
             "unmanage 7", "unmanage 8", "manage 1", "manage 2", "row A M", "row B U", "row X U"}},
        {8, {"unmanage 1", "unmanage 2", "unmanage 3", "unmanage 4", "unmanage 6", "unmanage 7", "unmanage 8",
             "manage 5", "row A U", "row B U", "row X M"}},
        {9, {"attach 7 0 50", "attach 8 50 100", "unmanage 1", "unmanage 2", "unmanage 3", "unmanage 4",
             "unmanage 5", "unmanage 6", "manage 7", "manage 8", "row B U", "row X U", "row C M"}},
        {10, {"attach 7 0 50", "attach 6 50 100", "unmanage 1", "unmanage 2", "unmanage 3", "unmanage 4",
              "unmanage 5", "unmanage 8", "manage 6", "manage 7", "row A U", "row B U", "row X U", "row C U"}},
    };
    for (const row& r : table) {
        recorder rec;
        set_graphics_mode(r.mode);
        EXPECT_EQ(r.mode, graphics_mode);
        EXPECT_EQ(r.calls, rec.panel_calls) << "mode " << r.mode;
        EXPECT_TRUE(rec.windows_opened.empty());  // the expose callbacks draw
    }
    recorder rec;
    // Mode 12 is stored although it has no layout, so the panels stay as they were.
    set_graphics_mode(12);
    EXPECT_EQ(12, graphics_mode);
    EXPECT_TRUE(rec.panel_calls.empty());
}

// Both the current and the home translation are set to nonzero values beforehand, as are the two
// joint rotations, so a zero afterwards shows that the mode switch cleared them.
TEST_F(GraphicsModes, Mode8ZeroesUserTranslationsAndTheJointRotation) {
    fill_slot(0, 1);
    fill_slot(1, 1);
    current_frame(0)->view3d.user_t[0] = 5;
    current_frame(1)->view3d.user_t_home[1] = 6;
    joint_views.cm_3Dab[1] = joint_views.cm_3Dab_reset[2] = 0.5f;
    model = 0;
    recorder rec;
    set_graphics_mode(8);
    EXPECT_EQ(2, model);
    EXPECT_EQ(0.0f, current_frame(0)->view3d.user_t[0]);
    EXPECT_EQ(0.0f, current_frame(1)->view3d.user_t_home[1]);
    // The sum of x is 3 * (1 + 2 + 3 + 4 + 5 + 6) = 63 over 8 * 3 = 24 atoms, which gives 2.625.
    EXPECT_FLOAT_EQ(63.0f / 24, current_frame(0)->view3d.com[0]);  // whole chain, ends 0 and 7 at 0
    EXPECT_EQ(0.0f, joint_views.cm_3Dab[1]);
    EXPECT_EQ(0.0f, joint_views.cm_3Dab_reset[2]);
}

TEST_F(GraphicsModes, RefreshSceneDrawsEachModesWindowsInOrder) {
    fill_slot(0, 1);
    fill_slot(1, 1);
    fill_slot(2, 2);
    struct row { int mode; std::vector<int> panels, full_screen; };
    // Full screen adds 10 to the window number in modes 0 to 8 and for window 6, while 7 and 8
    // keep theirs. The order matters too: mode 2 draws window 2 before window 1.
    const row table[] = {
        {0, {1}, {11}},        {1, {2}, {12}},        {2, {2, 1}, {12, 11}}, {3, {3}, {13}},
        {4, {4}, {14}},        {5, {4, 3}, {14, 13}}, {6, {1, 3}, {11, 13}}, {7, {2, 4}, {12, 14}},
        {8, {5}, {15}},        {9, {7, 8}, {7, 8}},   {10, {7, 6}, {7, 16}}, {11, {6}, {16}},
    };
    for (const row& r : table) {
        for (int whole : {0, 1}) {
            // The mode is assigned directly, so the windows recorded come from refresh_scene
            // alone.
            graphics_mode = r.mode;
            whole_screen_flag = whole;
            recorder rec;
            refresh_scene();
            EXPECT_EQ(whole ? r.full_screen : r.panels, rec.drawn()) << "mode " << r.mode << " whole " << whole;
        }
    }
}

TEST_F(GraphicsModes, InvalidModeIsReportedAndDrawsNothing) {
    graphics_mode = 13;
    recorder rec;
    testing::internal::CaptureStderr();
    refresh_scene();
    EXPECT_EQ("Invalid graphics mode!\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(rec.windows_opened.empty());
}

TEST_F(GraphicsModes, ModelARefreshesKeepTheViewModelBRefreshesResetIt) {
    fill_slot(0, 1);
    fill_slot(1, 1);
    graphics_mode = 5;
    // Both models start from the same disturbed view, so a difference afterwards comes from the
    // refresh functions.
    for (int s : {0, 1}) {
        frame_t* f = current_frame(s);
        f->view2d.user_t[0] = f->view3d.user_t[0] = 4;
        f->view2d.n = f->view3d.n = 3;
        f->view2d.scale[0] = f->view3d.scale[0] = 2;
    }
    recorder rec;
    refresh_2DmodelA();
    refresh_3DmodelA();
    refresh_2DmodelB();
    refresh_3DmodelB();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), rec.drawn());
    EXPECT_EQ(4.0f, current_frame(0)->view2d.user_t[0]);
    EXPECT_EQ(3.0f, current_frame(0)->view3d.n);
    EXPECT_EQ(0.0f, current_frame(1)->view2d.user_t[0]);
    EXPECT_EQ(0.0f, current_frame(1)->view3d.n);
    EXPECT_EQ(2.0f, current_frame(1)->view3d.scale[0]);  // the fit stays
    // The A Reset resets only with a nonzero client value; in mode 8 the 3D
    // requests draw the A+B window; without a 3D model they do nothing.
    xrefresh_2DmodelA(0);
    EXPECT_EQ(4.0f, current_frame(0)->view2d.user_t[0]);
    // The same call with 0 has just kept the translation at 4; a nonzero value clears it.
    xrefresh_2DmodelA(1);
    EXPECT_EQ(0.0f, current_frame(0)->view2d.user_t[0]);
    graphics_mode = 8;
    // This recorder takes over the hooks, so the four earlier windows don't appear in its list.
    recorder rec8;
    refresh_3DmodelA();
    xrefresh_3DmodelB(0);
    EXPECT_EQ((std::vector<int>{5, 5}), rec8.drawn());
    current_frame(0)->has_3D = 0;
    // The 9 is a marker value: a reset would turn it into 0, so finding it again shows that the
    // request stopped before touching the view.
    current_frame(0)->view3d.n = 9;
    recorder none;
    xrefresh_3DmodelA(1);
    EXPECT_TRUE(none.windows_opened.empty());
    EXPECT_EQ(9.0f, current_frame(0)->view3d.n);
}

TEST_F(GraphicsModes, ViewMenuSwitchesAndRefitsEveryFrame) {
    fill_slot(0, 3);
    std::vector<int> browsers;
    // The hook refers to a local vector and has to be cleared before the test ends.
    open_frame_browser = [&](int slot) { browsers.push_back(slot); };
    recorder rec;
    graphics_windows(2);
    EXPECT_EQ(2, graphics_mode);
    for (int k = 0; k < 3; k++) {
        // The bases span x from 1 to 6, a width of 5, and one letter size is added on either side.
        EXPECT_FLOAT_EQ(0.95f * 200 / (5 + 2 * letter_size()), Model[0][k].view2d.scale[0]) << k;
        // The farthest atom from the centre is at x = 6, so the radius is 6 - 2.625 = 3.375 and
        // the scale 180 / 6.75, about 26.7.
        EXPECT_FLOAT_EQ(0.9f * 200 / (2 * (6 - 63.0f / 24)), Model[0][k].view3d.scale[0]) << k;
        EXPECT_FLOAT_EQ(200.0f, Model[0][k].view3d.centre[0]);
    }
    // The browser opens once for the slot, although three frames were refitted.
    EXPECT_EQ(std::vector<int>{0}, browsers);
    EXPECT_TRUE(rec.drawn().empty());  // the panels redraw on expose
    // "3D AB" needs both models and changes nothing without them.
    graphics_windows(8);
    EXPECT_EQ(std::vector<std::string>{"Need BOTH A & B models!"}, messages);
    EXPECT_EQ(2, graphics_mode);
    fill_slot(1, 1);
    recorder rec8;
    graphics_windows(8);
    EXPECT_EQ(8, graphics_mode);
    // Unlike the switch to mode 2, this one draws its window straight away.
    EXPECT_EQ(std::vector<int>{5}, rec8.drawn());
    open_frame_browser = nullptr;
    // The monomer modes fit slot C's frame 1 (the first monomer): mode 10
    // its 2D view, mode 9 both.
    fill_slot(2, 2);
    // The reference is taken after fill_slot, which replaces the slot's frames.
    frame_t& mono1 = Model[2][1];
    const float frame0_scale = Model[2][0].view2d.scale[0];
    for (int mode : {10, 9}) {
        // Both scales are zeroed before each mode, so a nonzero value must come from this switch.
        // Mode 10 is expected to leave the 3D scale at 0.
        mono1.view2d.scale[0] = mono1.view3d.scale[0] = 0;
        recorder recC;
        graphics_windows(mode);
        EXPECT_FLOAT_EQ(0.95f * 200 / (5 + 2 * letter_size()), mono1.view2d.scale[0]) << mode;
        EXPECT_FLOAT_EQ(mode == 9 ? 0.9f * 200 / (2 * (6 - 63.0f / 24)) : 0.0f, mono1.view3d.scale[0]) << mode;
        EXPECT_EQ(frame0_scale, Model[2][0].view2d.scale[0]);  // frame 0 is not shown
        EXPECT_TRUE(recC.drawn().empty());
    }
}
