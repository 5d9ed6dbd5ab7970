// The 3D overlays through the recording canvas: segment bonds and colours,
// the hidden-stem jump, H-bonds with out-of-range atom codes, labels, axes,
// the nucleotide display list and the dihedral constraints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/draw_3d.h"
#include "graphics/overlays_3d.h"
#include "graphics/pick_news.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/centre_of_mass.h"
#include "modelling/loop_refine.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/pseudoknot_axes.h"
#include "modelling/tinker_readback.h"
#include "test_draw_3d_fixture.h"

using namespace g3d;

namespace {

// Each test starts with a cloverleaf in slot 0 whose trace is drawn straight, and TearDown undoes
// the shared state that outlives a frame: the pick listener, the chosen axis origin and the slot.
// Tests that set other globals (protseg_global, the refinement strands, loops) or load slot 1 put
// those back themselves before they end.
class Overlays3D : public ::testing::Test {
protected:
    void SetUp() override {
        f = load_named(0, "cloverleaf");
        ASSERT_NE(nullptr, f);
        // The helpers below recognise a bond by its two trace positions, so the trace must be
        // drawn bond by bond; with the spline on, a segment becomes a single strip and bonds()
        // could not list its bonds.
        f->splinefit = 0;
    }
    void TearDown() override {
        listen_to_picks(nullptr);
        // The origin is a global outside the frame, so emptying the slot would not clear it; left
        // set, it would move the group axes of a later test.
        seg_group_axis_origin = {};
        empty_slot(0);
    }
    frame_t* f = nullptr;
};

// Colours go in as 0 to 255 and are compared on the canvas as 0 to 1, so 255, 0, 0 here is checked
// as 1, 0, 0. The fields are 16 bits wide, hence the casts; the members not named stay zero.
color_segment_rec segment(int first, int last, int r, int g, int b) {
    color_segment_rec s{};
    s.first = static_cast<std::int16_t>(first);
    s.last = static_cast<std::int16_t>(last);
    s.red.value = static_cast<std::int16_t>(r);
    s.green.value = static_cast<std::int16_t>(g);
    s.blue.value = static_cast<std::int16_t>(b);
    return s;
}

// The trace bonds k-(k+1) drawn, as the list of k.
std::vector<int> bonds(const std::vector<drawn>& d, const frame_t* f) {
    std::vector<int> out;
    // The outer loop runs over the primitives, so the result keeps the drawing order and is not
    // sorted by base. The tests rely on this to see which segment was drawn first. A primitive
    // that joins no two neighbours adds nothing to the list.
    for (const drawn& p : d) {
        for (int k = 0; k <= f->len; k++) {
            if (joins_trace(p, f, k, k + 1)) out.push_back(k);
        }
    }
    return out;
}

std::vector<std::string> texts(const RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const canvas_op& op : c.of_kind(op_kind::draw_string)) out.push_back(op.text);
    return out;
}

// The index counts from 0 inside one nucleotide and is the low part of an atom code, n * 100 +
// index. The result is -1 when the nucleotide has no such atom, which callers must rule out before
// they build a code from it.
int atom_index(const frame_t* f, int n, const char* name) {
    for (int a = 0; a < f->nucs[n].atom_count; a++) {
        if (std::strcmp(f->nucs[n].atoms[a].name, name) == 0) return a;
    }
    return -1;
}

}  // namespace

TEST_F(Overlays3D, ColourSegmentsIncludeTheirLastBondPickedSegmentsDoNot) {
    f->level = 0;
    // Both kinds of segment span four bases, so any difference in the number of bonds comes from
    // the kind alone: 5-8 yields four bonds, up to 8-9, while 30-33 yields three and stops at
    // 32-33.
    f->user_segments[0] = segment(5, 8, 255, 0, 0);
    f->nuser_segments = 1;
    f->picked_segments[0] = segment(30, 33, 0, 255, 0);
    f->npicked_segments = 1;
    f->backbone_width.value = 5;
    RecordingCanvas c(2);
    color_segments(f, c);
    const std::vector<drawn> d = primitives(c);
    EXPECT_EQ((std::vector<int>{30, 31, 32, 5, 6, 7, 8}), bonds(d, f));  // picked part first
    EXPECT_TRUE(colour_is(d.front(), 0, 1, 0));
    EXPECT_TRUE(colour_is(d.back(), 1, 0, 0));
    EXPECT_EQ(5.0f, d.back().width);
    // With the spline every segment is one strip over its spline points.
    f->splinefit = 1;
    RecordingCanvas s(2);
    color_segments(f, s);
    const std::vector<drawn> sd = primitives(s);
    ASSERT_EQ(2u, sd.size());
    // The strip at index 1 is the user segment 5-8, because the picked one is drawn before it. The
    // size counts points, not floats, as each element of v holds three coordinates.
    EXPECT_EQ(static_cast<size_t>(6 * 3), sd[1].v.size());
}

TEST_F(Overlays3D, HiddenStemJumpInColourNotInBellyGroups) {
    // A hidden stem's marks on its 5' base: the colour overlay skips to the 3' partner.
    f->nucs[10].hidden_first = 1;
    // The segment runs across this mark: bonds 8-9 and 9-10 are drawn, then the trace goes on from
    // base 25, so nothing from 10-11 to 24-25 may appear. The end 27 still has its closing bond
    // 27-28.
    f->nucs[10].hidden_last = 25;
    f->user_segments[0] = segment(8, 27, 255, 255, 0);
    f->nuser_segments = 1;
    // This group also crosses the marked base 10, yet bonds 10-11 and 11-12 are expected, so the
    // mark has no effect here. It stops at its last base, without a bond 12-13.
    f->bg_segments[0] = segment(8, 12, 0, 0, 255);
    f->nbelly_groups = 1;
    RecordingCanvas c(2);
    color_segments(f, c);
    EXPECT_EQ((std::vector<int>{8, 9, 25, 26, 27}), bonds(primitives(c), f));
    RecordingCanvas b(2);
    color_bg_segments(f, b);
    EXPECT_EQ((std::vector<int>{8, 9, 10, 11}), bonds(primitives(b), f));
}

TEST_F(Overlays3D, RotationSegmentAndAlignedSegment) {
    rot_segment_rec seg{};
    seg.first = 40;
    seg.last = 43;
    seg.color[1].value = 255;
    seg.color[2].value = 255;
    // The drawing call receives only the frame and the canvas, so the segment reaches it through
    // this global. As seg is a local variable, the pointer has to be null again before the test
    // returns.
    protseg_global = &seg;
    f->rot_seg_mode = 1;
    RecordingCanvas c(2);
    color_rot_segments(f, c);
    const std::vector<drawn> d = primitives(c);
    // Segment 40-43 gives four primitives. The first is checked for the segment's own colour, and
    // the last is the line that closes it, from 40 straight to 43, dashed and green whatever the
    // segment's colour.
    ASSERT_EQ(4u, d.size());
    EXPECT_TRUE(colour_is(d[0], 0, 1, 1));
    EXPECT_TRUE(joins_trace(d[3], f, 40, 43));
    EXPECT_TRUE(d[3].dashed && colour_is(d[3], 0, 1, 0));
    // An enable as the very last operation would leave that state switched on for whatever is
    // drawn next.
    EXPECT_FALSE(c.ops.back().kind == op_kind::enable);
    protseg_global = nullptr;

    f->align_kind = 1;
    f->align_seg_set = 1;
    f->align_segment[0] = 5;
    f->align_segment[1] = 7;
    // The bonds are the same in every window and include the closing bond 7-8; only the colour
    // depends on the window number, green in 2 and yellow in 4 and 5.
    for (int window : {2, 5, 4}) {
        RecordingCanvas a(window);
        color_align_segment(f, a);
        const std::vector<drawn> ad = primitives(a);
        EXPECT_EQ((std::vector<int>{5, 6, 7}), bonds(ad, f));
        EXPECT_TRUE(window == 2 ? colour_is(ad[0], 0, 1, 0) : colour_is(ad[0], 1, 1, 0)) << window;
    }
}

TEST_F(Overlays3D, HBondsSkipAtomCodesOutsideTheModel) {
    // N1 has to exist, since its index goes straight into a code. O6 may be missing, depending on
    // the base at 45, and then atom 0 stands in: any real atom will do as the far end of the line.
    const int n1 = atom_index(f, 12, "N1"), o6 = atom_index(f, 45, "O6");
    ASSERT_GE(n1, 0);
    f->nhbonds = 3;
    f->hbonds[0].donor = 12 * 100 + n1;
    f->hbonds[0].acceptor = 45 * 100 + (o6 >= 0 ? o6 : 0);
    // Every bad end takes another route: 99900 names nucleotide 999, 1299 names atom 99 of
    // nucleotide 12, and -5 is below any code. One bad end is enough to drop a bond, as the third
    // entry has a good donor.
    f->hbonds[1].donor = 999 * 100;           // no such nucleotide
    f->hbonds[1].acceptor = 12 * 100 + 99;    // no such atom
    f->hbonds[2].donor = 12 * 100 + n1;
    f->hbonds[2].acceptor = -5;
    RecordingCanvas c(2);
    draw_hbonds(f, c);
    const std::vector<drawn> d = primitives(c);
    ASSERT_EQ(1u, d.size());
    EXPECT_TRUE(d[0].dashed && colour_is(d[0], 1, 1, 1));
    EXPECT_TRUE(texts(c).empty());
    // Browse mode: only the browsed constraint, with its length.
    f->hb_browse_one = 1;
    // The browse index counts from 1 while the array counts from 0, so 1 selects hbonds[0], the
    // only entry with two real atoms.
    f->browse_index = 1;
    RecordingCanvas b(2);
    draw_hbonds(f, b);
    ASSERT_EQ(1u, texts(b).size());
    const float* p = atom_code_pos(f, f->hbonds[0].donor);
    const float* q = atom_code_pos(f, f->hbonds[0].acceptor);
    char len[16];
    // The width of 5 is part of the expected text: a length of 2.9 is written with two leading
    // blanks, and the comparison is exact.
    std::snprintf(len, sizeof len, "%5.1f",
                  std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2])));
    EXPECT_EQ(len, texts(b)[0]);
}

TEST_F(Overlays3D, PickedAtomsAreLabelledInTurn) {
    const int n1 = atom_index(f, 12, "N1"), o2 = atom_index(f, 45, "O2'");
    ASSERT_TRUE(n1 >= 0 && o2 >= 0);
    f->natoms_picked = 2;
    f->picked_atom[0] = 1200 + n1;
    f->picked_atom[1] = 4500 + o2;
    // In this mode the atoms are also reported to the pick listener, and the test compares those
    // texts with the labels drawn. The second label repeats the first atom, so both lists grow
    // from one atom to a pair.
    f->hb_add_mode = 1;
    std::vector<std::string> field;
    listen_to_picks([&](const pick_report& r) {
        if (r.what == pick_news::hbond_atoms) field.push_back(r.text);
    });
    RecordingCanvas c(2);
    color_picked_atoms(f, c);
    EXPECT_EQ((std::vector<std::string>{"12:N1", "12:N1-45:O2'"}), texts(c));
    EXPECT_EQ(texts(c), field);
    EXPECT_EQ(2u, primitives(c).size());  // two points
    // Labels at window pixels: the projection is the window box, restored after.
    EXPECT_EQ(c.of_kind(op_kind::push_matrix).size(), c.of_kind(op_kind::pop_matrix).size());
    EXPECT_EQ((std::vector<float>{10, 10}), c.of_kind(op_kind::raster_pos)[0].v);
}

// Three 20 A axes, X red, Y blue, Z white, 3 pixels wide, from o.
void expect_axis_triple(const std::vector<drawn>& d, const float* o) {
    ASSERT_EQ(3u, d.size());
    EXPECT_TRUE(colour_is(d[0], 1, 0, 0) && colour_is(d[1], 0, 0, 1) && colour_is(d[2], 1, 1, 1));
    EXPECT_EQ((std::array<float, 3>{o[0], o[1], o[2]}), d[0].v[0]);
    EXPECT_EQ((std::array<float, 3>{o[0] + 20, o[1], o[2]}), d[0].v[1]);
    EXPECT_EQ((std::array<float, 3>{o[0], o[1], o[2] + 20}), d[2].v[1]);
    EXPECT_EQ(3.0f, d[0].width);
}

TEST_F(Overlays3D, AxisTriplesAndBaseDistanceLabels) {
    // Group axes from the centres computed on the frame; none for an empty group.
    RecordingCanvas none(2);
    draw_stem_group_axes(f, none);
    draw_seg_group_axes(f, none);
    EXPECT_TRUE(primitives(none).empty());
    // Stems are numbered from 1, so this is the first stem and not the second. The expected centre
    // comes from the same function the modelling code offers, so the test checks where the axes
    // are put and not how the centre is computed.
    f->stem_group.count = 1;
    f->stem_group.stem[0] = 1;
    float com[3];
    ASSERT_TRUE(get_group_com(f, com));
    RecordingCanvas c(2);
    draw_stem_group_axes(f, c);
    expect_axis_triple(primitives(c), com);
    f->seg_group.count = 1;
    f->seg_group.member[0] = segment(5, 9, 255, 255, 0);
    ASSERT_TRUE(get_seg_group_com(f, com));
    RecordingCanvas centre(2);
    draw_seg_group_axes(f, centre);
    expect_axis_triple(primitives(centre), com);
    // An origin the box chose (a P atom) instead of the centre.
    seg_group_axis_origin = {7, ROLE_P};
    RecordingCanvas o(2);
    draw_seg_group_axes(f, o);
    expect_axis_triple(primitives(o), role_atom_pos(f, 7, ROLE_P));

    f->pick1 = 3;
    f->pick2 = 40;
    RecordingCanvas b(2);
    color_bb_distance_pair(f, b);
    EXPECT_TRUE(primitives(b)[0].dashed);
    // Bases count from 1 and the sequence string from 0, so base 3 is sequence[2] and base 40 is
    // sequence[39].
    const std::string s = std::string(1, f->sequence[2]) + "(3)";
    EXPECT_EQ((std::vector<std::string>{s, std::string(1, f->sequence[39]) + "(40)"}), texts(b));
}

TEST_F(Overlays3D, SegmentAndPseudoknotAxesFromTheirComputedPoints) {
    rot_segment_rec seg{};
    seg.first = 20;
    seg.last = 26;
    protseg_global = &seg;
    float mid[3], com[3];
    ASSERT_TRUE(get_seg_midpoint(f, 20, 26, mid) && get_seg_com(f, 20, 26, com));
    // The axis field selects what is drawn for the same segment: 1 gives one line between the two
    // points, 4 the axis triple at the midpoint and 5 the triple at the centre of mass.
    seg.axis = 1;  // S:MP-COM, a red line from the midpoint to the centre
    RecordingCanvas line(2);
    draw_rot_segment_axes(f, line);
    ASSERT_EQ(1u, primitives(line).size());
    EXPECT_TRUE(joins(primitives(line)[0], mid, com) && colour_is(primitives(line)[0], 1, 0, 0));
    seg.axis = 4;
    RecordingCanvas at_mid(2);
    draw_rot_segment_axes(f, at_mid);
    expect_axis_triple(primitives(at_mid), mid);
    seg.axis = 5;
    RecordingCanvas at_com(2);
    draw_rot_segment_axes(f, at_com);
    expect_axis_triple(primitives(at_com), com);
    protseg_global = nullptr;

    // The four pseudoknot axes, 20 A each: X cyan, Y blue, Z white, V red.
    frame_t* pk = load_named(1, "pseudoknot");
    ASSERT_NE(nullptr, pk);
    for (int s = 1; s <= pk->nstems; s++) {
        // The axes are computed for the picked stem, so one must be chosen first. The loop keeps
        // the last stem flagged as second of its pseudoknot.
        if (pk->stems[s].pk_second) pk->picked_stem = s;
    }
    float points[4][3], units[4][3];
    ASSERT_TRUE(get_pknot_rot_axes(pk, points, units));
    RecordingCanvas axes(4);
    draw_pseudoknot_rot_axes(pk, axes);
    const std::vector<drawn> d = primitives(axes);
    ASSERT_EQ(4u, d.size());
    const float colours[4][3] = {{0, 1, 1}, {0, 0, 1}, {1, 1, 1}, {1, 0, 0}};
    for (int a = 0; a < 4; a++) {
        EXPECT_TRUE(colour_is(d[a], colours[a][0], colours[a][1], colours[a][2])) << a;
        EXPECT_EQ((std::array<float, 3>{points[a][0], points[a][1], points[a][2]}), d[a].v[0]);
        // The far end is compared with a tolerance, unlike the start: it is a product and a sum of
        // floats, and may differ in the last digits according to how it was evaluated.
        for (int c = 0; c < 3; c++) EXPECT_NEAR(points[a][c] + 20 * units[a][c], d[a].v[1][c], 1e-4f);
    }
    pk->picked_stem = 0;  // no pseudoknot picked: nothing
    RecordingCanvas empty(4);
    draw_pseudoknot_rot_axes(pk, empty);
    EXPECT_TRUE(primitives(empty).empty());
    // TearDown empties slot 0 only, so the second model has to be removed here.
    empty_slot(1);
}

TEST_F(Overlays3D, NucleotideDisplayListJoinsConsecutiveEntries) {
    // The zero ends the list, so four nucleotides are shown. 5, 6 and 7 are neighbours and 12
    // stands alone.
    const int list[] = {5, 6, 7, 12, 0};
    std::copy(std::begin(list), std::end(list), f->nuc_display_list);
    f->level = 0;
    RecordingCanvas c(2);
    draw_nuc_display_list(f, c);
    const std::vector<drawn> d = primitives(c);
    int ppbonds = 0;
    // A bond from O3' of k to P of k + 1 belongs in the drawing only if both are listed: 5-6 and
    // 6-7 qualify, while 7-8 and 12-13 do not, as 8 and 13 are absent. The final count of 2 also
    // catches a bond drawn twice.
    for (int k : {5, 6, 7, 12}) {
        for (const drawn& p : d) {
            if (joins(p, role_atom_pos(f, k, ROLE_O3), role_atom_pos(f, k + 1, ROLE_P))) {
                ppbonds++;
                EXPECT_TRUE(k == 5 || k == 6) << k;
                EXPECT_TRUE(colour_is(p, 1, 0, 0));
            }
        }
    }
    EXPECT_EQ(2, ppbonds);
}

TEST_F(Overlays3D, DihedralListDrawsEachNucleotideOnceAndSkipsBadNumbers) {
    auto set = [&](int k, int nuc, const char* angle, float value) {
        // The record is cleared first because entry 1 is written again later in the test, and
        // nothing of its earlier content may remain.
        f->dihedrals[k] = dihedral_rec{};
        f->dihedrals[k].nucleotide = nuc;
        std::snprintf(f->dihedrals[k].angle, sizeof f->dihedrals[k].angle, "%s", angle);
        f->dihedrals[k].value = value;
    };
    set(0, 4, "alpha", 10);
    set(1, 4, "beta", 20);
    set(2, 500, "gamma", 30);  // outside the chain
    set(3, 9, "zeta", 40);
    f->ndihedrals = 4;
    RecordingCanvas c(2);
    render_dhc_list(f, c);
    // Each label: the target, then the present torsion at its bond's midpoint.
    auto label = [&](float target, int code, int nuc) {
        float mid[3];
        char buf[32];
        // Both numbers are left-aligned in five places, so a target of 10 gives 10.0 and one blank
        // before the bracket. get_dihedral returns the torsion and fills in the midpoint as a side
        // effect; the labels need only the return value.
        std::snprintf(buf, sizeof buf, "%-5.1f(%-5.1f)", target, get_dihedral(code, nuc, f, mid));
        return std::string(buf);
    };
    // The codes count the angle names from 0, with alpha 0, beta 1 and zeta 5. Four entries give
    // three labels, because nucleotide 500 is passed over and the drawing goes on to the next
    // entry.
    EXPECT_EQ((std::vector<std::string>{label(10, 0, 4), label(20, 1, 4), label(40, 5, 9)}), texts(c));
    float mid[3];
    get_dihedral(5, 9, f, mid);
    EXPECT_EQ((std::vector<float>{mid[0], mid[1], mid[2]}), c.of_kind(op_kind::raster_pos).back().v);
    const std::vector<drawn> d = primitives(c);
    auto count_pp = [&](int k) {
        return std::count_if(d.begin(), d.end(), [&](const drawn& p) {
            return joins(p, role_atom_pos(f, k, ROLE_O3), role_atom_pos(f, k + 1, ROLE_P));
        });
    };
    // Nucleotide 4 has two entries, alpha and beta, but its bond to the next phosphate may be
    // drawn only once.
    EXPECT_EQ(1, count_pp(4));
    EXPECT_EQ(1, count_pp(9));
    // A name that is none of the six ends the drawing before any phosphate bond.
    set(1, 4, "chi", 20);
    RecordingCanvas e(2);
    render_dhc_list(f, e);
    // Only the alpha label of entry 0 is left. The valid zeta entry at the end is not reached
    // either, so an unknown name stops the list, whereas a number outside the chain merely skips
    // its entry.
    EXPECT_EQ(1u, texts(e).size());
    // A browsed constraint on a nucleotide outside the chain draws nothing.
    f->browse_index = 3;
    RecordingCanvas b(2);
    draw_browse_dhc_value(f, b);
    EXPECT_TRUE(b.ops.empty());
}

TEST_F(Overlays3D, PendingAndPickedPairs) {
    f->npending_pairs = 2;
    f->pending_pairs[0] = pair_rec{};
    f->pending_pairs[0].base5 = 30, f->pending_pairs[0].base3 = 40;
    f->pending_pairs[1] = f->pending_pairs[0];
    // The copy keeps base3, so both pending pairs end at base 40 and differ in base5 and in the
    // compact flag, which turns the line dashed.
    f->pending_pairs[1].base5 = 31, f->pending_pairs[1].compact = 1;
    RecordingCanvas c(2);
    color_picked_for_addition_basepairs(f, c);
    std::vector<drawn> d = primitives(c);
    ASSERT_EQ(2u, d.size());
    EXPECT_FALSE(d[0].dashed);
    EXPECT_TRUE(d[1].dashed);  // non-canonical
    f->pairs[1].picked = 1;
    f->pairs[2].picked = 1;
    f->pairs[2].noshow = 1;  // hidden: no highlight
    // An inactive pair keeps its highlight and is drawn dashed, while the hidden pair 2 gets none
    // although it is picked. That leaves one line, yellow, for pair 1.
    f->pairs[1].inactive = 1;
    RecordingCanvas p(2);
    color_picked_basepairs(f, p);
    d = primitives(p);
    ASSERT_EQ(1u, d.size());
    EXPECT_TRUE(d[0].dashed && colour_is(d[0], 1, 1, 0));
    EXPECT_TRUE(joins_trace(d[0], f, f->pairs[1].base5, f->pairs[1].base3));
}

TEST_F(Overlays3D, RefinementStrandsOnModelBAndLoopsInTheirColours) {
    frame_t* b = load_named(1, "cloverleaf");
    ASSERT_NE(nullptr, b);
    b->splinefit = 0;
    const std::vector<color_segment_rec> strands = {segment(5, 8, 255, 0, 0)};
    show_refine_strands(&strands);
    // The flag is set on both models, so the difference between the two canvases can only come
    // from the slot the frame is in.
    for (frame_t* g : {f, b}) g->ss_refine_shown = 1;
    RecordingCanvas onB(5), onA(5);
    color_refine_segments(b, onB);
    color_refine_segments(f, onA);  // only the first frame of slot B shows them
    EXPECT_EQ((std::vector<int>{5, 6, 7}), bonds(primitives(onB), b));
    EXPECT_TRUE(primitives(onA).empty());
    // The strands were handed over by address and the vector is local, so they are withdrawn
    // before it goes out of scope.
    show_refine_strands(nullptr);

    static const std::int16_t green[3] = {0, 255, 0};
    loops.assign(1, loop_rec{});
    // The sign is dropped for the drawing, so -17 to 20 gives bonds 17-18, 18-19 and 19-20. The
    // segment's own colour is black on purpose: the green expected below can only come from the
    // loop.
    loops[0].segs[0] = segment(-17, 20, 0, 0, 0);  // an end at a pseudoknot link
    loops[0].nsegs = 1;
    loops[0].color = green;
    b->nloops = 1;
    b->loop_refine_shown = 1;
    RecordingCanvas l(5);
    color_refine_loops(b, l);
    const std::vector<drawn> d = primitives(l);
    EXPECT_EQ((std::vector<int>{17, 18, 19}), bonds(d, b));
    EXPECT_TRUE(colour_is(d[0], 0, 1, 0));
    // The loop list is shared by the whole program and the frame keeps its own count, so both are
    // reset together.
    loops.clear();
    b->nloops = 0;
    empty_slot(1);
}

namespace {

// The lines drawn for the pairs of a stem or a region's range.
std::size_t pair_lines_of(const std::vector<drawn>& d, const frame_t* f, int first_pair, int last_pair) {
    std::size_t n = 0;
    for (int k = first_pair; k <= last_pair; k++) {
        n += std::count_if(d.begin(), d.end(), [&](const drawn& p) {
            return colour_is(p, 0, 1, 0) && joins_trace(p, f, f->pairs[k].base5, f->pairs[k].base3);
        });
    }
    return n;
}

// Only the first pair of each stem is compared, so the base must be the 5' end of that pair; a
// base further in gives 0. That value cannot be mistaken for a stem, as stems count from 1.
int stem_of_base5(const frame_t* f, int b) {
    for (int s = 1; s <= f->nstems; s++) {
        if (f->pairs[f->stems[s].first_pair].base5 == b) return s;
    }
    return 0;
}

}  // namespace

TEST_F(Overlays3D, StackingHighlightsShowTheFirstPickThenEveryPendingPair) {
    const int d_arm = stem_of_base5(f, 10), anticodon = stem_of_base5(f, 27);
    ASSERT_TRUE(d_arm && anticodon);
    const stem_t& D = f->stems[d_arm];
    const stem_t& AC = f->stems[anticodon];
    f->stem_pick_state = 1;
    f->stack_stem1 = d_arm;
    RecordingCanvas closed(2);
    color_picked_for_stacking_stems(f, closed);  // the stacking box is not open
    EXPECT_TRUE(closed.ops.empty());

    f->stem_stack_pick = 1;
    RecordingCanvas one(2);
    color_picked_for_stacking_stems(f, one);
    std::vector<drawn> d = primitives(one);
    EXPECT_EQ(d.size(), pair_lines_of(d, f, D.first_pair, D.last_pair));
    EXPECT_EQ(static_cast<std::size_t>(D.last_pair - D.first_pair + 1), d.size());

    // Once the pair is pending both stems stay green.
    f->stem_pick_state = 0;
    f->npending_stem_stack = 1;
    f->pending_stem_stack[0] = {d_arm, anticodon};
    RecordingCanvas both(2);
    color_picked_for_stacking_stems(f, both);
    d = primitives(both);
    EXPECT_EQ(static_cast<std::size_t>(D.last_pair - D.first_pair + 1), pair_lines_of(d, f, D.first_pair, D.last_pair));
    EXPECT_EQ(static_cast<std::size_t>(AC.last_pair - AC.first_pair + 1), pair_lines_of(d, f, AC.first_pair, AC.last_pair));
    // Each inclusive range contributes one more than its difference, hence the 2 for two stems.
    EXPECT_EQ(static_cast<std::size_t>(D.last_pair - D.first_pair + AC.last_pair - AC.first_pair + 2), d.size());

    // Regions: the same by region references.
    ASSERT_FALSE(AC.regions.empty());
    f->reg_stack_pick = 1;
    f->reg_pick_state = 1;
    // A region is referred to by its stem and its index within that stem, counted from 0. The
    // pending stem pair is still set at this point and must not add lines to the region drawing.
    f->stack_reg1 = region_ref(anticodon, 0);
    RecordingCanvas reg(2);
    color_picked_for_stacking_regs(f, reg);
    d = primitives(reg);
    const region_rec& r = AC.regions[0];
    EXPECT_EQ(static_cast<std::size_t>(r.last_pair - r.first_pair + 1), d.size());
    EXPECT_EQ(d.size(), pair_lines_of(d, f, r.first_pair, r.last_pair));
    f->reg_stack_pick = 0;
    RecordingCanvas off(2);
    color_picked_for_stacking_regs(f, off);
    EXPECT_TRUE(off.ops.empty());
}

TEST_F(Overlays3D, SegmentGroupTraceJoinsPAtomsAndBridgesAHiddenStem) {
    RecordingCanvas none(2);
    color_seg_group(f, none);
    EXPECT_TRUE(none.ops.empty());
    auto p_bonds = [&](const std::vector<drawn>& d) {
        std::vector<std::pair<int, int>> out;
        for (const drawn& p : d) {
            // The members are given in yellow, but the trace has one colour of its own, magenta.
            EXPECT_TRUE(colour_is(p, 1, 0, 1));
            // Every pair i < j is tried, not just neighbours, so a line from 10 straight to 25
            // across the hidden stem would show up in the list; the expected result has none.
            for (int i = 1; i <= f->len; i++) {
                for (int j = i + 1; j <= f->len; j++) {
                    if (joins(p, role_atom_pos(f, i, ROLE_P), role_atom_pos(f, j, ROLE_P))) out.push_back({i, j});
                }
            }
        }
        return out;
    };
    // Members 44..47 and 8..28, the D arm (10-25) hidden: 3 lines, then
    // 8-9, 9-10, 25-26, 26-27, 27-28.
    f->seg_group.count = 2;
    f->seg_group.member[0] = segment(44, 47, 255, 255, 0);
    f->seg_group.member[1] = segment(8, 28, 255, 255, 0);
    f->nucs[10].hidden_first = 10;
    f->nucs[10].hidden_last = 25;
    RecordingCanvas c(2);
    color_seg_group(f, c);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{44, 45}, {45, 46}, {46, 47}, {8, 9}, {9, 10}, {25, 26}, {26, 27}, {27, 28}}),
              p_bonds(primitives(c)));
}

TEST_F(Overlays3D, HBondPredicatesAndTheSubsetLevelDrawing) {
    // The atom index of P is looked up per nucleotide, since it need not be the same in each; the
    // code is again nucleotide * 100 + index.
    auto code = [&](int n) { return n * 100 + f->nucs[n].role[ROLE_P]; };
    auto hb = [&](int k, int d, int a) {
        f->hbonds[k] = hbond_rec{};
        f->hbonds[k].donor = code(d);
        f->hbonds[k].acceptor = code(a);
    };
    hb(0, 5, 30);   // ends in the two segments of the subset
    hb(1, 5, 50);   // acceptor outside it
    hb(2, 28, 40);  // both in the anticodon arm, outside the subset
    hb(3, 30, 33);  // both in the second segment and in the anticodon arm
    f->nhbonds = 4;
    f->cur_subset = 0;
    subset_rec& sub = f->subset_list[0];
    sub.nsegments = 2;
    sub.segments[0] = segment(1, 10, 0, 0, 0);
    sub.segments[1] = segment(30, 35, 0, 0, 0);
    const int in_subset[] = {1, 0, 0, 1};
    for (int k = 0; k < 4; k++) EXPECT_EQ(in_subset[k], hbond_in_subset(k, f)) << k;
    f->branch_stem = stem_of_base5(f, 27);
    const int in_branch[] = {0, 0, 1, 1};
    for (int k = 0; k < 4; k++) EXPECT_EQ(in_branch[k], hbond_in_branch(k, f)) << k;
    // Indices outside the list of four bonds count as not contained, so callers get 0 instead of a
    // read past the entries.
    EXPECT_EQ(0, hbond_in_subset(-1, f));
    EXPECT_EQ(0, hbond_in_branch(100, f));

    // At the subset level only the bonds both accept are drawn; with the
    // whole chain as branch, those of the subset.
    f->level = 2;
    auto drawn_bonds = [&] {
        RecordingCanvas c(2);
        draw_hbonds(f, c);
        std::vector<int> out;
        for (const drawn& p : primitives(c)) {
            for (int k = 0; k < f->nhbonds; k++) {
                // Integer division by 100 drops the atom index and gives back the nucleotide.
                // Every bond here ends in P atoms, so this is enough to find its line.
                if (joins(p, role_atom_pos(f, f->hbonds[k].donor / 100, ROLE_P),
                          role_atom_pos(f, f->hbonds[k].acceptor / 100, ROLE_P)))
                    out.push_back(k);
            }
        }
        return out;
    };
    // The subset holds bonds 0 and 3 and the branch holds 2 and 3, so only 3 is in both.
    EXPECT_EQ(std::vector<int>{3}, drawn_bonds());
    f->branch_stem = 0;
    EXPECT_EQ((std::vector<int>{0, 3}), drawn_bonds());
    f->level = 0;
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), drawn_bonds());
}
