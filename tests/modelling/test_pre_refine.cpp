// Single-strand pre-refinement: the segments of the stem walk (hairpin,
// multibranch, pseudoknot), held ends, free chain ends, untouched segments,
// a strand at rest, and do_pre_refine moving only the strands it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/pre_refine.h"
#include "support/test_support.h"

namespace {

frame_t* sample(const char* name) {
    return load_bpl_path(source_dir() + "/samples/BPLfiles/" + name + ".bpl");
}

// Every atom position of nucleotide i.
std::vector<float> atoms_at(frame_t* f, int i) {
    std::vector<float> v;
    const nuc_rec& n = f->nucs[i];
    for (int a = 0; a < n.atom_count; a++) v.insert(v.end(), n.atoms[a].pos, n.atoms[a].pos + 3);
    return v;
}

// The C1' point of nucleotide i (the other atoms are rebuilt from it, to
// rounding, whenever a segment is rebuilt).
std::vector<float> c1_at(frame_t* f, int i) { return {f->basepos(0, i), f->basepos(0, i) + 3}; }

// Largest coordinate difference of two atom lists.
float max_diff(const std::vector<float>& a, const std::vector<float>& b) {
    float m = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); k++) m = std::max(m, std::fabs(a[k] - b[k]));
    return m;
}

// Lays the triads of first..last on the x axis, C1' points `step` apart, the
// other two triad points at fixed offsets, and rebuilds the atoms.
void lay_straight(frame_t* f, int first, int last, const std::vector<float>& steps) {
    float x = 0;
    for (int i = first; i <= last; i++) {
        const float c1[3] = {x, 0, 0};
        const float off[3][3] = {{0, 0, 0}, {1.5f, 1.0f, 0}, {0, 1.2f, 1.1f}};
        for (int k = 0; k < 3; k++)
            for (int c = 0; c < 3; c++) f->basepos(k, i)[c] = c1[c] + off[k][c];
        if (i - first < int(steps.size())) x += steps[i - first];
        update_nuc(f, i);
    }
}

float c1_dist(frame_t* f, int i, int j) { return dist3(f->basepos(0, i), f->basepos(0, j)); }

class PreRefine : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensure_reference_data()); }
    void TearDown() override { clear_slot0(); }
};

struct walk_case {
    const char* sample;
    std::vector<prerefine_segment> want;
};

}  // namespace

TEST_F(PreRefine, StemWalkSegments) {
    const walk_case cases[] = {
        // Tails at both ends: the 5' tail free at nucleotide 1, the 3' tail
        // free at len; the hairpin loop itself is not a segment.
        {"stem_tails", {{1, 5, 2}, {22, 26, 1}}},
        // A stem without inner stems: neither its loop nor its interior
        // loops; no tails.
        {"interior_bulge", {}},
        {"hairpin", {}},
        // Four-way junction: the junction strands (a strand of one base
        // between 25 and 27; none between 65 and 66), then the 3' tail.
        {"cloverleaf", {{7, 10, 0}, {25, 27, 0}, {43, 49, 0}, {72, 76, 1}}},
        // H-type pseudoknot: the second stem's loops (its strand 0 reaches
        // the first stem's innermost 3' base, then the 7-base loop), then
        // the first stem's two loops; the 3' tail of one base has no inner
        // nucleotide beyond the partner's 3' end.
        {"pseudoknot", {{14, 16, 0}, {20, 28, 0}, {6, 9, 0}, {14, 16, 0}}},
    };
    for (const auto& c : cases) {
        frame_t* f = sample(c.sample);
        ASSERT_NE(nullptr, f) << c.sample;
        setup_preRefineSStrands(f);
        const auto got = pre_refine_walk(0);
        ASSERT_EQ(c.want.size(), got.size()) << c.sample;
        for (size_t k = 0; k < got.size(); k++) {
            EXPECT_EQ(c.want[k].first, got[k].first) << c.sample << " #" << k;
            EXPECT_EQ(c.want[k].last, got[k].last) << c.sample << " #" << k;
            EXPECT_EQ(c.want[k].type, got[k].type) << c.sample << " #" << k;
        }
    }
}

TEST_F(PreRefine, DoPreRefineMovesOnlyTheWalkedStrands) {
    frame_t* f = sample("cloverleaf");
    ASSERT_NE(nullptr, f);
    // Stretch the whole model so every strand is out of rest.
    for (int i = 0; i <= f->len + 1; i++)
        for (int k = 0; k < 3; k++)
            for (int c = 0; c < 3; c++) f->basepos(k, i)[c] *= 1.3f;
    update_all_nucs(f);
    std::vector<std::vector<float>> before, before_triads;
    for (int i = 0; i <= f->len + 1; i++) {
        before.push_back(atoms_at(f, i));
        before_triads.push_back(c1_at(f, i));
    }

    setup_preRefineSStrands(f);
    std::set<int> free_nucs;
    for (const auto& s : pre_refine_walk(0)) {
        for (int i = s.first + 1; i < s.last; i++) free_nucs.insert(i);
        if (s.type == 2) free_nucs.insert(s.first);
        if (s.type == 1) free_nucs.insert(s.last);
    }
    EXPECT_EQ(1, do_pre_refine(f));
    // Held nucleotides keep their triads; their atoms are only rebuilt.
    for (int i = 0; i <= f->len + 1; i++) {
        if (free_nucs.count(i)) {
            EXPECT_GT(max_diff(before[i], atoms_at(f, i)), 0.01f) << i;
        } else {
            EXPECT_EQ(before_triads[i], c1_at(f, i)) << i;
            EXPECT_LT(max_diff(before[i], atoms_at(f, i)), 1e-4f) << i;
        }
    }
}

TEST_F(PreRefine, InteriorLoopsBetweenRegions) {
    // Regions 1-5/30-34, 8-11/23-26, 13-15/20-22: strands 5..8, 26..30 and
    // 11..13; 22..23 has no inner nucleotide.
    frame_t* f = sample("interior_bulge");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(3, f->stems[1].nregions);
    for (int i = 0; i <= f->len + 1; i++)
        for (int k = 0; k < 3; k++) f->basepos(k, i)[2] += 0.7f * float(i % 3);
    update_all_nucs(f);
    const auto before = triads_of(f);
    setup_preRefineSStrands(f);
    pre_refine_regions(0, 1);
    const auto after = triads_of(f);
    const std::set<int> moved = {6, 7, 12, 27, 28, 29};
    for (int i = 0; i <= f->len + 1; i++) {
        // Held ends have their atoms rebuilt: they stay within rounding.
        float most = 0.0f;
        for (int k = 9 * i; k < 9 * i + 9; k++) most = std::max(most, std::fabs(before[k] - after[k]));
        EXPECT_EQ(moved.count(i) == 0, most < 1e-4f) << i;
    }
}

TEST_F(PreRefine, HeldEndsAndFreeChainEnds) {
    frame_t* f = sample("stem_tails");
    ASSERT_NE(nullptr, f);
    struct { int type; bool first_moves, last_moves; } const cases[] = {
        {0, false, false}, {1, false, true}, {2, true, false}};
    for (const auto& c : cases) {
        // Nucleotides 8..14, compressed to 4 Å steps.
        lay_straight(f, 8, 14, std::vector<float>(6, 4.0f));
        const auto first_before = atoms_at(f, 8), last_before = atoms_at(f, 14);
        const auto first_c1 = c1_at(f, 8), last_c1 = c1_at(f, 14);
        const auto inner_before = atoms_at(f, 11);
        float shape[2][3];
        for (int c2 = 0; c2 < 3; c2++) {
            shape[0][c2] = f->basepos(1, 10)[c2] - f->basepos(0, 10)[c2];
            shape[1][c2] = f->basepos(2, 10)[c2] - f->basepos(0, 10)[c2];
        }
        pre_refine_segment(f, 8, 14, c.type);
        EXPECT_EQ(!c.first_moves, first_c1 == c1_at(f, 8)) << c.type;
        EXPECT_EQ(!c.last_moves, last_c1 == c1_at(f, 14)) << c.type;
        if (!c.first_moves) {
            EXPECT_LT(max_diff(first_before, atoms_at(f, 8)), 1e-4f);
        }
        if (!c.last_moves) {
            EXPECT_LT(max_diff(last_before, atoms_at(f, 14)), 1e-4f);
        }
        if (c.type != 0) {
            EXPECT_NE(inner_before, atoms_at(f, 11)) << c.type;
        }
        // The triad moves by translation only.
        for (int c2 = 0; c2 < 3; c2++) {
            EXPECT_NEAR(shape[0][c2], f->basepos(1, 10)[c2] - f->basepos(0, 10)[c2], 1e-4f);
            EXPECT_NEAR(shape[1][c2], f->basepos(2, 10)[c2] - f->basepos(0, 10)[c2], 1e-4f);
        }
        // With a free end the chain reaches its rest lengths.
        if (c.type != 0) {
            float err2 = 0;
            for (int j = 8; j < 14; j++) err2 += std::pow(c1_dist(f, j, j + 1) - 5.57f, 2.0f);
            EXPECT_LT(std::sqrt(err2 / 5.0f), 0.1f) << c.type;
        }
        // The spring records stay in the frame.
        obond_rec o;
        std::memcpy(&o, f->nuc_aux[9].data(), sizeof o);
        EXPECT_FLOAT_EQ(5.57f, o.eqlen);
    }
}

TEST_F(PreRefine, UntouchedSegments) {
    frame_t* f = sample("stem_tails");
    ASSERT_NE(nullptr, f);
    lay_straight(f, 8, 14, std::vector<float>(6, 4.0f));
    const auto before = triads_of(f);
    pre_refine_segment(f, 9, 10, 0);  // no inner nucleotide
    pre_refine_segment(f, 9, 9, 2);
    EXPECT_EQ(before, triads_of(f));
    // A nucleotide of a tertiary pair holds the segment, ends included.
    for (int held : {8, 11, 14}) {
        f->nucs[held].tpaired = 1;
        pre_refine_segment(f, 8, 14, 2);
        EXPECT_EQ(before, triads_of(f)) << held;
        f->nucs[held].tpaired = 0;
    }
}

TEST_F(PreRefine, StrandAtRestStopsAfterOnePass) {
    frame_t* f = sample("stem_tails");
    ASSERT_NE(nullptr, f);
    // Springs alternately 0.05 Å long and short: RMS below 0.1 at once.
    const float d = 0.05f, r = 5.57f;
    lay_straight(f, 8, 14, {r + d, r - d, r + d, r - d, r + d, r - d});
    const float x10 = f->basepos(0, 10)[0], x9 = f->basepos(0, 9)[0];
    pre_refine_segment(f, 8, 14, 0);
    // One pass: v = F dt, step = F dt^2. Nucleotide 10 sits between a short
    // spring behind and a long one ahead, both moving it forward; 9 the
    // other way round.
    const float step10 = 2.0f * ob_rfc * d * 0.01f * 0.01f;
    EXPECT_NEAR(x10 + step10, f->basepos(0, 10)[0], 1e-5f);
    EXPECT_NEAR(x9 - step10, f->basepos(0, 9)[0], 1e-5f);
}

TEST_F(PreRefine, CoincidentC1PointsStayFinite) {
    frame_t* f = sample("stem_tails");
    ASSERT_NE(nullptr, f);
    lay_straight(f, 8, 14, {5.57f, 0.0f, 0.0f, 5.57f, 5.57f, 5.57f});  // 9, 10, 11 on one point
    pre_refine_segment(f, 8, 14, 0);
    for (int i = 8; i <= 14; i++)
        for (float v : atoms_at(f, i)) ASSERT_TRUE(std::isfinite(v)) << i;
}
