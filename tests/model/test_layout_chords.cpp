// Chord lists of loops and the circle fits.
#include <gtest/gtest.h>

#include <cmath>

#include "model/layout_2d.h"
#include "support/layout_svg.h"

namespace {

constexpr float TOL = 0.01f;

double angle_sum(const loop_param_rec& L) {
    double s = L.nob * L.ob_angle + L.ncb * L.cb_angle + L.nrob * L.rob_angle + L.close_angle;
    for (int k = 0; k < L.nspkcord; k++) s += L.spkcord[k].angle;
    return s;
}

TEST(LoopChords, ElevenStepLoopWithThreeStems) {
    loop_param_rec L{};
    L.nob = 11;
    L.ncb = 3;
    L.close_len = 10.86f;
    ASSERT_EQ(bif_params(&L), 1);
    EXPECT_NEAR(L.ob_angle, 0.332f, TOL);
    EXPECT_NEAR(L.cb_angle, 0.657f, TOL);
    EXPECT_FLOAT_EQ(L.cb_angle, L.close_angle);
    EXPECT_NEAR(L.radius, 16.84f, TOL);
    EXPECT_NEAR(angle_sum(L), 6.28318, 0.001);
}

TEST(LoopChords, InteriorLoopPairChordMatchesClosingChord) {
    for (int nob : {3, 5, 8, 20}) {
        loop_param_rec L{};
        L.nob = nob;
        L.ncb = 1;
        L.close_len = 10.86f;
        ASSERT_EQ(bif_params(&L), 1) << nob;
        EXPECT_NEAR(L.cb_angle, L.close_angle, 1e-5) << nob;
        EXPECT_NEAR(angle_sum(L), 6.28318, 0.001) << nob;
        // Every chord has its own length on the solved circle.
        EXPECT_NEAR(2 * L.radius * std::sin(L.ob_angle / 2), 5.57f, TOL) << nob;
        EXPECT_NEAR(2 * L.radius * std::sin(L.cb_angle / 2), 10.86f, TOL) << nob;
    }
}

TEST(LoopChords, LoopThatCannotCloseFails) {
    loop_param_rec L{};
    L.nob = 1;  // one strand chord cannot close on a pair chord twice its length
    L.close_len = 10.86f;
    EXPECT_EQ(bif_params(&L), 0);

    // Through get_bif_params: the message, the inclusion lists, -1.
    auto f = make_layout_frame(30, {{5, 20}, {6, 19}});
    f->stems[0].loop.nob = 1;
    f->stems[0].loop.ncb = 0;
    f->stems[0].loop.nspkcord = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(get_bif_params(f.get(), 0, 0), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Bad branching loop: bif_params,stem 0"), std::string::npos) << err;
    EXPECT_NE(err.find("stem 0: "), std::string::npos) << err;
}

TEST(LoopChords, NearlyFlatLoopWhereNewtonStallsIsSolved) {
    // A loop of a 16S rRNA: three strand steps, a pseudoknot group of 25.091
    // and the closing pair, 52.66 round a group of 25.091: a circle exists
    // (the longest chord is shorter than the others together) but it is so
    // flat that none of the three Newton starts reaches it.
    loop_param_rec L{};
    L.nob = 3;
    L.close_len = 10.86f;
    L.nspkcord = 1;
    L.spkcord[0].len2D = 25.091f;
    testing::internal::CaptureStderr();
    ASSERT_EQ(bif_params(&L), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_NEAR(angle_sum(L), 6.28318, 0.001);
    EXPECT_GT(L.spkcord[0].angle, 3.14159f);  // the centre lies outside the loop
    EXPECT_NEAR(2 * L.radius * std::sin(L.spkcord[0].angle / 2), 25.091f, 0.05f);
    EXPECT_NEAR(2 * L.radius * std::sin(L.ob_angle / 2), 5.57f, 0.05f);
    EXPECT_NEAR(2 * L.radius * std::sin(L.close_angle / 2), 10.86f, 0.05f);
}

TEST(LoopChords, StackedSiblingsShareOneLinkChord) {
    // Closing stem 1-3/38-40 round stems 5-14, 15-24 (stacked, no base
    // between them) and 27-35.
    auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {3, 38}, {5, 14}, {6, 13}, {15, 24},
                                    {16, 23}, {27, 35}, {28, 34}});
    ASSERT_EQ(f->nstems, 4);
    f->stems[2].stack_link = 3;
    f->stems[3].stack_link = 2;
    ASSERT_EQ(get_cord_list(f.get(), 1, 3, 38, 0), 1);
    const loop_param_rec& L = f->stems[1].loop;
    ASSERT_EQ(L.ncord, 5);
    const int types[] = {0, 4, 0, 1, 0};
    const int nel[] = {2, 1, 3, 1, 3};
    for (int j = 0; j < 5; j++) {
        EXPECT_EQ(L.cord[j].type, types[j]) << j;
        EXPECT_EQ(L.cord[j].nelements, nel[j]) << j;
    }
    EXPECT_FLOAT_EQ(L.cord[1].len, 2.97f);
    EXPECT_EQ(L.nrob, 1);
    EXPECT_EQ(L.ncb, 1);
    EXPECT_EQ(L.nob, 8);
    ASSERT_EQ(layout_2D(f.get()), 1);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, 5.57f / 2, true), std::vector<std::string>{});
}

// Pseudoknot: stem 1 (2-4/18-20) and stem 2 (9-11/28-30); the group spans
// 2 + 1 + 2 = 5 helical steps. With stem 3 (32-44) stacked on stem 2 the
// group gets a plain end, and stem 2 of two pairs spans 2 + 1 + 1 + 1 steps.
std::unique_ptr<frame_t> pk_frame(bool plain_end) {
    pair_list p = {{2, 20}, {3, 19}, {4, 18}, {9, 30}, {10, 29}};
    if (!plain_end) p.push_back({11, 28});
    if (plain_end) p.insert(p.end(), {{32, 44}, {33, 43}, {34, 42}});
    auto f = make_layout_frame(plain_end ? 46 : 34, p);
    EXPECT_EQ(f->stems[2].pk_partner, 1);
    EXPECT_EQ(f->stems[2].pk_second, 1);
    if (plain_end) {
        f->stems[2].stack_link = 3;
        f->stems[3].stack_link = 2;
        f->stems[2].stack_side = 2;
    }
    return f;
}

TEST(LoopChords, PseudoknotGroupSpansItsTabledLength) {
    struct {
        bool plain_end;
        float len3D, ob_factor;
    } cases[] = {
        {false, 21.998f, 21.998f / (5 * 5.57f)},
        {true, 18.328f, std::sqrt(18.328f * 18.328f - 10.86f * 10.86f) / (5 * 5.57f)},
    };
    for (const auto& c : cases) {
        auto f = pk_frame(c.plain_end);
        ASSERT_EQ(layout_2D(f.get()), 1) << c.plain_end;
        const loop_param_rec& L = f->stems[0].loop;
        ASSERT_EQ(L.nspkcord, 1);
        const pk_cord_rec& K = L.spkcord[0];
        EXPECT_EQ(K.nob, 5);
        EXPECT_NEAR(K.len3D, c.len3D, 1e-4);
        EXPECT_FLOAT_EQ(K.len2D, K.len3D);
        EXPECT_NEAR(K.ob_factor, c.ob_factor, 1e-4);
        EXPECT_NEAR(f->stems[1].ob_factor, c.ob_factor, 1e-4);
        EXPECT_NEAR(f->stems[2].ob_factor, c.ob_factor, 1e-4);
        EXPECT_EQ(K.nmembers, c.plain_end ? 3 : 2);
        write_test_svg(*f);
        EXPECT_EQ(layout_problems(*f, 5.57f / 2, true), std::vector<std::string>{}) << c.plain_end;
    }
}

TEST(LoopChords, StackedModeClosesOnTheLinkChord) {
    // Stem 1 closes a loop whose first inner stem continues its helix.
    auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {3, 38}, {6, 17}, {7, 16}, {21, 34},
                                    {22, 33}});
    f->stems[1].stack_inner = 2;
    f->stems[2].stack_link = 1;
    ASSERT_EQ(layout_2D(f.get()), 1);
    const loop_param_rec& L = f->stems[1].loop;
    EXPECT_FLOAT_EQ(L.close_len, 2.97f);
    EXPECT_EQ(L.ncb, 1);  // stem 3 only
    EXPECT_NEAR(2 * L.radius * std::sin(L.cb_angle / 2), 10.86f, TOL);
    EXPECT_NEAR(2 * L.radius * std::sin(L.close_angle / 2), 2.97f, TOL);
    EXPECT_NEAR(angle_sum(L), 6.28318, 0.001);
}

TEST(LoopChords, ExteriorLoopWithOnePseudoknotIsAHalfCircle) {
    auto f = pk_frame(false);
    ASSERT_EQ(layout_2D(f.get()), 1);
    EXPECT_EQ(get_bif_params(f.get(), 0, 0), 0);
    const loop_param_rec& L = f->stems[0].loop;
    EXPECT_NEAR(angle_sum(L) - L.close_angle, 3.14159, 0.01);
    EXPECT_NEAR(L.close_len, 2 * L.radius, 1e-4);
}

TEST(LoopChords, TooManyChordsIsRefused) {
    // Sixteen hairpins in the exterior loop need 33 chords; the record holds 30.
    pair_list p;
    for (int k = 0; k < 16; k++) p.push_back({2 + 8 * k, 7 + 8 * k});
    auto f = make_layout_frame(2 + 8 * 16, p);
    ASSERT_EQ(f->stems[0].nincl, 16);
    for (int i = 0; i <= f->len + 1; i++) f->xy[i] = {1.0f, 2.0f};
    testing::internal::CaptureStderr();
    EXPECT_EQ(layout_2D(f.get()), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("more than 30 chords"), std::string::npos) << err;
    EXPECT_LE(f->stems[0].loop.ncord, 30);
    EXPECT_EQ(f->xy[5][0], 1.0f);  // rows as they were
}

TEST(LoopChords, LongPseudoknotUsesTheLastTableRow) {
    // A group of 2 x 30 pairs spans 59 helical steps: beyond the table.
    pair_list p;
    for (int k = 0; k < 30; k++) p.push_back({1 + k, 100 - k});
    for (int k = 0; k < 30; k++) p.push_back({40 + k, 140 - k});
    auto f = make_layout_frame(150, p);
    ASSERT_EQ(f->stems[2].pk_partner, 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(layout_2D(f.get()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("59 helical steps"), std::string::npos) << err;
    EXPECT_NEAR(f->stems[0].loop.spkcord[0].len3D, 141.518f, 1e-3);
    write_test_svg(*f);
    EXPECT_EQ(layout_problems(*f, 0.0f), std::vector<std::string>{});
}

}  // namespace
