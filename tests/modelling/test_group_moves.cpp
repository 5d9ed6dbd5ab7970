// Stem-group and segment-group moves on a built cloverleaf: what a member
// stem moves, turns about a model axis through the group centre or a P
// atom, shifts along it, and the whole-frame reset.
#include <gtest/gtest.h>

#include <vector>

#include "build_fixtures.h"
#include "model/geometry.h"
#include "modelling/centre_of_mass.h"
#include "modelling/group_moves.h"
#include "modelling/build3d/nucleotides.h"
#include "support/test_support.h"

namespace {

std::vector<float> c1(const frame_t* f, int i) {
    const float* p = const_cast<frame_t*>(f)->basepos(0, i);
    return {p[0], p[1], p[2]};
}

std::vector<float> c1s(const frame_t* f, int first, int last) {
    std::vector<float> out;
    for (int i = first; i <= last; i++) {
        const std::vector<float> p = c1(f, i);
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

std::vector<float> point(const float p[3]) { return {p[0], p[1], p[2]}; }

// p turned about the unit axis through c by `degrees` as the boxes turn.
std::vector<float> turned(const std::vector<float>& p, const float c[3], const float* axis, int degrees) {
    const float v[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    float w[3];
    rotate_3Dvector(v, degrees / 57.3, axis, w);
    return {c[0] + w[0], c[1] + w[1], c[2] + w[2]};
}

class GroupMoves : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_path(source_dir() + "/samples/BPLfiles/cloverleaf.bpl");
        ASSERT_NE(nullptr, f);
        for (int s = 1; s <= f->nstems; s++) {
            const int b = f->pairs[f->stems[s].first_pair].base5;
            if (b == 1) acceptor = s;
            if (b == 10) d_arm = s;
            if (b == 27) anticodon = s;
        }
        ASSERT_TRUE(acceptor && d_arm && anticodon);
    }
    void TearDown() override { clear_slot0(); }
    frame_t* f = nullptr;
    int acceptor = 0, d_arm = 0, anticodon = 0;
};

}  // namespace

TEST_F(GroupMoves, AMemberStemMovesItsStrandsAndWithoutAPartnerItsLoop) {
    const std::vector<nuc_run> runs = stem_moved_runs(f, anticodon);
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ(27, runs[0].first);
    EXPECT_EQ(31, runs[0].last);
    EXPECT_EQ(39, runs[1].first);
    EXPECT_EQ(43, runs[1].last);
    EXPECT_EQ(32, runs[2].first);
    EXPECT_EQ(38, runs[2].last);
    // A pseudoknot partner keeps the loop out.
    f->stems[anticodon].pk_partner = d_arm;
    EXPECT_EQ(2u, stem_moved_runs(f, anticodon).size());
    for (int s : {0, -1, f->nstems + 1}) EXPECT_TRUE(stem_moved_runs(f, s).empty()) << s;
}

TEST_F(GroupMoves, StemGroupTurnsRigidlyAboutItsCentreAndShifts) {
    const std::vector<float> d_before = c1s(f, 10, 25), group_before = c1s(f, 27, 43);
    // An empty group or an unknown axis moves nothing.
    EXPECT_FALSE(stem_group_rotation(f, 'X', 10));
    f->stem_group.count = 1;
    f->stem_group.stem[0] = anticodon;
    EXPECT_FALSE(stem_group_translation(f, 'Q', 1));
    expect_near(group_before, c1s(f, 27, 43), 0.0f);

    float centre[3];
    ASSERT_TRUE(get_group_com(f, centre));
    const std::vector<float> p30 = c1(f, 30), p35 = c1(f, 35);
    // Two steps and then 28 more: the centre stays, so they add up to 30.
    ASSERT_TRUE(stem_group_rotation(f, 'X', 2));
    ASSERT_TRUE(stem_group_rotation(f, 'X', 28));
    float after[3];
    ASSERT_TRUE(get_group_com(f, after));
    expect_near(point(centre), point(after), 1e-3f);
    expect_near(turned(p30, centre, model_axis('X'), 30), c1(f, 30), 2e-3f);
    expect_near(turned(p35, centre, model_axis('X'), 30), c1(f, 35), 2e-3f);
    EXPECT_GT(dist3(p35.data(), c1(f, 35).data()), 3.0f);
    // Another stem keeps its place; only the single strands relax.
    expect_near(d_before, c1s(f, 10, 25), 0.0f);

    // Right-handed: a quarter turn about Z takes X onto Y.
    const std::vector<float> q = c1(f, 35);
    ASSERT_TRUE(stem_group_rotation(f, 'Z', 90));
    const std::vector<float> v = {q[0] - centre[0], q[1] - centre[1]}, w = {c1(f, 35)[0] - centre[0], c1(f, 35)[1] - centre[1]};
    EXPECT_GT(v[0] * w[1] - v[1] * w[0], 0.0f);

    // Five steps along Y move the centre 5 Å with the group.
    ASSERT_TRUE(get_group_com(f, centre));
    ASSERT_TRUE(stem_group_translation(f, 'Y', 5));
    ASSERT_TRUE(get_group_com(f, after));
    expect_near({centre[0], centre[1] + 5.0f, centre[2]}, point(after), 1e-3f);
}

TEST_F(GroupMoves, SegmentGroupTurnsAboutAPAtomThatStaysInPlace) {
    f->seg_group.count = 1;
    f->seg_group.member[0] = seg(31, 40);
    const std::vector<float> outside = c1s(f, 1, 30), p35 = point(atom_of(f, 35, ROLE_P)), c33 = c1(f, 33);
    // The origin is an atom of the group, rebuilt as the group turns.
    ASSERT_TRUE(seg_group_rotation(f, 'Y', 20, atom_of(f, 35, ROLE_P)));
    expect_near(p35, point(atom_of(f, 35, ROLE_P)), 2e-3f);
    expect_near(turned(c33, p35.data(), model_axis('Y'), 20), c1(f, 33), 2e-3f);
    expect_near(outside, c1s(f, 1, 30), 0.0f);  // no relaxation after a segment-group step

    // About the centre (no origin) the centre stays; a shift moves it.
    float centre[3], after[3];
    ASSERT_TRUE(get_seg_group_com(f, centre));
    ASSERT_TRUE(seg_group_rotation(f, 'X', -45, nullptr));
    ASSERT_TRUE(get_seg_group_com(f, after));
    expect_near(point(centre), point(after), 1e-3f);
    ASSERT_TRUE(seg_group_translation(f, 'Z', -3));
    ASSERT_TRUE(get_seg_group_com(f, after));
    expect_near({centre[0], centre[1], centre[2] - 3.0f}, point(after), 1e-3f);

    f->seg_group.count = 0;
    EXPECT_FALSE(seg_group_rotation(f, 'X', 5, nullptr));
    EXPECT_FALSE(seg_group_translation(f, 'X', 5));
}

TEST_F(GroupMoves, ResetBringsBackEveryNucleotideMovedSinceTheLastSet) {
    update_reset_positions(f, 1, f->len);
    const std::vector<float> d_arm_set = c1s(f, 10, 25), group_set = c1s(f, 27, 43);
    f->stem_group.count = 1;
    f->stem_group.stem[0] = anticodon;
    ASSERT_TRUE(stem_group_rotation(f, 'Y', 40));
    // Another box moved the D arm since.
    const float delta[3] = {4, 0, 0};
    shift_run(f, {10, 25}, delta);
    reset_whole_frame(f);
    expect_near(group_set, c1s(f, 27, 43), 1e-5f);
    expect_near(d_arm_set, c1s(f, 10, 25), 1e-5f);
}
