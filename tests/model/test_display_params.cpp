// The records, presets and Quit of the display-parameter and colour boxes;
// the colour segments accepted by the segment box; the branch box's walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/box_values.h"
#include "model/bpl_reader.h"
#include "model/branch_level.h"
#include "model/build_2d.h"
#include "model/colour_segments.h"
#include "model/display_params.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "support/test_support.h"

namespace {

frame_t new_frame() {
    frame_t f;
    init_model(&f);
    return f;
}

std::vector<frame_t> frames_of(const std::string& text) {
    bpl_contents bpl;
    EXPECT_EQ(read_BPL_text(text, "t.bpl", &bpl), 1) << bpl.error;
    std::vector<frame_t> frames;
    EXPECT_EQ(build_BPL_frames(bpl, 0, &frames), 1);
    return frames;
}

}  // namespace

TEST(DisplayParams, EachBoxEditsItsRecordsOfTheFrame) {
    frame_t f = new_frame();
    EXPECT_EQ(std::vector<scale_param_rec*>{&f.backbone_width}, param_box_records(&f, param_box::backbone_width));
    EXPECT_EQ(std::vector<scale_param_rec*>{&f.nbond_width}, param_box_records(&f, param_box::nbond_width));
    const std::vector<scale_param_rec*> depth = {&f.view3d.depth_range, &f.view3d.depth_centre, &f.view3d.depth_cue};
    EXPECT_EQ(depth, param_box_records(&f, param_box::depth_clip));
    EXPECT_EQ(3u, param_box_records(&f, param_box::backbone_colour).size());
    EXPECT_TRUE(param_box_records(nullptr, param_box::cbond_width).empty());
    EXPECT_EQ("Model A PARAMETER\n(backboneWidth)", param_box_prompt(param_box::backbone_width, 0));
    EXPECT_EQ("Model B PARAMETER\n(DepthQ/Clipping)", param_box_prompt(param_box::depth_clip, 2));
    EXPECT_EQ("Model B PARAMETER\n(backboneColor)", param_box_prompt(param_box::backbone_colour, 1));
}

// Width 2 moved to 5 and the box quit: 5 stays, Reset goes back to 2; a
// colour moved and quit is back at its saved value; Set keeps a change.
TEST(DisplayParams, AWidthSurvivesQuitAColoursQuitIsAReset) {
    frame_t f = new_frame();
    std::vector<scale_param_rec*> width = param_box_records(&f, param_box::backbone_width);
    EXPECT_EQ(5, scale_take(*width[0], 5));
    param_box_quit(param_box::backbone_width, width);
    EXPECT_EQ(5, f.backbone_width.value);
    EXPECT_EQ(2, scale_reset(f.backbone_width));

    std::vector<scale_param_rec*> rgb = param_box_records(&f, param_box::backbone_colour);
    scale_take(*rgb[1], 40);
    param_box_quit(param_box::backbone_colour, rgb);
    EXPECT_EQ(255, f.backbone_color[1].value);

    ASSERT_EQ(1, colour_preset(rgb, 1));  // "red"
    for (scale_param_rec* p : rgb) scale_set(*p);
    param_box_quit(param_box::backbone_colour, rgb);
    EXPECT_EQ(255, f.backbone_color[0].value);
    EXPECT_EQ(0, f.backbone_color[1].value);
    EXPECT_EQ(0, f.backbone_color[2].value);
}

TEST(DisplayParams, PresetButtonsChooseTheRowAfterTheirValue) {
    frame_t f = new_frame();
    std::vector<scale_param_rec*> rgb = param_box_records(&f, param_box::backbone_colour);
    const struct {
        int button;
        int r, g, b;
    } cases[] = {{0, 255, 255, 255}, {1, 255, 0, 0}, {3, 0, 0, 255}, {5, 255, 0, 255}, {6, 0, 255, 255}};
    for (const auto& c : cases) {
        ASSERT_EQ(1, colour_preset(rgb, c.button));
        EXPECT_EQ(c.r, f.backbone_color[0].value) << c.button;
        EXPECT_EQ(c.g, f.backbone_color[1].value) << c.button;
        EXPECT_EQ(c.b, f.backbone_color[2].value) << c.button;
    }
    EXPECT_EQ(0, colour_preset(rgb, 7));  // "specify"
    EXPECT_EQ(0, colour_preset(rgb, -1));
    EXPECT_EQ(0, f.backbone_color[0].value);
}

// A new stem's colour Resets to itself, and takes values over the whole
// 0..255 range once the colour box has aimed at it.
TEST(DisplayParams, StemColoursResetToTheirFirstColour) {
    std::vector<frame_t> frames = frames_of(">h\nGGGAAACCCA\n$ a\n1 9 3\n");
    ASSERT_EQ(1, frames[0].nstems);
    stem_t& s = frames[0].stems[1];
    std::vector<scale_param_rec*> rgb = {&s.color[0], &s.color[1], &s.color[2]};
    colour_scale_range(rgb);
    colour_preset(rgb, 3);
    EXPECT_EQ(200, scale_take(s.color[1], 200));
    for (scale_param_rec* p : rgb) scale_reset(*p);
    EXPECT_EQ(125, s.color[0].value);
    EXPECT_EQ(255, s.color[1].value);
    EXPECT_EQ(255, s.color[2].value);
}

TEST(ColourSegments, AcceptMovesThePickedSegmentsOfTheExtent) {
    frame_t f = new_frame();
    f.npicks = 2;
    f.picked_segments[0].first = 12;
    f.picked_segments[0].last = 30;
    f.npicked_segments = 1;
    EXPECT_EQ(1, accept_picked_segments(&f));
    EXPECT_EQ(0, f.npicks);
    EXPECT_EQ(0, f.npicked_segments);
    ASSERT_EQ(1, f.nuser_segments);
    EXPECT_EQ(12, f.user_segments[0].first);
    EXPECT_EQ(30, f.user_segments[0].last);
    EXPECT_EQ(0, accept_picked_segments(&f));

    // At branch level the branch's lists.
    f.level = 1;
    f.cur_branch = 2;
    f.branch_colors[2].picked[0].first = 3;
    f.branch_colors[2].npicked = 1;
    EXPECT_EQ(1, accept_picked_segments(&f));
    EXPECT_EQ(1, f.branch_colors[2].ncolors);
    EXPECT_EQ(1, f.nuser_segments);
}

TEST(ColourSegments, AFullColourListTakesNoMore) {
    test_ui ui;
    ui.record().interactive();
    frame_t f = new_frame();
    f.nuser_segments = 20;
    f.npicked_segments = 2;
    EXPECT_EQ(0, accept_picked_segments(&f));
    EXPECT_EQ(20, f.nuser_segments);
    EXPECT_EQ(0, f.npicked_segments);
    EXPECT_EQ(1u, ui.messages.size());
}

// Stem 1 (1-40) closes stems 2 (5-17) and 3 (20-32); stem 4 (43-55) follows.
class BranchWalk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string seq(60, 'A');
        frames = frames_of(">b\n" + seq + "\n$ a\n1 40 3\n5 17 3\n20 32 3\n43 55 3\n");
        f = &frames[0];
        ASSERT_EQ(4, f->nstems);
        find_nbr_nos(f, 0);
    }
    int walk_forward(int branch_stem, int cursor) {
        f->branch_stem = branch_stem;
        f->branch_sel = cursor;
        while (branch_forward(f)) {
        }
        return f->branch_sel;
    }
    std::vector<frame_t> frames;
    frame_t* f = nullptr;
};

TEST_F(BranchWalk, ForwardStopsAtTheLastStemOfTheBranch) {
    EXPECT_EQ(4, walk_forward(0, 0));  // whole molecule: the last stem
    EXPECT_EQ(3, walk_forward(1, 1));  // one before stem 1's 3' neighbour
    EXPECT_EQ(2, walk_forward(2, 2));  // before its neighbour, stem 3
    // Stem 3 is the last of its loop (neighbour minus the parent): the walk
    // still stops inside its branch, and stem 4 never passes nstems.
    EXPECT_EQ(-1, f->stems[3].nbr3);
    EXPECT_EQ(3, walk_forward(3, 3));
    EXPECT_EQ(4, walk_forward(4, 4));
}

TEST_F(BranchWalk, BackwardFromTheBranchStemReturnsToTheParent) {
    f->branch_sel = 3;
    ASSERT_EQ(1, branch_isolate_cursor(f));
    EXPECT_EQ(3, f->branch_stem);
    EXPECT_EQ(1, f->branch_isolate);
    EXPECT_EQ(1, f->level);
    EXPECT_EQ(2, branch_backward(f));
    EXPECT_EQ(1, f->branch_stem);  // the parent's branch
    EXPECT_EQ(0, f->branch_isolate);
    EXPECT_EQ(1, branch_backward(f));
    EXPECT_EQ(2, f->branch_sel);
    f->branch_sel = 0;
    EXPECT_EQ(0, branch_backward(f));
    EXPECT_EQ(0, branch_isolate_cursor(f));
    EXPECT_EQ(0, branch_unisolate_cursor(f));
}
