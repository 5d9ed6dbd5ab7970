// Pending pairs and segment lists filled by picks: marks, order, refusals
// and capacities, the lists of each extent, and the segment lookups.
#include <gtest/gtest.h>

#include "graphics/pick_news.h"
#include "graphics/pick_list_edits.h"
#include "model/frame.h"
#include "support/layout_svg.h"
#include "support/test_support.h"

namespace {

// 40 bases (a V at 10), the stem 1-40 .. 3-38 and the tertiary pair 20-30.
std::unique_ptr<frame_t> frame40() {
    // Adjacent literals join into one string, ten bases to each, so base 14 is the fourth letter
    // of the second group, a U.
    std::string seq = "GGGAUCGUAV" "ACGUACGUAC" "GUACGUACGU" "ACGUACGCCC";
    auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {3, 38}}, seq);
    f->ntpairs = 1;
    f->tpairs[1].base5 = 20;
    f->tpairs[1].base3 = 30;
    return f;
}

// Sets the state two hits would leave, in pick order and without the dispatch, so an edit can be
// called directly. Edits that end the picks set npicks to 0, and the helper raises it to 2 again.
void pick(frame_t* f, int a, int b) {
    f->pick1 = a;
    f->pick2 = b;
    f->npicks = 2;
}

}  // namespace

// eqlen is 4 times the code of the lower base, plus the code of the higher one, plus 1, with A 0,
// G 1, U 2 and C 3. Picks 7 and 5 are stored as 5-7, U then G, giving 4 * 2 + 1 + 1 = 10. compact
// is 0 for A-U and G-C and 1 for the others here, G-U included.
TEST(PendingPairs, MarkOrderAndLengthRowOfANewPair) {
    test_ui ui;
    ui.record().interactive();
    auto f = frame40();
    const struct {
        int a, b;  // pick order
        int base5, base3, mark, eqlen;
    } cases[] = {
        {4, 14, 4, 14, 0, 4 * 0 + 2 + 1},    // A then U: canonical
        {7, 5, 5, 7, 1, 4 * 2 + 1 + 1},      // G then U: non-canonical
        {30, 12, 12, 30, 1, 4 * 3 + 2 + 1},  // U then C
        {13, 12, 12, 13, 0, 4 * 3 + 1 + 1},  // G then C
    };
    int n = 0;
    for (const auto& c : cases) {
        pick(f.get(), c.a, c.b);
        add_basepair(f.get());
        ASSERT_EQ(++n, f->npending_pairs);
        const pair_rec& p = f->pending_pairs[n - 1];
        EXPECT_EQ(c.base5, p.base5);
        EXPECT_EQ(c.base3, p.base3);
        EXPECT_EQ(c.mark, p.compact) << c.a << "-" << c.b;
        EXPECT_EQ(c.eqlen, p.eqlen) << c.a << "-" << c.b;
        EXPECT_EQ(0, p.inactive);
        EXPECT_EQ(2, f->npicks);  // the next pick starts a new list
    }
    EXPECT_TRUE(ui.messages.empty());
    // A base already in a pending pair may be picked again.
    pick(f.get(), 4, 11);
    add_basepair(f.get());
    EXPECT_EQ(5, f->npending_pairs);
}

// Each case breaks one rule, so the message shows which check spoke. Base 20 is in the tertiary
// pair 20-30, which does not count here: 10-20 is refused for the V and not for a taken base.
// Unlike an accepted pair, a refused one sets npicks to 0.
TEST(PendingPairs, RefusedPairsSayWhyAndEndThePicks) {
    test_ui ui;
    ui.record().interactive();
    auto f = frame40();
    const struct {
        int a, b;
        const char* message;
    } cases[] = {
        {2, 20, "Not a valid basepair.\nBoth bases must be free."},   // 2 is in 2-39
        {15, 38, "Not a valid basepair.\nBoth bases must be free."},  // 38 is in 3-38
        {10, 20, "Not a valid basepair.\nBoth bases must be A, C, G or U."},  // V
        {12, 12, "Not a valid basepair.\nPick two different bases."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        pick(f.get(), c.a, c.b);
        add_basepair(f.get());
        EXPECT_EQ(0, f->npending_pairs);
        EXPECT_EQ(0, f->npicks);
        EXPECT_EQ(std::vector<std::string>{c.message}, ui.messages);
    }
}

TEST(PendingPairs, TertiaryPairsAreCheckedAgainstTertiaryPairsOnly) {
    test_ui ui;
    ui.record().interactive();
    auto f = frame40();
    pick(f.get(), 25, 2);  // 2 is paired in a secondary pair: allowed
    add_tbasepair(f.get());
    ASSERT_EQ(1, f->npending_tpairs);
    EXPECT_EQ(2, f->pending_tpairs[0].base5);
    EXPECT_EQ(25, f->pending_tpairs[0].base3);
    // G-G is no canonical pair, yet compact stays 0: the mark that add_basepair sets for such
    // pairs is not set for tertiary ones.
    EXPECT_EQ(0, f->pending_tpairs[0].compact);
    EXPECT_EQ(4 * 1 + 1 + 1, f->pending_tpairs[0].eqlen);  // G-G
    // 20 is in the tertiary pair 20-30: refused without a word.
    pick(f.get(), 20, 25);
    add_tbasepair(f.get());
    EXPECT_EQ(1, f->npending_tpairs);
    EXPECT_EQ(0, f->npicks);
    EXPECT_TRUE(ui.messages.empty());
    pick(f.get(), 10, 26);  // V
    add_tbasepair(f.get());
    EXPECT_EQ(1, f->npending_tpairs);
    EXPECT_EQ(1u, ui.messages.size());
}

TEST(PendingPairs, AFullListRefusesTheNextPair) {
    test_ui ui;
    ui.record().interactive();
    auto f = frame40();
    // Only the counts are raised to the limit; the entries themselves stay unfilled.
    f->npending_pairs = f->npending_tpairs = 50;
    pick(f.get(), 4, 16);
    add_basepair(f.get());
    EXPECT_EQ(50, f->npending_pairs);
    pick(f.get(), 4, 16);
    add_tbasepair(f.get());
    EXPECT_EQ(50, f->npending_tpairs);
    EXPECT_EQ(0, f->npicks);
    ASSERT_EQ(2u, ui.messages.size());
    EXPECT_EQ("No room for another pending pair:\nthe list holds 50.", ui.messages[0]);
}

// The level selects the list: 0 the molecule's, 1 that of the branch in cur_branch, 2 the
// subset's. The same two picks go to each in turn, so each count must end at 1. The segment_added
// report comes only once seg_state is up.
TEST(Segments, PickedSegmentGoesToTheListOfTheCurrentExtent) {
    auto f = frame40();
    std::vector<int> scales;
    int accepted = 0;
    // The listener refers to locals of this test, so it is removed at the end, before they are
    // gone.
    listen_to_picks([&](const pick_report& r) {
        if (r.what == pick_news::segment_colour && r.segment && !r.chosen) scales.push_back(r.segment->green.value);
        if (r.what == pick_news::segment_added && r.frame == f.get()) accepted++;
    });
    pick(f.get(), 30, 12);
    add_segment(f.get());
    ASSERT_EQ(1, f->npicked_segments);
    const color_segment_rec& s = f->picked_segments[0];
    EXPECT_EQ(12, s.first);
    EXPECT_EQ(30, s.last);
    EXPECT_EQ(0, s.red.value);
    EXPECT_EQ(255, s.green.value);
    EXPECT_EQ(0, s.blue.value);
    EXPECT_EQ(255, s.red.saved);
    EXPECT_EQ(std::vector<int>{255}, scales);
    EXPECT_EQ(0, accepted);

    f->level = 1;
    f->cur_branch = 3;
    add_segment(f.get());
    EXPECT_EQ(1, f->branch_colors[3].npicked);
    f->level = 2;
    f->seg_state = 1;  // the box accepts at once
    add_segment(f.get());
    EXPECT_EQ(1, f->subset_list[0].npicked_segments);
    EXPECT_EQ(1, accepted);
    EXPECT_EQ(1, f->npicked_segments);
    listen_to_picks(nullptr);
}

// The limits are 20 for the molecule, 10 for a branch, 5 for a subset and 20 each for the insert,
// replace and remake lists. Eight calls are refused with one message each, in call order: three
// for the molecule, then the branch at index 3 and the subset at index 4.
TEST(Segments, EveryListRefusesAnEntryPastItsCapacity) {
    test_ui ui;
    ui.record().interactive();
    auto f = frame40();
    pick(f.get(), 5, 9);
    f->npicked_segments = 20;
    def_subset(f.get());
    def_bellygroups(f.get());
    add_segment(f.get());
    EXPECT_EQ(20, f->npicked_segments);
    f->level = 1;
    f->cur_branch = 0;
    f->branch_colors[0].npicked = 10;
    add_segment(f.get());
    EXPECT_EQ(10, f->branch_colors[0].npicked);
    f->level = 2;
    f->subset_list[0].npicked_segments = 5;
    add_segment(f.get());
    EXPECT_EQ(5, f->subset_list[0].npicked_segments);
    f->ninsert_segments = f->nreplace_segments = f->nremake_segments = 20;
    add_insert_segment(f.get());
    add_replace_segment(f.get());
    add_remake_segment(f.get());
    EXPECT_EQ(20, f->ninsert_segments);
    EXPECT_EQ(20, f->nreplace_segments);
    EXPECT_EQ(20, f->nremake_segments);
    ASSERT_EQ(8u, ui.messages.size());
    EXPECT_EQ("No room for another segment:\nthe list holds 20.", ui.messages[0]);
    EXPECT_EQ("No room for another segment:\nthe list holds 5.", ui.messages[4]);
}

TEST(Segments, SubsetInsertionReplacementAndRemakeSegments) {
    auto f = frame40();
    pick(f.get(), 30, 12);
    def_subset(f.get());
    EXPECT_EQ(0, f->npicks);
    ASSERT_EQ(1, f->npicked_segments);
    EXPECT_EQ(12, f->picked_segments[0].first);
    EXPECT_EQ(255, f->picked_segments[0].green.value);

    // def_subset ended the picks, so they are set again. The three calls after this share them, as
    // none of them clears npicks.
    pick(f.get(), 30, 12);
    add_insert_segment(f.get());
    add_replace_segment(f.get());
    add_remake_segment(f.get());
    EXPECT_EQ(2, f->npicks);  // these leave the picks as they are
    EXPECT_EQ(12, f->insert_segments[0].first);
    EXPECT_EQ(30, f->insert_segments[0].last);
    EXPECT_EQ(12, f->replace_segments[0].first);
    EXPECT_EQ(30, f->remake_segments[0].first);  // in pick order
    EXPECT_EQ(12, f->remake_segments[0].last);
}

TEST(Segments, LookupsTakeTheFirstSegmentHoldingTheBase) {
    auto f = frame40();
    // The index moves on only after last is written, so both ends land in the same entry.
    auto put = [](color_segment_rec* list, std::int32_t* n, int a, int b) {
        list[*n].first = static_cast<std::int16_t>(a);
        list[(*n)++].last = static_cast<std::int16_t>(b);
    };
    put(f->user_segments, &f->nuser_segments, 10, 20);
    put(f->user_segments, &f->nuser_segments, 15, 25);
    put(f->picked_segments, &f->npicked_segments, 5, 30);
    color_segment_rec* seg = nullptr;
    // Base 16 lies in 10-20, 15-25 and the picked 5-30. User segments are searched before picked
    // ones, each list from its start, so 10-20 wins; base 28 is left to 5-30.
    ASSERT_EQ(1, get_color_segment(f.get(), &seg, 16));
    EXPECT_EQ(&f->user_segments[0], seg);
    ASSERT_EQ(1, get_color_segment(f.get(), &seg, 28));
    EXPECT_EQ(&f->picked_segments[0], seg);
    EXPECT_EQ(0, get_color_segment(f.get(), &seg, 2));
    // At branch level the branch's lists, not the molecule's.
    f->level = 1;
    f->cur_branch = 2;
    EXPECT_EQ(0, get_color_segment(f.get(), &seg, 16));
    // A segment of one base is found too, since both ends belong to it.
    put(f->branch_colors[2].picked, &f->branch_colors[2].npicked, 16, 16);
    ASSERT_EQ(1, get_color_segment(f.get(), &seg, 16));
    EXPECT_EQ(&f->branch_colors[2].picked[0], seg);

    int index = -1;
    segment_list_ref list;
    // The level is still 1, yet the molecule's segments are found. list tells which list holds the
    // hit and index where: base 22 is in 15-25, the second user segment.
    ASSERT_EQ(1, get_del_segment(f.get(), 22, &index, &list));  // molecule lists at any level
    EXPECT_EQ(1, index);
    EXPECT_EQ(f->user_segments, list.items);
    ASSERT_EQ(1, get_del_segment(f.get(), 29, &index, &list));
    EXPECT_EQ(f->picked_segments, list.items);
    EXPECT_EQ(0, index);
    // The reference also reaches the frame's own count, so removing the only entry brings
    // npicked_segments to 0.
    remove_segment(list, index);
    EXPECT_EQ(0, f->npicked_segments);
}
