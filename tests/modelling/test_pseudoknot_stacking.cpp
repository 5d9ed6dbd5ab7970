// Pseudoknot-stacking turns on a built H-type pseudoknot: what each axis
// moves, the angles kept in the second stem, zeroing, and no pseudoknot.
#include <gtest/gtest.h>

#include <vector>

#include "build_fixtures.h"
#include "modelling/pseudoknot_axes.h"
#include "modelling/pseudoknot_stacking.h"

namespace {

// P = stem 1 (1-20 .. 3-18), S = stem 2 (8-28 .. 10-26): L1 4-7, L2 11-17,
// L3 21-25.
const std::string pk_seq = "GGCAAAAGCCGAAAGGCCUUCCGGCUUUGC";

// Both ends are included and the result is flat x, y, z, so nucleotides 4 to 7 give 12 floats; a
// last below first gives an empty list.
std::vector<float> c1s(frame_t* f, int first, int last) {
    std::vector<float> out;
    for (int i = first; i <= last; i++) out.insert(out.end(), f->basepos(0, i), f->basepos(0, i) + 3);
    return out;
}

// C1' distances between every two nucleotides of the list.
std::vector<float> shape(frame_t* f, const std::vector<int>& nucs) {
    // Each pair is taken once, so six nucleotides give 15 distances. A rigid move leaves them
    // alike wherever the points go, which lets two shapes be compared without superposing them.
    std::vector<float> d;
    for (size_t a = 0; a < nucs.size(); a++)
        for (size_t b = a + 1; b < nucs.size(); b++) d.push_back(dist3(f->basepos(0, nucs[a]), f->basepos(0, nucs[b])));
    return d;
}

// The model is built again for each test, so angles and coordinates turned in one test do not
// reach the next.
class PseudoknotStacking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("pk_stacking", bpl_text(pk_seq, {{1, 20}, {2, 19}, {3, 18}, {8, 28}, {9, 27}, {10, 26}}));
        ASSERT_NE(f, nullptr);
        // The turns below rely on stem 2 being the crossing stem with stem 1 as its partner; a
        // fatal failure here keeps the test body from running.
        ASSERT_TRUE(f->stems[2].pk_second && f->stems[2].pk_partner == 1);
        f->picked_stem = 2;
        f->stack_stem1 = 1;
    }
    void TearDown() override { clear_slot0(); }
    frame_t* f = nullptr;
};

// Expected runs as inclusive first and last nucleotides, in the order they must be returned.
struct runs_case {
    char axis;
    std::vector<std::pair<int, int>> runs;
};

}  // namespace

TEST_F(PseudoknotStacking, EachAxisMovesItsRuns) {
    // X and Y carry both strands of S and then L3, Z only L3, V only L1. W is no known axis and
    // gives an empty list.
    const runs_case cases[] = {
        {'X', {{8, 10}, {26, 28}, {21, 25}}},
        {'Y', {{8, 10}, {26, 28}, {21, 25}}},
        {'Z', {{21, 25}}},
        {'V', {{4, 7}}},
        {'W', {}},
    };
    for (const runs_case& c : cases) {
        const std::vector<nuc_run> runs = pknot_moved_runs(f, c.axis);
        // Fatal on a size mismatch, because the loop indexes the expected list by the length of
        // the returned one.
        ASSERT_EQ(c.runs.size(), runs.size()) << c.axis;
        for (size_t k = 0; k < runs.size(); k++) {
            EXPECT_EQ(c.runs[k].first, runs[k].first) << c.axis << k;
            EXPECT_EQ(c.runs[k].second, runs[k].last) << c.axis << k;
        }
    }
    // Only the second stem of the pseudoknot is a pick to turn.
    f->picked_stem = 1;
    EXPECT_TRUE(pknot_moved_runs(f, 'X').empty());
    EXPECT_EQ(nullptr, pknot_angle(f, 'X'));
    EXPECT_FALSE(do_pknot_rotation(f, 'X', 5));
}

TEST_F(PseudoknotStacking, LoopTurnsMoveOnlyTheirLoop) {
    const std::vector<float> stems_before = c1s(f, 1, 3), l2_before = c1s(f, 11, 20), s3_before = c1s(f, 26, 30);
    const std::vector<float> l3_before = c1s(f, 21, 25);
    // The built model starts from the angles its embedding gave it.
    const int z0 = f->stems[2].pk_angle_z, v0 = f->stems[2].pk_angle_v;
    ASSERT_TRUE(do_pknot_rotation(f, 'Z', 25));
    EXPECT_EQ(z0 + 25, f->stems[2].pk_angle_z);
    EXPECT_NE(l3_before, c1s(f, 21, 25));
    // Zero tolerance: nucleotides outside the loop must keep their exact coordinates.
    expect_near(stems_before, c1s(f, 1, 3), 0.0f);
    expect_near(l2_before, c1s(f, 11, 20), 0.0f);
    expect_near(s3_before, c1s(f, 26, 30), 0.0f);

    // Taken after the Z turn, so L3 within 8 to 30 is held to its turned place, not to its built
    // one.
    const std::vector<float> l1_before = c1s(f, 4, 7), rest = c1s(f, 8, 30);
    ASSERT_TRUE(do_pknot_rotation(f, 'V', -10));
    EXPECT_EQ(v0 - 10, f->stems[2].pk_angle_v);
    EXPECT_NE(l1_before, c1s(f, 4, 7));
    expect_near(rest, c1s(f, 8, 30), 0.0f);
}

TEST_F(PseudoknotStacking, StemTurnsKeepTheSecondStemRigidAndThePartnerInPlace) {
    // Both strands are listed together, so the distances across the pairs are checked as well as
    // those within each strand.
    const std::vector<int> s_nucs = {8, 9, 10, 26, 27, 28};
    const std::vector<float> s_shape = shape(f, s_nucs);
    const std::vector<float> p_before = c1s(f, 1, 3), p3_before = c1s(f, 18, 20), s_before = c1s(f, 8, 10);
    const int x0 = f->stems[2].pk_angle_x, y0 = f->stems[2].pk_angle_y;
    ASSERT_TRUE(do_pknot_rotation(f, 'X', 15));
    ASSERT_TRUE(do_pknot_rotation(f, 'Y', -8));
    EXPECT_EQ(x0 + 15, f->stems[2].pk_angle_x);
    EXPECT_EQ(y0 - 8, f->stems[2].pk_angle_y);
    expect_near(s_shape, shape(f, s_nucs), 2e-3f);
    // An unmoved stem would pass the shape check too; this shows that nucleotide 8 really went
    // somewhere.
    EXPECT_GT(dist3(s_before.data(), f->basepos(0, 8)), 0.5f);
    expect_near(p_before, c1s(f, 1, 3), 0.0f);
    expect_near(p3_before, c1s(f, 18, 20), 0.0f);
}

TEST_F(PseudoknotStacking, ZeroTurnsEveryAxisBackToNothing) {
    ASSERT_TRUE(do_pknot_rotation(f, 'X', 7));
    ASSERT_TRUE(do_pknot_rotation(f, 'Y', -3));
    ASSERT_TRUE(do_pknot_rotation(f, 'Z', 4));
    ASSERT_TRUE(do_pknot_rotation(f, 'V', 180));
    zero_pknot_angles(f);
    const stem_t& S = f->stems[2];
    // The stored angles end at 0 itself, not at the values the embedding gave them.
    EXPECT_EQ(0, S.pk_angle_x);
    EXPECT_EQ(0, S.pk_angle_y);
    EXPECT_EQ(0, S.pk_angle_z);
    EXPECT_EQ(0, S.pk_angle_v);
}

TEST(PseudoknotStackingLoops, AnEmptyLoopStillCountsTheAngle) {
    ASSERT_TRUE(ensure_reference_data());
    // S's 5' strand follows P's at once: L1 holds no nucleotide.
    frame_t* f = load_bpl_text("pk_no_l1", bpl_text("GGCGCCAAAAGCCGAAAGGCGCAAAA", {{1, 15}, {2, 14}, {3, 13}, {4, 23}, {5, 22}, {6, 21}}));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->stems[2].pk_second);
    f->picked_stem = 2;
    // The run is still listed but ends before it starts: P's strand stops at 3 and S's begins at
    // 4, leaving nothing between.
    ASSERT_TRUE(pknot_moved_runs(f, 'V')[0].last < pknot_moved_runs(f, 'V')[0].first);
    const std::vector<float> all = c1s(f, 1, f->len);
    const int v0 = f->stems[2].pk_angle_v;
    // The turn succeeds with nothing to move: the angle grows by 12 while the whole chain stays
    // put.
    ASSERT_TRUE(do_pknot_rotation(f, 'V', 12));
    EXPECT_EQ(v0 + 12, f->stems[2].pk_angle_v);
    expect_near(all, c1s(f, 1, f->len), 0.0f);
    clear_slot0();
}
