// Crossing stems the layout cannot place: kept as tertiary pairs, as few as
// possible, with one warning line; placeable pseudoknots are laid out as
// before.
#include <gtest/gtest.h>

#include <string>

#include "model/crossing_stems.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "support/layout_svg.h"

namespace {

// An outer stem whose loop is too short to hold the pseudoknot inside it:
// 2 strand steps and the closing pair against a group of 15 helical steps
// (first stem 3-30..9-24, 7 pairs; second stem 15-57..23-49, 9 pairs).
pair_list unplaceable() {
    pair_list p = {{1, 60}, {2, 59}};
    for (int k = 0; k < 7; k++) p.push_back({3 + k, 30 - k});
    for (int k = 0; k < 9; k++) p.push_back({15 + k, 57 - k});
    return p;
}

std::string laid_out_with_messages(frame_t* f, int* ok) {
    testing::internal::CaptureStderr();
    *ok = layout_2D_or_demote(f);
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(CrossingStems, PlaceablePseudoknotIsLaidOutAsBefore) {
    const pair_list htype = {{1, 20}, {2, 19}, {3, 18}, {8, 28}, {9, 27}, {10, 26}};
    auto plain = make_layout_frame(30, htype);
    auto f = make_layout_frame(30, htype);
    ASSERT_EQ(layout_2D(plain.get()), 1);
    int ok = 0;
    EXPECT_EQ(laid_out_with_messages(f.get(), &ok), "");
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(f->npairs, 6);
    EXPECT_EQ(f->ntpairs, 0);
    for (int i = 0; i <= f->len + 1; i++) {
        EXPECT_EQ(plain->xy[i][0], f->xy[i][0]) << i;
        EXPECT_EQ(plain->xy[i][1], f->xy[i][1]) << i;
    }
}

TEST(CrossingStems, UnplaceableStemBecomesTertiaryPairs) {
    auto f = make_layout_frame(60, unplaceable());
    {
        auto g = make_layout_frame(60, unplaceable());
        hold_layout_messages(true);
        EXPECT_EQ(layout_2D(g.get()), 0);  // what used to refuse the frame
        hold_layout_messages(false);
    }
    int ok = 0;
    const std::string err = laid_out_with_messages(f.get(), &ok);
    ASSERT_EQ(ok, 1) << err;
    // The first stem has fewer pairs than the second: it is the one kept
    // apart, and the message says so on one line.
    EXPECT_EQ(err, "pairs 3-30 (7 pairs) kept as tertiary contacts: pseudoknot not placed\n");
    ASSERT_EQ(f->ntpairs, 7);
    ASSERT_EQ(f->ntpairs_saved, 7);
    for (int k = 1; k <= 7; k++) {
        EXPECT_EQ(f->tpairs[k].base5, 2 + k);
        EXPECT_EQ(f->tpairs[k].base3, 31 - k);
        EXPECT_EQ(f->tpairs_saved[k].base5, 2 + k);
    }
    EXPECT_GE(f->tpair_cap, f->ntpairs + 50);
    ASSERT_EQ(f->npairs, 11);
    EXPECT_EQ(f->npairs_saved, 11);
    for (int k = 1; k <= f->npairs; k++) EXPECT_FALSE(f->pairs[k].base5 >= 3 && f->pairs[k].base5 <= 9) << k;
    // What stays is one nested structure, laid out soundly.
    EXPECT_EQ(crossings_are_pseudoknots(f.get()), 1);
    for (int s = 1; s <= f->nstems; s++) EXPECT_EQ(f->stems[s].pk_partner, 0) << s;
    EXPECT_TRUE(layout_problems(*f, 1.0f).empty());
}

TEST(CrossingStems, WarningLineNamesEveryStemKeptApart) {
    // Pairs 1-based in a list; the stems are its runs.
    std::vector<pair_rec> pairs(5);
    const int bases[4][2] = {{12, 40}, {13, 39}, {50, 80}, {51, 79}};
    for (int k = 0; k < 4; k++) {
        pairs[k + 1].base5 = bases[k][0];
        pairs[k + 1].base3 = bases[k][1];
    }
    EXPECT_EQ(demotion_message(pairs, {{1, 2}, {3, 3}}),
              "pairs 12-40 (2 pairs), 50-80 (1 pair) kept as tertiary contacts: pseudoknot not placed");
}
