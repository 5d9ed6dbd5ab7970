// Rigid re-placements of loop strands: the pseudoknot strand tilt, the
// re-orientation ranges, the half-turn of a loop between stacked stems and
// the straight extension of a stem's loop strands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "placement_test.h"
#include "model/layout_2d.h"
#include "modelling/build3d/embedding.h"
#include "modelling/loop_reorientation.h"
#include "modelling/build3d/nucleotides.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

const std::string seq30 = "GGCAAAAGCCGAAAGGCCUUCCGGCUUUGC";
// H-type pseudoknot: first stem 1-20..3-18, second stem 8-28..10-26.
const pairs_t htype = {{1, 20}, {2, 19}, {3, 18}, {8, 28}, {9, 27}, {10, 26}};
const std::string seq40 = "GGGAGCUACGGUAGCUCCCAAGGCCUUCGGGCCUUAGCAU";
// A stem (1-40..3-38) closing a loop with two hairpins (6-17..8-15 and
// 21-34..23-32).
const pairs_t multiloop = {{1, 40}, {2, 39}, {3, 38}, {6, 17}, {7, 16}, {8, 15}, {21, 34}, {22, 33}, {23, 32}};

using LoopReorientation = PlacementTest;

const float* pt(const std::vector<float>& t, int i, int k) { return &t[9 * i + 3 * k]; }

// Nucleotides outside first..last keep their triads exactly.
void expect_only_moved(const std::vector<float>& before, const std::vector<float>& after, int first, int last) {
    for (size_t k = 0; k < after.size(); k++) {
        const int i = static_cast<int>(k / 9);
        if (i < first || i > last) EXPECT_EQ(after[k], before[k]) << "nucleotide " << i;
        else EXPECT_NE(after[k], before[k]) << "nucleotide " << i;
    }
}

// p turned by deg about the axis through c along unit a (Rodrigues).
std::vector<float> turned(const float* p, const float* c, const float* a, double deg) {
    const double t = deg * M_PI / 180.0;
    const double v[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    const double av = a[0] * v[0] + a[1] * v[1] + a[2] * v[2];
    const double x[3] = {a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]};
    std::vector<float> out(3);
    for (int m = 0; m < 3; m++)
        out[m] = float(c[m] + v[m] * std::cos(t) + x[m] * std::sin(t) + a[m] * av * (1 - std::cos(t)));
    return out;
}

}  // namespace

TEST_F(LoopReorientation, PseudoknotStrandTiltsWhenItsInnermostPairIsCompacted) {
    frame_t* f = load_bpl_text("tilt", bpl_text(seq30, htype));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 2);
    ASSERT_EQ(f->stems[1].pk_partner, 2);
    const std::vector<float> before = triads_of(f);
    EXPECT_EQ(pre_rotate_bif_loop(f), 0);  // no compacted pair: nothing turns
    EXPECT_EQ(triads_of(f), before);

    // Pair 3-18 compacted: the strand 3..7 after the pair 2-19 turns about
    // the drawing-plane line through nucleotide 2 along stem 2's direction.
    f->pairs[f->stems[1].last_pair].compact = 1;
    EXPECT_EQ(pre_rotate_bif_loop(f), 1);
    const std::vector<float> after = triads_of(f);
    expect_only_moved(before, after, 3, 7);
    const stem_t& P = f->stems[2];
    auto mid = [f](int p, int c) { return 0.5f * (f->xy[f->pairs[p].base5][c] + f->xy[f->pairs[p].base3][c]); };
    const double phi = std::atan2(mid(P.last_pair, 1) - mid(P.first_pair, 1), mid(P.last_pair, 0) - mid(P.first_pair, 0));
    const float axis[3] = {float(std::cos(phi)), float(std::sin(phi)), 0.0f};
    for (int i = 3; i <= 7; i++) {
        for (int k = 0; k < 3; k++) {
            const std::vector<float> want = turned(pt(before, i, k), pt(before, 2, 0), axis, triple_strand_bias);
            for (int m = 0; m < 3; m++) EXPECT_NEAR(pt(after, i, k)[m], want[m], 2e-3f) << i << " " << k;
        }
    }
}

TEST_F(LoopReorientation, RangesOfPseudoknotPartnersAndStackedStems) {
    frame_t* f = load_bpl_text("reorseg", bpl_text(seq30, htype));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(find_reorientation_segments(f), 1);  // the second stem's span 8..28
    for (int i : {8, 20, 28}) EXPECT_EQ(test_reorientation(i), 1) << i;
    for (int i : {1, 7, 29}) EXPECT_EQ(test_reorientation(i), 0) << i;

    // More stacked stems than ranges: the first 100 are kept.
    const auto g = std::make_unique<frame_t>();
    g->nstems = 101;
    g->stems.resize(102);
    g->pairs.resize(102);
    for (int s = 1; s <= 101; s++) {
        g->pairs[s].base5 = 2 * s;
        g->pairs[s].base3 = 2 * s + 1;
        g->stems[s].first_pair = g->stems[s].last_pair = s;
        g->stems[s].stack_link = s == 1 ? 2 : 1;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(find_reorientation_segments(g.get()), max_reorsegs);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "max number of reorsegs exceeded\n");
    EXPECT_EQ(test_reorientation(200), 1);
    EXPECT_EQ(test_reorientation(202), 0);  // stem 101's range was dropped
}

TEST_F(LoopReorientation, HalfTurnOfTheLoopBetweenAStemAndItsStackedInnerStem) {
    frame_t* f = load_bpl_text("halfturn", bpl_text(seq40, multiloop));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 3);
    ASSERT_EQ(f->pairs[f->stems[2].first_pair].base5, 6);
    const std::vector<float> before = triads_of(f);
    f->stems[1].stack_inner = 2;
    EXPECT_EQ(reflect_tb_stem_stacking_loops(f), 0);  // stem 2 does not link back
    f->stems[2].stack_link = 1;
    EXPECT_EQ(reflect_tb_stem_stacking_loops(f), 1);
    const std::vector<float> after = triads_of(f);
    expect_only_moved(before, after, 4, 5);
    // The line through the middle of C1'(3), C1'(6) and of C1'(38), C1'(17).
    float M[3], u[3];
    for (int m = 0; m < 3; m++) {
        M[m] = 0.5f * (pt(before, 3, 0)[m] + pt(before, 6, 0)[m]);
        u[m] = 0.5f * (pt(before, 38, 0)[m] + pt(before, 17, 0)[m]) - M[m];
    }
    const float l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (float& v : u) v /= l;
    for (int i = 4; i <= 5; i++) {
        for (int k = 0; k < 3; k++) {
            const std::vector<float> want = turned(pt(before, i, k), M, u, 180.0);
            for (int m = 0; m < 3; m++) EXPECT_NEAR(pt(after, i, k)[m], want[m], 2e-3f) << i << " " << k;
        }
    }
    // A second half-turn brings the strand back.
    reflect_tb_stem_stacking_loops(f);
    const std::vector<float> back = triads_of(f);
    for (size_t k = 0; k < back.size(); k++) EXPECT_NEAR(back[k], before[k], 1e-3f);
}

TEST_F(LoopReorientation, LoopStrandsLaidStraightInStepsOfTheStrandLength) {
    frame_t* f = load_bpl_text("straight", bpl_text(seq40, multiloop));
    ASSERT_NE(f, nullptr);
    const std::vector<float> before = triads_of(f);
    // Stem 1's loop: the strands 3..6, 17..21 and 34..38; the hairpins stay.
    EXPECT_EQ(extend_3primeside_of_stem(f, 1), 8);
    const std::vector<float> after = triads_of(f);
    for (auto [first, last] : {std::pair{3, 6}, std::pair{17, 21}, std::pair{34, 38}}) {
        const float* a = pt(before, first, 0);
        const float* b = pt(before, last, 0);
        const float l = dist3(a, b);
        for (int i = first + 1; i < last; i++) {
            const float step = rob_eqlen * float(i - first);
            for (int m = 0; m < 3; m++) EXPECT_NEAR(pt(after, i, 0)[m], a[m] + step * (b[m] - a[m]) / l, 1e-3f);
            // Moved by translation: the C1'->N vector is unchanged.
            for (int m = 0; m < 3; m++)
                EXPECT_NEAR(pt(after, i, 2)[m] - pt(after, i, 0)[m], pt(before, i, 2)[m] - pt(before, i, 0)[m], 1e-4f);
        }
    }
    for (int i = 6; i <= 17; i++) {
        for (int k = 0; k < 9; k++) EXPECT_EQ(after[9 * i + k], before[9 * i + k]) << i;
    }
    // A hairpin's own loop: 9..14 along C1'(8) -> C1'(15).
    EXPECT_EQ(extend_3primeside_of_stem(f, 2), 6);
}
