// Homologous subset replacement between model A and a copy of it in model
// B: the homology messages; a subset no pair encloses takes A's absolute
// coordinates with B's chain tails following; an enclosed subset keeps B's
// first nucleotide as the anchor and takes A's shape about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/subset_replacement.h"
#include "support/test_support.h"

namespace {

// Two hairpins, 1-9 and 11-19.
const std::string seq = "GGGAAACCCAGGGAAACCCA";

void select_segments(frame_t* f, const std::vector<std::pair<int, int>>& segments) {
    subset_rec& s = f->subset_list[0];
    s = subset_rec{};
    for (const auto& g : segments) s.segments[s.nsegments++] = seg(g.first, g.second);
    f->nsubsets = 1;
    f->cur_subset = 0;
}

// Every atom of nucleotides first..last moved by p -> R p + t (R a turn of
// 40 degrees about z), or shifted by t alone.
void move_atoms(frame_t* f, int first, int last, bool turn, const float t[3]) {
    const float c = std::cos(0.698f), s = std::sin(0.698f);
    for (int i = first; i <= last; i++) {
        nuc_rec& n = f->nucs[i];
        for (int a = 0; a < n.atom_count; a++) {
            float* p = n.atoms[a].pos;
            const float x = turn ? c * p[0] - s * p[1] : p[0], y = turn ? s * p[0] + c * p[1] : p[1];
            p[0] = x + t[0];
            p[1] = y + t[1];
            p[2] += t[2];
        }
    }
}

float largest_gap(frame_t* x, frame_t* y, int first, int last) {
    float d = 0;
    for (int i = first; i <= last; i++)
        for (int a = 0; a < x->nucs[i].atom_count; a++)
            d = std::max(d, dist3(x->nucs[i].atoms[a].pos, y->nucs[i].atoms[a].pos));
    return d;
}

class SubsetReplacement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        a = load_bpl_text("replace", bpl_text(seq, {{1, 9}, {2, 8}, {3, 7}, {11, 19}, {12, 18}, {13, 17}}));
        ASSERT_NE(nullptr, a);
        load_slot(1, current_frame_copy(0));
        b = current_frame(1);
        ASSERT_NE(nullptr, b);
        ui.record().interactive();
    }
    void TearDown() override {
        delete_model(1);
        clear_slot0();
    }
    test_ui ui;
    frame_t* a = nullptr;
    frame_t* b = nullptr;
};

}  // namespace

TEST_F(SubsetReplacement, HomologyMessages) {
    EXPECT_EQ("Model A subset or Model B subset not defined", subset_comparison_failure(a, b));
    const struct {
        std::vector<std::pair<int, int>> in_a, in_b;
        const char* failure;
    } cases[] = {
        {{{11, 19}}, {{11, 19}}, ""},
        {{{2, 4}, {11, 13}}, {{2, 4}, {11, 13}}, ""},  // the same bases, segment by segment
        {{{1, 3}}, {{11, 13}}, ""},                    // GGG and GGG elsewhere
        {{{11, 19}}, {{11, 19}, {1, 2}}, "Number of segments not equal"},
        {{{11, 19}}, {{11, 18}}, "Unequal lengths in homologous segment pair"},
        {{{1, 3}, {4, 6}}, {{1, 3}, {4, 7}}, "Unequal lengths in homologous segment pair"},
        {{{1, 3}}, {{4, 6}}, "Unequal nucs in homologous segment pair"},  // GGG and AAA
        {{{8, 11}}, {{18, 21}}, "Unequal nucs in homologous segment pair"},  // 21 is past the chain
    };
    for (const auto& c : cases) {
        select_segments(a, c.in_a);
        select_segments(b, c.in_b);
        EXPECT_EQ(c.failure, subset_comparison_failure(a, b)) << c.failure;
    }
    b->cur_subset = -1;
    EXPECT_EQ("Model A subset or Model B subset not defined", subset_comparison_failure(a, b));
}

TEST_F(SubsetReplacement, AnUnenclosedSubsetTakesAsPlaceAndBsTailsFollowIt) {
    // A turned and moved as a whole, and its nucleotide 15 shifted on its own.
    const float t[3] = {4.0f, -3.0f, 2.0f}, shift[3] = {0.6f, 0.0f, 0.0f};
    move_atoms(a, 1, a->len, true, t);
    move_atoms(a, 15, 15, false, shift);
    select_segments(a, {{11, 19}});
    select_segments(b, {{11, 19}});
    const std::int16_t paired = b->nucs[12].paired;
    b->nucs[12].shown = 7;
    ASSERT_EQ("", subset_comparison_failure(a, b));
    ASSERT_GT(largest_gap(a, b, 1, b->len), 1.0f);

    EXPECT_EQ(1, replace_subset(a, b));
    EXPECT_EQ(1, remake_ends_flag);
    // The subset is A's, atom for atom; the tails 1-10 and 20 went with its
    // ends, so B is A's rigid move of the old B everywhere.
    EXPECT_LT(largest_gap(a, b, 11, 19), 1e-5f);
    EXPECT_LT(largest_gap(a, b, 1, 10), 2e-3f);
    EXPECT_LT(largest_gap(a, b, 20, 20), 2e-3f);
    EXPECT_EQ(paired, b->nucs[12].paired);
    EXPECT_EQ(7, b->nucs[12].shown);  // B's own display marks stay
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SubsetReplacement, AnEnclosedSubsetKeepsBsAnchorAndTakesAsShape) {
    // The loop 4-6 of the first hairpin, enclosed by pair 3-7. A moved
    // whole, and its nucleotide 6 shifted: its shape differs from B's.
    const float t[3] = {4.0f, -3.0f, 2.0f}, shift[3] = {0.0f, 0.7f, 0.0f};
    move_atoms(a, 1, a->len, true, t);
    move_atoms(a, 6, 6, false, shift);
    select_segments(a, {{4, 6}});
    select_segments(b, {{4, 6}});
    const auto before = std::make_unique<frame_t>(*b);

    EXPECT_EQ(1, replace_subset(a, b));
    EXPECT_EQ(0, remake_ends_flag);
    EXPECT_EQ(0.0f, largest_gap(before.get(), b, 4, 4));  // the anchor stays
    EXPECT_EQ(0.0f, largest_gap(before.get(), b, 1, 3));  // no tail moves
    EXPECT_EQ(0.0f, largest_gap(before.get(), b, 7, b->len));
    for (int k : {5, 6}) expect_near(relative_triad(a, 4, a, k), relative_triad(b, 4, b, k), 2e-3f);
    EXPECT_GT(dist3(before->basepos(0, 6), b->basepos(0, 6)), 0.3f);
}
