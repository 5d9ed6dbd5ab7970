// The display settings the "All Frames" entries copy within a slot, what
// they leave, and the bases hide flag of one frame or all.
#include <gtest/gtest.h>

#include <cstring>

#include "model/display_settings.h"
#include "model/model_store.h"

namespace {

bool same(const scale_param_rec& a, const scale_param_rec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

scale_param_rec scale(short max, short min, short value, short saved) { return {max, min, value, saved, 3, 1}; }

class DisplaySettings : public ::testing::Test {
protected:
    // Three fresh frames in slot 0, frame 1 current.
    void SetUp() override {
        new_slot_frames(0, 3);
        set_current_frame(0, 1);
    }
    void TearDown() override { delete_model(0); }
    frame_t& frame(int h) { return Model[0][h]; }
};

}  // namespace

TEST_F(DisplaySettings, FeaturesAllFramesCopiesTheSevenFlags) {
    for (size_t k = 0; k < feature_flags_3D.size(); k++) frame(1).*feature_flags_3D[k] = int(k % 2);
    frame(1).hide_tcbonds = 1;
    mk_3Dfeatures_common(0);
    for (int h : {0, 2}) {
        for (size_t k = 0; k < feature_flags_3D.size(); k++) EXPECT_EQ(int(k % 2), frame(h).*feature_flags_3D[k]) << h << " " << k;
        EXPECT_EQ(0, frame(h).hide_tcbonds) << h;  // not a feature of the 3D menu
    }
}

TEST_F(DisplaySettings, ParamsAllFramesCopiesWholeScalesAndLeavesEachFramesOwn) {
    frame_t& cur = frame(1);
    cur.backbone_width = scale(9, 2, 7, 4);
    cur.cbond_width = scale(8, 1, 5, 5);
    cur.nbond_width = scale(6, 1, 3, 2);
    for (int k = 0; k < 3; k++) cur.backbone_color[k] = scale(255, 0, short(10 * k), 1);
    cur.nuc_show_mode = 3;
    cur.view3d.depth_range = scale(1400, 200, 900, 800);
    cur.view3d.depth_centre = scale(900, -900, -100, -50);
    cur.view3d.depth_cue = scale(255, 10, 40, 40);
    cur.spline_atom = 0;
    frame(2).nucs.assign(3, nuc_rec{});
    frame(2).nucs[1].shown = 1;
    mk_3Dparams_common(0);
    for (int h : {0, 2}) {
        SCOPED_TRACE(h);
        const frame_t& f = frame(h);
        EXPECT_TRUE(same(cur.backbone_width, f.backbone_width));
        EXPECT_TRUE(same(cur.cbond_width, f.cbond_width));
        EXPECT_TRUE(same(cur.nbond_width, f.nbond_width));
        for (int k = 0; k < 3; k++) EXPECT_TRUE(same(cur.backbone_color[k], f.backbone_color[k])) << k;
        EXPECT_EQ(3, f.nuc_show_mode);
        EXPECT_TRUE(same(cur.view3d.depth_range, f.view3d.depth_range));
        EXPECT_TRUE(same(cur.view3d.depth_centre, f.view3d.depth_centre));
        // Brightness and trace atom stay the frame's own (the defaults).
        EXPECT_EQ(255, f.view3d.depth_cue.value);
        EXPECT_EQ(2, f.spline_atom);
    }
    EXPECT_EQ(1, frame(2).nucs[1].shown);  // not recomputed for the copied mode
}

TEST_F(DisplaySettings, AllFramesOfASingleFrameSlotChangesNothing) {
    new_slot_frames(0, 1);
    frame(0).nuc_show_mode = 2;
    const frame_t before = frame(0);
    mk_3Dparams_common(0);
    mk_3Dfeatures_common(0);
    EXPECT_EQ(0, std::memcmp(&before.image(), &frame(0).image(), sizeof(frame_rec)));
}

TEST_F(DisplaySettings, BasesHideShowThisFrameAndAllFrames) {
    frame(0).points_mode = 1;  // differs from the current frame before
    toggle_hide_bases(0, 0);
    EXPECT_EQ(1, frame(1).points_mode);
    EXPECT_EQ(0, frame(2).points_mode);
    toggle_hide_bases(0, 0);
    EXPECT_EQ(0, frame(1).points_mode);
    // All Frames twice: every frame ends at the current frame's starting value.
    toggle_hide_bases(0, 1);
    for (int h = 0; h < 3; h++) EXPECT_EQ(1, frame(h).points_mode) << h;
    toggle_hide_bases(0, 1);
    for (int h = 0; h < 3; h++) EXPECT_EQ(0, frame(h).points_mode) << h;
}
