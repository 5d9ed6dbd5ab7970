// Whole-slot edits of the 2D structure: the region flags and layouts after
// stacking and unstacking every region, compaction and decompaction, and
// the one 3D rebuild of the current frame that follows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/structure_edits.h"
#include "support/test_support.h"

namespace {

using change = std::pair<int, slot_change>;

// A hairpin of three helical regions: a 2x3 interior loop, then a bulge of
// one base (A12), which is drawn differently when its regions are stacked.
const std::string bulge_seq = "GGCACGACCU GAGCGUUCGC GCCAGGAAGG UGCC";
// Each line gives the first base, its partner and the number of stacked pairs, so "8 26 4" pairs
// 8-26, 9-25, 10-24 and 11-23. After 1-34 to 5-30 this leaves bases 6-7 and 27-29 open as the
// interior loop, and 13-22 leaves A12 open as the bulge.
const std::string bulge_pairs = "1 34 5\n8 26 4\n13 22 3\n";

std::string lists(int n) {
    // The sequence is written once and followed by n identical pairing lists; with n = 3 the load
    // gives three frames of the same structure, so any difference between them later comes from
    // the edit.
    std::string t = ">bulge\n" + bulge_seq + "\n";
    for (int k = 0; k < n; k++) t += "$ list" + std::to_string(k + 1) + "\n" + bulge_pairs;
    return t;
}

// Every region flag of stems 1..nstems equals `flag`.
void expect_region_flags(const frame_t& f, int flag, const std::string& what) {
    // A failed ASSERT returns from this helper alone, and the calling test goes on.
    ASSERT_GT(f.nstems, 0) << what;
    int regions = 0;
    for (int s = 1; s <= f.nstems; s++) {
        for (const region_rec& r : f.stems[s].regions) {
            EXPECT_EQ(flag, r.stacked_prev) << what << " stem " << s;
            EXPECT_EQ(flag, r.stacked_next) << what << " stem " << s;
            regions++;
        }
    }
    // The structure loaded from bulge_pairs has three regions. Counting them keeps the loops above
    // from passing when a stem arrives with an empty region list.
    EXPECT_EQ(3, regions) << what;
}

// Distance in the plane, nucleotide by nucleotide. Rows count from 1, so row 0 and whatever lies
// beyond len take no part.
float largest_shift(const std::vector<xy_row>& a, const std::vector<xy_row>& b, int len) {
    float d = 0.0f;
    for (int i = 1; i <= len; i++) d = std::max(d, std::hypot(a[i][0] - b[i][0], a[i][1] - b[i][1]));
    return d;
}

// For flat lists of 3D coordinates the result is the largest change of a single x, y or z, not a
// distance between points. The comparison covers the length the two lists share.
float largest_shift(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0.0f;
    for (size_t k = 0; k < a.size() && k < b.size(); k++) d = std::max(d, std::fabs(a[k] - b[k]));
    return d;
}

// The tests work on the global slot 0, so each one ends by clearing it.
class StructureEdits : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensure_reference_data()); }
    void TearDown() override { clear_slot0(); }
    test_ui shown;
};

}  // namespace

TEST_F(StructureEdits, StackAllThenUnstackAllOfOneFrame) {
    frame_t* f = load_bpl_text("stack_all", lists(1));
    ASSERT_NE(nullptr, f);
    // A copy is needed because the edits change the frame in place.
    const std::vector<xy_row> loaded = f->xy;
    const std::vector<float> model = triads_of(f);
    expect_region_flags(*f, 0, "as loaded");
    // Recording starts after the load, so that the list compared below holds the edit's own
    // reports and nothing from loading.
    shown.record();

    // The arguments are the slot, the flag to set (1 stacks, 0 unstacks) and whether every frame
    // of the slot is edited.
    EXPECT_EQ(1, stack_all_regions(0, 1, 0));
    expect_region_flags(*f, 1, "stacked");
    EXPECT_GT(largest_shift(loaded, f->xy, f->len), 1.0f) << "the bulge is drawn stacked";
    EXPECT_GT(largest_shift(model, triads_of(f)), 1.0f) << "the 3D model is rebuilt stacked";
    EXPECT_EQ((std::vector<change>{{0, slot_change::layout_2D}, {0, slot_change::rebuilt_3D}}), shown.changes);

    // Unstacking has to undo the stacking fully: the drawing and the 3D model are compared with
    // the copies taken before the first edit, within small rounding tolerances.
    EXPECT_EQ(1, stack_all_regions(0, 0, 0));
    expect_region_flags(*f, 0, "unstacked");
    EXPECT_LT(largest_shift(loaded, f->xy, f->len), 1e-4f);
    EXPECT_LT(largest_shift(model, triads_of(f)), 1e-3f);
}

TEST_F(StructureEdits, AllFramesLaysOutEveryFrameAndRebuildsTheCurrentOneOnce) {
    ASSERT_NE(nullptr, load_bpl_text("stack_all3", lists(3)));
    ASSERT_EQ(3, nBPL[0]);
    // With the flag lowered on frames 0 and 2, a flag found raised afterwards shows which of them
    // was rebuilt. Frame 1 is left as loaded and its flag is not checked.
    Model[0][0].has_3D = 0;
    Model[0][2].has_3D = 0;
    std::vector<std::vector<xy_row>> before;
    for (int h = 0; h < 3; h++) before.push_back(Model[0][h].xy);
    shown.record();

    EXPECT_EQ(1, stack_all_regions(0, 1, 1));
    for (int h = 0; h < 3; h++) {
        expect_region_flags(Model[0][h], 1, "frame " + std::to_string(h));
        EXPECT_GT(largest_shift(before[h], Model[0][h].xy, Model[0][h].len), 1.0f) << h;
    }
    // Three frames are laid out, yet the slot reports one layout and one rebuild, in that order.
    EXPECT_EQ((std::vector<change>{{0, slot_change::layout_2D}, {0, slot_change::rebuilt_3D}}), shown.changes);
    EXPECT_EQ(1, Model[0][0].has_3D);  // the current frame is the one re-embedded
    EXPECT_EQ(0, Model[0][2].has_3D);
}

TEST_F(StructureEdits, UnstackAllOfUnstackedSingleRegionStemsKeepsThePicture) {
    frame_t* f = load_bpl_text("unstack_plain", ">hairpin\nGGACUCGAAAGAGUCC\n$ stem6\n1 16 6\n");
    ASSERT_NE(nullptr, f);
    f->has_3D = 0;
    const std::vector<xy_row> loaded = f->xy;
    shown.record();
    // Nothing is stacked here, but the call still returns 1 and reports a layout; the new layout
    // has to match the loaded one to within 1e-6.
    EXPECT_EQ(1, stack_all_regions(0, 0, 0));
    EXPECT_EQ(0, f->stems[1].regions[0].stacked_prev);
    EXPECT_LT(largest_shift(loaded, f->xy, f->len), 1e-6f);
    EXPECT_EQ((std::vector<change>{{0, slot_change::layout_2D}}), shown.changes);  // no 3D model: no rebuild
}

TEST_F(StructureEdits, CompactionAndDecompactionRebuildTheModel) {
    frame_t* f = load_bpl_text("compact_slot", lists(1));
    ASSERT_NE(nullptr, f);
    const int npairs = f->npairs;
    const std::vector<float> model = triads_of(f);
    shown.record();
    compact_slot(0, 0);
    // Compaction adds pairs to the frame, so the count must rise here and drop back to the saved
    // value after decompaction.
    EXPECT_GT(f->npairs, npairs);
    EXPECT_GT(largest_shift(model, triads_of(f)), 1.0f);
    decompact_slot(0, 0);
    EXPECT_EQ(npairs, f->npairs);
    EXPECT_LT(largest_shift(model, triads_of(f)), 1e-3f) << "the model as loaded comes back";
    const change relaid{0, slot_change::layout_2D}, rebuilt{0, slot_change::rebuilt_3D};
    // Both calls report the layout before the rebuild, which gives four entries for the two edits.
    EXPECT_EQ((std::vector<change>{relaid, rebuilt, relaid, rebuilt}), shown.changes);
    // An empty slot: nothing to rebuild.
    clear_slot0();
    EXPECT_EQ(0, rebuild_current_3D(0));
}
