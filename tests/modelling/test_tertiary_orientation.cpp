// Tertiary-pair orientation: each base's glycosidic direction turned onto
// the line to its partner's C1', its triad and atoms carried rigidly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "build_fixtures.h"
#include "placement_test.h"
#include "modelling/build3d/embedding.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tertiary_orientation.h"

namespace {

using TertiaryOrientation = PlacementTest;

float cos_between(const float* from, const float* a, const float* b) {
    float u[3], v[3];
    for (int m = 0; m < 3; m++) {
        u[m] = a[m] - from[m];
        v[m] = b[m] - from[m];
    }
    const float d = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    return d / std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
}

}  // namespace

TEST_F(TertiaryOrientation, BasesPointAtTheirPartnersAndKeepTheirShape) {
    // A hairpin with a 5' tail; base 2 of the tail pairs with loop base 12.
    frame_t* f = load_bpl_text("tpair", bpl_text("GAAGGCAAAAAGCCUUA", {{4, 14}, {5, 13}, {6, 12}}));
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->tpairs.size(), 2u);
    f->tpairs[1].base5 = 2;
    f->tpairs[1].base3 = 9;
    f->ntpairs = 1;
    const std::vector<float> before = triads_of(f);
    const float o4_before = dist3(atom_of(f, 2, 4), f->basepos(0, 2));  // O4'-C1'

    orient_tbasepairs(f);
    for (int i : {2, 9}) {
        const int j = i == 2 ? 9 : 2;
        const float* c1 = f->basepos(0, i);
        EXPECT_NEAR(cos_between(c1, f->basepos(2, i), f->basepos(0, j)), 1.0f, 1e-5f) << i;
        // C1' stays; the triad keeps its lengths.
        for (int m = 0; m < 3; m++) EXPECT_FLOAT_EQ(c1[m], before[9 * i + m]);
        const float* c4_old = &before[9 * i + 3];
        const float* n_old = &before[9 * i + 6];
        EXPECT_NEAR(dist3(c1, f->basepos(1, i)), dist3(c1, c4_old), 1e-4f);
        EXPECT_NEAR(dist3(c1, f->basepos(2, i)), dist3(c1, n_old), 1e-4f);
        EXPECT_NEAR(dist3(f->basepos(1, i), f->basepos(2, i)), dist3(c4_old, n_old), 1e-4f);
    }
    // The atoms follow the new triad.
    EXPECT_NEAR(dist3(atom_of(f, 2, 4), f->basepos(0, 2)), o4_before, 1e-3f);
    // Nothing else moves, and a second pass changes nothing.
    const std::vector<float> after = triads_of(f);
    for (size_t k = 0; k < after.size(); k++) {
        const int i = static_cast<int>(k / 9);
        if (i != 2 && i != 9) EXPECT_EQ(after[k], before[k]) << i;
    }
    orient_tbasepairs(f);
    const std::vector<float> again = triads_of(f);
    for (size_t k = 0; k < again.size(); k++) EXPECT_NEAR(again[k], after[k], 1e-4f);
}
