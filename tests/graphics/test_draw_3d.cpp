// The 3D drawing of a frame through the recording canvas: nucleotide bonds
// per base, the drawing order, markers and spline, hidden stems, clearing,
// the illegal-base report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/draw_2d.h"
#include "graphics/draw_3d.h"
#include "graphics/views_3d.h"
#include "modelling/build3d/nucleotides.h"
#include "test_draw_3d_fixture.h"

using namespace g3d;

namespace {

// "loop:" for a closed item, "H:" for a hydrogen item, names joined by '-'.
std::vector<std::string> item_texts(const nuc_rec& nuc, int n, int len, bool hydrogens) {
    // Items keep the order in which nuc_items returns them, so comparing whole vectors also tests
    // the drawing order. Names are looked up in the residue's own atom table through the item's
    // indices.
    std::vector<std::string> out;
    for (const nuc_item& item : nuc_items(nuc, n, len, hydrogens)) {
        // Closed is tested first, so a closed item reads "loop:" even if it is flagged as
        // hydrogen; an open chain of heavy atoms gets no prefix, as in "C6-N6".
        std::string t = item.closed ? "loop:" : item.hydrogen ? "H:" : "";
        for (int k = 0; k < item.count; k++) t += (k ? "-" : "") + std::string(nuc.atoms[item.atoms[k]].name);
        out.push_back(t);
    }
    return out;
}

// The model slots and the reference residues are global. SetUp stops a test before its body when
// the residues can't be loaded, and TearDown empties slots 0 and 1. A test that fills slot 2 has
// to empty it itself.
class Draw3D : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(reference_data()); }
    void TearDown() override {
        empty_slot(0);
        empty_slot(1);
    }
};

}  // namespace

// Residue 5 of 10 is inside the chain, so no terminal atoms interfere. Its items have one fixed
// order: sugar ring, base rings with the bond to C1', backbone, exocyclic atoms, base hydrogens,
// sugar hydrogens.
TEST_F(Draw3D, BondsPerBaseWithAndWithoutHydrogens) {
    // A loop names each ring atom once; the bond from the last atom back to the first is implied.
    const std::vector<std::string> sugar = {"loop:C1'-C2'-C3'-C4'-O4'"};
    const std::vector<std::string> backbone = {"C4'-C5'-O5'-P", "O1P-P-O2P", "C3'-O3'", "C2'-O2'"};
    const std::vector<std::string> sugar_h = {"H:C1'-H1'", "H:C2'-H2'", "H:C3'-H3'", "H:C4'-H4'", "H:O2'-HO2'",
                                              "H:1H5'-C5'-2H5'"};
    struct row {
        int form;  // inner form in refnuc
        std::vector<std::string> base, exo, base_h;
    };
    const row table[] = {
        {1, {"loop:C6-N1-C2-N3-C4-C5", "loop:C4-C5-N7-C8-N9", "C1'-N9"}, {"C6-N6"},
         {"H:1H6-N6-2H6", "H:C2-H2", "H:C8-H8"}},
        {4, {"loop:C4-N3-C2-N1-C6-C5", "C1'-N1"}, {"C4-N4", "C2-O2"}, {"H:1H4-N4-2H4", "H:C5-H5", "H:C6-H6"}},
        {7, {"loop:C6-N1-C2-N3-C4-C5", "loop:C4-C5-N7-C8-N9", "C1'-N9"}, {"C6-O6", "C2-N2"},
         {"H:N1-H1", "H:1H2-N2-2H2", "H:C8-H8"}},
        {10, {"loop:C4-N3-C2-N1-C6-C5", "C1'-N1"}, {"C4-O4", "C2-O2"}, {"H:N3-H3", "H:C5-H5", "H:C6-H6"}},
    };
    for (const row& r : table) {
        const nuc_rec& nuc = refnuc[r.form];
        std::vector<std::string> heavy = sugar;
        heavy.insert(heavy.end(), r.base.begin(), r.base.end());
        heavy.insert(heavy.end(), backbone.begin(), backbone.end());
        heavy.insert(heavy.end(), r.exo.begin(), r.exo.end());
        EXPECT_EQ(heavy, item_texts(nuc, 5, 10, false)) << nuc.form_name;
        // Turning hydrogens on must leave the heavy items and their order unchanged and append the
        // new items behind them.
        std::vector<std::string> all = heavy;
        all.insert(all.end(), r.base_h.begin(), r.base_h.end());
        all.insert(all.end(), sugar_h.begin(), sugar_h.end());
        EXPECT_EQ(all, item_texts(nuc, 5, 10, true)) << nuc.form_name;
    }
    // Only the chain ends carry the terminal hydroxyl hydrogens.
    const std::vector<std::string> first = item_texts(refnuc[0], 1, 10, true);
    const std::vector<std::string> last = item_texts(refnuc[2], 10, 10, true);
    // back() finds the terminal hydrogen because it is appended after the base and sugar
    // hydrogens.
    EXPECT_EQ("H:O5'-H5'", first.back());
    EXPECT_EQ("H:O3'-HO3'", last.back());
    // The first residue has exactly one item more than the inner one, so being at the chain end
    // adds the hydroxyl and drops nothing.
    EXPECT_EQ(item_texts(refnuc[1], 5, 10, true).size(), first.size() - 1);
}

// Order is tested by comparing the indices of first matches. A search without a match yields
// d.size(), so once the ribbon is known to exist, the chain of less-than checks also proves that
// the strip and both pair lines were found.
TEST_F(Draw3D, ChainViewDrawsBackbonePairsTertiaryPairsInOrder) {
    frame_t* f = load_named(0, "tertiary");
    ASSERT_NE(nullptr, f);
    f->splinefit = 0;
    f->helixfill = 1;
    RecordingCanvas c(2);
    draw_struct(f, c, 1);
    ASSERT_FALSE(c.of_kind(op_kind::clear).empty());
    const std::vector<drawn> d = primitives(c);
    // Index of the first primitive that matches.
    auto first_of = [&](auto pred) {
        return std::find_if(d.begin(), d.end(), pred) - d.begin();
    };
    const long strip = first_of([](const drawn& p) { return p.kind == prim::line_strip && p.v.size() > 10; });
    const long pair = first_of([&](const drawn& p) { return joins_trace(p, f, 1, 72); });
    const long tert = first_of([&](const drawn& p) { return joins_trace(p, f, 18, 55); });
    const long ribbon = first_of([](const drawn& p) { return p.kind == prim::polygon; });
    ASSERT_LT(ribbon, static_cast<long>(d.size()));
    EXPECT_LT(strip, pair);
    EXPECT_LT(pair, tert);
    EXPECT_LT(tert, ribbon);
    EXPECT_TRUE(colour_is(d[tert], 1, 0, 0));
    // Every secondary pair once, every tertiary pair once.
    for (int k = 1; k <= f->npairs; k++) {
        // Counting, unlike a search, also catches a pair drawn twice. The match accepts the two
        // ends in either order.
        const int n = std::count_if(d.begin(), d.end(),
                                    [&](const drawn& p) { return joins_trace(p, f, f->pairs[k].base5, f->pairs[k].base3); });
        EXPECT_EQ(1, n) << "pair " << k;
    }
    EXPECT_EQ(1, std::count_if(d.begin(), d.end(), [&](const drawn& p) { return joins_trace(p, f, 54, 58); }));
}

// The overlays redraw lines that the model already contains, so position alone can't identify
// them. The searches for the colour segment and the picked pair therefore also ask for the
// overlay's colour.
TEST_F(Draw3D, OverlaysFollowTheModelInTheirOrder) {
    frame_t* f = load_named(0, "tertiary");
    ASSERT_NE(nullptr, f);
    f->splinefit = 0;
    f->helixfill = 1;
    f->user_segments[0].first = 30, f->user_segments[0].last = 31;  // colour segment: bonds 30-31, 31-32
    // 255 is full intensity and is expected as 1 in the recorded colour.
    f->user_segments[0].red.value = 255;
    f->nuser_segments = 1;
    f->pairs[2].picked = 1;  // yellow highlight of pair 2
    f->show_hbonds = 1;
    f->nhbonds = 1;
    f->hbonds[0].donor = 3300;
    f->hbonds[0].acceptor = 4400;
    RecordingCanvas c(2);
    draw_struct(f, c, 1);
    const std::vector<drawn> d = primitives(c);
    auto first_of = [&](auto pred) { return std::find_if(d.begin(), d.end(), pred) - d.begin(); };
    const long ribbon = first_of([](const drawn& p) { return p.kind == prim::polygon; });
    const long segment = first_of([&](const drawn& p) { return joins_trace(p, f, 31, 32) && colour_is(p, 1, 0, 0); });
    const long picked = first_of([&](const drawn& p) {
        return joins_trace(p, f, f->pairs[2].base5, f->pairs[2].base3) && colour_is(p, 1, 1, 0);
    });
    const long hbond = first_of([&](const drawn& p) { return p.dashed && colour_is(p, 1, 1, 1); });
    // The hydrogen bond comes last in the chain of comparisons, so proving that it was found rules
    // out a missing item before it as well.
    ASSERT_LT(hbond, static_cast<long>(d.size()));
    EXPECT_LT(ribbon, segment);
    EXPECT_LT(segment, picked);
    EXPECT_LT(picked, hbond);
}

TEST_F(Draw3D, SplineReplacesTraceAndMarkers) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    // Markers and bonds are both recorded as plain lines, so the line width is what tells them
    // apart in the counts below.
    const float marker_width = 2.0f * f->backbone_width.value;
    struct counts {
        long markers, bonds, spline, rings;
    };
    auto draw = [&]() {
        RecordingCanvas c(2);
        draw_struct(f, c, 1);
        counts n{0, 0, 0, 0};
        for (const drawn& p : primitives(c)) {
            // Markers: two bonds each, at twice the backbone width.
            if (p.kind == prim::lines && p.width == marker_width) n.markers += static_cast<long>(p.v.size()) / 4;
            if (p.kind == prim::lines && p.width != marker_width) {
                // One primitive can hold many separate lines, two vertices apiece. Each vertex
                // pair is wrapped as a primitive of its own because joins accepts exactly two
                // points.
                for (size_t k = 0; k + 1 < p.v.size(); k += 2) {
                    for (int i = 1; i < f->len; i++) {
                        drawn one{prim::lines, {}, 0, false, {p.v[k], p.v[k + 1]}, {}};
                        if (joins_trace(one, f, i, i + 1) ||
                            joins(one, role_atom_pos(f, i, ROLE_O3), role_atom_pos(f, i + 1, ROLE_P)))
                            n.bonds++;
                    }
                }
            }
            // The spline is recognised by its length, six vertices per step between neighbours: a
            // chain of 16 bases would give 6 * 15 = 90.
            if (p.kind == prim::line_strip && p.v.size() == static_cast<size_t>(6 * (f->len - 1))) n.spline++;
            if (p.kind == prim::lines && p.width == f->nbond_width.value) n.rings += static_cast<long>(p.v.size()) / 2;
        }
        return n;
    };
    // The settings build on one another from here on: each draw() sees the changes made for the
    // draws before it.
    f->show_cbonds = 0;
    f->splinefit = 1;
    f->nuc_markers_mode = 1;
    // Markers are switched on here too, so a count of zero shows that the spline suppresses them.
    counts n = draw();
    EXPECT_EQ(0, n.markers);
    EXPECT_EQ(1, n.spline);
    f->splinefit = 0;
    n = draw();
    // Stem 0's ranges 1..1 and 16..16 meet the stem's range 1..16 at its end
    // bases, which both draw.
    EXPECT_EQ(f->len + 2, n.markers);
    EXPECT_EQ(f->len - 1, n.bonds);
    EXPECT_EQ(0, n.spline);
    // With this display off, the backbone has to come from the nucleotides themselves, which are
    // all made visible below.
    f->show_obonds = 0;
    f->nucs_mode = 1;
    for (int i = 1; i <= f->len; i++) f->nucs[i].shown = 1;
    n = draw();
    EXPECT_EQ(0, n.markers);
    EXPECT_EQ(f->len - 1, n.bonds);  // now the O3'-P bonds
    // The bound lies just under the smallest inner nucleotide. A pyrimidine has 5 sugar bonds, 6
    // ring bonds, 1 to the sugar, 7 in the backbone and hydroxyls and 2 exocyclic ones, 21 in all;
    // purines have more.
    EXPECT_GE(n.rings, 20 * f->len);  // nucleotides still drawn, bond by bond
}

// A marker is one primitive of two lines around its base. Base 1 has no predecessor to reach
// towards, so its marker starts on its own trace point.
TEST_F(Draw3D, MarkersEndAtTheChainEnds) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    RecordingCanvas c(2);
    draw_nuc_marker(f, c, 1, 4, redvec);
    draw_nuc_marker(f, c, f->len, 4, redvec);
    draw_nuc_marker(f, c, 5, 4, redvec);
    const std::vector<drawn> d = primitives(c);
    ASSERT_EQ(3u, d.size());
    EXPECT_TRUE(same_point(d[0].v[0], trace_pos(f, 1)));
    EXPECT_TRUE(same_point(d[1].v[2], trace_pos(f, f->len)));
    const float* t4 = trace_pos(f, 4);
    const float* t5 = trace_pos(f, 5);
    // An inner marker starts three quarters of the way from the previous trace point to its own:
    // with x at 0 and 4 it would start at 3. The interpolation is why this check has a tolerance
    // while the end points are compared exactly.
    EXPECT_NEAR(t4[0] + 0.75f * (t5[0] - t4[0]), d[2].v[0][0], 1e-4);
    EXPECT_EQ(4.0f, d[2].width);
}

TEST_F(Draw3D, HiddenStemShowsOneLineAtEachLevelAndNothingInside) {
    frame_t* f = load_named(0, "cloverleaf");
    ASSERT_NE(nullptr, f);
    f->splinefit = 0;
    f->nucs_mode = 1;
    // All nucleotides are made visible first; otherwise finding nothing inside the stem would
    // prove nothing about hiding.
    for (int i = 1; i <= f->len; i++) f->nucs[i].shown = 1;
    // Hide the stem of pair 10-25.
    int s = 0;
    // Stems and pairs count from 1, which leaves 0 free to mean that no stem starts with base 10.
    for (int k = 1; k <= f->nstems; k++) {
        if (f->pairs[f->stems[k].first_pair].base5 == 10) s = k;
    }
    ASSERT_GT(s, 0);
    f->stems[s].hidden = 1;
    RecordingCanvas c(2);
    draw_struct(f, c, 1);
    const std::vector<drawn> d = primitives(c);
    // The hidden stem leaves one line between the nucleotide positions of its closing pair and
    // another between the trace points, hence two separate counts.
    EXPECT_EQ(1, std::count_if(d.begin(), d.end(),
                               [&](const drawn& p) { return joins(p, f->basepos(0, 10), f->basepos(0, 25)); }));
    EXPECT_EQ(1, std::count_if(d.begin(), d.end(), [&](const drawn& p) { return joins_trace(p, f, 10, 25); }));
    // Nothing of bases 11..24: no pair line, no marker, no nucleotide ring.
    for (int i = 11; i <= 24; i++) {
        const float* t = trace_pos(f, i);
        const float* c1 = f->basepos(0, i);
        for (const drawn& p : d) {
            for (const auto& v : p.v) {
                ASSERT_FALSE(same_point(v, t) || same_point(v, c1)) << "base " << i;
            }
        }
    }
}

TEST_F(Draw3D, SharedWindowsClearOnlyBeforeTheirFirstFrame) {
    frame_t* a = load_named(0, "hairpin");
    frame_t* b = load_named(1, "hairpin");
    ASSERT_TRUE(a && b);
    struct row {
        int window;
        frame_t* f;
        bool clears;
    };
    // Window 5 is cleared for slot 0's frame but not for slot 1's, so the second model is added to
    // the first. Windows 4 and 2 are cleared for that same slot 1 frame, so the result depends on
    // window and frame together.
    const row table[] = {{5, a, true}, {5, b, false}, {15, b, false}, {4, b, true}, {6, b, false}, {2, b, true}};
    for (const row& r : table) {
        // A fresh canvas per row keeps a clear recorded for one row from counting in the next.
        RecordingCanvas c(r.window);
        draw_struct(r.f, c, 1);
        EXPECT_EQ(r.clears, !c.of_kind(op_kind::clear).empty()) << r.window;
    }
    // Tecto window: three monomers in frames 1..3 of slot C.
    empty_slot(2);
    // Four frames give indices 0 to 3. Frame 1 clears window 6, while frames 2 and 3 leave the
    // picture standing in windows 6 and 16; in window 2 even frame 3 clears.
    new_slot_frames(2, 4);
    EXPECT_EQ(1, CDEF_test(6, &Model[2][1]));
    EXPECT_EQ(0, CDEF_test(6, &Model[2][2]));
    EXPECT_EQ(0, CDEF_test(16, &Model[2][3]));
    EXPECT_EQ(1, CDEF_test(2, &Model[2][3]));
    // TearDown doesn't cover slot 2.
    empty_slot(2);
    empty_slot(1);
}

// Two illegal bases give one message per drawing, and the second drawing reports again, so the
// report is limited within a drawing and not for the whole run.
TEST_F(Draw3D, IllegalBaseIsReportedOncePerDrawing) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    f->splinefit = 0;
    f->nucs[3].base = 'X';
    f->nucs[4].base = 'X';
    RecordingCanvas c(2);
    testing::internal::CaptureStderr();
    draw_struct(f, c, 1);
    draw_struct(f, c, 1);
    EXPECT_EQ("illegal base in display_obonds()\nillegal base in display_obonds()\n",
              testing::internal::GetCapturedStderr());
    // The drawing goes on: every base still has its marker, the illegal ones white.
    long markers = 0, white = 0;
    for (const drawn& p : primitives(c)) {
        if (p.kind != prim::lines || p.width != 2.0f * f->backbone_width.value) continue;
        // A marker takes four vertices, the second of which lies on its own base, so k + 1
        // identifies the base and k gives the marker's colour.
        for (size_t k = 0; k + 3 < p.v.size(); k += 4) {
            markers++;
            if (same_point(p.v[k + 1], trace_pos(f, 3)) && p.vcolour[k] == std::vector<float>{1, 1, 1}) white++;
        }
    }
    // Both drawings went into the same canvas, so all counts double. White is counted at base 3
    // alone, once per drawing, which makes 2 although base 4 is illegal too.
    EXPECT_EQ(2 * (f->len + 2), markers);
    EXPECT_EQ(2, white);
}

TEST_F(Draw3D, UndrawableWindowDrawsNothing) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    RecordingCanvas c(2, 400, 200, false);
    draw_struct(f, c, 1);
    EXPECT_EQ(1u, c.ops.size());  // only the attempt to bind the context
}
