// Nucleotide array from the sequence, triad frames and the atom rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"
#include "support/test_support.h"

namespace {

// Stand-in reference forms: each named as its table entry, with four atoms
// (C1', C4', N, one more) whose local coordinates are set.
void fake_reference_forms() {
    // The twelve entries run in threes by base, so k / 3 picks the letter: k = 4 gives 1, a C.
    // Within each three the order is 5' end, interior, 3' end.
    for (int k = 0; k < NREFNUCS; k++) {
        nuc_rec n{};
        std::snprintf(n.form_name, sizeof n.form_name, "%s", ref_nuc_name[k]);
        n.base = "ACGU"[k / 3];
        n.atom_count = 4;
        // The first three points must not lie on one line, because mk_local_coords builds the axes
        // from them.
        const float pos[4][3] = {{0, 0, 0}, {2, 1, 0}, {0.2f, 1.4f, 0.3f}, {-1, 2, 3}};
        for (int a = 0; a < 4; a++) std::memcpy(n.atoms[a].pos, pos[a], sizeof pos[a]);
        n.triad_atom[0] = 0, n.triad_atom[1] = 1, n.triad_atom[2] = 2;
        n.hidden_first = 7;  // must be cleared in a frame
        mk_local_coords(n);
        refnuc[k] = n;
    }
    phetrna_data_flag = 1;
}

// The letters are stored from index 0 while nucleotides are numbered from 1, so sequence[1]
// belongs to nucs[2]. The spare 52 characters stay zero.
frame_t frame_of(const std::string& seq) {
    frame_t f;
    f.len = static_cast<int>(seq.size());
    f.sequence.assign(seq.size() + 52, '\0');
    std::memcpy(f.sequence.data(), seq.data(), seq.size());
    return f;
}

// The reference table and both flags are globals shared by the whole test program, so each test
// runs on a fake table and puts the earlier one back afterwards.
class Nucleotides : public ::testing::Test {
protected:
    void SetUp() override {
        saved_flag_ = phetrna_data_flag;
        // The copy has to be taken before fake_reference_forms overwrites the table, or TearDown
        // would restore the fake entries.
        std::memcpy(saved_, refnuc, sizeof saved_);
        fake_reference_forms();
        interactive_mode_flag = 0;
    }
    void TearDown() override {
        std::memcpy(refnuc, saved_, sizeof saved_);
        phetrna_data_flag = saved_flag_;
        // One test switches to interactive mode; clearing the flag here keeps that from leaking
        // into later tests.
        interactive_mode_flag = 0;
    }
    nuc_rec saved_[NREFNUCS];
    int saved_flag_ = 0;
};

TEST(NucleotideForms, SequenceToFormTable) {
    struct Case {
        char c;
        int i, n, want;
    };
    // The start of the chain wins over its end, so G at 1 of 1 gives 6, the 5' form, and not 8. V
    // shares the entries of U: at 2 of 3 it gives 10. Lower case, T, N and the zero character give
    // -1.
    const Case cases[] = {
        {'A', 1, 4, 0}, {'C', 2, 4, 4},  {'G', 3, 4, 7},  {'U', 4, 4, 11}, {'G', 1, 1, 6},
        {'U', 1, 1, 9}, {'V', 4, 4, 11}, {'V', 1, 3, 9},  {'V', 2, 3, 10}, {'C', 2, 2, 5},
        {'N', 2, 4, -1}, {'a', 1, 4, -1}, {'T', 3, 4, -1}, {'\0', 1, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ref_form_index(c.c, c.i, c.n), c.want) << c.c << " at " << c.i << " of " << c.n;
    }
}

TEST(NucleotideForms, RoleTable) {
    EXPECT_EQ(atom_role("P"), ROLE_P);
    EXPECT_EQ(atom_role("O3'"), ROLE_O3);
    EXPECT_EQ(atom_role("C1'"), ROLE_C1);
    EXPECT_EQ(atom_role("C3'"), ROLE_C3);
    EXPECT_EQ(atom_role("H3"), 48);
    EXPECT_EQ(atom_role("HO2'"), 36);
    // A name without a role gives -1.
    EXPECT_EQ(atom_role("H61"), -1);
}

TEST_F(Nucleotides, ArrayFromSequence) {
    frame_t f = frame_of("ACGU");
    ASSERT_EQ(get_3D_space(&f), 1);
    ASSERT_EQ(f.nucs.size(), 4u + 52u);
    // Slots 0 and 5 lie just outside the chain of four and hold an adenine form each, so code that
    // looks one nucleotide past either end finds a real record.
    const char* want[] = {"adenine5", "adenine5", "cytosine", "guanine", "uridine3", "adenine3"};
    for (int i = 0; i < 6; i++) EXPECT_STREQ(f.nucs[i].form_name, want[i]) << i;
    for (int i = 1; i <= 4; i++) {
        // The fake forms carry 7 here, so a zero proves that the field was reset after the
        // reference record was copied.
        EXPECT_EQ(f.nucs[i].hidden_first, 0);
        EXPECT_EQ(f.nucs[i].hidden_last, 0);
    }
    EXPECT_EQ(f.spline_pts.size(), 6u * 4 + 300);
    EXPECT_EQ(f.nuc_pts.size(), 4u + 51);
    EXPECT_EQ(f.nuc_aux.size(), 4u + 51);
    EXPECT_EQ(f.pair_aux.size(), 50u);
    EXPECT_EQ(f.nuc_vecs[2].size(), 4u + 51);
    // The chain ends' triad points are reachable like any nucleotide's.
    EXPECT_EQ(f.basepos(0, 0), f.nucs[0].atoms[0].pos);
    // This compares addresses, not coordinates: basepos(k, i) points into the record of nucleotide
    // i at its triad atom k, so writing through it moves that atom. Later tests rely on this.
    EXPECT_EQ(f.basepos(2, 5), f.nucs[5].atoms[2].pos);

    frame_t one = frame_of("G");
    ASSERT_EQ(get_3D_space(&one), 1);
    EXPECT_STREQ(one.nucs[1].form_name, "guanine5");
    frame_t v = frame_of("GAV");
    ASSERT_EQ(get_3D_space(&v), 1);
    EXPECT_STREQ(v.nucs[3].form_name, "uridine3");
}

TEST_F(Nucleotides, InvalidLetterEndsTheBatchMode) {
    frame_t f = frame_of("ACNU");
    // The exit happens in the child process of the death test. The reported position counts from
    // 1, so sequence[2] is position 3.
    EXPECT_EXIT(get_3D_space_part1(&f, 0), ::testing::ExitedWithCode(1), "Invalid base 'N' at position 3\\.");
}

TEST_F(Nucleotides, InvalidLetterKeepsTheFrameInteractively) {
    interactive_mode_flag = 1;
    test_ui ui_shown;
    ui_shown.record();
    frame_t f = frame_of("AC");
    // A valid array must exist first, so that the failed rebuild below has something to preserve.
    ASSERT_EQ(get_3D_space(&f), 1);
    f.sequence[1] = 'X';
    EXPECT_EQ(get_3D_space_part1(&f, 0), 0);
    EXPECT_EQ(ui_shown.messages, std::vector<std::string>{"Invalid base 'X' at position 2."});
    EXPECT_STREQ(f.nucs[2].form_name, "cytosine3");  // the old array stays
}

// Rotation about a unit axis plus a translation, in double precision.
struct Rigid {
    double r[3][3];
    double t[3];
    // p and out must not overlap, because out[0] is written before p[0] is read for the next row.
    // Callers therefore go through a temporary and copy back.
    void apply(const float* p, float* out) const {
        for (int i = 0; i < 3; i++) {
            out[i] = static_cast<float>(r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2] + t[i]);
        }
    }
};

// The axis may have any length except zero, since it is normalised here. As a check, 90 degrees
// about z gives c = 0, s = 1, k = 1 and sends (x, y, z) to (-y, x, z).
Rigid rigid(double deg, double ax, double ay, double az, double tx, double ty, double tz) {
    const double l = std::sqrt(ax * ax + ay * ay + az * az);
    const double x = ax / l, y = ay / l, z = az / l, a = deg * M_PI / 180;
    const double c = std::cos(a), s = std::sin(a), k = 1 - c;
    return {{{c + x * x * k, x * y * k - z * s, x * z * k + y * s},
             {y * x * k + z * s, c + y * y * k, y * z * k - x * s},
             {z * x * k - y * s, z * y * k + x * s, c + z * z * k}},
            {tx, ty, tz}};
}

// A nucleotide with atoms scattered about a triad, local coordinates made.
nuc_rec scattered_nucleotide() {
    nuc_rec n{};
    n.atom_count = 12;
    for (int a = 0; a < 12; a++) {
        n.atoms[a].pos[0] = 3.0f + std::sin(1.3f * a) * 2;
        n.atoms[a].pos[1] = -1.0f + std::cos(0.7f * a) * 3;
        // The steady rise in z keeps any two atoms from coinciding.
        n.atoms[a].pos[2] = 0.5f * a;
    }
    // The triad is deliberately not the first three atoms, so code that ignores triad_atom and
    // uses 0, 1, 2 is caught.
    n.triad_atom[0] = 4, n.triad_atom[1] = 7, n.triad_atom[2] = 9;
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_EQ(mk_local_coords(n), 1);
    return n;
}

TEST_F(Nucleotides, LocalCoordinates) {
    nuc_rec n = scattered_nucleotide();
    const atom_rec& c1 = n.atoms[4];
    for (int c = 0; c < 3; c++) {
        // C1' is the origin of the local frame, so its zeros are exact and need no tolerance.
        EXPECT_EQ(c1.rel[c], 0.0f);
        EXPECT_EQ(c1.loc[c], 0.0f);
    }
    auto d = [&](int a, int b) {
        const float* p = n.atoms[a].pos;
        const float* q = n.atoms[b].pos;
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
    };
    // The sides go round the triangle: C1' to C4', C4' to N, N back to C1'.
    EXPECT_NEAR(n.triad_dist[0], d(4, 7), 1e-5);
    EXPECT_NEAR(n.triad_dist[1], d(7, 9), 1e-5);
    EXPECT_NEAR(n.triad_dist[2], d(9, 4), 1e-5);
    // loc is the rel vector in the frame: same length; N lies on e2.
    for (int a = 0; a < 12; a++) {
        const atom_rec& at = n.atoms[a];
        EXPECT_NEAR(scalar_prod(at.loc, at.loc), scalar_prod(at.rel, at.rel), 1e-3) << a;
    }
    EXPECT_NEAR(n.atoms[9].loc[0], 0, 1e-5);
    EXPECT_NEAR(n.atoms[9].loc[2], 0, 1e-5);
    EXPECT_NEAR(n.atoms[9].loc[1], n.triad_dist[2], 1e-5);
}

TEST_F(Nucleotides, RigidTriadMoveMovesTheAtomsRigidly) {
    frame_t f = frame_of("A");
    ASSERT_EQ(get_3D_space(&f), 1);
    const nuc_rec before = scattered_nucleotide();
    f.nucs[1] = before;

    // Unmoved: update_nuc keeps every atom.
    update_nuc(&f, 1);
    for (int a = 0; a < 12; a++) {
        for (int c = 0; c < 3; c++) EXPECT_NEAR(f.nucs[1].atoms[a].pos[c], before.atoms[a].pos[c], 1e-5);
    }

    const Rigid moves[] = {rigid(90, 0, 0, 1, 0, 0, 0), rigid(-37, 1, 2, -0.5, 4, -2, 9),
                           rigid(179, 0.3, -1, 0.2, -10, 5, 1)};
    for (const Rigid& m : moves) {
        // Each move starts from the original record, so rounding errors and earlier moves do not
        // add up.
        f.nucs[1] = before;
        for (int k = 0; k < 3; k++) {
            // Only the three triad atoms are moved by hand; update_nuc has to bring the other nine
            // along from their stored local coordinates.
            float* p = f.basepos(k, 1);
            float q[3];
            m.apply(p, q);
            std::memcpy(p, q, sizeof q);
        }
        update_nuc(&f, 1);
        for (int a = 0; a < 12; a++) {
            float want[3];
            m.apply(before.atoms[a].pos, want);
            for (int c = 0; c < 3; c++) EXPECT_NEAR(f.nucs[1].atoms[a].pos[c], want[c], 1e-4) << a;
        }
        // The frame is orthonormal and right-handed.
        const auto& e = f.nucs[1].axes;
        float cr[3];
        // Orthonormal axes alone could still be a mirror image, which would flip the nucleotide's
        // chirality. Requiring e0 x e1 = e2 rules that out.
        vector_prod(e[0], e[1], cr);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(cr[i], e[2][i], 1e-5);
            for (int j = 0; j < 3; j++) EXPECT_NEAR(scalar_prod(e[i], e[j]), i == j ? 1 : 0, 1e-5);
        }
    }

    // xupdate_nuc does the same on a bare record.
    nuc_rec bare = before;
    const Rigid m = rigid(60, 1, 1, 0, 1, 2, 3);
    for (int k = 0; k < 3; k++) {
        float* p = bare.atoms[bare.triad_atom[k]].pos;
        float q[3];
        m.apply(p, q);
        std::memcpy(p, q, sizeof q);
    }
    xupdate_nuc(bare);
    for (int a = 0; a < 12; a++) {
        float want[3];
        m.apply(before.atoms[a].pos, want);
        for (int c = 0; c < 3; c++) EXPECT_NEAR(bare.atoms[a].pos[c], want[c], 1e-4) << a;
    }
}

// Three cases are run: C4' on top of C1', N on the line through both, and the first case again
// with a NaN in the stored axes. The first two can fall back on the axes from the last good
// update; the third cannot.
TEST_F(Nucleotides, DegenerateTriadNeverGivesNaN) {
    frame_t f = frame_of("A");
    ASSERT_EQ(get_3D_space(&f), 1);
    const nuc_rec before = scattered_nucleotide();
    for (int kind = 0; kind < 3; kind++) {
        f.nucs[1] = before;
        update_nuc(&f, 1);  // valid axes stored
        const float shift[3] = {1, -2, 0.5f};
        float* c1 = f.basepos(0, 1);
        for (int c = 0; c < 3; c++) c1[c] += shift[c];
        float* c4 = f.basepos(1, 1);
        float* n = f.basepos(2, 1);
        if (kind == 0) std::memcpy(c4, c1, 3 * sizeof(float));  // coincident
        if (kind == 1) {                                         // collinear
            // N lands at twice the C1' to C4' vector, so the three points span no plane.
            for (int c = 0; c < 3; c++) n[c] = c1[c] + 2 * (c4[c] - c1[c]);
        }
        if (kind == 2) f.nucs[1].axes[0][0] = NAN;  // and stored axes unusable
        if (kind == 2) std::memcpy(c4, c1, 3 * sizeof(float));
        // Zero reports that no frame could be built from the triad; update_nuc must still cope
        // with that below.
        EXPECT_EQ(get_triads(&f, 1, 'V'), 0);
        update_nuc(&f, 1);
        for (int a = 0; a < 12; a++) {
            for (int c = 0; c < 3; c++) EXPECT_TRUE(std::isfinite(f.nucs[1].atoms[a].pos[c])) << kind << " " << a;
        }
        // With the stored axes intact the orientation is kept and only the origin moves: atom 0
        // goes from (3, 2, 0) to (4, 0, 0.5). Case 2 has no usable axes, so only finite values are
        // required of it.
        if (kind < 2) {
            // The atoms that are not triad points follow the C1' translation.
            for (int a : {0, 3, 11}) {
                for (int c = 0; c < 3; c++) {
                    EXPECT_NEAR(f.nucs[1].atoms[a].pos[c], before.atoms[a].pos[c] + shift[c], 1e-4) << a;
                }
            }
        }
    }
    // A record whose triad is degenerate gets finite local coordinates.
    nuc_rec bad = before;
    // Atoms 7 and 4 are C4' and C1' in this record, so the first side of the triad has length
    // zero.
    std::memcpy(bad.atoms[7].pos, bad.atoms[4].pos, 3 * sizeof(float));
    EXPECT_EQ(mk_local_coords(bad), 0);
    for (int a = 0; a < 12; a++) {
        for (int c = 0; c < 3; c++) EXPECT_TRUE(std::isfinite(bad.atoms[a].loc[c]));
    }
    // Triad indices out of range are refused, not followed.
    bad.triad_atom[1] = 50;
    EXPECT_EQ(mk_local_coords(bad), 0);
}

TEST_F(Nucleotides, ResetTrianglesAndWholeChainUpdate) {
    frame_t f = frame_of("GCA");
    ASSERT_EQ(get_3D_space(&f), 1);
    // Each C1' is shifted by a different amount, so a triangle saved under the wrong nucleotide
    // would not match.
    for (int i = 1; i <= 3; i++) f.basepos(0, i)[0] += static_cast<float>(i);
    define_reset_triangles(&f);
    for (int i = 1; i <= 3; i++) {
        for (int k = 0; k < 3; k++) {
            for (int c = 0; c < 3; c++) EXPECT_EQ(f.nucs[i].reset_triad[k][c], f.basepos(k, i)[c]);
        }
    }
    EXPECT_EQ(f.nucs[0].reset_triad[0][0], 0.0f);  // chain ends are left alone
    // update_all_nucs rebuilds 1..len, not the chain ends.
    f.basepos(0, 0)[2] += 5;
    // Read after C1' of slot 0 has moved but before the update, so a rebuild of that slot would
    // change this value.
    const float end_atom = f.nucs[0].atoms[3].pos[2];
    update_all_nucs(&f);
    EXPECT_EQ(f.nucs[0].atoms[3].pos[2], end_atom);
    // The first letter is G at the 5' end, hence entry 6. Its C1' moved by 1 in x, so a rebuilt
    // atom 3 can no longer sit at the reference position.
    EXPECT_NE(f.nucs[1].atoms[3].pos[0], refnuc[6].atoms[3].pos[0]);
}

}  // namespace
