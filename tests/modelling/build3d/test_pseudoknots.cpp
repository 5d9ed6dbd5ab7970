// Pseudoknot steps: helical extensions, the four fixed turns and their angle
// words, the realignment of the exterior loop's pseudoknots, and frames
// without pseudoknots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/build_fixtures.h"
#include "modelling/placement_test.h"
#include "model/model_store.h"
#include "modelling/build3d/clash_grid.h"
#include "modelling/build3d/embedding.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/pseudoknots.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

const std::string seq30 = "GGCAAAAGCCGAAAGGCCUUCCGGCUUUGC";
// H-type pseudoknot: first stem 1-20..3-18, second stem 8-28..10-26.
const pairs_t htype = {{1, 20}, {2, 19}, {3, 18}, {8, 28}, {9, 27}, {10, 26}};

std::vector<float> c1(frame_t* f, int i) { return {f->basepos(0, i), f->basepos(0, i) + 3}; }

double angle_deg(const float* u, const float* v) {
    double d = 0, lu = 0, lv = 0;
    for (int k = 0; k < 3; k++) {
        d += double(u[k]) * v[k];
        lu += double(u[k]) * u[k];
        lv += double(v[k]) * v[k];
    }
    return std::acos(std::max(-1.0, std::min(1.0, d / std::sqrt(lu * lv)))) * 180.0 / M_PI;
}

// The least distance of heavy atoms of nucleotides from..to and of those
// of the pairs of stem P, an O3' and a P aside (the links, and the nick a
// stack leaves).
float least_heavy(frame_t* f, int from, int to, int P) {
    auto link_atom = [](const nuc_rec& n, int a) { return a == n.role[ROLE_O3] || a == n.role[ROLE_P]; };
    float least = 1e30f;
    const stem_t& S = f->stems[P];
    for (int k = S.first_pair; k <= S.last_pair; k++)
        for (int j : {f->pairs[k].base5, f->pairs[k].base3})
            for (int i = from; i <= to; i++) {
                const nuc_rec &x = f->nucs[i], &y = f->nucs[j];
                for (int a = 0; a < x.atom_count; a++)
                    for (int b = 0; b < y.atom_count; b++) {
                        if (!(atom_kind_of(x.atoms[a].name) & atom_kind_of(y.atoms[b].name) & ATOM_HEAVY)) continue;
                        if (link_atom(x, a) && link_atom(y, b)) continue;
                        least = std::min(least, dist3(x.atoms[a].pos, y.atoms[b].pos));
                    }
            }
    return least;
}

using PseudoknotTest = PlacementTest;

}  // namespace

TEST_F(PseudoknotTest, HTypeTopologyAndAngleWords) {
    frame_t* f = load_bpl_text("htype", bpl_text(seq30, htype));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 2);
    const stem_t& S1 = f->stems[1];
    const stem_t& S2 = f->stems[2];
    EXPECT_EQ(S1.pk_partner, 2);
    EXPECT_EQ(S2.pk_second, 1);
    EXPECT_EQ(S1.pk_ext_fwd, 4);
    EXPECT_EQ(S2.pk_ext_bwd, 5);
    EXPECT_EQ(S2.pk_angle_x, 0);
    EXPECT_EQ(S2.pk_angle_y, 0);
    EXPECT_EQ(S2.pk_angle_z, -50);
    EXPECT_EQ(S2.pk_angle_v, -50);

    // Whatever the user had set, a rebuild writes the built-in angles back.
    f->stems[2].pk_angle_x = 30;
    f->stems[2].pk_angle_y = -15;
    f->stems[2].pk_angle_z = 7;
    f->stems[2].pk_angle_v = 90;
    ASSERT_TRUE(embed_2Din3D(f, 0));
    EXPECT_EQ(f->stems[2].pk_angle_x, 0);
    EXPECT_EQ(f->stems[2].pk_angle_y, 0);
    EXPECT_EQ(f->stems[2].pk_angle_z, -50);
    EXPECT_EQ(f->stems[2].pk_angle_v, -50);
    // The first stem has no angle words of its own to set.
    EXPECT_EQ(f->stems[1].pk_angle_z, 0);

    for (int p = 1; p <= f->npairs; p++) {
        EXPECT_NEAR(dist3(f->basepos(0, f->pairs[p].base5), f->basepos(0, f->pairs[p].base3)), 10.861f, 0.01f) << p;
    }
    // The second stem stacks beyond the first one's inner end instead of
    // lying on its strands.
    const std::vector<int> stem1 = {1, 2, 3, 18, 19, 20}, stem2 = {8, 9, 10, 26, 27, 28};
    for (int i : stem1) {
        for (int j : stem2) EXPECT_GT(dist3(f->basepos(0, i), f->basepos(0, j)), 3.5f) << i << " " << j;
    }
}

// The second stem stacks on its partner's inner end. Where one of the loops
// the two stems leave has no base, the strands it would join are joined;
// every other loop can reach across from the O3' before it to the P after
// it in steps of at most 6 Å, and where a bend allows, within what its
// nucleotides and links laid end to end reach (a single base spans 8.3 Å).
TEST_F(PseudoknotTest, SecondStemStacksSoThatEveryLoopCanSpanItsAnchors) {
    struct Case {
        const char* what;
        pairs_t pairs;
        int joined;  // the link joined..joined+1 is a bond, 0 for none
        std::vector<std::pair<int, int>> loops;  // anchors of the other loops
        bool end_to_end;                         // every loop within its nucleotides' reach
        float clear;                             // the least distance of heavy atoms of the two stems (Å)
        const char* seq = nullptr;               // seq30 when none
    } const cases[] = {
        {"loops of 4, 7 and 5 bases", htype, 0, {{3, 8}, {10, 18}, {20, 26}}, true, 2.0f},
        {"no base between the 5' strand and the partner's 3' strand",
         {{1, 20}, {2, 19}, {3, 18}, {15, 28}, {16, 27}, {17, 26}}, 17, {{3, 15}, {20, 26}}, true, 2.0f},
        {"the 5' strand right after the partner's 5' strand",
         {{1, 20}, {2, 19}, {3, 18}, {4, 28}, {5, 27}, {6, 26}}, 3, {{6, 18}, {20, 26}}, true, 2.0f},
        // The second stem continues its partner's helix beyond the outer
        // pair; the base between its 5' strand and the partner's crosses
        // the partner.
        {"the 3' strand right after the partner's 3' strand",
         {{1, 14}, {2, 13}, {3, 12}, {8, 17}, {9, 16}, {10, 15}},
         14,
         {{3, 8}, {10, 12}},
         true,
         2.0f,
         "GGCAAAAGACAGCCGUCAAA"},
        // Stacked straight, the loop would have to cross the whole second
        // stem: the second stem is bent at the junction.
        {"one base across a second stem of five pairs",
         {{1, 12}, {2, 11}, {3, 10}, {5, 23}, {6, 22}, {7, 21}, {8, 20}, {9, 19}}, 9, {{3, 5}, {12, 19}}, true, 2.0f},
        // The stack on the partner's 3' strand puts the second stem's 3'
        // strand where the partner's 5' strand would go on, its first P a
        // link from the partner's innermost O3' (a nick, opened later): the
        // bend still keeps the bases at the nick a contact apart.
        {"one base across a second stem of seven pairs, joined to a partner of ten",
         {{1, 28}, {2, 27}, {3, 26}, {4, 25}, {5, 24}, {6, 23}, {7, 22}, {8, 21}, {9, 20}, {10, 19},
          {12, 43}, {13, 42}, {14, 41}, {15, 40}, {16, 39}, {17, 38}, {18, 37}},
         18,
         {{10, 12}, {28, 37}},
         false,
         2.0f,
         "GGCCGGCCGGACCCGGGCCCGGCCGGCCAAAAAAAAGCCCGGGAAA"},
        // Two bases that no bend keeping the stems a contact apart brings
        // within their reach (15 Å): a bend with the stems closer does.
        {"two bases from the end of a second stem of six pairs to the partner",
         {{1, 16}, {2, 15}, {3, 14}, {4, 13}, {5, 28}, {6, 27}, {7, 26}, {8, 25}, {9, 24}, {10, 23}},
         4,
         {{10, 13}, {16, 23}},
         true,
         1.0f},
        // One base between the second stem's end and a partner of nine
        // pairs: no bend reaches that keeps the stems a contact apart, one
        // that brings them closer (but not overlapping) does.
        {"one base from the end of a second stem of six pairs to a partner of nine",
         {{3, 27}, {4, 26}, {5, 25}, {6, 24}, {7, 23}, {8, 22}, {9, 21}, {10, 20}, {11, 19},
          {12, 43}, {13, 42}, {14, 41}, {15, 40}, {16, 39}, {17, 38}},
         11,
         {{17, 19}, {27, 38}},
         false,
         1.0f,
         "CGUUGGGAUUGAGUCAGGCAGUUCCAAAAGAGAUUUACUGACUCG"},
    };
    for (const Case& c : cases) {
        frame_t* f = load_bpl_text("dock", bpl_text(c.seq ? c.seq : seq30, c.pairs));
        ASSERT_NE(f, nullptr) << c.what;
        ASSERT_EQ(f->stems[2].pk_partner, 1) << c.what;
        ASSERT_EQ(f->stems[2].stack_inner, 1) << c.what;
        if (c.joined) {
            EXPECT_LT(dist3(atom_of(f, c.joined, ROLE_O3), atom_of(f, c.joined + 1, ROLE_P)), 2.0f) << c.what;
        }
        for (const auto& l : c.loops) {
            const float span = dist3(atom_of(f, l.first, ROLE_O3), atom_of(f, l.second, ROLE_P));
            const int steps = l.second - l.first;
            EXPECT_LE(span, 6.0f * steps) << c.what << ": " << l.first << ".." << l.second;
            if (c.end_to_end) {
                EXPECT_LE(span, 5.1f * (steps - 1) + 1.6f * steps) << c.what << ": " << l.first << ".." << l.second;
            }
        }
        for (int p = 1; p <= f->npairs; p++) {
            EXPECT_NEAR(dist3(f->basepos(0, f->pairs[p].base5), f->basepos(0, f->pairs[p].base3)), 10.861f, 0.01f)
                << c.what << " " << p;
        }
        const stem_t& s2 = f->stems[2];
        const float clear =
            std::min(least_heavy(f, f->pairs[s2.first_pair].base5, f->pairs[s2.last_pair].base5, 1),
                     least_heavy(f, f->pairs[s2.last_pair].base3, f->pairs[s2.first_pair].base3, 1));
        EXPECT_GE(clear, c.clear) << c.what;
    }
}

TEST_F(PseudoknotTest, ExtensionsContinueTheStemHelicesOfAnUnstackedPseudoknot) {
    frame_t* f = load_bpl_text("ext", bpl_text(seq30, htype));
    ASSERT_NE(f, nullptr);
    // Stacked, the second stem takes the slots the extensions would fill.
    std::vector<float> all = triads_of(f);
    generate_pseudoknot_helical_extensions(f);
    EXPECT_EQ(all, triads_of(f));

    f->stems[1].stack_inner = f->stems[2].stack_inner = 0;
    ASSERT_TRUE(embed_2Din3D(f, 1));
    ASSERT_EQ(do_helixSubMethod(f), 1);  // leaves the step triads made
    generate_pseudoknot_helical_extensions(f);
    // First stem: 4..7 one forward step each after 3; second: 25 down to 21.
    for (int i = 4; i <= 7; i++) {
        const std::vector<float> here = c1(f, i);
        do_fwd_helical(i, i - 1, f);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(here[k], f->basepos(0, i)[k], 1e-3f) << i;
    }
    for (int i = 25; i >= 21; i--) {
        const std::vector<float> here = c1(f, i);
        do_bwd_helical(i, i + 1, f);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(here[k], f->basepos(0, i)[k], 1e-3f) << i;
    }
}

TEST_F(PseudoknotTest, LoopsTurnByFiftyDegreesAboutTheirAxes) {
    frame_t* f = load_bpl_text("turns", bpl_text(seq30, htype));
    ASSERT_NE(f, nullptr);
    // Loop 21..25 turns about the axis from C1'(26) towards C1'(20), loop 4..7
    // about the axis from C1'(3) towards C1'(8); the second stem stays put.
    std::vector<std::vector<float>> before;
    for (int i = 1; i <= f->len; i++) before.push_back(c1(f, i));
    do_intra_pseudoknot_rotations(2, f);
    auto turned_by = [&](int i, int pivot, int towards) {
        const float* X = f->basepos(0, pivot);
        float axis[3], u[3], v[3];
        for (int k = 0; k < 3; k++) axis[k] = f->basepos(0, towards)[k] - X[k];
        const float la = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        for (float& a : axis) a /= la;
        float du = 0, dv = 0;
        for (int k = 0; k < 3; k++) {
            u[k] = before[i - 1][k] - X[k];
            v[k] = f->basepos(0, i)[k] - X[k];
            du += u[k] * axis[k];
            dv += v[k] * axis[k];
        }
        for (int k = 0; k < 3; k++) {
            u[k] -= du * axis[k];
            v[k] -= dv * axis[k];
        }
        EXPECT_NEAR(du, dv, 1e-3f) << i;  // a turn keeps the component along the axis
        return angle_deg(u, v);
    };
    for (int i = 21; i <= 25; i++) EXPECT_NEAR(turned_by(i, 26, 20), 50 * 180.0 / (57.3 * M_PI), 0.05) << i;
    for (int i = 4; i <= 7; i++) EXPECT_NEAR(turned_by(i, 3, 8), 50 * 180.0 / (57.3 * M_PI), 0.05) << i;
    for (int i : {8, 9, 10, 26, 27, 28, 1, 3, 18, 20}) {
        for (int k = 0; k < 3; k++) EXPECT_NEAR(before[i - 1][k], f->basepos(0, i)[k], 1e-4f) << i;
    }
}

TEST_F(PseudoknotTest, RealignmentPointsTheGroupAtItsRecordedPlace) {
    frame_t* f = load_bpl_text("realign", bpl_text(seq30, htype));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->stems[0].loop.nspkcord, 1);
    EXPECT_EQ(f->stems[0].loop.spkcord[0].s1, 1);
    EXPECT_EQ(f->stems[0].loop.spkcord[0].s2, 2);
    // Realigning once more finds the outer 3' base (28) already on the line
    // from nucleotide 1 to its target: nothing moves.
    const std::vector<float> all = triads_of(f);
    get_triads(f, 0, 'V');
    realign_pseudoknots(0, f);
    const std::vector<float> again = triads_of(f);
    for (size_t k = 0; k < all.size(); k++) EXPECT_NEAR(all[k], again[k], 0.02f) << k;

    // Turned away, the group is turned back onto the target direction.
    float T[3];
    const float* r0 = f->basepos(0, 0);
    const float* rel = f->nucs[28].rel_triad2[0];
    for (int k = 0; k < 3; k++) {
        T[k] = r0[k] + rel[0] * f->nucs[0].axes[0][k] + rel[1] * f->nucs[0].axes[1][k] + rel[2] * f->nucs[0].axes[2][k];
    }
    const float X[3] = {f->basepos(0, 1)[0], f->basepos(0, 1)[1], f->basepos(0, 1)[2]};
    const float c = std::cos(0.5236f), s = std::sin(0.5236f);  // 30 degrees about z through 1
    for (int i = 1; i <= 28; i++) {
        for (int t = 0; t < 3; t++) {
            float* p = f->basepos(t, i);
            const float d[3] = {p[0] - X[0], p[1] - X[1], p[2] - X[2]};
            p[0] = X[0] + c * d[0] - s * d[1];
            p[1] = X[1] + s * d[0] + c * d[1];
        }
    }
    // The turn is about the group's first phosphate (the 5' end has none:
    // about its C1' then).
    realign_pseudoknots(0, f);
    float D[3], E[3];
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(f->basepos(0, 1)[k], X[k], 1e-3f);
        D[k] = f->basepos(0, 28)[k] - X[k];
        E[k] = T[k] - X[k];
    }
    EXPECT_LT(angle_deg(D, E), 0.1);
}

TEST_F(PseudoknotTest, FrameWithoutPseudoknotsIsLeftAlone) {
    frame_t* f = load_bpl_text("nopk", bpl_text(seq30.substr(0, 20), {{2, 19}, {3, 18}, {4, 17}, {5, 16}}));
    ASSERT_NE(f, nullptr);
    const std::vector<float> all = triads_of(f);
    generate_pseudoknot_helical_extensions(f);
    do_all_intra_pseudoknot_rotations(f);
    realign_pseudoknots(0, f);
    do_intra_pseudoknot_rotations(1, f);  // not a second stem: nothing
    EXPECT_EQ(all, triads_of(f));
    EXPECT_EQ(f->stems[1].pk_angle_z, 0);
}

// A pseudoknot in the loop of a stem is turned about its first phosphate
// and then slid where a strand beside it, ending on the stem, could not
// reach across with the slack the closure needs: both strands then span
// their anchors at 5.5 Å per step.
TEST_F(PseudoknotTest, PseudoknotInAStemLoopSlidesUntilTheStrandsBesideItReach) {
    const pairs_t pairs = {{1, 40}, {2, 39}, {3, 38}, {5, 22},  {6, 21},  {7, 20},  {8, 19},
                           {9, 18}, {13, 35}, {14, 34}, {15, 33}, {16, 32}, {17, 31}};
    frame_t* f = load_bpl_text("pk_in_loop", bpl_text("CCGACGGUACCCCAAGGUACCGUACCGACGCCUUGACCGG", pairs));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->stems[2].pk_partner, 3);
    for (const auto& l : std::vector<std::pair<int, int>>{{3, 5}, {35, 38}}) {
        const float span = dist3(atom_of(f, l.first, ROLE_O3), atom_of(f, l.second, ROLE_P));
        EXPECT_LE(span, 5.5f * (l.second - l.first) + 0.01f) << l.first << ".." << l.second;
    }
}

TEST_F(PseudoknotTest, PseudoknotInsideAStemLoopIsNotRealigned) {
    // Outer stem 1-40..3-38 closes a loop holding an H-type pseudoknot.
    const std::string seq = "GGG" + seq30 + "AAAAACCC";
    pairs_t pairs = {{1, 41}, {2, 40}, {3, 39}};
    for (const auto& p : htype) pairs.push_back({p.first + 4, p.second + 4});
    frame_t* f = load_bpl_text("nested", bpl_text(seq, pairs));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->stems[0].loop.nspkcord, 0);
    const std::vector<float> all = triads_of(f);
    realign_pseudoknots(0, f);
    EXPECT_EQ(all, triads_of(f));
    for (int p = 1; p <= f->npairs; p++) {
        EXPECT_NEAR(dist3(f->basepos(0, f->pairs[p].base5), f->basepos(0, f->pairs[p].base3)), 10.861f, 0.01f) << p;
    }
}
