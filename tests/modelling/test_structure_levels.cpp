// Back to molecule level from branch and subset level, and the centre of
// mass of what each level shows.
#include <gtest/gtest.h>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/centre_of_mass.h"
#include "modelling/structure_levels.h"

namespace {

// Two hairpins: stem 1 (1-16) and stem 2 (21-32).
const std::string two_hairpins = ">two\nGGGAGCUUCGGCUCCCAAAAGCGCGAAAGCGC\n$ both\n21 32 4\n1 16 6\n";

// Mean of the triad points of nucleotides first..last.
void triad_mean(frame_t* f, int first, int last, float out[3]) {
    double s[3] = {0, 0, 0};
    int n = 0;
    for (int i = first; i <= last; i++) {
        for (int k = 0; k < 3; k++, n++) {
            for (int m = 0; m < 3; m++) s[m] += f->basepos(k, i)[m];
        }
    }
    for (int m = 0; m < 3; m++) out[m] = float(s[m] / n);
}

void expect_com(const float* want, const float* got, const char* what) {
    for (int m = 0; m < 3; m++) EXPECT_NEAR(want[m], got[m], 1e-3f) << what << " " << m;
}

class Levels : public ::testing::Test {
protected:
    void SetUp() override {
        f = load_bpl_text("levels", two_hairpins);
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(2, f->nstems);
        triad_mean(f, 0, f->len + 1, whole);  // the chain ends count too
        triad_mean(f, 21, 32, second);
    }
    void TearDown() override { clear_slot0(); }
    frame_t* f = nullptr;
    float whole[3], second[3];
};

}  // namespace

TEST_F(Levels, BranchLevelBackToMolecule) {
    f->level = 1;
    f->branch_stem = 2;
    f->keep_picking = f->stem_pick = f->stem_pick_state = f->branch_select_pick = 1;
    level_center_of_mass(f);
    expect_com(second, f->view3d.com, "branch");
    EXPECT_EQ(1, set_molecule_level(f));
    EXPECT_EQ(0, f->level);
    EXPECT_EQ(0, f->branch_stem);
    EXPECT_EQ(0, f->keep_picking + f->stem_pick + f->stem_pick_state + f->branch_select_pick);
    expect_com(whole, f->view3d.com, "molecule");
}

TEST_F(Levels, SubsetLevelBackToMolecule) {
    f->level = 2;
    f->cur_subset = 0;
    f->nsubsets = 1;
    subset_rec& sub = f->subset_list[0];
    sub.nsegments = 1;
    sub.segments[0].first = 21;
    sub.segments[0].last = 32;
    f->keep_picking = 1;  // a pick word of another box: only branch level lowers it
    level_center_of_mass(f);
    expect_com(second, sub.com, "subset");
    EXPECT_EQ(2, set_molecule_level(f));
    EXPECT_EQ(nullptr, f->selected_subset());
    EXPECT_EQ(0, f->level);
    EXPECT_EQ(1, f->keep_picking);
    expect_com(whole, f->view3d.com, "molecule");
    // Already at molecule level: the same again.
    EXPECT_EQ(0, set_molecule_level(f));
    expect_com(whole, f->view3d.com, "again");
}
