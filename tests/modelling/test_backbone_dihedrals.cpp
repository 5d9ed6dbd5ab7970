// The six backbone torsions on a hand-made chain: which atoms each one uses,
// its sign, its factor, its label point and the torsions that have no
// neighbour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "build_fixtures.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/build3d/nucleotides.h"

namespace {

const int backbone_roles[6] = {ROLE_P, ROLE_O5, ROLE_C5, ROLE_C4, ROLE_C3, ROLE_O3};

// A chain of three nucleotides whose six backbone atoms (atoms 0..5) all sit
// at the origin; nucleotide 1 has no P.
frame_t chain() {
    frame_t f;
    f.len = 3;
    f.nucs.assign(5, nuc_rec{});
    for (nuc_rec& n : f.nucs) {
        std::fill(std::begin(n.role), std::end(n.role), static_cast<std::int16_t>(-1));
        for (int a = 0; a < 6; a++) n.role[backbone_roles[a]] = static_cast<std::int16_t>(a);
        n.atom_count = 6;
    }
    f.nucs[1].role[ROLE_P] = -1;
    return f;
}

void place(frame_t& f, int n, int role, float x, float y, float z) {
    float* p = f.nucs[n].atoms[f.nucs[n].role[role]].pos;
    p[0] = x, p[1] = y, p[2] = z;
}

// The four atoms of each torsion of nucleotide 2 (nucleotide offset, role).
struct torsion_case {
    int code;
    int dn[4];
    int role[4];
};
const torsion_case torsions[] = {
    {0, {-1, 0, 0, 0}, {ROLE_O3, ROLE_P, ROLE_O5, ROLE_C5}},
    {1, {0, 0, 0, 0}, {ROLE_P, ROLE_O5, ROLE_C5, ROLE_C4}},
    {2, {0, 0, 0, 0}, {ROLE_O5, ROLE_C5, ROLE_C4, ROLE_C3}},
    {3, {0, 0, 0, 0}, {ROLE_C5, ROLE_C4, ROLE_C3, ROLE_O3}},
    {4, {0, 0, 0, 1}, {ROLE_C4, ROLE_C3, ROLE_O3, ROLE_P}},
    {5, {0, 0, 1, 1}, {ROLE_C3, ROLE_O3, ROLE_P, ROLE_O5}},
};

}  // namespace

TEST(BackboneDihedrals, EachTorsionUsesItsFourAtomsWithItsSign) {
    const float factor = 57.324f * static_cast<float>(M_PI) / 180.0f;  // degrees read per degree
    for (const torsion_case& t : torsions) {
        for (float phi : {60.0f, -70.0f, 180.0f}) {
            SCOPED_TRACE(std::string(dihedral_names[t.code]) + " " + std::to_string(phi));
            frame_t f = chain();
            const float r = phi * static_cast<float>(M_PI) / 180.0f;
            place(f, 2 + t.dn[0], t.role[0], 1, 0, 0);
            place(f, 2 + t.dn[1], t.role[1], 0, 0, 0);
            place(f, 2 + t.dn[2], t.role[2], 0, 0, 1.5f);
            place(f, 2 + t.dn[3], t.role[3], std::cos(r), std::sin(r), 1.5f);
            float mid[3] = {9, 9, 9};
            const float got = get_dihedral(t.code, 2, &f, mid);
            if (phi == 180.0f) EXPECT_NEAR(std::fabs(got), 180.09f, 0.01f);
            else EXPECT_NEAR(got, phi * factor, 0.01f);
            EXPECT_FLOAT_EQ(0.0f, mid[0]);
            EXPECT_FLOAT_EQ(0.75f, mid[2]);
        }
    }
}

TEST(BackboneDihedrals, TorsionsWithoutTheirNeighbourOrAtomsReadZero) {
    frame_t f = chain();
    // Atoms in general position, so every torsion that exists is not 0.
    for (int n = 1; n <= 3; n++) {
        for (int a = n == 1 ? 1 : 0; a < 6; a++) {
            place(f, n, backbone_roles[a], 1.5f * n + a, std::sin(3.0f * a + n), 0.4f * a * a);
        }
    }
    struct no_value {
        int code, n;
    };
    for (const no_value& c : {no_value{0, 1}, no_value{1, 1}, no_value{4, 3}, no_value{5, 3}, no_value{6, 2},
                              no_value{-1, 2}, no_value{2, 0}, no_value{2, 4}}) {
        float mid[3] = {9, 9, 9};
        EXPECT_EQ(0.0f, get_dihedral(c.code, c.n, &f, mid)) << c.code << " of " << c.n;
        EXPECT_EQ(9.0f, mid[0]);
    }
    float mid[3];
    EXPECT_NE(0.0f, get_dihedral(2, 1, &f, mid));  // gamma and delta of nucleotide 1 exist
    EXPECT_NE(0.0f, get_dihedral(3, 3, &f, mid));
    f.nucs[2].role[ROLE_C4] = -1;  // a nucleotide built without its C4'
    EXPECT_EQ(0.0f, get_dihedral(2, 2, &f, mid));
}

TEST(BackboneDihedrals, NamesAndCodes) {
    EXPECT_EQ(0, dihedral_code("alpha"));
    EXPECT_EQ(5, dihedral_code("zeta"));
    EXPECT_EQ(-1, dihedral_code("chi"));
    EXPECT_EQ(-1, dihedral_code(""));
    for (int code = 0; code < 6; code++) EXPECT_EQ(code, dihedral_code(dihedral_names[code]));
}

TEST(BackboneDihedrals, StemOfABuiltModelReadsAFormTorsions) {
    // A-RNA: alpha -62, beta 180, gamma 48, delta 83, epsilon -151, zeta -74
    // degrees, read with the factor 57.324 / (180 / pi).
    const float aform[6] = {-62, 180, 48, 83, -151, -74};
    const float factor = 57.324f * static_cast<float>(M_PI) / 180.0f;
    frame_t* f = load_bpl_text("aform", TWO_HAIRPINS_BPL);
    ASSERT_NE(nullptr, f);
    for (int n : {2, 3, 4, 13, 14, 15, 22, 30}) {  // inside the stems, both strands
        for (int code = 0; code < 6; code++) {
            float mid[3];
            const float got = get_dihedral(code, n, f, mid);
            float off = got - aform[code] * factor;
            if (off > 180) off -= 360;  // beta near 180 may read -179
            if (off < -180) off += 360;
            EXPECT_NEAR(0.0f, off, 5.0f) << dihedral_names[code] << " of " << n << " reads " << got;
        }
    }
    EXPECT_EQ("5:G:alpha:-70.0", torsion_row(f, 5, 0, -70.0f));
    EXPECT_EQ("32:C:zeta:0.0  ", torsion_row(f, 32, 5, 0.0f));
    EXPECT_EQ("33:?:beta:5.0  ", torsion_row(f, 33, 1, 5.0f));
    clear_slot0();
}
