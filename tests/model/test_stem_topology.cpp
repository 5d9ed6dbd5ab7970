// Stems, regions, the inclusion tree, pseudoknots, stacking and the pair-list
// edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/stem_topology.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

// A frame of len bases whose secondary list holds the pairs, sorted.
std::unique_ptr<frame_t> frame_of(int len, pairs_t pairs, const std::vector<int>& compact = {}) {
    // Slot 0 of the pair list stays zeroed here and the real pairs fill slots 1..npairs, because
    // the topology build uses entry 0 for the pair that encloses the whole chain. The capacity
    // leaves 400 entries beyond the pairs in use.
    auto f = std::make_unique<frame_t>();
    f->len = len;
    std::sort(pairs.begin(), pairs.end());
    f->npairs = static_cast<int>(pairs.size());
    f->pair_cap = f->npairs + 400;
    f->pairs.assign(static_cast<size_t>(f->pair_cap), pair_rec{});
    for (size_t e = 0; e < pairs.size(); e++) {
        f->pairs[e + 1].base5 = pairs[e].first;
        f->pairs[e + 1].base3 = pairs[e].second;
    }
    // These indices are 1-based positions after the sort, not positions in the caller's list: {4}
    // in the FindStems table flags (17,25), the fourth pair by 5' base.
    for (int e : compact) f->pairs[e].compact = 1;
    return f;
}

// Builds a frame that is expected to succeed. EXPECT is used since ASSERT cannot stand in a
// function that returns a value, so on failure the caller still gets the frame and the refusal
// text is printed. Tests of refused input call frame_of and the rebuild themselves.
std::unique_ptr<frame_t> built(int len, const pairs_t& pairs, const std::vector<int>& compact = {}) {
    auto f = frame_of(len, pairs, compact);
    std::string why;
    EXPECT_EQ(rebuild_stem_topology(f.get(), &why), 1) << why;
    return f;
}

// Copies just the first nincl entries, the part of the fixed array in use.
std::vector<int> incl_of(const frame_t& f, int s) {
    return std::vector<int>(f.stems[s].incl, f.stems[s].incl + f.stems[s].nincl);
}

// Starts at stem 1: stem 0 stands for the exterior loop and holds no pair of the input.
std::vector<std::pair<int, int>> stem_ranges(const frame_t& f) {
    std::vector<std::pair<int, int>> r;
    for (int s = 1; s <= f.nstems; s++) r.emplace_back(f.stems[s].first_pair, f.stems[s].last_pair);
    return r;
}

// (1,20), (2,19), (3,18), (5,16), (6,15): one stem across a bulge.
const pairs_t bulge_stem = {{1, 20}, {2, 19}, {3, 18}, {5, 16}, {6, 15}};

// The expected stems are ranges of pair indices, not bases. In the crossing case {6, 6} is the
// sixth pair, (10,30), which forms a stem of its own.
struct StemCase {
    const char* what;
    int len;
    pairs_t pairs;
    std::vector<int> compact;                  // pair indices flagged as compaction pairs
    std::vector<std::pair<int, int>> stems;    // (first_pair, last_pair) of stems 1..n
};

// A gap between successive pairs keeps a stem whole as long as no base in it belongs to another
// pair. From (2,19) to (5,16) the gap holds 3, 4 on the 5' side and 17, 18 on the 3' side; a pair
// at 17 cuts the stem there, unless that pair is flagged as compaction.
TEST(FindStems, CutsThePairListIntoStems) {
    pairs_t with_crossing = bulge_stem;
    with_crossing.push_back({10, 30});
    const std::vector<StemCase> cases = {
        {"bulge with no other base in its gap", 25, bulge_stem, {}, {{1, 5}}},
        {"a crossing pair starts a second stem", 35, with_crossing, {}, {{1, 5}, {6, 6}}},
        {"base 17 of a later pair lies in the gap 16..19", 30, {{1, 20}, {2, 19}, {5, 16}, {17, 25}}, {},
         {{1, 2}, {3, 3}, {4, 4}}},
        {"a compaction pair is not seen by the gap test", 30, {{1, 20}, {2, 19}, {5, 16}, {17, 25}}, {4},
         {{1, 3}, {4, 4}}},
        {"two hairpins side by side", 40, {{1, 10}, {2, 9}, {21, 30}, {22, 29}}, {}, {{1, 2}, {3, 4}}},
        {"no pairs", 12, {}, {}, {}},
    };
    for (const StemCase& c : cases) {
        auto f = built(c.len, c.pairs, c.compact);
        EXPECT_EQ(f->nstems, static_cast<int>(c.stems.size())) << c.what;
        EXPECT_EQ(stem_ranges(*f), c.stems) << c.what;
        // Slot 0 and stems 1..nstems take nstems + 1 places, so at least two spare slots must
        // follow them.
        EXPECT_GE(f->stems.size(), static_cast<size_t>(f->nstems) + 3) << c.what;
        // Entry 0 becomes a virtual pair 0-(len + 1) around the chain, and stem 0 is built on it
        // with one region 0..0. The exterior loop can then be handled like a loop closed by a real
        // pair.
        EXPECT_EQ(f->pairs[0].base5, 0) << c.what;
        EXPECT_EQ(f->pairs[0].base3, c.len + 1) << c.what;
        ASSERT_EQ(f->stems[0].regions.size(), 1u) << c.what;
        EXPECT_EQ(f->stems[0].regions[0].first_pair, 0) << c.what;
        EXPECT_EQ(f->stems[0].regions[0].last_pair, 0) << c.what;
        for (int s = 0; s <= f->nstems; s++) {
            // The working colour is checked just for stems without a partner, since pseudoknot
            // stems are recoloured. The saved colour must keep its default in both cases.
            if (f->stems[s].pk_partner == 0) {
                EXPECT_EQ(f->stems[s].color[0].value, 125) << c.what;
            }
            EXPECT_EQ(f->stems[s].color_saved[0].value, 125) << c.what;
            EXPECT_EQ(f->stems[s].color_saved[1].value, 255) << c.what;
            EXPECT_EQ(f->stems[s].color_saved[2].value, 255) << c.what;
            EXPECT_EQ(f->stems[s].ob_factor, 1.0f) << c.what;
            EXPECT_EQ(f->stems[s].nregions, static_cast<int>(f->stems[s].regions.size())) << c.what;
        }
    }
}

// A bulge that does not cut a stem still ends a region. Here base 4 and base 17 are unpaired
// between (3,18) and (5,16), so pairs 1..5 give regions 1..3 and 4..5.
TEST(FindRegions, SplitsAStemAtEveryGap) {
    auto f = built(25, bulge_stem);
    const auto& r = f->stems[1].regions;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first_pair, 1);  // (1,20)..(3,18)
    EXPECT_EQ(r[0].last_pair, 3);
    EXPECT_EQ(r[1].first_pair, 4);  // (5,16)..(6,15)
    EXPECT_EQ(r[1].last_pair, 5);
    EXPECT_EQ(r[0].stacked_prev + r[0].stacked_next + r[1].stacked_prev + r[1].stacked_next, 0);

    // Interior loop and bulge: three regions in one stem.
    auto g = built(34, {{1, 34}, {2, 33}, {3, 32}, {4, 31}, {5, 30}, {8, 26}, {9, 25}, {10, 24}, {11, 23},
                        {13, 22}, {14, 21}, {15, 20}});
    // The breaks are the interior loop from (5,30) to (8,26) and the bulge at base 12 between
    // (11,23) and (13,22), leaving regions of 5, 4 and 3 pairs.
    ASSERT_EQ(g->nstems, 1);
    EXPECT_EQ(g->stems[1].nregions, 3);
}

// Pair (10,30) starts in the hairpin loop of stem 1, inside (6,15), and ends beyond base 20, so
// the two stems cross.
TEST(InclusionTree, MarksTheCrossingStemAsPseudoknot) {
    pairs_t p = bulge_stem;
    p.push_back({10, 30});
    auto f = built(35, p);
    const stem_t& a = f->stems[1];
    const stem_t& b = f->stems[2];
    // The exterior loop lists the first stem alone. The second is reached through stem 1, which is
    // also its parent, while its own entry 0 points back to stem 1. A walk down these lists must
    // therefore test for the partner or it would go round in a circle.
    EXPECT_EQ(incl_of(*f, 0), std::vector<int>({1}));
    EXPECT_EQ(incl_of(*f, 1), std::vector<int>({2}));
    EXPECT_EQ(incl_of(*f, 2), std::vector<int>({1}));  // entry 0 of the second stem: its partner
    EXPECT_EQ(a.pk_partner, 2);
    EXPECT_EQ(a.pk_second, 0);
    EXPECT_EQ(a.pk_place, 0);
    EXPECT_EQ(b.pk_partner, 1);
    EXPECT_EQ(b.pk_second, 1);
    EXPECT_EQ(a.parent, 0);
    EXPECT_EQ(b.parent, 1);
    // Extensions: first stem 10 - 6 - 1 = 3; second stem 30 - 20 - 1 = 9 > 5 + 2, so 5.
    EXPECT_EQ(a.pk_ext_fwd, 3);
    // Each stem of the knot is extended in one direction: the first forward, the second backward,
    // with the other value left at 0.
    EXPECT_EQ(a.pk_ext_bwd, 0);
    EXPECT_EQ(b.pk_ext_bwd, 5);
    EXPECT_EQ(b.pk_ext_fwd, 0);
    // Colours red and yellow; the saved colours keep the default.
    EXPECT_EQ(a.color[0].value, 255);
    EXPECT_EQ(a.color[1].value, 0);
    EXPECT_EQ(a.color[2].value, 0);
    EXPECT_EQ(b.color[1].value, 255);
    EXPECT_EQ(b.color[2].value, 0);
    EXPECT_EQ(a.color_saved[0].value, 125);
    // The crossing stems count as stacked throughout, so both flags are set on each region, even
    // at the outer ends. Without a pseudoknot the same bulge stem has these flags at 0, as the
    // FindRegions test shows.
    for (const stem_t* s : {&a, &b}) {
        for (const region_rec& r : s->regions) {
            EXPECT_EQ(r.stacked_prev, 1);
            EXPECT_EQ(r.stacked_next, 1);
        }
    }
    EXPECT_EQ(a.stack_inner, 2);
    EXPECT_EQ(b.stack_inner, 1);
}

TEST(InclusionTree, MultibranchLoopListsItsStems5To3) {
    // Cloverleaf: acceptor stem closing a four-way junction.
    auto f = built(76, {{1, 72}, {2, 71}, {3, 70}, {4, 69}, {5, 68}, {6, 67}, {7, 66}, {10, 25}, {11, 24}, {12, 23},
                        {13, 22}, {27, 43}, {28, 42}, {29, 41}, {30, 40}, {31, 39}, {49, 65}, {50, 64},
                        {51, 63}, {52, 62}, {53, 61}});
    ASSERT_EQ(f->nstems, 4);
    EXPECT_EQ(incl_of(*f, 0), std::vector<int>({1}));
    EXPECT_EQ(incl_of(*f, 1), std::vector<int>({2, 3, 4}));
    for (int s = 2; s <= 4; s++) EXPECT_EQ(f->stems[s].parent, 1);
    find_nbr_nos(f.get(), 0);
    // -1 stands on the side where the next stem is the enclosing one: stem 2 has it on the 5'
    // side, stem 4 on the 3' side. Stem 1 is alone in the exterior loop and has 0 on both sides.
    const std::vector<std::pair<int, int>> nbrs = {{0, 0}, {-1, 3}, {2, 4}, {3, -1}};  // stems 1..4
    for (int s = 1; s <= 4; s++) {
        EXPECT_EQ(f->stems[s].nbr5, nbrs[s - 1].first) << "stem " << s;
        EXPECT_EQ(f->stems[s].nbr3, nbrs[s - 1].second) << "stem " << s;
    }
}

// Two H-type pseudoknots side by side in the exterior loop: A = stem 1 with
// partner P = stem 2, B = stem 3 with partner stem 4; B starts `gap` bases
// after the 3' base of P's outermost pair (18).
std::unique_ptr<frame_t> two_pseudoknots(int gap) {
    // The second knot is laid out for b = 21 and moved as a whole by d, so its inner geometry does
    // not depend on the gap. Gap 3 gives d = 0 and B = 21-33; gap 4 gives d = 1, B = 22-34 and a
    // chain of 42 bases.
    const int b = 18 + gap;
    const int d = b - 21;
    return built(41 + d, {{1, 13}, {2, 12}, {3, 11}, {6, 18}, {7, 17}, {8, 16}, {b, 33 + d}, {b + 1, 32 + d},
                          {b + 2, 31 + d}, {26 + d, 38 + d}, {27 + d, 37 + d}, {28 + d, 36 + d}});
}

// Gaps 3 and 4 lie on either side of the limit. The distance counts from base 18, the 3' end of
// partner stem 2, and not from stem 1, which ends at 13.
TEST(Stacking, PartnerAndNextPseudoknotStackWhenTheGapIsBelowFour) {
    for (int gap : {3, 4}) {
        auto f = two_pseudoknots(gap);
        ASSERT_EQ(f->nstems, 4);
        // Only the first stem of each knot is listed, and place in the pseudoknot list is the
        // index into this list, counted from 0.
        ASSERT_EQ(incl_of(*f, 0), std::vector<int>({1, 3}));
        ASSERT_EQ(f->stems[1].pk_partner, 2);
        ASSERT_EQ(f->stems[3].pk_partner, 4);
        const loop_param_rec& L = f->stems[0].loop;
        ASSERT_EQ(L.npk, 2);
        EXPECT_EQ(L.pk_list[0].place, 0);
        EXPECT_EQ(L.pk_list[0].stem, 1);
        EXPECT_EQ(L.pk_list[1].place, 1);
        EXPECT_EQ(L.pk_list[1].stem, 3);
        const bool stacks = gap == 3;
        // The link is mutual, and it joins stem 2, the partner, to stem 3. Side 2 records that the
        // stacked stem is the second one of its knot.
        EXPECT_EQ(f->stems[2].stack_link, stacks ? 3 : 0) << "gap " << gap;
        EXPECT_EQ(f->stems[2].stack_side, stacks ? 2 : 0) << "gap " << gap;
        EXPECT_EQ(f->stems[3].stack_link, stacks ? 2 : 0) << "gap " << gap;

        find_nbr_nos(f.get(), 0);
        find_pk_cord_types(f.get(), 0);
        // Neighbours are the listed stems, so stem 1 has stem 3 at its 3' side although its
        // partner lies between them. The cord type is set on stem 1, whose knot is followed by the
        // stacked one; stem 3 is last and keeps 0.
        EXPECT_EQ(f->stems[1].nbr3, 3);
        EXPECT_EQ(f->stems[3].nbr5, 1);
        EXPECT_EQ(f->stems[1].pk_cord_type, stacks ? 1 : 0) << "gap " << gap;
        EXPECT_EQ(f->stems[3].pk_cord_type, 0) << "gap " << gap;
    }
}

TEST(Stacking, EmptiesTheUserStemStackingList) {
    auto f = built(40, {{1, 10}, {2, 9}, {21, 30}, {22, 29}});
    // The count is set by hand, with one entry filled, to show that it is reset whatever the list
    // held.
    f->nstem_stack = 3;
    f->stem_stack[0] = {1, 2};
    specify_stacking(f.get());
    EXPECT_EQ(f->nstem_stack, 0);
    // Stem 0 with one plain inner stem gets no pseudoknot list.
    auto g = built(20, {{1, 20}, {2, 19}});
    EXPECT_EQ(g->stems[0].loop.npk, 0);
}

// The sizes are the limit itself, one above it and twice it. The last one shows that the list
// stops at MAX_INCL instead of growing with the input.
TEST(InclusionTree, RefusesALoopOfMoreThanTwentyStems) {
    for (int n : {20, 21, 40}) {
        pairs_t p;
        for (int h = 0; h < n; h++) {
            p.push_back({h * 10 + 1, h * 10 + 8});
            p.push_back({h * 10 + 2, h * 10 + 7});
        }
        auto f = frame_of(n * 10 + 5, p);
        std::string why;
        const int ok = rebuild_stem_topology(f.get(), &why);
        EXPECT_EQ(ok, n <= 20 ? 1 : 0) << n;
        // The stems are counted in full even when the rebuild is refused, so a return of 0 does
        // not mean an untouched frame.
        EXPECT_EQ(f->nstems, n);
        EXPECT_LE(f->stems[0].nincl, MAX_INCL);
        if (n > 20) { EXPECT_EQ(why, "The exterior loop holds more than 20 stems."); }

        // The same hairpins inside a closing stem.
        p.push_back({0, 0});
        // Moves the hairpins up one base to free base 1 for the closing pair. The placeholder
        // moves too, which is harmless as it is overwritten next. For n = 21 the closing pair is
        // 1-214, and the message must name it.
        for (auto& q : p) {
            q.first += 1;
            q.second += 1;
        }
        p.back() = {1, n * 10 + 4};
        auto g = frame_of(n * 10 + 6, p);
        EXPECT_EQ(rebuild_stem_topology(g.get(), &why), n <= 20 ? 1 : 0) << n;
        if (n > 20) { EXPECT_EQ(why, "The loop closed by the pair 1-" + std::to_string(n * 10 + 4) + " holds more than 20 stems."); }
        EXPECT_LE(g->stems[1].nincl, MAX_INCL);
    }
}

TEST(FreeStems, ReleasesRegionsAndStems) {
    auto f = built(25, bulge_stem);
    free_stems(f.get());
    EXPECT_TRUE(f->stems.empty());
    // The pair list survives the release, so the stems can be found again from it.
    find_stems(f.get());
    EXPECT_EQ(f->nstems, 1);
}

TEST(BaseValue, CodesAndTheStopOnAnUnknownLetter) {
    const std::vector<std::pair<char, int>> codes = {{'A', 0}, {'G', 1}, {'U', 2}, {'C', 3}, {'V', 4}};
    for (auto [c, v] : codes) EXPECT_EQ(base_value(c), v) << c;
    // An unknown letter ends the process with status 1, so this check runs in a child process and
    // matches the text on its stderr.
    EXPECT_EXIT(base_value('X'), testing::ExitedWithCode(1), "Error in base_value\\(\\): X");
}

// The comparator is passed straight to qsort, over a plain array from index 0. A frame's list
// would have to be sorted from entry 1 to keep entry 0 in place.
TEST(Bprcomp, SortsByTheFivePrimeBase) {
    std::vector<pair_rec> v(4, pair_rec{});
    const int b5[] = {30, 2, 17, 5};
    for (int i = 0; i < 4; i++) v[i].base5 = b5[i];
    std::qsort(v.data(), v.size(), sizeof(pair_rec), bprcomp);
    EXPECT_EQ(v[0].base5, 2);
    EXPECT_EQ(v[1].base5, 5);
    EXPECT_EQ(v[2].base5, 17);
    EXPECT_EQ(v[3].base5, 30);
}

// Entries 1..n of a list as (base5, base3, inactive, picked).
std::vector<std::array<int, 4>> entries(const std::vector<pair_rec>& v, int n) {
    std::vector<std::array<int, 4>> r;
    for (int e = 1; e <= n; e++) r.push_back({v[e].base5, v[e].base3, v[e].inactive, v[e].picked});
    return r;
}

TEST(PairListEdits, ActOnlyInTheirModeAndKeepTheOrder) {
    auto f = frame_of(40, {{1, 40}, {2, 39}, {3, 38}, {4, 37}});
    f->ntpairs = 3;
    f->tpairs.assign(10, pair_rec{});
    for (int e = 1; e <= 3; e++) f->tpairs[e] = f->pairs[e];
    for (auto* list : {&f->pairs, &f->tpairs}) {
        (*list)[2].picked = 1;
        (*list)[3].picked = 1;
    }
    const auto before = entries(f->pairs, 4);
    // Pairs 2 and 3 are picked but no mode word is raised, so nothing may change. The comparison
    // includes the picks, which must survive too.
    delete_picked_basepairs(f.get());  // bp_delete_mode 0
    inactivate_picked_basepairs(f.get());
    activate_picked_basepairs(f.get());
    EXPECT_EQ(entries(f->pairs, f->npairs), before);

    // The edit also clears the picks it used, which is why pair 3 is picked again below before it
    // is activated. Pair 2, no longer picked, stays inactive.
    f->bp_inactivate_mode = 1;
    inactivate_picked_basepairs(f.get());
    EXPECT_EQ(entries(f->pairs, 4), (std::vector<std::array<int, 4>>{
                                        {1, 40, 0, 0}, {2, 39, 1, 0}, {3, 38, 1, 0}, {4, 37, 0, 0}}));
    f->pairs[3].picked = 1;
    f->bp_activate_mode = 1;
    activate_picked_basepairs(f.get());
    EXPECT_EQ(f->pairs[3].inactive, 0);
    EXPECT_EQ(f->pairs[2].inactive, 1);

    // Deleting the first and last entries moves the survivors down to 1 and 2, in order and with
    // their inactive flags.
    f->pairs[1].picked = f->pairs[4].picked = 1;
    f->bp_delete_mode = 1;
    delete_picked_basepairs(f.get());
    EXPECT_EQ(entries(f->pairs, f->npairs), (std::vector<std::array<int, 4>>{{2, 39, 1, 0}, {3, 38, 0, 0}}));

    // Tertiary twins read their own mode words.
    delete_picked_tbasepairs(f.get());
    // bp_delete_mode is still raised at this point, yet the tertiary list keeps its three entries
    // because tbp_delete_mode is 0.
    EXPECT_EQ(f->ntpairs, 3);
    f->tbp_inactivate_mode = 1;
    inactivate_picked_tbasepairs(f.get());
    EXPECT_EQ(f->tpairs[2].inactive, 1);
    f->tpairs[2].picked = 1;
    f->tbp_activate_mode = 1;
    activate_picked_tbasepairs(f.get());
    EXPECT_EQ(f->tpairs[2].inactive, 0);
    f->tpairs[1].picked = 1;
    f->tbp_delete_mode = 1;
    delete_picked_tbasepairs(f.get());
    // Entry 3 was inactivated together with entry 2 and never activated again, so it keeps its
    // flag when it moves down to slot 2.
    EXPECT_EQ(entries(f->tpairs, f->ntpairs), (std::vector<std::array<int, 4>>{{2, 39, 0, 0}, {3, 38, 1, 0}}));
}

TEST(PairListEdits, VoidedPairsAndHbondsAreRemoved) {
    auto f = frame_of(40, {{1, 40}, {2, 39}, {3, 38}});
    f->pairs[1].voided = 1;
    f->pairs[3].voided = 1;
    del_void_basepairs(f.get());
    ASSERT_EQ(f->npairs, 1);
    EXPECT_EQ(f->pairs[1].base5, 2);

    // Hydrogen bonds and dihedrals are stored from index 0, unlike the pair lists, so the first
    // survivor lands in slot 0.
    f->nhbonds = 4;
    for (int i = 0; i < 4; i++) f->hbonds[i].donor = 100 * (i + 1);
    f->hbonds[0].voided = 1;
    f->hbonds[2].voided = 1;
    del_void_hbonds(f.get());
    ASSERT_EQ(f->nhbonds, 2);
    EXPECT_EQ(f->hbonds[0].donor, 200);
    EXPECT_EQ(f->hbonds[1].donor, 400);

    f->ndihedrals = 3;
    for (int i = 0; i < 3; i++) f->dihedrals[i].nucleotide = i + 1;
    f->dihedrals[1].voided = 1;
    del_void_dihedrals(f.get());
    ASSERT_EQ(f->ndihedrals, 2);
    EXPECT_EQ(f->dihedrals[0].nucleotide, 1);
    EXPECT_EQ(f->dihedrals[1].nucleotide, 3);
    EXPECT_EQ(f->dihedrals[2].nucleotide, 0);  // cleared behind the list
}

// A region of user pairs with compaction pairs inside splits into runs of
// one kind, stacked on each other; the region's outer stacking stays.
TEST(Regions, SplitAtCompactionPairs) {
    // (1,20)..(5,16) one region; pairs 3 and 4 (3,18), (4,17) compaction.
    auto f = built(22, {{1, 20}, {2, 19}, {3, 18}, {4, 17}, {5, 16}}, {3, 4});
    // The rebuild itself does not split at compaction pairs: without a gap the five pairs are one
    // region.
    ASSERT_EQ(f->stems[1].nregions, 1);
    // Only the outer 5' flag is raised, so the two outer ends differ. After the split the first
    // run must keep 1 and the last run 0, while the ends where runs meet become 1.
    f->stems[1].regions[0].stacked_prev = 1;
    EXPECT_EQ(split_region_at_compaction_pairs(f.get(), 1, 0), 3);
    const auto& R = f->stems[1].regions;
    ASSERT_EQ(f->stems[1].nregions, 3);
    const std::vector<std::array<int, 4>> want = {{1, 2, 1, 1}, {3, 4, 1, 1}, {5, 5, 1, 0}};
    for (size_t k = 0; k < 3; k++)
        EXPECT_EQ((std::array<int, 4>{R[k].first_pair, R[k].last_pair, R[k].stacked_prev, R[k].stacked_next}),
                  want[k])
            << k;
    // A region of one kind stays whole; a missing one gives 0.
    EXPECT_EQ(split_region_at_compaction_pairs(f.get(), 1, 2), 1);
    EXPECT_EQ(f->stems[1].nregions, 3);
    EXPECT_EQ(split_region_at_compaction_pairs(f.get(), 1, 3), 0);
    EXPECT_EQ(split_region_at_compaction_pairs(f.get(), 2, 0), 0);
}

TEST(Dumps, StemTableAndInclusionLists) {
    pairs_t p = bulge_stem;
    p.push_back({10, 30});
    auto f = built(35, p);
    testing::internal::CaptureStderr();
    output_stems(f.get());
    output_inc_lists(f.get());
    // b5 and b3 are the outermost pair, t5 and t3 the innermost, so they agree for stem 0 and for
    // the single-pair stem 2. The lists of stems 1 and 2 name each other, and a space follows each
    // number, the last one too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "stem 0: b5=0,b3=36,t5=0,t3=36\n"
              "stem 1: b5=1,b3=20,t5=6,t3=15\n"
              "stem 2: b5=10,b3=30,t5=10,t3=30\n"
              "stem 0: 1 \n"
              "stem 1: 2 \n"
              "stem 2: 1 \n");
}

}  // namespace
