// Base-pair placement of tecto monomers: copies of the sample monomer in
// slot C, one moved alone or as a group onto another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/geometry.h"
#include "model/matrix4.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/alignment.h"
#include "modelling/centre_of_mass.h"
#include "modelling/model_file_load.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/tecto_align.h"
#include "support/test_support.h"

namespace {

// Slot C with n copies of the sample monomer, copy k turned and moved by k.
void fill_slot_C(int n) {
    interactive_mode_flag = 0;
    ASSERT_TRUE(ensure_reference_data());
    frame_t monomer;
    ASSERT_EQ(get_model(&monomer, source_dir() + "/samples/3DModels/kiss_hairpin.3dm"), 1);
    new_slot_frames(2, n + 1);
    for (int k = 1; k <= n; k++) {
        Model[2][k] = monomer;
        frame_t* f = &Model[2][k];
        const mat4 R = m4_rotate(25.0f * k, 0.3f, 1.0f, 0.2f * k);
        for (int i = 0; i <= f->len + 1; i++) {
            nuc_rec& nu = f->nucs[i];
            for (int a = 0; a < nu.atom_count; a++) {
                float q[3];
                m4_apply(R, nu.atoms[a].pos, q);
                for (int c = 0; c < 3; c++) nu.atoms[a].pos[c] = q[c] + 15.0f * k;
            }
        }
        center_of_mass(f, 0);
    }
    set_current_frame(2, 1);
}

std::vector<float> template_partner() {
    float Q[3][3];
    EXPECT_TRUE(bp_template_partner(Q));
    return std::vector<float>(&Q[0][0], &Q[0][0] + 9);
}

class TectoAlign : public ::testing::Test {
protected:
    void TearDown() override {
        delete_model(2);
        pmX = pmY = nullptr;
    }
};

// Two copies of one monomer: after the single move the partner's triad
// stands in the fixed base's frame as the template's does, the moved
// monomer keeps its shape, and a second move changes nothing.
TEST_F(TectoAlign, SingleMovePairsTwoCopiesAsTheTemplate) {
    fill_slot_C(2);
    frame_t* X = &Model[2][1];
    frame_t* Y = &Model[2][2];
    const float shape = dist3(Y->basepos(0, 1), Y->basepos(0, 18));
    pmX = X;
    pmY = Y;
    X->bp_align_pair = 7;
    Y->bp_align_pair = 12;
    ASSERT_EQ(basepair_alignmentCDEF(), 1);
    expect_near(relative_triad(X, 7, Y, 12), template_partner(), 2e-3f);
    const bp_template_rec& t = ref_bp_template;
    EXPECT_NEAR(dist3(X->basepos(0, 7), Y->basepos(0, 12)), dist3(t.triad1[0], t.triad2[0]), 1e-3f);
    EXPECT_NEAR(dist3(Y->basepos(0, 1), Y->basepos(0, 18)), shape, 1e-3f);
    EXPECT_EQ(X->aligned + Y->aligned, 2);
    EXPECT_EQ(X->align_kind + Y->align_kind, 6);

    const std::vector<float> once = triads_of(Y);
    ASSERT_EQ(basepair_alignmentCDEF(), 1);
    expect_near(triads_of(Y), once, 1e-3f);

    // A nucleotide outside the monomer moves nothing.
    const std::vector<float> twice = triads_of(Y);
    Y->bp_align_pair = Y->len + 1;
    EXPECT_EQ(basepair_alignmentCDEF(), 0);
    EXPECT_EQ(triads_of(Y), twice);
}

// A group of one places nucleotides 1..len as the single move does but
// leaves the alignment words alone and selects graphics mode 10.
TEST_F(TectoAlign, GroupOfOneMatchesTheSingleMove) {
    fill_slot_C(2);
    const frame_t start = Model[2][2];
    pmX = &Model[2][1];
    pmY = &Model[2][2];
    pmX->bp_align_pair = 7;
    pmY->bp_align_pair = 12;
    ASSERT_EQ(basepair_alignmentCDEF(), 1);
    const std::vector<float> single = triads_of(pmY);

    Model[2][2] = start;
    pmY->bp_align_pair = 12;
    pmY->aligned = pmY->align_kind = 0;
    test_ui shown;
    shown.record();
    Ygroup_start = Ygroup_end = 2;
    ASSERT_EQ(frame_alignmentCDEF(), 1);
    const std::vector<float> group = triads_of(pmY);
    // Nucleotides 1..len (entries 1..len of the triad dump).
    expect_near(std::vector<float>(group.begin() + 9, group.end() - 9),
                std::vector<float>(single.begin() + 9, single.end() - 9), 2e-3f);
    EXPECT_EQ(pmY->aligned + pmY->align_kind, 0);
    using change = std::pair<int, slot_change>;
    EXPECT_EQ(shown.changes, std::vector<change>{change(2, slot_change::aligned)});
}

// A group of two moves as one body with the monomer that is paired.
TEST_F(TectoAlign, GroupMovesRigidly) {
    fill_slot_C(3);
    frame_t* A = &Model[2][2];
    frame_t* B = &Model[2][3];
    const float across = dist3(A->basepos(0, 5), B->basepos(1, 9));
    pmX = &Model[2][1];
    pmY = A;
    pmX->bp_align_pair = 13;
    pmY->bp_align_pair = 6;
    Ygroup_start = 2;
    Ygroup_end = 3;
    ASSERT_EQ(frame_alignmentCDEF(), 1);
    expect_near(relative_triad(pmX, 13, A, 6), template_partner(), 2e-3f);
    EXPECT_NEAR(dist3(A->basepos(0, 5), B->basepos(1, 9)), across, 2e-3f);

    // A group that does not hold the moved monomer is refused.
    Ygroup_start = Ygroup_end = 3;
    EXPECT_EQ(frame_alignmentCDEF(), 0);
}

}  // namespace
