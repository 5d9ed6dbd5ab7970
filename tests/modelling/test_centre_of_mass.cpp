// Centres of mass over triads (whole model, hidden stems, pseudoknots,
// subsets, bad ranges) and the backbone rotation of one base.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/nucleotides.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

// Mean of the triad points of the given nucleotides, each listed as often as
// it counts.
std::vector<double> mean_of(frame_t* f, const std::vector<int>& nucs) {
    std::vector<double> m(3, 0.0);
    for (int i : nucs) {
        for (int k = 0; k < 3; k++) {
            for (int c = 0; c < 3; c++) m[c] += f->basepos(k, i)[c];
        }
    }
    for (double& v : m) v /= 3.0 * nucs.size();
    return m;
}

std::vector<int> range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; i++) v.push_back(i);
    return v;
}

void expect_com(frame_t* f, const std::vector<double>& m, const std::string& what) {
    for (int c = 0; c < 3; c++) EXPECT_NEAR(f->view3d.com[c], m[c], 1e-3) << what;
}

class ComTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensure_reference_data()); }
    void TearDown() override { clear_slot0(); }
};

const std::string seq30 = "GGCAAAAGCCGAAAGGCCUUCCGGCUUUGC";

}  // namespace

TEST_F(ComTest, ChainWithoutPairsCountsTheChainEnds) {
    frame_t* f = load_bpl_text("com_nopairs", bpl_text("ACGUACGUAC", {}));
    ASSERT_NE(f, nullptr);
    center_of_mass(f, 0);
    expect_com(f, mean_of(f, range(0, f->len + 1)), "no pairs");
}

TEST_F(ComTest, HiddenStemCountsItsOuterPairOnly) {
    // Stem 1 (2-19 .. 5-16), stem 2 (22-29 .. 23-28) in the exterior loop.
    frame_t* f = load_bpl_text("com_hidden",
                               bpl_text(seq30.substr(0, 30), {{2, 19}, {3, 18}, {4, 17}, {5, 16}, {22, 29}, {23, 28}}));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 2);
    float sum[3] = {0, 0, 0};
    int count = 0;
    sum_baseposns_of_stem(f, 1, sum, &count);
    EXPECT_EQ(count, 3 * 18);

    f->stems[1].hidden = 1;
    count = 0;
    sum[0] = sum[1] = sum[2] = 0;
    sum_baseposns_of_stem(f, 1, sum, &count);
    EXPECT_EQ(count, 6);

    center_of_mass(f, 0);
    std::vector<int> nucs = {0, 1, 2, 19};
    for (int i = 20; i <= f->len + 1; i++) nucs.push_back(i);
    expect_com(f, mean_of(f, nucs), "hidden stem");

    center_of_mass(f, 2);
    expect_com(f, mean_of(f, range(22, 29)), "branch of stem 2");
}

TEST_F(ComTest, PseudoknotSumsFollowTheStemTree) {
    frame_t* f = load_bpl_text("com_pk", bpl_text(seq30, {{1, 20}, {2, 19}, {3, 18}, {8, 28}, {9, 27}, {10, 26}}));
    ASSERT_NE(f, nullptr);
    float sum[3] = {0, 0, 0};
    int count = 0;
    // The second stem: 8..20 (to its partner's outer 3' base) and 21..28.
    sum_baseposns_of_stem(f, 2, sum, &count);
    EXPECT_EQ(count, 3 * 21);
    count = 0;
    // The first stem: 1..7, then the second stem's subtree.
    sum_baseposns_of_stem(f, 1, sum, &count);
    EXPECT_EQ(count, 3 * 28);
}

TEST_F(ComTest, BadRangesAndEmptySubsets) {
    frame_t* f = load_bpl_text("com_bad", bpl_text("ACGUACGUAC", {}));
    ASSERT_NE(f, nullptr);
    float sum[3] = {0, 0, 0};
    int count = 0;
    testing::internal::CaptureStderr();
    sum_baseposns(f, -1, 3, sum, &count);
    sum_baseposns(f, 2, f->len + 2, sum, &count);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error in sum_baseposns."), std::string::npos);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sum[0], 0.0f);
    sum_baseposns(f, 5, 4, sum, &count);  // empty
    EXPECT_EQ(count, 0);

    // A selected subset without segments leaves its centre as it was.
    f->nsubsets = 1;
    f->cur_subset = 0;
    f->subset_list[0].com[0] = 7.0f;
    center_of_mass_subset(f);
    EXPECT_EQ(f->subset_list[0].com[0], 7.0f);
    EXPECT_TRUE(std::isfinite(f->subset_list[0].com[1]));

    // Two segments, one nucleotide in both: it counts twice.
    f->subset_list[0].nsegments = 2;
    f->subset_list[0].segments[0].first = 2;
    f->subset_list[0].segments[0].last = 4;
    f->subset_list[0].segments[1].first = 4;
    f->subset_list[0].segments[1].last = 6;
    center_of_mass_subset(f);
    const std::vector<double> m = mean_of(f, {2, 3, 4, 4, 5, 6});
    for (int c = 0; c < 3; c++) EXPECT_NEAR(f->subset_list[0].com[c], m[c], 1e-3);
}

TEST_F(ComTest, BackboneRotationOfABase) {
    frame_t* f = load_bpl_text("com_rot", bpl_text("ACGUACGUAC", {}));
    ASSERT_NE(f, nullptr);
    auto triad = [f](int i) {
        std::vector<float> v;
        for (int k = 0; k < 3; k++) v.insert(v.end(), f->basepos(k, i), f->basepos(k, i) + 3);
        return v;
    };
    struct Case {
        int nuc, axis, from_role, to_role, from_next;  // the axis runs from one atom to another
    };
    const int n = f->len;
    const Case cases[] = {
        {1, 0, ROLE_O5, ROLE_C5, 0},  // first nucleotide: O5'-C5' through O5'
        {5, 0, ROLE_P, ROLE_O5, 0},   // P-O5' through P
        {5, 1, ROLE_O3, ROLE_P, 1},   // O3'-P(next) through O3'
        {n, 1, ROLE_C3, ROLE_O3, 0},  // last nucleotide: C3'-O3' through C3'
    };
    for (const Case& c : cases) {
        const float* A = atom_of(f, c.nuc, c.from_role);
        const float* B = atom_of(f, c.nuc + c.from_next, c.to_role);
        ASSERT_TRUE(A && B) << c.nuc;
        const std::vector<float> before = triad(c.nuc);
        new_auto_rotate_base(f, c.nuc, c.axis, 0.7);
        const std::vector<float> after = triad(c.nuc);
        float axis[3];
        base_rotation_axis(f, c.axis, axis);
        const float l = dist3(A, B);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(axis[k], (B[k] - A[k]) / l, 1e-5f) << c.nuc;
        for (int t = 0; t < 3; t++) {
            // Distance to the pivot and the component along the axis are kept.
            const float* p = &before[3 * t];
            const float* q = &after[3 * t];
            EXPECT_NEAR(dist3(p, A), dist3(q, A), 1e-3f);
            float dp = 0, dq = 0;
            for (int k = 0; k < 3; k++) {
                dp += (p[k] - A[k]) * axis[k];
                dq += (q[k] - A[k]) * axis[k];
            }
            EXPECT_NEAR(dp, dq, 1e-3f);
        }
        EXPECT_GT(dist3(&before[3], &after[3]), 0.1f) << "turned " << c.nuc;
        new_auto_rotate_base(f, c.nuc, c.axis, 2 * M_PI - 0.7);  // completes a full turn
        const std::vector<float> back = triad(c.nuc);
        for (size_t k = 0; k < back.size(); k++) EXPECT_NEAR(back[k], before[k], 1e-3f) << c.nuc;
    }
    // Nucleotide 0 and an unknown axis code turn nothing.
    const std::vector<float> all = triads_of(f);
    new_auto_rotate_base(f, 0, 0, 1.0);
    new_auto_rotate_base(f, 3, 2, 1.0);
    EXPECT_EQ(all, triads_of(f));
}

namespace {
void expect_point(const float* got, const std::vector<double>& want, const std::string& what) {
    for (int c = 0; c < 3; c++) EXPECT_NEAR(got[c], want[c], 1e-3) << what;
}
}  // namespace

TEST_F(ComTest, GroupCentresCoverTheMovedSets) {
    // Stem 1 (1-20 .. 3-18) and the crossing stem 2 (8-28 .. 10-26): with a
    // partner a member moves only its two strands.
    frame_t* f = load_bpl_text("com_groups", bpl_text(seq30, {{1, 20}, {2, 19}, {3, 18}, {8, 28}, {9, 27}, {10, 26}}));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->stems[1].pk_partner && f->stems[2].pk_partner);
    float com[3] = {7, 7, 7};
    EXPECT_FALSE(get_group_com(f, com));  // an empty group
    EXPECT_EQ(7.0f, com[0]);
    f->stem_group.count = 2;
    f->stem_group.stem[0] = 1;
    f->stem_group.stem[1] = 2;
    std::vector<int> moved = {1, 2, 3, 18, 19, 20, 8, 9, 10, 26, 27, 28};
    ASSERT_TRUE(get_group_com(f, com));
    expect_point(com, mean_of(f, moved), "pseudoknot members");

    // Without a partner the loop the stem closes moves too.
    frame_t* g = load_bpl_text("com_group", bpl_text(seq30, {{2, 19}, {3, 18}, {4, 17}, {5, 16}, {22, 29}, {23, 28}}));
    ASSERT_NE(g, nullptr);
    g->stem_group.count = 1;
    g->stem_group.stem[0] = 1;
    ASSERT_TRUE(get_group_com(g, com));
    expect_point(com, mean_of(g, range(2, 19)), "stem and its loop");

    // Segment group: nucleotides first..last of every member, each counted
    // once per member.
    g->seg_group.count = 2;
    g->seg_group.member[0] = seg(4, 6);
    g->seg_group.member[1] = seg(6, 9);
    ASSERT_TRUE(get_seg_group_com(g, com));
    expect_point(com, mean_of(g, {4, 5, 6, 6, 7, 8, 9}), "segment group");
    g->seg_group.count = 0;
    EXPECT_FALSE(get_seg_group_com(g, com));
}

TEST_F(ComTest, SegmentPointsOfThePAtoms) {
    frame_t* f = load_bpl_text("com_seg", bpl_text("ACGUACGUAC", {}));
    ASSERT_NE(f, nullptr);
    float mid[3], com[3];
    ASSERT_TRUE(get_seg_midpoint(f, 3, 7, mid));
    ASSERT_TRUE(get_seg_com(f, 3, 7, com));
    std::vector<double> half(3), mean(3, 0.0);
    for (int c = 0; c < 3; c++) {
        half[c] = (atom_of(f, 3, ROLE_P)[c] + atom_of(f, 7, ROLE_P)[c]) / 2.0;
        for (int i = 3; i <= 7; i++) mean[c] += atom_of(f, i, ROLE_P)[c] / 5.0;
    }
    expect_point(mid, half, "midpoint");
    expect_point(com, mean, "centre");
    // Nucleotide 1 has no P: its O5' stands in.
    ASSERT_EQ(nullptr, atom_of(f, 1, ROLE_P));
    ASSERT_TRUE(get_seg_midpoint(f, 1, 2, mid));
    for (int c = 0; c < 3; c++) half[c] = (atom_of(f, 1, ROLE_O5)[c] + atom_of(f, 2, ROLE_P)[c]) / 2.0;
    expect_point(mid, half, "5' end");
}
