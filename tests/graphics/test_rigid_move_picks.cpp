// Rigid moves chosen by base picks on a built cloverleaf: rotation
// segments, the base-pair alignment to the template, single-strand
// helicity and the segment-group edits.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/rigid_move_picks.h"
#include "model/geometry.h"
#include "modelling/alignment.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/segment_moves.h"
#include "test_draw_3d_fixture.h"

using namespace g3d;

namespace {

float dist(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class RigidMoves : public ::testing::Test {
protected:
    void SetUp() override {
        f = load_named(0, "cloverleaf");
        ASSERT_NE(nullptr, f);
        ui.record().interactive();
    }
    void TearDown() override {
        protseg_global = nullptr;
        seg_group_axis_origin = {};
        empty_slot(0);
    }
    // Atom positions of nucleotides first..last.
    std::vector<std::array<float, 3>> atoms(int first, int last) const {
        std::vector<std::array<float, 3>> out;
        for (int i = first; i <= last; i++) {
            for (int a = 0; a < f->nucs[i].atom_count; a++) {
                const float* p = f->nucs[i].atoms[a].pos;
                out.push_back({p[0], p[1], p[2]});
            }
        }
        return out;
    }
    void two_picks(int a, int b) {
        f->npicks = 0;
        f->keep_picking = f->base_pick = 1;
        base_pick_hit(f, a, 2, base_pick_table_3D());
        base_pick_hit(f, b, 2, base_pick_table_3D());
    }
    test_ui ui;
    frame_t* f = nullptr;
};

}  // namespace

TEST_F(RigidMoves, RotationSegmentFromTwoPicksInEitherOrder) {
    f->rot_seg_pick = 1;
    two_picks(48, 44);
    ASSERT_EQ(1, f->nrot_segments);
    EXPECT_EQ(44, f->rot_segments[0].first);
    EXPECT_EQ(48, f->rot_segments[0].last);
    EXPECT_EQ(255, f->rot_segments[0].color[0].value);
    EXPECT_EQ(0, f->rot_segments[0].color[2].value);
    EXPECT_EQ(&f->rot_segments[0], protseg_global);
    EXPECT_EQ(0, f->rot_seg_pick);  // one segment per arming
    EXPECT_EQ(0, f->npicks);
    EXPECT_EQ(f->basepos(0, 46)[2], f->nucs[46].reset_triad[0][2]);
    // One base.
    f->rot_seg_pick = 1;
    two_picks(20, 20);
    ASSERT_EQ(2, f->nrot_segments);
    EXPECT_EQ(20, f->rot_segments[1].first);
    EXPECT_EQ(20, f->rot_segments[1].last);
}

TEST_F(RigidMoves, BasePairAlignmentMatchesTheTemplateAndMovesTheSegmentRigidly) {
    f->nrot_segments = 1;
    f->rot_segments[0].first = 44;
    f->rot_segments[0].last = 48;
    protseg_global = &f->rot_segments[0];
    const auto before_fixed = atoms(20, 20);
    const auto before_seg = atoms(44, 48);
    const auto before_rest = atoms(49, 60);
    f->bp_align_pick = 1;
    two_picks(20, 44);  // the fixed base first, the moving base at the segment's end
    // The template's partner triad placed on the fixed base, and its frame.
    float Q[3][3], P[3][3], E[3][3];
    ASSERT_TRUE(bp_template_partner(Q));
    get_triads(f, 20, 'V');
    for (int e = 0; e < 3; e++) {
        for (int m = 0; m < 3; m++) {
            P[e][m] = f->basepos(0, 20)[m] + Q[e][0] * f->nucs[20].axes[0][m] + Q[e][1] * f->nucs[20].axes[1][m] +
                      Q[e][2] * f->nucs[20].axes[2][m];
        }
    }
    ASSERT_TRUE(triad_frame(P[0], P[1], P[2], E));
    // Every atom of the moving base stands where its own nucleotide's shape
    // puts it in that frame, C1' on the template's C1'.
    const nuc_rec& m44 = f->nucs[44];
    for (int a = 0; a < m44.atom_count; a++) {
        const float* loc = m44.atoms[a].loc;
        for (int m = 0; m < 3; m++) {
            const float want = P[0][m] + loc[0] * E[0][m] + loc[1] * E[1][m] + loc[2] * E[2][m];
            EXPECT_NEAR(want, m44.atoms[a].pos[m], 1e-4) << m44.atoms[a].name << " " << m;
        }
    }
    // Its C4' and N9/N1 miss the template's own points only by the
    // difference in shape between the template triad and the nucleotide's
    // (the residue files' three-decimal coordinates), 2.7e-4 Å at C4'.
    for (int e = 1; e < 3; e++) EXPECT_LT(dist(P[e], f->basepos(e, 44)), 5e-4f) << e;
    EXPECT_EQ(before_fixed, atoms(20, 20));
    EXPECT_EQ(before_rest, atoms(49, 60));
    const auto after_seg = atoms(44, 48);
    ASSERT_EQ(before_seg.size(), after_seg.size());
    EXPECT_GT(dist(before_seg[0].data(), after_seg[0].data()), 1.0f);
    for (std::size_t i = 0; i < after_seg.size(); i += 7) {
        for (std::size_t j = i + 3; j < after_seg.size(); j += 11) {
            EXPECT_NEAR(dist(before_seg[i].data(), before_seg[j].data()), dist(after_seg[i].data(), after_seg[j].data()),
                        1e-4);
        }
    }
    // Both picks inside, or neither: no change.
    for (auto p : {std::pair<int, int>{45, 47}, {20, 30}}) {
        const auto now = atoms(1, f->len);
        two_picks(p.first, p.second);
        EXPECT_EQ(now, atoms(1, f->len));
    }
    // No current segment: no change.
    protseg_global = nullptr;
    const auto now = atoms(1, f->len);
    two_picks(20, 44);
    EXPECT_EQ(now, atoms(1, f->len));
}

TEST_F(RigidMoves, HelicityStepsUnpairedBasesAndCarriesTheRestWithThePairedOne) {
    // Variable loop 44..48 free, 49 paired (T arm).
    ASSERT_EQ(0, f->nucs[46].paired);
    ASSERT_NE(0, f->nucs[49].paired);
    const auto before_45 = atoms(45, 45);
    const auto before_tail = atoms(49, 52);
    const auto before_after = atoms(53, f->len);
    f->ss_helicity_pick = 1;
    two_picks(45, 52);
    EXPECT_EQ(0, f->npicks);
    EXPECT_EQ(0, f->last_base);
    // The fixed base stays (its atoms only recomputed).
    EXPECT_NEAR(0, dist(before_45[0].data(), atoms(45, 45)[0].data()), 1e-3);
    // One helical step each: 45-46, 46-47, 47-48 and 48-49 alike.
    const float step = dist(f->basepos(0, 45), f->basepos(0, 46));
    for (int n = 46; n <= 48; n++) EXPECT_NEAR(step, dist(f->basepos(0, n), f->basepos(0, n + 1)), 1e-3) << n;
    // 50..52 rigidly with 49.
    const auto tail = atoms(49, 52);
    for (std::size_t i = 0; i < tail.size(); i += 5) {
        EXPECT_NEAR(dist(before_tail[0].data(), before_tail[i].data()), dist(tail[0].data(), tail[i].data()), 1e-3);
    }
    EXPECT_EQ(before_after, atoms(53, f->len));
}

TEST_F(RigidMoves, SegmentGroupAddDeleteAndOrigin) {
    f->seg_group_add_pick = 1;
    two_picks(30, 26);
    ASSERT_EQ(1, f->seg_group.count);
    EXPECT_EQ(26, f->seg_group.member[0].first);
    EXPECT_EQ(30, f->seg_group.member[0].last);
    EXPECT_EQ(0, f->seg_group_add_pick + f->base_pick + f->keep_picking + f->npicks);

    // The origin follows the P atom of the picked base.
    f->seg_group_axis_pick = f->keep_picking = f->base_pick = 1;
    base_pick_hit(f, 28, 2, base_pick_table_3D());
    EXPECT_EQ(28, seg_group_axis_origin.nuc);
    EXPECT_EQ(role_atom_pos(f, 28, ROLE_P), seg_group_origin_pos(f));
    EXPECT_EQ(0, f->seg_group_axis_pick);

    // Deleting a member restores every nucleotide to its reset position.
    update_reset_positions(f, 1, f->len);
    const auto reset = atoms(1, f->len);
    f->basepos(0, 27)[0] += 5;
    update_nuc(f, 27);
    f->seg_group_del_pick = f->keep_picking = f->base_pick = 1;
    base_pick_hit(f, 29, 2, base_pick_table_3D());
    EXPECT_EQ(0, f->seg_group.count);
    EXPECT_EQ(0, f->seg_group_del_pick);
    const auto now = atoms(1, f->len);
    ASSERT_EQ(reset.size(), now.size());
    for (std::size_t i = 0; i < now.size(); i++) EXPECT_NEAR(0, dist(reset[i].data(), now[i].data()), 1e-3) << i;
}

TEST_F(RigidMoves, SegmentGroupStackingNeedsATargetBase) {
    f->seg_group.count = 1;
    f->seg_group.member[0].first = 26;
    f->seg_group.member[0].last = 30;
    f->pick1 = 5;
    f->pick2 = 50;
    f->seg_group_stack = 1;
    stack_seg_group(f, 1);
    EXPECT_EQ(std::vector<std::string>{"neither choice is a target base!"}, ui.messages);
    EXPECT_EQ(0, f->seg_group_stack);
}
