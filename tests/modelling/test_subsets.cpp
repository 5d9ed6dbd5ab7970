// Subsets of a loaded model: the definition from picked segments with its
// C1' centre and member pairs, selection in turn, deletion with the later
// subsets moving down, the typed ends and their range message, and the
// limit of 20 subsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/subsets.h"
#include "support/test_support.h"

namespace {

// Two hairpins, 1-9 and 11-19, of three pairs each.
const std::string seq = "GGGAAACCCAGGGAAACCCA";

// Copies the first n entries of a member list, so that it can be compared with an expected vector
// in one check.
std::vector<int> list_of(const std::int32_t* items, int n) { return std::vector<int>(items, items + n); }

// The frame has 20 bases and six pairs numbered from 1 in the order given: pair 1 is 1-9, pair 2
// is 2-8, pair 3 is 3-7, and pairs 4 to 6 form the second hairpin. The expected member lists below
// use these numbers.
class Subsets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("subsets", bpl_text(seq, {{1, 9}, {2, 8}, {3, 7}, {11, 19}, {12, 18}, {13, 17}}));
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(1, f->has_3D);
        ui.record().interactive();
    }
    void TearDown() override { clear_slot0(); }
    // The segments first..last picked toward the next subset.
    void pick_segments(const std::vector<std::pair<int, int>>& segments) {
        f->npicked_segments = static_cast<int>(segments.size());
        for (size_t k = 0; k < segments.size(); k++) f->picked_segments[k] = seg(segments[k].first, segments[k].second);
    }
    // Returns the index of the new subset, or -1 when none was made.
    int define(const std::vector<std::pair<int, int>>& segments) {
        pick_segments(segments);
        return accept_subset_definition(f);
    }
    test_ui ui;
    frame_t* f = nullptr;
};

}  // namespace

TEST_F(Subsets, ADefinitionTakesTheSegmentsTheirC1CentreAndThePairsWhollyInside) {
    // Pair 2-8 made a compaction pair; tertiary pairs 5-13 (both bases
    // inside) and 5-16 (16 outside).
    f->pairs[2].compact = 1;
    // Tertiary pairs count from 1, so two of them need three entries; entry 0 is not used.
    if (f->tpairs.size() < 3) f->tpairs.resize(3);
    f->tpairs[1] = {};
    f->tpairs[1].base5 = 5;
    f->tpairs[1].base3 = 13;
    f->tpairs[2] = {};
    f->tpairs[2].base5 = 5;
    f->tpairs[2].base3 = 16;
    f->ntpairs = 2;
    // Beginning a definition raises the three pick words, and accepting it must lower subset_pick
    // and keep_picking again.
    begin_subset_definition(f, true);
    EXPECT_EQ(1, f->keep_picking);
    EXPECT_EQ(1, f->base_pick);
    EXPECT_EQ(1, f->subset_pick);

    const int k = define({{1, 9}, {12, 14}});
    EXPECT_EQ(0, k);
    EXPECT_EQ(1, f->nsubsets);
    EXPECT_EQ(0, f->npicked_segments);
    EXPECT_EQ(0, f->subset_pick);
    EXPECT_EQ(0, f->keep_picking);
    // Defining a subset does not select it.
    EXPECT_EQ(nullptr, f->selected_subset());
    const subset_rec& s = f->subset_list[0];
    ASSERT_EQ(2, s.nsegments);
    EXPECT_EQ(12, s.segments[1].first);
    EXPECT_EQ(14, s.segments[1].last);
    // New segments start out white.
    for (int q = 0; q < 2; q++) {
        EXPECT_EQ(255, s.segments[q].red.value);
        EXPECT_EQ(255, s.segments[q].green.value);
        EXPECT_EQ(255, s.segments[q].blue.value);
    }
    // 1-9 and 3-7 inside; 2-8 a compaction pair; 11-19, 12-18 and 13-17
    // have a base outside 12..14.
    EXPECT_EQ((std::vector<int>{1, 3}), list_of(s.pairs, s.npairs));
    // Pair 5-13 has its bases in two different segments and still belongs: both bases must lie in
    // the subset, not in the same segment.
    EXPECT_EQ((std::vector<int>{1}), list_of(s.tpairs, s.ntpairs));

    // The expected centre is the plain mean over the 9 + 3 = 12 nucleotides of the two segments,
    // one point each.
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14}) {
        for (int m = 0; m < 3; m++) sum[m] += f->basepos(0, i)[m];
        n++;
    }
    for (int m = 0; m < 3; m++) EXPECT_NEAR(sum[m] / n, s.com[m], 1e-4) << m;

    // Nothing picked: the definition only ends.
    f->subset_pick = 1;
    EXPECT_EQ(-1, define({}));
    EXPECT_EQ(0, f->subset_pick);
    EXPECT_EQ(1, f->nsubsets);
}

TEST_F(Subsets, SelectCyclesAndDeleteMovesTheLaterSubsetsDown) {
    // With no subset defined there is nothing to select.
    EXPECT_EQ(-1, select_next_subset(f));
    define({{1, 3}});
    EXPECT_EQ(0, select_next_subset(f));
    EXPECT_EQ(0, select_next_subset(f));  // one subset: entry 0 again
    EXPECT_EQ(1, f->subset_list[0].isolated);
    define({{4, 6}});
    define({{7, 9}});
    std::vector<int> order;
    // Subset 0 was selected before the two new definitions, yet the cycle starts at 0 again,
    // because a definition drops the selection. After the last entry, 2, it wraps round to 0.
    for (int k = 0; k < 4; k++) order.push_back(select_next_subset(f));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), order);

    // The cycle stopped at 0, so this selects subset 1, bases 4-6, which is the one deleted next.
    EXPECT_EQ(1, select_next_subset(f));
    EXPECT_TRUE(delete_selected_subset(f));
    EXPECT_EQ(2, f->nsubsets);
    EXPECT_EQ(nullptr, f->selected_subset());
    EXPECT_EQ(1, f->subset_list[0].segments[0].first);
    EXPECT_EQ(7, f->subset_list[1].segments[0].first);  // was subset 2
    // The deletion left no subset selected, so a second call has nothing to delete and the count
    // stays at 2.
    EXPECT_FALSE(delete_selected_subset(f));
    EXPECT_EQ(2, f->nsubsets);
}

TEST_F(Subsets, TypedEndsOutsideTheChainAreRefusedWithTheRange) {
    // The chain has 20 bases, so ends from 1 to 20 are taken, in either order and with blanks
    // around them. Text that is not wholly a number, such as "7b", or one too large for an int
    // reads as 0, which is outside the range and so refused.
    const struct {
        const char *end1, *end2;
        bool taken;
        int e1, e2;
    } cases[] = {
        {"4", "9", true, 4, 9},     {" 20 ", "1", true, 20, 1}, {"0", "5", false, 0, 5},
        {"3", "21", false, 3, 21},  {"3", "x", false, 3, 0},    {"3", "7b", false, 3, 0},
        {"", "5", false, 0, 5},     {"99999999999", "2", false, 0, 2},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that both ends are written even when the pair is refused.
        int e1 = -1, e2 = -1;
        std::string refusal;
        EXPECT_EQ(c.taken, typed_subset_ends(f, c.end1, c.end2, &e1, &e2, &refusal)) << c.end1 << "," << c.end2;
        EXPECT_EQ(c.e1, e1) << c.end1;
        EXPECT_EQ(c.e2, e2) << c.end2;
        // The picks of the frame also take the typed values, refused or not.
        EXPECT_EQ(c.e1, f->pick1);
        EXPECT_EQ(c.e2, f->pick2);
        EXPECT_EQ(c.taken ? "" : "end1 or end2 out of range (1-20)", refusal);
    }
}

TEST_F(Subsets, CancelSubmissionDropsTheLastSegmentAndTheTwentiethSubsetIsTheLast) {
    pick_segments({{1, 3}, {5, 6}});
    // No subset is defined here; the index is set by hand to show that it survives while a picked
    // segment remains and becomes -1 once the last one is dropped.
    f->cur_subset = 0;
    drop_last_subset_segment(f);
    EXPECT_EQ(1, f->npicked_segments);
    EXPECT_EQ(0, f->cur_subset);
    drop_last_subset_segment(f);
    EXPECT_EQ(0, f->npicked_segments);
    EXPECT_EQ(-1, f->cur_subset);

    // The same segment may be defined again and again, so 20 equal subsets fill the list with
    // indices 0..19.
    for (int k = 0; k < max_subsets; k++) ASSERT_EQ(k, define({{1, 2}}));
    // Clearing first leaves the refusal as the one message to compare.
    ui.messages.clear();
    EXPECT_EQ(-1, define({{3, 4}}));
    EXPECT_EQ(std::vector<std::string>{"No room for another subset:\nthe list holds 20."}, ui.messages);
    EXPECT_EQ(max_subsets, f->nsubsets);
    EXPECT_EQ(1, f->npicked_segments);  // kept: nothing the user picked is lost
}
