// The pick dispatch without a display: the base-pick and pair-pick tables
// as cases, the hit and miss paths, the stem and region lookups, and the
// actions the dispatch owns (alignment choices, segment pick, rotation base).
#include <gtest/gtest.h>

#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/pick_news.h"
#include "model/frame.h"
#include "support/layout_svg.h"
#include "support/test_support.h"

namespace {

// A hairpin of 20 bases: stem 1 holds pairs 1..4 (1-20 .. 4-17).
std::unique_ptr<frame_t> hairpin() {
    // Pairs are numbered from 1 in the order given, so pair 3 is 3-18. Bases 5 to 16 stay
    // unpaired, which leaves bases such as 8 and 12 free for the tests that add a new pair.
    auto f = make_layout_frame(20, {{1, 20}, {2, 19}, {3, 18}, {4, 17}}, "GGGGAAAAAAAAAAAACCCC");
    f->has_2D = 1;
    return f;
}

// The words listed are raised on a fresh frame and the lookup is made with the given pick count.
// Rows count from 1, which leaves 0 to mean that no row matches.
struct row_case {
    const char* what;
    std::vector<frame_word> words;
    int npicks;
    int row;  // expected row of the base-pick table, 0 none
};

}  // namespace

// A row needs both its word up and its pick count met. With bp_add_mode and com_pick up and one
// pick made, row 1 wants two picks and is passed over, and the search ends at row 21. With two
// picks and bb_distance_pick also up, rows 1 and 17 both fit and the earlier one wins.
TEST(BasePickTable, FirstRowWhoseWordIsUpWithThePickCountRuns) {
    const row_case cases[] = {
        {"nothing armed", {}, 1, 0},
        {"pair add waits for two picks", {&frame_rec::bp_add_mode}, 1, 0},
        {"pair add", {&frame_rec::bp_add_mode}, 2, 1},
        {"tertiary add", {&frame_rec::tbp_add_mode}, 2, 2},
        {"colour segment", {&frame_rec::seg_pick}, 2, 3},
        {"first subset end", {&frame_rec::subset_pick}, 1, 12},
        {"second subset end", {&frame_rec::subset_pick}, 2, 13},
        {"belly group", {&frame_rec::bg_pick}, 2, 14},
        {"segment pick of the colour box", {&frame_rec::seg_mode}, 1, 15},
        {"nucleotide display", {&frame_rec::nuc_display_pick}, 1, 16},
        {"distance", {&frame_rec::bb_distance_pick}, 2, 17},
        {"base torsions", {&frame_rec::bb_dihedral_pick}, 1, 18},
        {"segment torsions", {&frame_rec::bb_dihedral_mode}, 2, 19},
        {"motif start", {&frame_rec::dhc_motif_pick}, 1, 20},
        {"centre", {&frame_rec::com_pick}, 1, 21},
        {"remake segment", {&frame_rec::remake_pick}, 2, 25},
        {"rotation base", {&frame_rec::rot_base_active}, 1, 26},
        // A word up with another count lets the search go on.
        {"pair add passes one pick on", {&frame_rec::bp_add_mode, &frame_rec::com_pick}, 1, 21},
        {"earlier row wins", {&frame_rec::bp_add_mode, &frame_rec::bb_distance_pick}, 2, 1},
        {"alignment segment before subset", {&frame_rec::subset_pick, &frame_rec::align_seg_pick}, 2, 10},
        {"alignment base", {&frame_rec::bp_align_mode, &frame_rec::seg_mode}, 1, 11},
    };
    for (const row_case& c : cases) {
        // A new frame for each case keeps the words raised by one case from arming rows in the
        // next.
        auto f = std::make_unique<frame_t>();
        // The words are pointers to members, and unique_ptr has no ->* operator, so the raw
        // pointer is taken first.
        for (frame_word w : c.words) f.get()->*w = 1;
        f->npicks = c.npicks;
        EXPECT_EQ(c.row, base_pick_row_for(*f, base_pick_table())) << c.what;
    }
    // Rows 1..25 in their order, the rotation base after them.
    ASSERT_EQ(26u, base_pick_table().size());
    // The vector is indexed from 0 and the rows from 1, so index 21 is row 22. Rows 22 and 23 have
    // no case above and are pinned here by their words.
    EXPECT_EQ(&frame_rec::ss_helicity_pick, base_pick_table()[21].word);
    EXPECT_EQ(&frame_rec::insert_pick, base_pick_table()[22].word);
}

// The hits on 12 and 8 take npicks to 1 and then 2, and only the second meets the count of the
// pair-add row. That row stores the pair as 8-12, lower base first whatever the pick order, and
// leaves npicks at 2. The hit on 6 then finds a full list, so it becomes pick1 and npicks falls
// back to 1.
TEST(BasePick, RecordsThenRunsTheArmedRowAndAThirdPickStartsAgain) {
    test_ui ui;
    ui.record().interactive();
    auto f = hairpin();
    f->bp_add_mode = f->keep_picking = f->base_pick = 1;
    base_pick_hit(f.get(), 12, 1);
    EXPECT_EQ(1, f->npicks);
    EXPECT_EQ(12, f->pick1);
    EXPECT_EQ(12, f->last_base);
    EXPECT_EQ(0, f->npending_pairs);  // one pick only records
    base_pick_hit(f.get(), 8, 1);
    EXPECT_EQ(2, f->npicks);
    ASSERT_EQ(1, f->npending_pairs);
    EXPECT_EQ(8, f->pending_pairs[0].base5);
    EXPECT_EQ(12, f->pending_pairs[0].base3);
    // The third pick starts a new list at pick1.
    start_base_pick(f.get());
    base_pick_hit(f.get(), 6, 1);
    EXPECT_EQ(1, f->npicks);
    EXPECT_EQ(6, f->pick1);
    EXPECT_EQ(1, f->npending_pairs);
    EXPECT_TRUE(ui.messages.empty());
}

// With keep_picking down a hit still stores pick1 and last_base, but drops base_pick and sets
// npicks back to 0. The nucleotide display word is the exception shown here: its row runs all the
// same, lowers its own word and clears last_base.
TEST(BasePick, WithoutKeepPickingOnePickEndsThePicking) {
    auto f = hairpin();
    f->base_pick = 1;
    f->bb_distance_pick = 1;  // armed, but keep_picking is down
    base_pick_hit(f.get(), 5, 1);
    EXPECT_EQ(0, f->base_pick);
    EXPECT_EQ(0, f->npicks);
    EXPECT_EQ(5, f->last_base);  // still highlighted by the redraw
    EXPECT_EQ(5, f->pick1);

    // The nucleotide display pick reaches its row without keep_picking.
    f->nucs.resize(f->len + 2);
    // The first hit put base_pick down, so it is raised again before the next one.
    f->base_pick = 1;
    f->nuc_display_pick = 1;
    base_pick_hit(f.get(), 7, 1);
    EXPECT_EQ(1, f->nucs[7].shown);
    EXPECT_EQ(0, f->nuc_display_pick);
    EXPECT_EQ(0, f->last_base);
}

// A miss drops only the highlight in last_base. npicks stays 1 and pick1 stays 3, so the first end
// of a pair survives a click beside the bases.
TEST(BasePick, AMissClearsTheLastBaseAndKeepsThePicks) {
    auto f = hairpin();
    f->keep_picking = f->base_pick = f->bp_add_mode = 1;
    base_pick_hit(f.get(), 3, 1);
    base_pick_miss(f.get());
    EXPECT_EQ(0, f->last_base);
    EXPECT_EQ(1, f->npicks);
    EXPECT_EQ(3, f->pick1);
}

TEST(BasePick, AnotherViewsTableDispatchesTheSameWay) {
    // A table of its own, as the 3D pick has, with a row that takes any count.
    static int ran = 0;
    // The actions are captureless lambdas, which can write ran only because it is static. Each
    // leaves a different number, so the value tells which row ran last.
    const std::vector<base_pick_row> table = {
        {&frame_rec::com_pick, 2, [](frame_t*, int) { ran = 2; }},
        {&frame_rec::seg_group_del_pick, any_picks, [](frame_t*, int) { ran = 1; }},
    };
    auto f = hairpin();
    f->keep_picking = f->base_pick = f->com_pick = f->seg_group_del_pick = 1;
    // A static keeps its value when the test is repeated in one process, so it is reset before the
    // hits.
    ran = 0;
    // After this hit npicks is 1: the com_pick row wants 2 and is passed over, and the any_picks
    // row runs. After the next hit both rows fit, and com_pick wins because it stands first.
    base_pick_hit(f.get(), 4, 2, table);
    EXPECT_EQ(1, ran);
    base_pick_hit(f.get(), 6, 2, table);
    EXPECT_EQ(2, ran);
}

// Both choices finish by lowering their own word, keep_picking, base_pick and npicks. The segment
// comes from picks 14 and 9 and is stored as 9 to 14, while the alignment base needs a single
// pick.
TEST(BasePick, AlignmentChoicesEndTheirPicking) {
    auto f = hairpin();
    f->keep_picking = f->base_pick = f->align_seg_pick = 1;
    base_pick_hit(f.get(), 14, 1);
    base_pick_hit(f.get(), 9, 1);
    EXPECT_EQ(9, f->align_segment[0]);
    EXPECT_EQ(14, f->align_segment[1]);
    EXPECT_EQ(1, f->align_seg_set);
    EXPECT_EQ(0, f->align_seg_pick + f->keep_picking + f->base_pick + f->npicks);

    // The segment choice lowered these words when it finished, so the second choice has to arm
    // picking anew.
    f->keep_picking = f->base_pick = f->bp_align_mode = 1;
    base_pick_hit(f.get(), 4, 3);
    EXPECT_EQ(4, f->bp_align_pair);
    EXPECT_EQ(1, f->bp_align_set);
    EXPECT_EQ(0, f->bp_align_mode + f->keep_picking + f->base_pick + f->npicks);
}

// The context runs from base - 5 to base + 5, cut off at 1 and at the chain length. Base 3 would
// start at -2 and gets 1 to 8; base 38 would end at 43 and gets 33 to 40.
TEST(BasePick, RotationBaseTakesFiveBasesOnEachSideAsItsContext) {
    auto f = make_layout_frame(40, {});
    f->nucs.resize(f->len + 2);
    // With x equal to the base number, the centre's x is the mean number of the context: bases 1
    // to 8 give 36 / 8 = 4.5.
    for (int i = 1; i <= f->len; i++) f->basepos(0, i)[0] = static_cast<float>(i);
    const struct {
        int base, first, last;
        float centre;
    } cases[] = {{3, 1, 8, 4.5f}, {38, 33, 40, 36.5f}, {20, 15, 25, 20.0f}};
    for (const auto& c : cases) {
        f->keep_picking = f->base_pick = f->rot_base_active = 1;
        // Both context words are raised beforehand so that the check for 0 shows the pick lowering
        // them.
        f->show_context = f->isolate_context = 1;
        f->npicks = 0;
        base_pick_hit(f.get(), c.base, 1);
        EXPECT_EQ(c.base, f->rot_base);
        EXPECT_EQ(c.first, f->rot_base_first);
        EXPECT_EQ(c.last, f->rot_base_last);
        EXPECT_FLOAT_EQ(c.centre, f->rot_base_centre[0]);
        EXPECT_EQ(0, f->show_context + f->isolate_context + f->npicks);
        EXPECT_EQ(c.base, f->last_base);  // the box turns the last picked base
    }
}

// With seg_mode up, one more mode word decides what the hit does with the segment holding the
// base: seg_color_mode reports it, seg_delete_mode removes it and rot_seg_mode points
// protseg_global at it. Each mode word is lowered before the next is raised, so a hit has one
// meaning.
TEST(BasePick, SegmentPickChoosesColoursDeletesOrChoosesTheRotationSegment) {
    auto f = hairpin();
    auto seg = [](int a, int b) {
        color_segment_rec s{};
        s.first = static_cast<std::int16_t>(a);
        s.last = static_cast<std::int16_t>(b);
        s.red.value = 10;
        return s;
    };
    f->nuser_segments = 3;
    f->user_segments[0] = seg(2, 6);
    f->user_segments[1] = seg(5, 9);
    f->user_segments[2] = seg(12, 14);
    std::vector<int> shown;
    const color_segment_rec* chosen = nullptr;  // the segment the colour box edits
    // The listener writes to locals of this test by reference, so it must be removed before they
    // go out of scope; the last line does this.
    listen_to_picks([&](const pick_report& r) {
        if (r.what != pick_news::segment_colour || !r.segment) return;
        shown.push_back(r.segment->first);
        if (r.chosen) chosen = r.segment;
    });
    // The row takes exactly one pick, so npicks goes back to 0 and the words are raised before
    // each hit.
    auto pick = [&](int b) {
        f->keep_picking = f->base_pick = f->seg_mode = 1;
        f->npicks = 0;
        base_pick_hit(f.get(), b, 1);
    };
    // Colouring: the first segment holding base 5 of two overlapping ones.
    f->seg_color_mode = 1;
    // Base 5 lies in 2-6 and in 5-9. Only the first is reported, so shown holds the single start
    // 2.
    pick(5);
    EXPECT_EQ(&f->user_segments[0], chosen);
    EXPECT_EQ(std::vector<int>{2}, shown);
    EXPECT_EQ(0, f->npicks);
    pick(10);  // no segment: nothing chosen anew
    EXPECT_EQ(&f->user_segments[0], chosen);
    f->seg_color_mode = 0;

    // Deleting: later entries move down.
    f->seg_delete_mode = 1;
    // Base 3 lies only in 2-6. Its removal leaves 5-9 at index 0 and 12-14 at index 1.
    pick(3);
    ASSERT_EQ(2, f->nuser_segments);
    EXPECT_EQ(5, f->user_segments[0].first);
    EXPECT_EQ(12, f->user_segments[1].first);
    f->seg_delete_mode = 0;

    // Rotation segments.
    f->rot_seg_mode = 1;
    f->nrot_segments = 2;
    f->rot_segments[0].first = 1;
    f->rot_segments[0].last = 4;
    f->rot_segments[1].first = 8;
    f->rot_segments[1].last = 12;
    // Cleared first so that a match proves the hit set it, and cleared again afterwards because it
    // points into f, which dies with the test.
    protseg_global = nullptr;
    pick(9);
    EXPECT_EQ(&f->rot_segments[1], protseg_global);
    protseg_global = nullptr;
    listen_to_picks(nullptr);
}

// Pair picks have no count: the first row whose word is up runs. The rows with stem words stand
// before bp_pick, so stem_stack_pick and bp_pick together give row 3, not row 8.
TEST(PairPickTable, FirstRowWhoseWordIsUpRuns) {
    const struct {
        std::vector<frame_word> words;
        int row;
    } cases[] = {
        {{}, 0},
        {{&frame_rec::stem_pick}, 0},  // lookup only
        {{&frame_rec::color_stem_pick, &frame_rec::stem_pick}, 1},
        {{&frame_rec::hide_stem_pick}, 2},
        {{&frame_rec::stem_stack_pick, &frame_rec::bp_pick}, 3},
        {{&frame_rec::stem_length_pick}, 4},
        {{&frame_rec::pk_stack_pick}, 5},
        {{&frame_rec::stem_group_mode}, 6},
        {{&frame_rec::reg_stack_pick}, 7},
        {{&frame_rec::bp_pick}, 8},
        {{&frame_rec::tbp_pick}, 9},
    };
    for (const auto& c : cases) {
        auto f = std::make_unique<frame_t>();
        for (frame_word w : c.words) f.get()->*w = 1;
        EXPECT_EQ(c.row, pair_pick_row_for(*f));
    }
}

TEST(PairPick, MarksThePickedPairAndRemembersIt) {
    auto f = hairpin();
    f->bp_pick = 1;
    picked_basepair_action(f.get(), 3, 1);
    // picked_pair holds the pair's index plus one, so 0 can mean that no pair is picked; index 3
    // gives 4. picked_tpair follows the same rule.
    EXPECT_EQ(4, f->picked_pair);
    EXPECT_EQ(1, f->pairs[3].picked);
    EXPECT_EQ(0, f->pairs[2].picked);

    // bp_pick is row 8 and tbp_pick row 9, so bp_pick has to be down for the tertiary row to be
    // reached.
    f->bp_pick = 0;
    f->tbp_pick = 1;
    f->ntpairs = 1;
    f->tpairs[1].base5 = 6;
    f->tpairs[1].base3 = 14;
    picked_basepair_action(f.get(), 1, 1);
    EXPECT_EQ(2, f->picked_tpair);
    EXPECT_EQ(1, f->tpairs[1].picked);

    pair_pick_miss(f.get());
    EXPECT_EQ(0, f->picked_pair + f->picked_tpair);
}

TEST(PairPick, BranchPickSelectsTheStemOfThePair) {
    auto f = make_layout_frame(30, {{1, 30}, {2, 29}, {5, 12}, {6, 11}, {15, 25}, {16, 24}});
    f->has_2D = 1;
    f->branch_pick = f->bp_pick = 1;
    const int p = 6;  // 16-24, the third stem
    picked_basepair_action(f.get(), p, 1);
    EXPECT_EQ(get_picked_stem(f.get(), p), f->branch_sel);
    // Going through the stem's first pair checks the choice without assuming a stem number: the
    // stem of 16-24 starts with 15-25.
    EXPECT_EQ(15, f->pairs[f->stems[f->branch_sel].first_pair].base5);
    EXPECT_EQ(p + 1, f->picked_pair);
}

// Two crossing stems, 1-20/2-19/3-18 and 10-30/11-29/12-28, with the inner
// pair 3-18 of the first marked compacted.
std::unique_ptr<frame_t> pseudoknot_with_compacted_inner_pair() {
    // The stems cross because 1 < 10 < 20 < 30. The mark on pair 3 is set after the layout is
    // made; get_picked_stem then gives 0 for pair 3 but still finds a stem for pair 2.
    auto f = make_layout_frame(30, {{1, 20}, {2, 19}, {3, 18}, {10, 30}, {11, 29}, {12, 28}});
    f->has_2D = 1;
    f->pairs[3].compact = 1;
    return f;
}

TEST(PairPick, APairInNoStemIsAMissNotAnExit) {
    auto f = pseudoknot_with_compacted_inner_pair();
    int partnered = 0;
    for (int s = 1; s <= f->nstems; s++) partnered += f->stems[s].pk_partner != 0;
    // The crossing must have been recognised for the later checks to be about a pseudoknot, so the
    // test stops here if no stem has a partner.
    ASSERT_GT(partnered, 0) << "the two stems cross";
    EXPECT_EQ(0, get_picked_stem(f.get(), 3));
    EXPECT_NE(0, get_picked_stem(f.get(), 2));

    // With each stem word alone (stem_pick down), the lookup is made and
    // finds nothing: the pick is a miss.
    for (frame_word w : {&frame_rec::pk_stack_pick, &frame_rec::stem_group_mode, &frame_rec::branch_pick,
                         &frame_rec::color_stem_pick, &frame_rec::reg_stack_pick}) {
        frame_t& g = *f;
        g.*w = 1;
        g.bp_pick = 1;
        // A stale value is planted so that the 0 expected below shows the miss clearing it.
        // bp_pick is up as well, so if the search went on to row 8 the pair would be marked.
        g.picked_pair = 9;
        g.branch_sel = 0;
        picked_basepair_action(&g, 3, 1);
        EXPECT_EQ(0, g.picked_pair);
        EXPECT_EQ(0, g.branch_sel);
        EXPECT_EQ(0, g.pairs[3].picked);  // no row ran
        // The frame is shared by all turns of the loop, so the word is lowered before the next one
        // is tried.
        g.*w = 0;
    }
    // A stem pick's miss shows the whole molecule again.
    f->stem_stack_pick = 1;
    f->branch_stem = 1;
    picked_basepair_action(f.get(), 3, 1);
    EXPECT_EQ(0, f->branch_stem);
}

// The stacking breaks between 2-29 and 4-27, which gives one stem with two regions. The lookup
// packs stem and region into one integer: pair 4 is 5-26, so it unpacks to stem 1 and region index
// 1, counted from 0. Pair 9 does not exist and gives 0.
TEST(PairPick, RegionLookupNamesTheRegionAndItsStem) {
    // One stem with a bulge: regions 1-30/2-29 and 4-27/5-26.
    auto f = make_layout_frame(30, {{1, 30}, {2, 29}, {4, 27}, {5, 26}});
    ASSERT_EQ(1, f->nstems);
    ASSERT_EQ(2u, f->stems[1].regions.size());
    const std::int32_t r = get_picked_reg(f.get(), 4);
    EXPECT_EQ(1, region_ref_stem(r));
    EXPECT_EQ(1, region_ref_index(r));
    EXPECT_EQ(1, f->stems[1].regions[1].stem);
    EXPECT_EQ(0, get_picked_reg(f.get(), 9));
}
