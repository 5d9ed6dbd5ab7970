// The stacking boxes' rules on loaded models: Accept stacks and unstacks
// the picked stem pairs and always rebuilds, refused pairs are skipped,
// a pseudoknot is never fully unstacked, a bad region pair stops the region
// Accept (rebuilding what was applied before it), and Reset returns to the
// saved stacking with each pair once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "build_fixtures.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/stem_stacking.h"
#include "modelling/stacking_edits.h"
#include "support/test_support.h"

namespace {

// Hairpins at 1-9 and 11-19 (stems 1 and 2, 2 bases apart: they can stack
// side by side), then an H-type pseudoknot of stems 3 (23-41) and 4 (30-54).
const std::string seq = "GGGAAACCCAGGGAAACCCAAGGCUCCAACGGUCAAGGAGCAUAAAGAUGACCGU";
const std::vector<std::pair<int, int>> pairs = {
    {1, 9},   {2, 8},   {3, 7},   {11, 19}, {12, 18}, {13, 17}, {23, 41}, {24, 40}, {25, 39},
    {26, 38}, {27, 37}, {30, 54}, {31, 53}, {32, 52}, {33, 51}, {34, 50}, {35, 49},
};

// One hairpin of three helical regions (1-34/5-30, 8-26/11-23, 13-22/15-20).
const std::string bulge_seq = "GGCACGACCUGAGCGUUCGCGCCAGGAAGGUGCC";
const std::vector<std::pair<int, int>> bulge_pairs = {{1, 34}, {2, 33}, {3, 32}, {4, 31}, {5, 30},
                                                      {8, 26}, {9, 25}, {10, 24}, {11, 23}, {13, 22},
                                                      {14, 21}, {15, 20}};

std::vector<std::pair<int, int>> stem_stacks(const frame_t& f) {
    std::vector<std::pair<int, int>> v;
    for (int k = 0; k < f.nstem_stack; k++) v.emplace_back(f.stem_stack[k].first, f.stem_stack[k].second);
    return v;
}

bool rebuilt(const test_ui& ui) {
    const auto has = [&](slot_change c) {
        return std::find(ui.changes.begin(), ui.changes.end(), std::make_pair(0, c)) != ui.changes.end();
    };
    return has(slot_change::layout_2D) && has(slot_change::rebuilt_3D);
}

class StackingEdits : public ::testing::Test {
protected:
    void load(const std::string& s, const std::vector<std::pair<int, int>>& p) {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("stacking", bpl_text(s, p));
        ASSERT_NE(nullptr, f);
        ui.record().interactive();
        ui.changes.clear();
    }
    void pend(std::vector<std::pair<int, int>> list) {
        f->npending_stem_stack = static_cast<int>(list.size());
        for (size_t k = 0; k < list.size(); k++) f->pending_stem_stack[k] = {list[k].first, list[k].second};
    }
    void TearDown() override { clear_slot0(); }
    test_ui ui;
    frame_t* f = nullptr;
};

}  // namespace

TEST_F(StackingEdits, AcceptStacksUnstacksSkipsRefusedPairsAndAlwaysRebuilds) {
    load(seq, pairs);
    ASSERT_EQ(4, f->nstems);
    ASSERT_EQ(4, f->stems[3].pk_partner);
    f->stem_pick_state = 1;
    open_stem_stacking(f);
    EXPECT_EQ(1, f->keep_picking);
    EXPECT_EQ(1, f->stem_stack_pick);
    EXPECT_EQ(1, f->stem_stack_mode);
    EXPECT_EQ(0, f->stem_pick_state);

    // Nothing pending: still laid out and rebuilt.
    EXPECT_EQ(0, accept_stem_stacking(0));
    EXPECT_TRUE(rebuilt(ui));
    EXPECT_EQ(1, f->has_3D);

    // Stems 1 and 3 lie too far apart: refused with its message, the next pair applies.
    ui.changes.clear();
    pend({{3, 1}, {2, 1}});
    f->stem_pick_state = 1;
    EXPECT_EQ(1, accept_stem_stacking(0));
    EXPECT_EQ(std::vector<std::string>{error_strand_length}, ui.messages);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}}), stem_stacks(*f));
    EXPECT_EQ(1, actual_stacking_pair_type(f, 1, 2));
    EXPECT_EQ(0, f->npending_stem_stack);
    EXPECT_EQ(0, f->stem_pick_state);
    EXPECT_TRUE(rebuilt(ui));

    // The same pair again is not recorded twice.
    pend({{1, 2}});
    accept_stem_stacking(0);
    EXPECT_EQ(1, f->nstem_stack);

    f->stem_stack_mode = 0;
    pend({{2, 1}});
    EXPECT_EQ(1, accept_stem_stacking(0));
    EXPECT_TRUE(stem_stacks(*f).empty());
    EXPECT_EQ(0, actual_stacking_pair_type(f, 1, 2));
}

TEST_F(StackingEdits, UnstackingAPseudoknotIsRefusedWhileTheOtherPairsApply) {
    load(seq, pairs);
    open_stem_stacking(f);
    pend({{1, 2}});
    accept_stem_stacking(0);
    ASSERT_EQ(1, actual_stacking_pair_type(f, 1, 2));
    ASSERT_EQ(4, actual_stacking_pair_type(f, 3, 4));
    ui.messages.clear();

    f->stem_stack_mode = 0;
    pend({{4, 3}, {3, 4}, {1, 2}});
    EXPECT_EQ(1, accept_stem_stacking(0));
    EXPECT_EQ(std::vector<std::string>(2, pseudoknot_unstack_refusal), ui.messages);
    EXPECT_EQ(4, actual_stacking_pair_type(f, 3, 4));
    EXPECT_EQ(0, actual_stacking_pair_type(f, 1, 2));
    EXPECT_TRUE(stem_stacks(*f).empty());
}

TEST_F(StackingEdits, ResetHoldsExactlyTheSavedPairsEachOnce) {
    load(seq, pairs);
    // Saved: 1-2, twice over (as a list saved with a repeated pair).
    f->stem_stack_saved[0] = f->stem_stack_saved[1] = {1, 2};
    f->nstem_stack_saved = 2;
    for (int round = 0; round < 2; round++) {
        ui.changes.clear();
        f->stem_stack_mode = 0;
        EXPECT_EQ(1, reset_stem_stacking(0)) << round;
        EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}}), stem_stacks(*f)) << round;
        EXPECT_EQ(1, actual_stacking_pair_type(f, 1, 2)) << round;
        EXPECT_EQ(1, f->stem_stack_mode) << round;
        // Laid out again, no 3D rebuild.
        EXPECT_EQ((std::vector<std::pair<int, slot_change>>{{0, slot_change::layout_2D}}), ui.changes) << round;
    }
    // Nothing saved: the current stacking is undone in the stems as well.
    f->nstem_stack_saved = 0;
    EXPECT_EQ(1, reset_stem_stacking(0));
    EXPECT_TRUE(stem_stacks(*f).empty());
    EXPECT_EQ(0, actual_stacking_pair_type(f, 1, 2));
    EXPECT_EQ(4, actual_stacking_pair_type(f, 3, 4));  // the pseudoknot is no saved pair
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StackingEdits, ABadRegionPairStopsAcceptAndWhatWasAppliedIsRebuilt) {
    load(bulge_seq, bulge_pairs);
    ASSERT_EQ(1, f->nstems);
    ASSERT_EQ(3u, f->stems[1].regions.size());
    const int r0 = region_ref(1, 0), r1 = region_ref(1, 1), r2 = region_ref(1, 2);
    const std::vector<region_rec>& regions = f->stems[1].regions;
    open_reg_stacking(f);
    EXPECT_EQ(1, f->reg_stack_pick);
    EXPECT_EQ(1, f->reg_stack_mode);

    // Unstack 0-1, then 0-2 is no pair of successive regions.
    f->reg_stack_mode = 0;
    f->reg_pick_state = 1;
    f->pending_reg_stack[0] = {r1, r0};
    f->pending_reg_stack[1] = {r0, r2};
    f->pending_reg_stack[2] = {r1, r2};
    f->npending_reg_stack = 3;
    EXPECT_EQ(1, accept_reg_stacking(0));
    EXPECT_EQ(std::vector<std::string>{"Not a valid region pair."}, ui.messages);
    EXPECT_EQ(0, regions[0].stacked_next);
    EXPECT_EQ(0, regions[1].stacked_prev);
    ASSERT_EQ(2, f->npending_reg_stack);  // the bad pair and the one after it
    EXPECT_EQ(r0, f->pending_reg_stack[0].first);
    EXPECT_EQ(r1, f->pending_reg_stack[1].first);
    EXPECT_EQ(1, f->reg_pick_state);
    EXPECT_TRUE(rebuilt(ui));

    // Refused at the first pair: nothing changed, nothing rebuilt.
    ui.changes.clear();
    EXPECT_EQ(0, accept_reg_stacking(0));
    EXPECT_TRUE(ui.changes.empty());
    EXPECT_EQ(2, f->npending_reg_stack);

    // All pairs good: the list empties and the rebuild runs.
    cancel_reg_stacking(f);
    EXPECT_EQ(0, f->npending_reg_stack);
    EXPECT_EQ(0, f->reg_pick_state);
    f->reg_stack_mode = 1;
    f->pending_reg_stack[0] = {r0, r1};
    f->pending_reg_stack[1] = {r2, r1};
    f->npending_reg_stack = 2;
    EXPECT_EQ(2, accept_reg_stacking(0));
    EXPECT_EQ(0, f->npending_reg_stack);
    EXPECT_TRUE(rebuilt(ui));
    for (int r = 0; r < 2; r++) {
        EXPECT_EQ(1, regions[r].stacked_next) << r;
        EXPECT_EQ(1, regions[r + 1].stacked_prev) << r;
    }
    EXPECT_EQ(0, f->nreg_stack);  // Accept changes the regions, not the list
}

TEST_F(StackingEdits, RegionResetRestoresTheSavedRegionPairs) {
    load(bulge_seq, bulge_pairs);
    const int r0 = region_ref(1, 0), r1 = region_ref(1, 1), r2 = region_ref(1, 2);
    for (region_rec& r : f->stems[1].regions) r.stacked_prev = r.stacked_next = 0;
    f->reg_stack[0] = {r1, r2};
    f->nreg_stack = 1;
    f->reg_stack_saved[0] = {r0, r1};
    f->nreg_stack_saved = 1;
    f->stems[1].regions[1].stacked_next = f->stems[1].regions[2].stacked_prev = 1;
    f->reg_stack_mode = 0;

    EXPECT_EQ(1, reset_reg_stacking(0));
    ASSERT_EQ(1, f->nreg_stack);
    EXPECT_EQ(r0, f->reg_stack[0].first);
    EXPECT_EQ(r1, f->reg_stack[0].second);
    const std::vector<region_rec>& regions = f->stems[1].regions;
    EXPECT_EQ(1, regions[0].stacked_next);
    EXPECT_EQ(1, regions[1].stacked_prev);
    EXPECT_EQ(0, regions[1].stacked_next);
    EXPECT_EQ(0, regions[2].stacked_prev);
    EXPECT_EQ(1, f->reg_stack_mode);
    EXPECT_TRUE(ui.messages.empty());
}
