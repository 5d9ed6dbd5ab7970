// The stacking rules of stems and regions on small secondary structures:
// the kinds with their strand-length limits, removal in both pick orders,
// region stacking, the stem group and tertiary pairs under a hidden stem.
#include <gtest/gtest.h>

#include "model/frame.h"
#include "model/layout_2d.h"
#include "model/stem_stacking.h"
#include "support/layout_svg.h"
#include "support/test_support.h"

namespace {

// The stem whose outermost pair starts at base b.
int stem_from(const frame_t& f, int b) {
    for (int s = 1; s <= f.nstems; s++) {
        if (f.pairs[f.stems[s].first_pair].base5 == b) return s;
    }
    return 0;
}

// Stems starting at bases a and b picked in that order, then stacked.
int stack(frame_t* f, int a, int b, int adding) {
    f->stack_stem1 = stem_from(*f, a);
    f->picked_stem = stem_from(*f, b);
    f->stem_stack_mode = adding;
    return stem_stacking(f);
}

}  // namespace

TEST(StemStacking, KindsAndTheirStrandLimits) {
    test_ui ui;
    ui.record().interactive();
    const struct {
        const char* what;
        pair_list pairs;
        int a, b;  // 5' bases of the two stems' outermost pairs
        int kind;
    } cases[] = {
        // Siblings: d = 5' of the second - 3' of the first.
        {"neighbours d = 4", {{1, 10}, {2, 9}, {14, 24}, {15, 23}}, 1, 14, 1},
        {"neighbours d = 5", {{1, 10}, {2, 9}, {15, 25}, {16, 24}}, 1, 15, 0},
        {"neighbours d = 1", {{1, 10}, {2, 9}, {11, 24}, {12, 23}}, 1, 11, 1},
        // Inner stems of a branching loop closed by 1-40/2-39: the first one
        // 4 from the enclosing innermost pair on the 5' side, 24 on the 3' side.
        {"inner stem 5' side 4", {{1, 40}, {2, 39}, {6, 15}, {7, 14}, {20, 30}, {21, 29}}, 1, 6, 3},
        {"inner stem too far on both sides", {{1, 40}, {2, 39}, {7, 15}, {8, 14}, {20, 30}, {21, 29}}, 1, 7, 0},
        {"last inner stem 3' side 4", {{1, 40}, {2, 39}, {6, 15}, {7, 14}, {20, 35}, {21, 34}}, 1, 20, 3},
        // Crossing stems: d = 3' of the first's innermost - 5' of the second's innermost.
        {"pseudoknot d = 3", {{1, 16}, {2, 15}, {3, 14}, {10, 30}, {11, 29}}, 1, 10, 4},
        {"pseudoknot d = 4", {{1, 17}, {2, 16}, {3, 15}, {10, 30}, {11, 29}}, 1, 10, 0},
    };
    for (const auto& c : cases) {
        auto f = make_layout_frame(40, c.pairs);
        ASSERT_NE(0, stem_from(*f, c.a)) << c.what;
        ASSERT_NE(0, stem_from(*f, c.b)) << c.what;
        if (c.kind == 4 || std::string(c.what).rfind("pseudoknot", 0) == 0)
            ASSERT_NE(0, f->stems[stem_from(*f, c.a)].pk_partner) << c.what;
        ui.messages.clear();
        EXPECT_EQ(c.kind, stack(f.get(), c.b, c.a, 1)) << c.what;
        if (c.kind) {
            EXPECT_TRUE(ui.messages.empty()) << c.what;
            ASSERT_EQ(1, f->nstem_stack) << c.what;
            // The lower stem number first.
            EXPECT_LT(f->stem_stack[0].first, f->stem_stack[0].second) << c.what;
            EXPECT_EQ(c.kind, actual_stacking_pair_type(f.get(), f->stem_stack[0].first, f->stem_stack[0].second))
                << c.what;
        } else {
            EXPECT_EQ(std::vector<std::string>{error_strand_length}, ui.messages) << c.what;
            EXPECT_EQ(0, f->nstem_stack) << c.what;
            EXPECT_EQ(0, f->stem_pick_state) << c.what;
        }
    }
}

TEST(StemStacking, RemovalInEitherPickOrderClearsTheLinks) {
    test_ui ui;
    ui.record().interactive();
    for (bool reversed : {false, true}) {
        auto f = make_layout_frame(30, {{1, 10}, {2, 9}, {14, 24}, {15, 23}});
        const int s1 = stem_from(*f, 1), s2 = stem_from(*f, 14);
        ASSERT_EQ(1, stack(f.get(), 1, 14, 1));
        EXPECT_EQ(s2, f->stems[s1].stack_link);
        EXPECT_EQ(1, reversed ? stack(f.get(), 14, 1, 0) : stack(f.get(), 1, 14, 0));
        EXPECT_EQ(0, f->nstem_stack);
        EXPECT_EQ(0, f->stems[s1].stack_link + f->stems[s2].stack_link);
    }
    // Kind 3: the enclosing stem first finds kind 3; the inner stem first
    // finds kind 2, and its links are cleared too.
    for (bool inner_first : {false, true}) {
        auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {6, 15}, {7, 14}, {20, 30}, {21, 29}});
        const int outer = stem_from(*f, 1), inner = stem_from(*f, 6);
        ASSERT_EQ(3, stack(f.get(), 1, 6, 1));
        EXPECT_EQ(inner, f->stems[outer].stack_inner);
        EXPECT_EQ(outer, f->stems[inner].stack_link);
        EXPECT_EQ(inner_first ? 2 : 3, inner_first ? stack(f.get(), 6, 1, 0) : stack(f.get(), 1, 6, 0));
        EXPECT_EQ(0, f->nstem_stack);
        EXPECT_EQ(0, f->stems[outer].stack_inner);
        EXPECT_EQ(0, f->stems[inner].stack_link);
    }
    // Not stacked: refused without a change.
    auto f = make_layout_frame(30, {{1, 10}, {2, 9}, {14, 24}, {15, 23}});
    f->stem_pick_state = 1;
    EXPECT_EQ(0, stack(f.get(), 1, 14, 0));
    EXPECT_EQ(0, f->stem_pick_state);
    f->stack_stem1 = 0;
    f->stem_stack_mode = 1;
    EXPECT_EQ(0, stem_stacking(f.get()));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(StemStacking, PseudoknotSideOfANeighbourStacking) {
    // Stems 1-16 and 10-30 cross; 33-45 follows 10-30 at d = 3.
    auto f = make_layout_frame(50, {{1, 16}, {2, 15}, {10, 30}, {11, 29}, {33, 45}, {34, 44}});
    const int pk = stem_from(*f, 10), next = stem_from(*f, 33);
    ASSERT_NE(0, f->stems[pk].pk_partner);
    ASSERT_EQ(0, f->stems[next].pk_partner);
    ASSERT_EQ(1, stack(f.get(), 10, 33, 1));
    // q is the lower stem i: side 2 when it is the second (crossing) stem, else 1.
    EXPECT_EQ(f->stems[pk].pk_second ? 2 : 1, f->stems[pk].stack_side);
    EXPECT_EQ(1, stack(f.get(), 33, 10, 0));
    EXPECT_EQ(0, f->stems[pk].stack_side);
}

TEST(RegionStacking, SuccessiveRegionsOfOneStemInEitherOrder) {
    test_ui ui;
    ui.record().interactive();
    // One stem with a bulge (regions 1-30/2-29 and 4-27/5-26) and a hairpin.
    auto f = make_layout_frame(50, {{1, 30}, {2, 29}, {4, 27}, {5, 26}, {35, 45}, {36, 44}});
    const int s = stem_from(*f, 1);
    ASSERT_EQ(2u, f->stems[s].regions.size());
    const std::int32_t outer = region_ref(s, 0), inner = region_ref(s, 1);
    for (bool reversed : {false, true}) {
        f->stack_reg1 = reversed ? inner : outer;
        f->stack_reg2 = reversed ? outer : inner;
        f->reg_stack_mode = 1;
        ASSERT_EQ(1, reg_stacking(f.get()));
        EXPECT_EQ(1, f->stems[s].regions[0].stacked_next);
        EXPECT_EQ(1, f->stems[s].regions[1].stacked_prev);
        f->reg_stack_mode = 0;
        ASSERT_EQ(1, reg_stacking(f.get()));
        EXPECT_EQ(0, f->stems[s].regions[0].stacked_next + f->stems[s].regions[1].stacked_prev);
    }
    EXPECT_TRUE(ui.messages.empty());
    // Regions of two stems, one region twice, a missing one.
    const std::int32_t other = region_ref(stem_from(*f, 35), 0);
    for (auto p : {std::pair<std::int32_t, std::int32_t>{outer, other}, {outer, outer}, {outer, 0}, {0, inner}}) {
        f->stack_reg1 = p.first;
        f->stack_reg2 = p.second;
        ui.messages.clear();
        EXPECT_EQ(0, reg_stacking(f.get()));
        EXPECT_EQ(std::vector<std::string>{"Not a valid region pair."}, ui.messages);
    }
}

TEST(StemGroup, MembershipTestTakesAMemberOutWithItsColour) {
    auto f = make_layout_frame(30, {{1, 10}, {2, 9}, {14, 24}, {15, 23}});
    f->stem_group.stem[0] = 1;
    f->stem_group.stem[1] = 2;
    f->stem_group.count = 2;
    f->stems[1].color_saved[1].value = 77;
    EXPECT_EQ(1, stem_group_member_test(f.get(), 1));
    EXPECT_EQ(77, f->stems[1].color[1].value);
    EXPECT_EQ(1, f->stem_group.count);
    EXPECT_EQ(2, f->stem_group.stem[0]);
    EXPECT_EQ(0, stem_group_member_test(f.get(), 1));
}
