// Coaxial stacking in the 2D layout.
#include <gtest/gtest.h>

#include <cmath>

#include "model/layout_2d.h"
#include "support/layout_svg.h"

namespace {

constexpr float TOL = 0.01f;
constexpr float HALF_STEP = 5.57f / 2;

float dx(const frame_t& f, int a, int b) { return f.xy[b][0] - f.xy[a][0]; }
float dy(const frame_t& f, int a, int b) { return f.xy[b][1] - f.xy[a][1]; }
// > 0 when base p lies on the left of the line from a to b.
float side(const frame_t& f, int a, int b, int p) {
    return dx(f, a, b) * dy(f, a, p) - dy(f, a, b) * dx(f, a, p);
}

TEST(LayoutStacking, StackingKindOfTwoStems) {
    auto f = make_layout_frame(40, {{2, 10}, {12, 20}, {22, 30}});
    ASSERT_EQ(f->nstems, 3);
    struct {
        int link1, inner1, link2, inner2, kind;
    } cases[] = {
        {2, 0, 1, 0, 1}, {2, 0, 0, 1, 2}, {0, 2, 1, 0, 3}, {0, 2, 0, 1, 4},
        {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        f->stems[1].stack_link = c.link1;
        f->stems[1].stack_inner = c.inner1;
        f->stems[2].stack_link = c.link2;
        f->stems[2].stack_inner = c.inner2;
        EXPECT_EQ(actual_stacking_pair_type(f.get(), 1, 2), c.kind);
    }
    EXPECT_EQ(actual_stacking_pair_type(f.get(), 0, 0), 0) << "a zero link never matches";
    EXPECT_EQ(actual_stacking_pair_type(f.get(), 1, 9), 0);
}

// Closing stem 1-3/38-40 round stems 6-8/18-20 and 23-25/33-35.
std::unique_ptr<frame_t> stacked_inner(int side) {
    auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {3, 38}, {6, 20}, {7, 19}, {8, 18},
                                    {23, 35}, {24, 34}, {25, 33}});
    const int t = side == 1 ? 2 : 3;
    f->stems[1].stack_inner = t;
    f->stems[t].stack_link = 1;
    return f;
}

TEST(LayoutStacking, InnerStemContinuesTheClosingHelixAtThe5Side) {
    auto f = stacked_inner(1);
    ASSERT_EQ(layout_2D(f.get()), 1);
    // One step on along the closing helix.
    EXPECT_NEAR(dx(*f, 3, 6), dx(*f, 2, 3), TOL);
    EXPECT_NEAR(dy(*f, 3, 6), dy(*f, 2, 3), TOL);
    EXPECT_NEAR(dx(*f, 38, 20), dx(*f, 39, 38), TOL);
    EXPECT_NEAR(dy(*f, 38, 20), dy(*f, 39, 38), TOL);
    // Bases 4 and 5 on an arc on the left of the line from 3 to 6.
    for (int b : {4, 5}) EXPECT_GT(side(*f, 3, 6, b), 0.0f) << b;
    for (int b : {3, 4, 5}) EXPECT_NEAR(base_distance(*f, b, b + 1), 5.57f, TOL) << b;
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP, true), std::vector<std::string>{});
}

TEST(LayoutStacking, InnerStemContinuesTheClosingHelixAtThe3Side) {
    auto f = stacked_inner(2);
    ASSERT_EQ(layout_2D(f.get()), 1);
    EXPECT_NEAR(dx(*f, 3, 23), dx(*f, 2, 3), TOL);
    EXPECT_NEAR(dy(*f, 3, 23), dy(*f, 2, 3), TOL);
    EXPECT_NEAR(dx(*f, 38, 35), dx(*f, 39, 38), TOL);
    EXPECT_NEAR(dy(*f, 38, 35), dy(*f, 39, 38), TOL);
    for (int b : {36, 37}) EXPECT_GT(side(*f, 35, 38, b), 0.0f) << b;
    for (int b : {35, 36, 37}) EXPECT_NEAR(base_distance(*f, b, b + 1), 5.57f, TOL) << b;
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP, true), std::vector<std::string>{});
}

TEST(LayoutStacking, SiblingsStackedWithoutBasesBetween) {
    auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {3, 38}, {5, 14}, {6, 13}, {15, 24},
                                    {16, 23}, {27, 35}, {28, 34}});
    f->stems[2].stack_link = 3;
    f->stems[3].stack_link = 2;
    ASSERT_EQ(layout_2D(f.get()), 1);
    // One helix along the link chord: stem 3 one step beyond stem 2's end.
    EXPECT_NEAR(base_distance(*f, 14, 15), 5.57f, TOL);
    EXPECT_NEAR(base_distance(*f, 5, 24), 5.57f, TOL);
    const float ax = dx(*f, 5, 6) + dx(*f, 14, 13), ay = dy(*f, 5, 6) + dy(*f, 14, 13);
    const float bx = dx(*f, 15, 16) + dx(*f, 24, 23), by = dy(*f, 15, 16) + dy(*f, 24, 23);
    EXPECT_NEAR(ax + bx, 0.0f, 0.05f);
    EXPECT_NEAR(ay + by, 0.0f, 0.05f);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP, true), std::vector<std::string>{});
}

// H-type pseudoknot: stem 1 (2-6/16-20); stem 2 (9-14/28-33), here with an
// interior loop (12 / 30) when asked.
std::unique_ptr<frame_t> htype(bool interior) {
    pair_list p;
    for (int k = 0; k < 5; k++) p.push_back({2 + k, 20 - k});
    if (interior) p.insert(p.end(), {{9, 33}, {10, 32}, {11, 31}, {13, 29}, {14, 28}});
    else
        for (int k = 0; k < 6; k++) p.push_back({9 + k, 33 - k});
    return make_layout_frame(34, p);
}

TEST(LayoutStacking, SecondPseudoknotStemContinuesTheFirst) {
    auto f = htype(false);
    ASSERT_EQ(layout_2D(f.get()), 1);
    const float step = f->stems[1].ob_factor * 5.57f;
    // Stem 2's innermost pair one step beyond stem 1's, its 5' base on the
    // 3' side.
    EXPECT_NEAR(dx(*f, 16, 14), dx(*f, 5, 6), TOL);
    EXPECT_NEAR(dy(*f, 16, 14), dy(*f, 5, 6), TOL);
    EXPECT_NEAR(dx(*f, 6, 28), dx(*f, 5, 6), TOL);
    EXPECT_NEAR(dy(*f, 6, 28), dy(*f, 5, 6), TOL);
    EXPECT_NEAR(base_distance(*f, 14, 16), step, TOL);
    // Base 15 on the arc left of the line from 14 to 16.
    EXPECT_GT(side(*f, 14, 16, 15), 0.0f);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP, true), std::vector<std::string>{});
}

TEST(LayoutStacking, InteriorLoopOfTheSecondStemWalkedFromItsInnerEnd) {
    auto f = htype(true);
    ASSERT_EQ(f->stems[2].nregions, 2);
    ASSERT_EQ(layout_2D(f.get()), 1);
    const float step = f->stems[2].ob_factor * 5.57f;
    EXPECT_NEAR(base_distance(*f, 14, 13), step, TOL);
    EXPECT_NEAR(base_distance(*f, 28, 29), step, TOL);
    for (int b : {11, 12, 29, 30}) EXPECT_NEAR(base_distance(*f, b, b + 1), 5.57f, TOL) << b;
    EXPECT_NEAR(base_distance(*f, 11, 31), 10.86f, TOL);
    EXPECT_NEAR(base_distance(*f, 10, 11), step, TOL);
    EXPECT_NEAR(base_distance(*f, 9, 10), step, TOL);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP, true), std::vector<std::string>{});
}

TEST(LayoutStacking, SecondStemEndingInACompactionPair) {
    auto f = htype(false);
    std::vector<pair_rec> list(f->npairs + 2);
    for (int k = 1; k <= f->npairs; k++) list[k] = f->pairs[k];
    list[f->npairs + 1].base5 = 15;
    list[f->npairs + 1].base3 = 27;
    list[f->npairs + 1].compact = 1;
    auto g = make_layout_frame(std::string(34, 'A'), list, f->npairs + 1);
    ASSERT_EQ(g->stems[2].last_pair, g->npairs);
    ASSERT_EQ(layout_2D(g.get()), 1);
    // The compaction pair lies on stem 1's innermost pair (3' base 27 on 6);
    // the real innermost pair of stem 2 one step beyond.
    EXPECT_NEAR(base_distance(*g, 27, 6), 0.0f, TOL);
    EXPECT_NEAR(base_distance(*g, 28, 6), g->stems[1].ob_factor * 5.57f, TOL);
}

TEST(LayoutStacking, LoopBehindThePartnerIsLaidOutAgain) {
    // Stem 1 (1-3/38-40) holds its partner, stem 2 (10-12/48-50), and then
    // stem 3 (20-22/30-32).
    auto f = make_layout_frame(55, {{1, 40}, {2, 39}, {3, 38}, {10, 50}, {11, 49}, {12, 48},
                                    {20, 32}, {21, 31}, {22, 30}});
    const stem_t& S = f->stems[1];
    ASSERT_EQ(S.pk_partner, 2);
    ASSERT_EQ(S.nincl, 2);
    ASSERT_EQ(S.pk_place, 0);
    ASSERT_EQ(S.incl[1], 3);
    ASSERT_EQ(layout_2D(f.get()), 1);
    // Stem 3 and the strands round it, placed between bases 12 and 38.
    EXPECT_NEAR(base_distance(*f, 20, 32), 10.86f, TOL);
    EXPECT_NEAR(base_distance(*f, 20, 21), 5.57f, TOL);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, HALF_STEP, true), std::vector<std::string>{});
}

}  // namespace
