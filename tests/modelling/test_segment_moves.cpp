// Rigid moves of the modelling code on a built cloverleaf: the turn of a
// segment's inner nucleotides about its axis, and the helical continuation
// of a stem forwards and backwards from a fixed neighbour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "build_fixtures.h"
#include "model/geometry.h"
#include "model/matrix4.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/segment_moves.h"
#include "support/test_support.h"

namespace {

class SegmentMoves : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_path(source_dir() + "/samples/BPLfiles/cloverleaf.bpl");
        ASSERT_NE(nullptr, f);
    }
    void TearDown() override { clear_slot0(); }
    // C1' distances between every two nucleotides of first..last.
    std::vector<float> shape(int first, int last) const {
        std::vector<float> d;
        for (int i = first; i <= last; i++)
            for (int j = i + 1; j <= last; j++) d.push_back(dist3(f->basepos(0, i), f->basepos(0, j)));
        return d;
    }
    void expect_rigid(const std::vector<float>& before, int first, int last) const {
        const std::vector<float> after = shape(first, last);
        ASSERT_EQ(before.size(), after.size());
        for (size_t k = 0; k < before.size(); k++) EXPECT_NEAR(before[k], after[k], 2e-3f) << k;
    }
    frame_t* f = nullptr;
};

float unit_dot(const float* a0, const float* a1, const float* b0, const float* b1) {
    float u[3], v[3];
    for (int c = 0; c < 3; c++) {
        u[c] = a1[c] - a0[c];
        v[c] = b1[c] - b0[c];
    }
    return scalar_prod(u, v) / std::sqrt(scalar_prod(u, u) * scalar_prod(v, v));
}

}  // namespace

// The inner nucleotides turn about the segment axis by 10 degrees a step;
// the running total stays within -180..180.
TEST_F(SegmentMoves, SegmentTurnsAboutItsAxis) {
    rot_segment_rec seg{};
    seg.first = 10;
    seg.last = 25;
    get_segment_rotation_matrices(f, &seg);
    const mat4 q1 = m4_from(Q1);
    auto angle_of = [&](int i) {
        float p[3];
        m4_apply(q1, f->basepos(0, i), p);
        return std::atan2(p[1], p[0]) * 57.29578f;
    };
    const float a17 = angle_of(17);
    float end10[3], end25[3];
    for (int c = 0; c < 3; c++) {
        end10[c] = f->basepos(0, 10)[c];
        end25[c] = f->basepos(0, 25)[c];
    }
    const std::vector<float> inner = shape(11, 24);
    EXPECT_EQ(30, turn_segment(f, &seg, 3));
    EXPECT_EQ(30, seg.value.value);
    EXPECT_NEAR(std::remainder(angle_of(17) - a17 - 30.0f, 360.0f), 0.0f, 0.05f);
    expect_rigid(inner, 11, 24);
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(end10[c], f->basepos(0, 10)[c]);
        EXPECT_EQ(end25[c], f->basepos(0, 25)[c]);
    }
    seg.value.value = 170;
    EXPECT_EQ(10, turn_segment(f, &seg, 2));
    EXPECT_EQ(180, seg.value.value);
    EXPECT_EQ(0, turn_segment(f, &seg, 1));
    EXPECT_EQ(-20, turn_segment(f, &seg, -2));
    EXPECT_EQ(160, seg.value.value);
}

// Forward: the anticodon stem 27..43 moves rigidly so that 27 takes the
// helical step after 26, its axis along the helix built on from 26; 44
// follows one step on. Backward: 26 stays, the D stem 10..25 ends one step
// before it.
TEST_F(SegmentMoves, StemContinuesTheHelixOfItsNeighbour) {
    const std::vector<float> stem = shape(27, 43);
    // The steps from 26 as the operation builds them.
    std::vector<nuc_rec> dum(4, f->nucs[26]);
    nuc_rec ref26 = f->nucs[26];
    xdo_fwd_helical(&dum[0], &ref26);
    xupdate_nuc(dum[0]);
    for (int k = 1; k < 4; k++) {
        xdo_fwd_helical(&dum[k], &dum[k - 1]);
        xupdate_nuc(dum[k]);
    }
    auto c1 = [](const nuc_rec& n) { return n.atoms[n.triad_atom[0]].pos; };
    const std::vector<float> before26 = triads_of(f);
    EXPECT_EQ(43, do_fwd_stem_helical(27, f));
    expect_rigid(stem, 27, 43);
    EXPECT_NEAR(dist3(f->basepos(0, 27), c1(dum[0])), 0.0f, 1e-3f);
    EXPECT_NEAR(unit_dot(f->basepos(0, 27), f->basepos(0, 43), c1(dum[0]), c1(dum[2])), 1.0f, 1e-4f);
    nuc_rec third = dum[2];
    nuc_rec want44 = f->nucs[44];
    xdo_fwd_helical(&want44, &third);
    EXPECT_NEAR(dist3(f->basepos(0, 44), want44.atoms[want44.triad_atom[0]].pos), 0.0f, 1e-3f);
    const std::vector<float> after = triads_of(f);
    for (int k = 0; k < 9; k++) EXPECT_EQ(before26[9 * 26 + k], after[9 * 26 + k]);  // 26 stays

    const std::vector<float> d_stem = shape(10, 25);
    float fixed26[3];
    for (int c = 0; c < 3; c++) fixed26[c] = f->basepos(0, 26)[c];
    std::vector<nuc_rec> back(4, f->nucs[26]);
    nuc_rec from26 = f->nucs[26];
    xdo_bwd_helical(&back[3], &from26);
    xupdate_nuc(back[3]);
    for (int k = 2; k >= 0; k--) {
        xdo_bwd_helical(&back[k], &back[k + 1]);
        xupdate_nuc(back[k]);
    }
    EXPECT_EQ(10, do_bwd_stem_helical(26, f));
    expect_rigid(d_stem, 10, 25);
    for (int c = 0; c < 3; c++) EXPECT_EQ(fixed26[c], f->basepos(0, 26)[c]);
    EXPECT_NEAR(dist3(f->basepos(0, 25), c1(back[3])), 0.0f, 1e-3f);
    EXPECT_NEAR(unit_dot(f->basepos(0, 25), f->basepos(0, 10), c1(back[3]), c1(back[1])), 1.0f, 1e-4f);

    // No stem starts at 26 or ends at 47: nothing moves.
    const std::vector<float> still = triads_of(f);
    EXPECT_EQ(0, do_fwd_stem_helical(26, f));
    EXPECT_EQ(0, do_bwd_stem_helical(48, f));
    EXPECT_EQ(still, triads_of(f));
}
