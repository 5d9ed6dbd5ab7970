// Stem compaction and decompaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "model/compaction.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "support/layout_svg.h"
#include "support/test_support.h"

namespace {

using pair_set = std::set<std::pair<int, int>>;

pair_set added_pairs(const frame_t& f) {
    pair_set s;
    for (int k = 1; k <= f.npairs; k++)
        if (f.pairs[k].compaction_added) s.insert({f.pairs[k].base5, f.pairs[k].base3});
    return s;
}

// Every base in at most one secondary pair; the list sorted by 5' base once
// the compaction has sorted it.
void expect_sound_list(const frame_t& f, bool sorted = true) {
    std::vector<int> uses(f.len + 2, 0);
    for (int k = 1; k <= f.npairs; k++) {
        EXPECT_LE(++uses[f.pairs[k].base5], 1) << "base " << f.pairs[k].base5;
        EXPECT_LE(++uses[f.pairs[k].base3], 1) << "base " << f.pairs[k].base3;
        if (sorted && k > 1) {
            EXPECT_LT(f.pairs[k - 1].base5, f.pairs[k].base5);
        }
    }
}

TEST(Compaction, HairpinsNarrowToThreeOrFourBases) {
    struct {
        int unpaired, added;
    } cases[] = {{3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {12, 4}};
    for (const auto& c : cases) {
        const int L = c.unpaired + 4;  // pairs (1, L) and (2, L-1)
        auto f = make_layout_frame(L, {{1, L}, {2, L - 1}});
        ASSERT_EQ(compact_frame(f.get()), 1);
        const pair_set a = added_pairs(*f);
        EXPECT_EQ(static_cast<int>(a.size()), c.added) << c.unpaired;
        for (int j = 1; j <= c.added; j++) EXPECT_EQ(a.count({2 + j, L - 1 - j}), 1u) << c.unpaired;
        const pair_rec& in = f->pairs[f->stems[1].last_pair];
        EXPECT_EQ(in.base3 - in.base5 - 1, c.added ? 4 - c.unpaired % 2 : c.unpaired);
        EXPECT_EQ(f->nstems, 1);
    }
}

TEST(Compaction, InteriorLoopsFillTheirShorterSide) {
    // P = (2, 29); Q = (6, 23): 3 unpaired bases on the 5' side, 5 on the 3'.
    auto f = make_layout_frame(30, {{1, 30}, {2, 29}, {6, 23}, {7, 22}});
    ASSERT_EQ(f->stems[1].nregions, 2);
    compact_region(f.get(), 0, f->stems[1].regions);
    EXPECT_EQ(added_pairs(*f), (pair_set{{3, 26}, {4, 25}, {5, 24}}));
    // The 5' side filled completely, stacked on Q; 27 and 28 stay by P.

    // A bulge (one side empty) gets none.
    auto g = make_layout_frame(30, {{1, 30}, {2, 29}, {3, 25}, {4, 24}});
    ASSERT_EQ(g->stems[1].nregions, 2);
    compact_region(g.get(), 0, g->stems[1].regions);
    EXPECT_TRUE(added_pairs(*g).empty());

    // The longer side on 5': surplus by P on the 5' strand.
    auto h = make_layout_frame(30, {{1, 30}, {2, 29}, {8, 26}, {9, 25}});
    compact_region(h.get(), 0, h->stems[1].regions);
    EXPECT_EQ(added_pairs(*h), (pair_set{{6, 28}, {7, 27}}));
}

TEST(Compaction, CompactThenDecompactGivesTheListBack) {
    const pair_list p = {{1, 60}, {2, 59}, {5, 52}, {6, 51}, {9, 20}, {10, 19}, {24, 44},
                         {25, 43}, {70, 90}, {71, 89}};
    auto f = make_layout_frame(95, p);
    // A user's G-U pair is marked like a compaction pair, but not added by it.
    f->pairs[3].compact = 1;
    f->pairs[3].inactive = 1;
    const std::vector<pair_rec> before(f->pairs.begin(), f->pairs.begin() + f->npairs + 1);
    ASSERT_EQ(compact_frame(f.get()), 1);
    EXPECT_GT(added_pairs(*f).size(), 5u);
    expect_sound_list(*f);
    ASSERT_EQ(layout_2D(f.get()), 1);
    ASSERT_EQ(decompact_frame(f.get()), 1);
    ASSERT_EQ(f->npairs + 1, static_cast<int>(before.size()));
    for (int k = 1; k <= f->npairs; k++) {
        EXPECT_EQ(f->pairs[k].base5, before[k].base5) << k;
        EXPECT_EQ(f->pairs[k].base3, before[k].base3) << k;
        EXPECT_EQ(f->pairs[k].compact, before[k].compact) << k;
        EXPECT_EQ(f->pairs[k].inactive, before[k].inactive) << k;
        EXPECT_EQ(f->pairs[k].voided, 0) << k;
    }
    EXPECT_EQ(f->pairs[3].compact, 1) << "the user's pair stays";
    ASSERT_EQ(layout_2D(f.get()), 1);
}

TEST(Compaction, BranchingLoopWithoutFreeBasesGetsNoExtension) {
    // Stems 3-14 and 15-28 fill the loop of 2-29 without a base between.
    auto f = make_layout_frame(30, {{1, 30}, {2, 29}, {3, 14}, {4, 13}, {15, 28}, {16, 27}});
    ASSERT_EQ(f->stems[1].nincl, 2);
    compact_bifloop(f.get(), 1);
    EXPECT_TRUE(added_pairs(*f).empty());
}

TEST(Compaction, OverlapOnTheClosingStems3SideIsCut) {
    // The closing stem's 3' side and the last inner stem's would overlap.
    auto f = make_layout_frame(50, {{1, 50}, {2, 49}, {6, 14}, {7, 13}, {18, 46}, {19, 45}});
    testing::internal::CaptureStderr();
    compact_bifloop(f.get(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error in compact_bifloop(1), diff = 2"), std::string::npos) << err;
    EXPECT_EQ(added_pairs(*f), (pair_set{{3, 48}, {4, 47}, {5, 15}}));
    expect_sound_list(*f, false);
}

// The exhaustive search as the loop's limits define it, without shortcuts:
// the best total over every choice, the smallest extension among ties.
std::vector<int> reference_extensions(const frame_t& f, int s) {
    const stem_t& S = f.stems[s];
    const int n = S.nincl;
    const int b5s = f.pairs[S.last_pair].base5, b3s = f.pairs[S.last_pair].base3;
    auto o5 = [&](int k) { return f.pairs[f.stems[S.incl[k - 1]].first_pair].base5; };
    auto o3 = [&](int k) { return f.pairs[f.stems[S.incl[k - 1]].first_pair].base3; };
    auto limit = [&](int d, int a) {
        int A, B;
        if (d == 0) A = o5(1) - b5s, B = b3s - o3(n);
        else if (d < n) A = o5(d) - a, B = o5(d + 1) - o3(d);
        else A = o5(n) - a, B = b3s - o3(n);
        return std::max(0, std::min(A, B) - 1);
    };
    std::map<std::pair<int, int>, int> best;
    std::function<int(int, int)> search = [&](int d, int a) {
        const int L = limit(d, a);
        if (d == n) {
            best[{d, L}] = L;
            return L;
        }
        int total = -1, bi = 0;
        for (int i = 0; i <= L; i++) {
            const int t = i + search(d + 1, d == 0 ? b5s + i : o3(d) + i);
            if (t > total) total = t, bi = i;
        }
        best[{d, L}] = bi;
        return total;
    };
    search(0, 0);
    std::vector<int> x(n + 1);
    int a = 0;
    for (int d = 0; d <= n; d++) {
        x[d] = best[{d, limit(d, a)}];
        a = d == 0 ? b5s + x[d] : o3(d) + x[d];
    }
    const int diff = x[n] + x[0] + o3(n) - b3s + 1;
    if (diff > 0) x[n] -= diff;
    return x;
}

TEST(Compaction, BranchingLoopSearchMatchesTheExhaustiveOne) {
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 60; trial++) {
        // Closing stem 1-2 / .., n inner hairpin stems with random gaps.
        const int n = 2 + static_cast<int>(rng() % 4);
        pair_list p = {{1, 0}, {2, 0}};
        int b = 2;
        for (int k = 0; k < n; k++) {
            b += 1 + static_cast<int>(rng() % 6);
            const int len = 2 + static_cast<int>(rng() % 3);
            for (int j = 0; j < len; j++) p.push_back({b + j, b + 2 * len + 4 - j});
            b += 2 * len + 4;
        }
        b += 1 + static_cast<int>(rng() % 6);
        p[1].second = b;
        p[0].second = b + 1;
        auto f = make_layout_frame(b + 1, p);
        ASSERT_EQ(f->stems[1].nincl, n) << trial;
        const std::vector<int> x = reference_extensions(*f, 1);
        testing::internal::CaptureStderr();
        compact_bifloop(f.get(), 1);
        testing::internal::GetCapturedStderr();
        pair_set expect;
        const pair_rec in = f->pairs[f->stems[1].last_pair];
        for (int j = 1; j <= x[0]; j++) expect.insert({in.base5 + j, in.base3 - j});
        for (int k = 1; k <= n; k++) {
            const pair_rec o = f->pairs[f->stems[f->stems[1].incl[k - 1]].first_pair];
            for (int j = 1; j <= x[k]; j++) expect.insert({o.base5 - j, o.base3 + j});
        }
        EXPECT_EQ(added_pairs(*f), expect) << trial;
        expect_sound_list(*f, false);
    }
}

TEST(Compaction, WideLoopOfTwentyStemsAndLongStrands) {
    // 20 inner stems with strands of 60 bases: beyond the fixed tables of old.
    pair_list p = {{1, 0}, {2, 0}};
    int b = 2;
    for (int k = 0; k < 20; k++) {
        b += 60;
        for (int j = 0; j < 3; j++) p.push_back({b + j, b + 12 - j});
        b += 12;
    }
    b += 61;
    p[1].second = b;
    p[0].second = b + 1;
    auto f = make_layout_frame(b + 1, p);
    ASSERT_EQ(f->stems[1].nincl, 20);
    ASSERT_EQ(compact_frame(f.get()), 1);
    expect_sound_list(*f);
    EXPECT_GT(added_pairs(*f).size(), 20u * 20u);
}

TEST(Compaction, PseudoknotInAMultiloopKeepsItsPartnersBases) {
    // Loop of 2-79 holds the pseudoknot 5-7/28-30 x 15-17/43-45 and stem 55-70.
    auto f = make_layout_frame(80, {{1, 80}, {2, 79}, {5, 30}, {6, 29}, {7, 28}, {15, 45},
                                    {16, 44}, {17, 43}, {55, 70}, {56, 69}});
    ASSERT_EQ(f->stems[1].nincl, 2);
    ASSERT_NE(f->stems[2].pk_partner, 0);
    ASSERT_EQ(compact_frame(f.get()), 1);
    expect_sound_list(*f);
    for (const auto& q : added_pairs(*f)) {
        EXPECT_FALSE(q.first >= 43 && q.first <= 45) << q.first;
        EXPECT_FALSE(q.second >= 43 && q.second <= 45) << q.second;
    }
    EXPECT_EQ(layout_2D(f.get()), 1);
}

TEST(Compaction, PseudoknotGap) {
    pair_list p;
    for (int k = 0; k < 5; k++) p.push_back({2 + k, 20 - k});
    for (int k = 0; k < 6; k++) p.push_back({9 + k, 33 - k});
    auto f = make_layout_frame(34, p);
    EXPECT_EQ(pknot_gap_test(f.get(), 1), 1);  // 16 - 14 - 1
    EXPECT_EQ(pknot_gap_test(f.get(), 2), 1);
    auto g = make_layout_frame(20, {{2, 19}, {3, 18}});
    EXPECT_EQ(pknot_gap_test(g.get(), 1), 0);
}

TEST(Compaction, SlotCommandsTouchTheFramesAsked) {
    const pair_list p = {{1, 30}, {2, 29}, {3, 28}};  // a hairpin of 24 bases
    new_slot_frames(0, 2);
    for (int h = 0; h < 2; h++) Model[0][h] = std::move(*make_layout_frame(30, p));
    set_current_frame(0, 1);
    int slot = 0;
    test_ui shown;
    shown.record();
    using change = std::pair<int, slot_change>;
    const change relaid{0, slot_change::layout_2D};

    EXPECT_EQ(compact_stems(&slot, 1, 0), 1);
    EXPECT_EQ(Model[0][0].npairs, 3);
    EXPECT_EQ(Model[0][1].npairs, 13);
    EXPECT_EQ(shown.changes, std::vector<change>{relaid});
    EXPECT_EQ(layout_problems(Model[0][1], 5.57f / 2), std::vector<std::string>{});

    EXPECT_EQ(compact_stems(&slot, 0, 1), 1);  // no redraw
    EXPECT_EQ(Model[0][0].npairs, 13);
    EXPECT_EQ(shown.changes.size(), 1u);

    EXPECT_EQ(decompact_stems(&slot, 1), 1);  // always redraws
    EXPECT_EQ(Model[0][0].npairs, 3);
    EXPECT_EQ(Model[0][1].npairs, 3);
    EXPECT_EQ(shown.changes, std::vector<change>(2, relaid));
    delete_model(0);
}

}  // namespace

// A pseudoknot's stem grows into its loop towards its partner by as many
// pairs as the partner has, at most the free bases before its first inner
// element (first stem) or after its last (second stem), stopping at a
// paired base.
TEST(Compaction, PseudoknotStemExtension) {
    // Stem 1 (3..5 x 12..14) crosses stem 2 (8..10 x 20..22).
    const pair_list p = {{3, 14}, {4, 13}, {5, 12}, {8, 22}, {9, 21}, {10, 20}};
    struct {
        int stem, added;
        pair_set want;
    } const cases[] = {
        // Room 6..7 before stem 2; (7, 10) would take a paired base.
        {1, 1, {{6, 11}}},
        // Room 15..19 after stem 1; (12, 18) would take a paired base.
        {2, 1, {{11, 19}}},
    };
    for (const auto& c : cases) {
        auto f = make_layout_frame(24, p);
        ASSERT_EQ(f->stems[1].pk_partner, 2);
        testing::internal::CaptureStderr();
        EXPECT_EQ(extend_pknot_stem(f.get(), c.stem), c.added) << c.stem;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(added_pairs(*f), c.want) << c.stem;
        expect_sound_list(*f);
        EXPECT_EQ(f->nstems, 2);
        EXPECT_EQ(f->stems[1].pk_partner, 2);
        EXPECT_EQ(f->stems[c.stem].last_pair - f->stems[c.stem].first_pair + 1, 4);
    }
    auto g = make_layout_frame(20, {{2, 19}, {3, 18}});
    EXPECT_EQ(extend_pknot_stem(g.get(), 1), 0);  // no partner
    EXPECT_EQ(g->npairs, 2);
}
