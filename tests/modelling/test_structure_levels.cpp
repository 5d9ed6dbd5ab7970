// Back to molecule level from branch and subset level, and the centre of
// mass of what each level shows.
#include <gtest/gtest.h>

#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/centre_of_mass.h"
#include "modelling/structure_levels.h"

namespace {

// Mean of the triad points of nucleotides first..last.
void triad_mean(frame_t* f, int first, int last, float out[3]) {
    // The sums are kept in double and n counts points, three per nucleotide: nucleotides 21..32
    // give 36 points. The range must hold at least one nucleotide, since n is the divisor.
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

// TWO_HAIRPINS_BPL gives a chain of 32 bases whose second hairpin is 21..32. Both expected centres
// are computed here from the coordinates, before a test changes the level, so they do not depend
// on the code under test.
class Levels : public ::testing::Test {
protected:
    void SetUp() override {
        f = load_bpl_text("levels", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(2, f->nstems);
        // Records 0 and len + 1 have triads as well, so the molecule's mean runs over 34 records,
        // 0..33.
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
    // All four pick words are raised so that leaving branch level can be seen to lower each of
    // them.
    f->keep_picking = f->stem_pick = f->stem_pick_state = f->branch_select_pick = 1;
    level_center_of_mass(f);
    expect_com(second, f->view3d.com, "branch");
    // The return value is the level that was left: 1 from branch level, 2 from subset level and 0
    // when the frame was at molecule level already.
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
    // At subset level the centre goes into the subset's own com, whereas the branch and molecule
    // centres go into view3d.com.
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

TEST_F(Levels, BasesOfferedByEachLevel) {
    struct level_case {
        const char* what;
        int level, branch_stem, subset;
        std::vector<int> in, out;
    };
    // Two separate segments, the second a single base, check that the gap 6..29 is not offered and
    // that a segment's first and last base both belong to it.
    f->subset_list[0].nsegments = 2;
    f->subset_list[0].segments[0].first = 3, f->subset_list[0].segments[0].last = 5;
    f->subset_list[0].segments[1].first = 30, f->subset_list[0].segments[1].last = 30;
    // The last case has the subset level but no selected subset (cur_subset -1): the bases offered
    // are then those of the branch of stem 2, 21..32.
    const level_case cases[] = {
        {"molecule", 0, 0, -1, {1, 17, 32}, {0, 33, -1}},
        {"branch 2", 1, 2, -1, {21, 26, 32}, {20, 1, 33}},
        {"subset", 2, 0, 0, {3, 5, 30}, {2, 6, 29, 31}},
        {"subset level, none selected", 2, 2, -1, {21, 32}, {20}},
    };
    for (const level_case& c : cases) {
        SCOPED_TRACE(c.what);
        f->level = static_cast<std::int16_t>(c.level);
        f->branch_stem = c.branch_stem;
        f->cur_subset = c.subset;
        for (int n : c.in) EXPECT_TRUE(base_in_level(f, n)) << n;
        for (int n : c.out) EXPECT_FALSE(base_in_level(f, n)) << n;
    }
    int first, last;
    // The last case leaves the level at 2, so this also shows that the range follows from
    // branch_stem and not from the level.
    f->branch_stem = 2;
    ASSERT_TRUE(branch_base_range(f, &first, &last));
    EXPECT_EQ(21, first);
    EXPECT_EQ(32, last);
}
