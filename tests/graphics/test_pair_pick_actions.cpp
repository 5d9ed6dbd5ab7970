// The stem and region pair actions through picked_basepair_action: hiding
// a stem and its tertiary pairs, collecting stems and regions, the stem
// group, the pseudoknot stem to turn.
#include <gtest/gtest.h>

#include "graphics/pick_dispatch.h"
#include "graphics/pick_news.h"
#include "model/frame.h"
#include "support/layout_svg.h"
#include "support/test_support.h"

namespace {

// Finds a stem by the 5' base of its first pair, so the tests do not depend on how the layout
// numbers its stems. Stems count from 1 and 0 means none.
int stem_from(const frame_t& f, int b) {
    for (int s = 1; s <= f.nstems; s++) {
        if (f.pairs[f.stems[s].first_pair].base5 == b) return s;
    }
    return 0;
}

// Hairpins 1-10/2-9 and 14-24/15-23 in 40 bases and a tertiary pair 5-27.
std::unique_ptr<frame_t> two_hairpins() {
    // Pairs are numbered from 1 in this order, and the tests pick by that number: 1 and 2 belong
    // to the first hairpin, 3 and 4 to the second. The tertiary pair has base 5 inside the first
    // hairpin and base 27 outside both.
    auto f = make_layout_frame(40, {{1, 10}, {2, 9}, {14, 24}, {15, 23}});
    f->has_2D = 1;
    f->nucs.resize(f->len + 52);
    f->ntpairs = 1;
    f->tpairs[1].base5 = 5;
    f->tpairs[1].base3 = 27;
    return f;
}

}  // namespace

TEST(PairActions, HidingAStemHidesTheTertiaryPairsReachingIntoIt) {
    auto f = two_hairpins();
    f->hide_stem_pick = 1;
    const int s = stem_from(*f, 1);
    picked_basepair_action(f.get(), 2, 1);  // pair 2-9 of stem 1-10
    EXPECT_EQ(1, f->stems[s].hidden);
    EXPECT_EQ(1, f->nucs[1].hidden_first);
    EXPECT_EQ(10, f->nucs[1].hidden_last);
    // One end inside the hidden range 1-10 is enough: base 5 lies in it, base 27 does not.
    EXPECT_EQ(1, f->tpairs[1].noshow);
    // The same action works as a toggle for the whole stem, so picking its other pair shows it
    // again and clears the marks and the tertiary pair with it.
    picked_basepair_action(f.get(), 1, 1);
    EXPECT_EQ(0, f->stems[s].hidden);
    EXPECT_EQ(0, f->nucs[1].hidden_first + f->nucs[1].hidden_last);
    EXPECT_EQ(0, f->tpairs[1].noshow);
}

TEST(PairActions, StemStackPicksCollectPendingPairs) {
    auto f = two_hairpins();
    f->stem_stack_pick = 1;
    picked_basepair_action(f.get(), 1, 1);
    // The first pick is only remembered; the second one completes the pair, stores it in picking
    // order and sets the state back to 0.
    EXPECT_EQ(1, f->stem_pick_state);
    EXPECT_EQ(0, f->npending_stem_stack);
    picked_basepair_action(f.get(), 3, 1);
    EXPECT_EQ(0, f->stem_pick_state);
    ASSERT_EQ(1, f->npending_stem_stack);
    EXPECT_EQ(stem_from(*f, 1), f->pending_stem_stack[0].first);
    EXPECT_EQ(stem_from(*f, 14), f->pending_stem_stack[0].second);
}

TEST(PairActions, RegionPickWithoutARegionIsRefusedAndNotStored) {
    test_ui ui;
    ui.record().interactive();
    auto f = two_hairpins();
    f->reg_stack_pick = 1;
    // A stem without its region list: the pair lies in no region.
    f->stems[stem_from(*f, 14)].regions.clear();
    picked_basepair_action(f.get(), 3, 1);
    EXPECT_EQ(std::vector<std::string>{"Not a valid region pair."}, ui.messages);
    EXPECT_EQ(0, f->reg_pick_state);
    EXPECT_EQ(0, f->stack_reg1);
    // These two picks show that the refused one left no trace. Had it counted as a first pick,
    // pair 1 would have completed it and pair 2 would have opened a new one, leaving the state at
    // 1.
    picked_basepair_action(f.get(), 1, 1);
    picked_basepair_action(f.get(), 2, 1);
    EXPECT_EQ(0, f->reg_pick_state);
    ASSERT_EQ(1, f->npending_reg_stack);
    EXPECT_EQ(region_ref(stem_from(*f, 1), 0), f->pending_reg_stack[0].first);
}

TEST(PairActions, StemGroupTakesHairpinsAndPseudoknotStemsOnly) {
    auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {5, 15}, {6, 14}, {20, 30}, {21, 29}});
    f->has_2D = 1;
    f->stem_group_mode = 1;
    int zeroed = 0;
    // The listener holds references to locals of this test, so it is removed at the end. It counts
    // every stem group report for this frame, and three are expected for three picks, the refused
    // one included.
    listen_to_picks([&](const pick_report& r) { zeroed += r.what == pick_news::stem_group && r.frame == f.get(); });
    const int outer = stem_from(*f, 1), hairpin = stem_from(*f, 5);
    // A red value that green highlighting would overwrite, so that the return of the old colour
    // can be seen when the stem leaves the group.
    f->stems[hairpin].color[0].value = 200;
    picked_basepair_action(f.get(), 3, 1);  // pair 5-15
    ASSERT_EQ(1, f->stem_group.count);
    EXPECT_EQ(hairpin, f->stem_group.stem[0]);
    EXPECT_EQ(0, f->stems[hairpin].color[0].value);
    EXPECT_EQ(255, f->stems[hairpin].color[1].value);
    picked_basepair_action(f.get(), 1, 1);  // the enclosing stem: refused
    EXPECT_EQ(1, f->stem_group.count);
    // The outer stem encloses others, which is what sets it apart from the hairpin that was
    // accepted.
    EXPECT_NE(0, f->stems[outer].nincl);
    picked_basepair_action(f.get(), 4, 1);  // the hairpin again: out, colour back
    EXPECT_EQ(0, f->stem_group.count);
    EXPECT_EQ(200, f->stems[hairpin].color[0].value);
    EXPECT_EQ(3, zeroed);
    listen_to_picks(nullptr);
}

TEST(PairActions, PseudoknotPickChoosesTheCrossingStemToTurn) {
    auto f = make_layout_frame(40, {{1, 16}, {2, 15}, {10, 30}, {11, 29}});
    f->has_2D = 1;
    const int a = stem_from(*f, 1), b = stem_from(*f, 10);
    ASSERT_EQ(b, f->stems[a].pk_partner);
    // Which of the two crossing stems is flagged as second is left to the layout, so the test
    // reads it from the flag. The other one is then a + b - second.
    const int second = f->stems[a].pk_second ? a : b;
    f->stems[second].pk_angle_y = 35;
    std::vector<pick_report> told;
    listen_to_picks([&](const pick_report& r) { told.push_back(r); });
    // Pair 1 lies in one stem and pair 3 in the other: whichever is picked, the second stem is the
    // one to turn. The mode is armed anew in each round because a pick switches it off.
    for (int pair : {1, 3}) {
        f->pk_stack_pick = 1;
        told.clear();
        picked_basepair_action(f.get(), pair, 1);
        EXPECT_EQ(second, f->picked_stem);
        EXPECT_EQ(a + b - second, f->stack_stem1);
        EXPECT_EQ(0, f->pk_stack_pick);
        // The box turns that stem from the angles it has.
        ASSERT_EQ(1u, told.size());
        EXPECT_EQ(pick_news::pknot_stem, told[0].what);
        EXPECT_EQ(f.get(), told[0].frame);
        EXPECT_EQ(second, told[0].number);
        EXPECT_EQ(35, f->stems[told[0].number].pk_angle_y);
        EXPECT_EQ(255, f->stems[second].color[1].value);
    }
    listen_to_picks(nullptr);
    // A stem without partner only ends the pick.
    auto g = make_layout_frame(30, {{1, 10}, {2, 9}});
    g->has_2D = 1;
    g->pk_stack_pick = 1;
    g->picked_stem = 0;
    picked_basepair_action(g.get(), 1, 1);
    EXPECT_EQ(0, g->pk_stack_pick);
    EXPECT_EQ(0, g->picked_stem);
}

TEST(PairActions, StemLengthPickChoosesTheStemAndWakesTheButtons) {
    auto f = two_hairpins();
    f->stem_length_pick = 1;
    // Starts at 1 so that the reset to 0 by the pick can be observed.
    f->stem_pick_state = 1;
    int woken = 0;
    listen_to_picks([&](const pick_report& r) { woken += r.what == pick_news::stem_length_stem; });
    // Pair 4 is 15-23, the inner pair of its stem, so the stem is found from any of its pairs and
    // not just the first.
    picked_basepair_action(f.get(), 4, 1);
    EXPECT_EQ(stem_from(*f, 14), f->stem_length_stem);
    EXPECT_EQ(0, f->stem_pick_state);
    EXPECT_EQ(1, woken);
    listen_to_picks(nullptr);
}
