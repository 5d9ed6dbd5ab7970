// Rotation segments of the segment position boxes on a built cloverleaf and
// on the sample tecto square: styles, axis choices and their counters,
// typed values, resets, the table edits and the tecto re-pairing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/box_values.h"
#include "model/file_io.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "modelling/alignment.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/segment_moves.h"
#include "modelling/segment_position.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tpl_files.h"
#include "support/test_support.h"

namespace {

using points = std::vector<std::array<float, 3>>;

points atoms(const frame_t* f, int first, int last) {
    points out;
    for (int i = first; i <= last; i++) {
        for (int a = 0; a < f->nucs[i].atom_count; a++) {
            const float* p = f->nucs[i].atoms[a].pos;
            out.push_back({p[0], p[1], p[2]});
        }
    }
    return out;
}

float max_shift(const points& a, const points& b) {
    EXPECT_EQ(a.size(), b.size());
    float m = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) m = std::max(m, dist3(a[i].data(), b[i].data()));
    return m;
}

// p turned by `radians` about the unit axis through o.
std::array<float, 3> turned(const std::array<float, 3>& p, const float* o, const float* axis, double radians) {
    const float v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    float w[3];
    rotate_3Dvector(v, radians, axis, w);
    return {o[0] + w[0], o[1] + w[1], o[2] + w[2]};
}

// A value typed into a step field as the box's rows take it: the move is the
// value minus the field's counter.
bool typed(frame_t* f, rot_segment_rec& s, move_kind kind, char axis, const char* text) {
    int amount = 0;
    return typed_step(text, seg_counter_value(s, kind, axis), &amount) && segment_step(f, s, kind, axis, amount);
}

class SegmentPosition : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_path(source_dir() + "/samples/BPLfiles/cloverleaf.bpl");
        ASSERT_NE(nullptr, f);
    }
    void TearDown() override { clear_slot0(); }
    // A new segment as the pick makes it, with its reset copy.
    rot_segment_rec& segment(int first, int last, int style = 0) {
        rot_segment_rec& s = f->rot_segments[f->nrot_segments++];
        init_rot_segment(s, first, last);
        s.style = style;
        update_reset_positions(f, first, last);
        return s;
    }
    frame_t* f = nullptr;
};

}  // namespace

TEST(SegmentStyles, StyleToRange) {
    struct row {
        int first, last, style, from, to;
    } rows[] = {
        {10, 20, 0, 11, 19}, {10, 20, 1, 10, 20}, {10, 20, 2, 10, 19}, {10, 20, 3, 11, 20},
        {10, 11, 0, 11, 10},  // two bases "open  ": nothing moves
        {7, 7, 0, 8, 6},   {7, 7, 1, 7, 7}, {7, 7, 2, 7, 6}, {7, 7, 3, 8, 7},
    };
    for (const row& r : rows) {
        rot_segment_rec s;
        init_rot_segment(s, r.first, r.last);
        s.style = r.style;
        const nuc_run run = style_run(s);
        EXPECT_EQ(r.from, run.first) << r.first << "-" << r.last << " style " << r.style;
        EXPECT_EQ(r.to, run.last) << r.first << "-" << r.last << " style " << r.style;
    }
}

TEST(SegmentStyles, NewSegmentsStartFromDefaultsWhateverTheEntryHeld) {
    rot_segment_rec s{};
    s.style = 3;
    s.prerefine = 1;
    s.counters[5] = 9;
    init_rot_segment(s, 4, 9);
    EXPECT_EQ(0, s.style);
    EXPECT_EQ(0, s.prerefine);
    EXPECT_EQ(axis_s_35, s.axis);
    EXPECT_EQ(0, s.counters[5]);
    EXPECT_EQ(255, s.color[0].value);
    EXPECT_EQ(255, s.color[1].value);
    EXPECT_EQ(0, s.color[2].value);
    for (int o = 0; o < seg_axis_options; o++) EXPECT_TRUE(axis_option_sensitive(s, o));
    // One base: only the model axes through its own P atom.
    init_rot_segment(s, 6, 6);
    EXPECT_EQ(axis_xyz_3, s.axis);
    for (int o = 0; o < seg_axis_options; o++) EXPECT_EQ(o == axis_xyz_3, axis_option_sensitive(s, o)) << o;
}

// About the S axis of option 0 in the "closed" style both P atoms on the axis
// stay; the other atoms turn by d / 57.3 radians.
TEST_F(SegmentPosition, AxisAtomsStayFixed) {
    rot_segment_rec& s = segment(44, 48, 1);
    const float p44[3] = {role_atom_pos(f, 44, ROLE_P)[0], role_atom_pos(f, 44, ROLE_P)[1],
                          role_atom_pos(f, 44, ROLE_P)[2]};
    const float p48[3] = {role_atom_pos(f, 48, ROLE_P)[0], role_atom_pos(f, 48, ROLE_P)[1],
                          role_atom_pos(f, 48, ROLE_P)[2]};
    const points before = atoms(f, 44, 48);
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'S', 25));
    EXPECT_LT(dist3(p44, role_atom_pos(f, 44, ROLE_P)), 1e-3);
    EXPECT_LT(dist3(p48, role_atom_pos(f, 48, ROLE_P)), 1e-3);
    float axis[3];
    const float d[3] = {p48[0] - p44[0], p48[1] - p44[1], p48[2] - p44[2]};
    for (int m = 0; m < 3; m++) axis[m] = d[m] / std::sqrt(scalar_prod(d, d));
    const points after = atoms(f, 44, 48);
    for (size_t i = 0; i < after.size(); i++) {
        EXPECT_LT(dist3(turned(before[i], p44, axis, 25 / 57.3).data(), after[i].data()), 2e-3) << i;
    }
    EXPECT_GT(max_shift(before, after), 1.0f);
    EXPECT_EQ(25, s.counters[0]);

    // The model axes through the centre (option 5) under "open5'": 44 stays.
    s.axis = axis_xyz_com;
    s.style = 3;
    const points first = atoms(f, 44, 44), second = atoms(f, 45, 45);
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'Y', 10));
    EXPECT_EQ(first, atoms(f, 44, 44));
    EXPECT_GT(max_shift(second, atoms(f, 45, 45)), 0.1f);
    EXPECT_EQ(10, s.counters[6 + 3]);
}

// 360 steps of one degree turn by 360 / 57.3 radians, not by 2 pi: the
// segment comes back within 0.05 Å, short of a full turn by the difference.
TEST_F(SegmentPosition, FullTurnOfOneDegreeStepsReturnsTheSegment) {
    rot_segment_rec& s = segment(30, 42, 1);
    s.axis = axis_xyz_5;
    const float* p = role_atom_pos(f, 30, ROLE_P);
    const float o[3] = {p[0], p[1], p[2]};
    const points before = atoms(f, 30, 42);
    for (int k = 0; k < 360; k++) ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'Z', 1));
    EXPECT_EQ(360, s.counters[10 + 1]);
    const points after = atoms(f, 30, 42);
    EXPECT_LT(max_shift(before, after), 0.05f);
    const float z[3] = {0, 0, 1};
    float worst = 0, farthest = 0;
    for (size_t i = 0; i < after.size(); i++) {
        worst = std::max(worst, dist3(turned(before[i], o, z, 360 / 57.3).data(), after[i].data()));
        farthest = std::max(farthest, dist3(before[i].data(), after[i].data()));
    }
    EXPECT_LT(worst, 2e-3f);
    // At ~20 Å from the axis the shortfall of 4.6e-4 radians shows.
    EXPECT_GT(farthest, 3e-3f);
}

TEST_F(SegmentPosition, EachOptionCountsItsOwnStepsAndTypedValuesMoveByTheDifference) {
    rot_segment_rec& s = segment(20, 26, 1);
    s.axis = axis_xyz_3;
    // Three presses on X, then 10 typed: 7 more degrees.
    for (int k = 0; k < 3; k++) ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'X', 1));
    const points at3 = atoms(f, 20, 26);
    const float* p = role_atom_pos(f, 26, ROLE_P);
    const float o[3] = {p[0], p[1], p[2]};
    ASSERT_TRUE(typed(f, s, move_kind::rotation, 'X', "10"));
    EXPECT_EQ(10, seg_counter_value(s, move_kind::rotation, 'X'));
    const float x[3] = {1, 0, 0};
    const points at10 = atoms(f, 20, 26);
    for (size_t i = 0; i < at10.size(); i++) EXPECT_LT(dist3(turned(at3[i], o, x, 7 / 57.3).data(), at10[i].data()), 2e-3);

    // One press on X translation, then 4 typed: 1.5 Å along X.
    ASSERT_TRUE(segment_step(f, s, move_kind::translation, 'X', 1));
    const float c1[3] = {f->basepos(0, 23)[0], f->basepos(0, 23)[1], f->basepos(0, 23)[2]};
    ASSERT_TRUE(typed(f, s, move_kind::translation, 'X', "4"));
    EXPECT_NEAR(1.5f, f->basepos(0, 23)[0] - c1[0], 1e-4);
    EXPECT_NEAR(0.0f, f->basepos(0, 23)[1] - c1[1], 1e-4);

    // Another option keeps its own counters; switching back shows the old ones.
    s.axis = axis_xyz_mp;
    EXPECT_EQ(0, seg_counter_value(s, move_kind::rotation, 'X'));
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'X', -2));
    EXPECT_EQ(-2, seg_counter_value(s, move_kind::rotation, 'X'));
    s.axis = axis_xyz_3;
    EXPECT_EQ(10, seg_counter_value(s, move_kind::rotation, 'X'));
    EXPECT_EQ(4, seg_counter_value(s, move_kind::translation, 'X'));

    // S rows do nothing under the model-axis options, X/Y/Z rows nothing
    // under the S options; a bad text moves nothing.
    const points now = atoms(f, 1, f->len);
    const auto counters = std::vector<int>(s.counters, s.counters + 28);
    EXPECT_FALSE(segment_step(f, s, move_kind::rotation, 'S', 1));
    EXPECT_FALSE(typed(f, s, move_kind::rotation, 'X', "ten"));
    s.axis = axis_s_mpcom;
    EXPECT_FALSE(segment_step(f, s, move_kind::translation, 'Z', 1));
    EXPECT_FALSE(typed(f, s, move_kind::rotation, 'Y', "3"));
    EXPECT_EQ(now, atoms(f, 1, f->len));
    EXPECT_EQ(counters, std::vector<int>(s.counters, s.counters + 28));
}

// The style keeps the end nucleotides fixed, and a segment that moves nothing
// still counts; "Reset seg" brings back first..last, ends included.
TEST_F(SegmentPosition, ResetRestoresTheWholeRange) {
    const points start = atoms(f, 1, f->len);
    rot_segment_rec& two = segment(10, 11, 0);
    ASSERT_TRUE(segment_step(f, two, move_kind::rotation, 'S', 15));
    EXPECT_EQ(15, two.counters[0]);
    EXPECT_EQ(start, atoms(f, 1, f->len));

    rot_segment_rec& s = segment(44, 48, 0);
    const points ends = atoms(f, 44, 44), ends3 = atoms(f, 48, 48);
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'S', 30));
    EXPECT_EQ(ends, atoms(f, 44, 44));
    EXPECT_EQ(ends3, atoms(f, 48, 48));
    s.style = 1;
    s.axis = axis_xyz_com;
    ASSERT_TRUE(segment_step(f, s, move_kind::translation, 'Y', 3));
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'Z', 40));
    EXPECT_GT(max_shift(start, atoms(f, 1, f->len)), 1.0f);
    reset_segment(f, s);
    EXPECT_LT(max_shift(start, atoms(f, 1, f->len)), 1e-4f);
    for (int c : s.counters) EXPECT_EQ(0, c);
    EXPECT_EQ(axis_xyz_com, s.axis);  // "Reset seg" keeps the option
}

// "Reset all": every segment back, at its initial option; overlapping
// segments leave the later segment's reset copy standing.
TEST_F(SegmentPosition, ResetAllUsesTheLaterResetCopyWhereSegmentsOverlap) {
    const points start = atoms(f, 20, 23);
    rot_segment_rec& a = segment(20, 26, 1);
    ASSERT_TRUE(segment_step(f, a, move_kind::translation, 'S', 4));
    const points moved = atoms(f, 24, 26);
    rot_segment_rec& b = segment(24, 30, 1);  // its reset copy of 24..26 is the moved one
    b.axis = axis_xyz_mp;
    ASSERT_TRUE(segment_step(f, b, move_kind::rotation, 'X', 30));
    EXPECT_EQ(&b, reset_all_segments(f));
    EXPECT_EQ(axis_s_35, b.axis);
    for (const rot_segment_rec* r : {&a, &b}) {
        for (int c : r->counters) EXPECT_EQ(0, c);
    }
    EXPECT_LT(max_shift(start, atoms(f, 20, 23)), 1e-4f);
    EXPECT_LT(max_shift(moved, atoms(f, 24, 26)), 1e-4f);
    f->nrot_segments = 0;
    EXPECT_EQ(nullptr, reset_all_segments(f));
}

// A rotation of a segment that asks for it ends with the pre-refinement of
// the moved run, ends held; a translation never pre-refines.
TEST_F(SegmentPosition, PreRefinementFollowsRotationsOnly) {
    rot_segment_rec& s = segment(14, 22, 1);
    s.axis = axis_xyz_5;
    const frame_t start = *f;
    ASSERT_TRUE(segment_step(f, s, move_kind::translation, 'X', 3));
    const points shifted = atoms(f, 1, f->len);
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'Z', 20));
    const points ends[2] = {atoms(f, 14, 14), atoms(f, 22, 22)};
    const points inner = atoms(f, 15, 21);

    *f = start;
    rot_segment_rec& t = f->rot_segments[0];
    t.prerefine = 1;
    ASSERT_TRUE(segment_step(f, t, move_kind::translation, 'X', 3));
    EXPECT_EQ(shifted, atoms(f, 1, f->len));
    ASSERT_TRUE(segment_step(f, t, move_kind::rotation, 'Z', 20));
    EXPECT_LT(max_shift(ends[0], atoms(f, 14, 14)), 1e-4f);
    EXPECT_LT(max_shift(ends[1], atoms(f, 22, 22)), 1e-4f);
    EXPECT_GT(max_shift(inner, atoms(f, 15, 21)), 0.01f);
}

TEST_F(SegmentPosition, AMissingPAtomStandsInWithTheO5Atom) {
    f->nucs[1].role[ROLE_P] = -1;  // as a 5'-terminal form built without P
    const float* o5 = role_atom_pos(f, 1, ROLE_O5);
    ASSERT_NE(nullptr, o5);
    const float before[3] = {o5[0], o5[1], o5[2]};
    rot_segment_rec& s = segment(1, 6, 1);
    s.axis = axis_xyz_5;
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'Y', 45));
    EXPECT_LT(dist3(before, role_atom_pos(f, 1, ROLE_O5)), 1e-3);
    // The midpoint from the O5' atom of base 1 and the P atom of base 6.
    const float* p6 = role_atom_pos(f, 6, ROLE_P);
    const float mid[3] = {0.5f * (o5[0] + p6[0]), 0.5f * (o5[1] + p6[1]), 0.5f * (o5[2] + p6[2])};
    s.axis = axis_s_mpcom;
    ASSERT_TRUE(segment_step(f, s, move_kind::rotation, 'S', 5));
    EXPECT_LT(dist3(mid, s.midpoint), 1e-4);
}

TEST_F(SegmentPosition, TableEdits) {
    segment(3, 8);
    segment(10, 15);
    segment(20, 26);
    // The last of three goes: the second is current, 2 of 2.
    EXPECT_EQ(1, delete_rot_segment(f, 2));
    EXPECT_EQ(2, segment_count(f));
    // The first goes: the one that moved into its place, 1 of 2.
    segment(20, 26);
    EXPECT_EQ(0, delete_rot_segment(f, 0));
    EXPECT_EQ(10, f->rot_segments[0].first);
    EXPECT_EQ(2, segment_count(f));
    EXPECT_EQ(-1, delete_rot_segment(f, 5));
    EXPECT_EQ(0, delete_rot_segment(f, 1));
    EXPECT_EQ(-1, delete_rot_segment(f, 0));  // the only one
    EXPECT_EQ(0, segment_count(f));
    EXPECT_EQ(-1, next_rot_segment(f, -1));
    segment(3, 8);
    segment(10, 15);
    // None current selects the first; after the last comes the first.
    EXPECT_EQ(0, next_rot_segment(f, -1));
    EXPECT_EQ(1, next_rot_segment(f, 0));
    EXPECT_EQ(0, next_rot_segment(f, 1));
    EXPECT_EQ(1, segment_index(f, &f->rot_segments[1]));
    EXPECT_EQ(-1, segment_index(f, &f->rot_segments[2]));
    EXPECT_EQ("\nSegment #2 of 3\nbases 10-15", segment_mode_text(2, 3, 10, 15));
    EXPECT_TRUE(segment_fits(f, 1, f->len));
    EXPECT_FALSE(segment_fits(f, 5, f->len + 1));
    EXPECT_FALSE(segment_fits(f, 0, 4));
}

namespace {

// The sample square: monomer 2 pairs its G8 with C6 of monomer 1, the group
// 3-4 its G10 with C24 of monomer 2, monomer 4 its G8 with C6 of monomer 3.
class TectoSegments : public ::testing::Test {
protected:
    void SetUp() override {
        interactive_mode_flag = 0;
        ASSERT_TRUE(ensure_reference_data());
        const std::string dir = source_dir() + "/samples/TPLfiles";
        ASSERT_EQ(1, load_TPL_path(dir + "/kiss_square.tpl", dir, "kiss_square.tpl", 0, 1));
        ASSERT_EQ(4, mono_count);
    }
    void TearDown() override {
        delete_model(2);
        mono_count = 0;
    }
    frame_t* mono_frame(int m) { return &Model[2][m]; }
    // The same segment in every monomer, as the pick makes it.
    void make(int first, int last, int style = 1) {
        for (int m = 1; m <= 4; m++) {
            frame_t* f = mono_frame(m);
            rot_segment_rec& s = f->rot_segments[f->nrot_segments++];
            init_rot_segment(s, first, last);
            s.style = style;
            update_reset_positions(f, first, last);
            segs[m] = &s;
        }
    }
    rot_segment_rec* segs[5] = {};
};

}  // namespace

// A segment carrying pairing bases drags the paired monomers after the step.
TEST_F(TectoSegments, AStepRePairsTheAssembly) {
    const std::vector<float> pair12 = relative_triad(mono_frame(1), 6, mono_frame(2), 8),
                             pair23 = relative_triad(mono_frame(2), 24, mono_frame(3), 10);
    const points m2 = atoms(mono_frame(2), 1, 3);
    make(5, 14);
    ASSERT_TRUE(tecto_segment_step(segs, 4, move_kind::rotation, 'S', 20));
    for (int m = 1; m <= 4; m++) EXPECT_EQ(20, segs[m]->counters[0]) << m;
    expect_near(relative_triad(mono_frame(1), 6, mono_frame(2), 8), pair12, 2e-3f);
    expect_near(relative_triad(mono_frame(2), 24, mono_frame(3), 10), pair23, 2e-3f);
    EXPECT_GT(max_shift(m2, atoms(mono_frame(2), 1, 3)), 0.5f);
}

TEST_F(TectoSegments, ASegmentWithoutPairingBasesLeavesThePlacement) {
    const points others = atoms(mono_frame(2), 4, mono_frame(2)->len);
    make(1, 3);
    segs[1]->axis = segs[2]->axis = axis_xyz_3;
    segs[3] = segs[4] = nullptr;  // monomers without a current segment stay
    ASSERT_TRUE(tecto_segment_step(segs, 4, move_kind::translation, 'Y', 2));
    EXPECT_LT(max_shift(others, atoms(mono_frame(2), 4, mono_frame(2)->len)), 1e-3f);
    for (int c : mono_frame(3)->rot_segments[0].counters) EXPECT_EQ(0, c);
    // Nothing without monomer 1's segment or for an axis its option lacks.
    EXPECT_FALSE(tecto_segment_step(segs, 4, move_kind::rotation, 'S', 1));
    segs[1] = nullptr;
    EXPECT_FALSE(tecto_segment_step(segs, 4, move_kind::rotation, 'X', 1));
}

// Midpoint, centre and the option-0 S axis come from O5' atoms; the origin
// of option 0 is the first base's P atom.
TEST_F(TectoSegments, ReferencePointsFromO5Atoms) {
    make(3, 9);
    frame_t* f = mono_frame(1);
    const float* p = role_atom_pos(f, 3, ROLE_P);
    const float p3[3] = {p[0], p[1], p[2]};
    ASSERT_TRUE(tecto_segment_step(segs, 4, move_kind::rotation, 'S', 15));
    EXPECT_LT(dist3(p3, role_atom_pos(f, 3, ROLE_P)), 1e-3);
    segs[1]->axis = axis_s_mpcom;
    ASSERT_TRUE(tecto_segment_step(segs, 4, move_kind::rotation, 'S', 0));
    const float* a = role_atom_pos(f, 3, ROLE_O5);
    const float* b = role_atom_pos(f, 9, ROLE_O5);
    for (int m = 0; m < 3; m++) EXPECT_NEAR(0.5f * (a[m] + b[m]), segs[1]->midpoint[m], 1e-4) << m;
}

// A typed value moves every monomer by its difference from monomer 1's
// counter; resets do not re-pair.
TEST_F(TectoSegments, TypedValuesAndResets) {
    make(5, 14);
    ASSERT_TRUE(tecto_segment_step(segs, 4, move_kind::rotation, 'S', 1));
    segs[2]->counters[0] = 5;
    int amount = 0;
    ASSERT_TRUE(typed_step("4", seg_counter_value(*segs[1], move_kind::rotation, 'S'), &amount));
    ASSERT_TRUE(tecto_segment_step(segs, 4, move_kind::rotation, 'S', amount));
    EXPECT_EQ(4, segs[1]->counters[0]);
    EXPECT_EQ(8, segs[2]->counters[0]);
    EXPECT_FALSE(tecto_segment_step(segs, 4, move_kind::rotation, 'X', 4));

    const points m2 = atoms(mono_frame(2), 1, 4);
    const points m1 = atoms(mono_frame(1), 5, 14);
    tecto_reset_segments(segs, 4);
    EXPECT_EQ(0, segs[1]->counters[0]);
    EXPECT_GT(max_shift(m1, atoms(mono_frame(1), 5, 14)), 0.5f);
    EXPECT_EQ(m2, atoms(mono_frame(2), 1, 4));  // where the last re-pairing put it

    make(2, 4);
    segs[1] = segs[2] = nullptr;
    tecto_reset_all(segs, 4);
    for (int m = 1; m <= 4; m++) EXPECT_EQ(&mono_frame(m)->rot_segments[1], segs[m]) << m;
}

TEST_F(TectoSegments, DeleteAndSelectWalkTheMonomers) {
    make(5, 14);
    make(2, 4);
    EXPECT_EQ(4, tecto_select_segments(segs, 4));
    for (int m = 1; m <= 4; m++) EXPECT_EQ(&mono_frame(m)->rot_segments[0], segs[m]) << m;
    ASSERT_TRUE(tecto_delete_segments(segs, 4));
    for (int m = 1; m <= 4; m++) {
        EXPECT_EQ(1, mono_frame(m)->nrot_segments);
        EXPECT_EQ(&mono_frame(m)->rot_segments[0], segs[m]);
        EXPECT_EQ(2, segs[m]->first);
    }
    // A monomer without a current segment ends the deletion there.
    segs[3] = nullptr;
    EXPECT_FALSE(tecto_delete_segments(segs, 4));
    EXPECT_EQ(0, mono_frame(1)->nrot_segments);
    EXPECT_EQ(1, mono_frame(4)->nrot_segments);
    // An empty table gets no current segment and ends the walk.
    EXPECT_EQ(1, tecto_select_segments(segs, 4));
    EXPECT_EQ(nullptr, segs[1]);
}

// The closure adjustment turns monomers 1..4 from -70 to 0 degrees and
// leaves them at the angle of least error between monomer 4's A13 and
// monomer 1's U6, tracing every angle. Its segments leave out each
// monomer's last nucleotide, so the square here pairs loop bases only (the
// sample's tail pairing is at the last nucleotide).
TEST_F(TectoSegments, ClosureAdjustmentKeepsTheBestAngle) {
    const std::string dir = fresh_dir("tecto_closure");
    std::filesystem::create_directories(dir + "/TPLfiles");
    std::filesystem::create_directories(dir + "/3DModels");
    std::filesystem::copy_file(source_dir() + "/samples/3DModels/kiss_hairpin.3dm", dir + "/3DModels/kiss_hairpin.3dm");
    ASSERT_TRUE(write_file_atomic(dir + "/TPLfiles/loops.tpl",
                                  std::string("MONO 1 kiss_hairpin.3dm 1 *0:0-0:0 *0:0-0:0\n"
                                              "MONO 2 kiss_hairpin.3dm 1 1:7-2:12 *0:0-0:0\n"
                                              "MONO 3 kiss_hairpin.3dm 2 *0:0-0:0 2:13-3:6\n"
                                              "MONO 4 kiss_hairpin.3dm 2 3:7-4:12 0:0-0:0\n"),
                                  nullptr));
    ASSERT_EQ(1, load_TPL_path(dir + "/TPLfiles/loops.tpl", dir + "/TPLfiles", "loops.tpl", 0, 1));
    const float initial = get_closure_error(mono_frame(4), 13, mono_frame(1), 6);
    ASSERT_GT(initial, 0.0f);
    EXPECT_EQ(-1.0f, get_closure_error(mono_frame(4), 99, mono_frame(1), 6));
    testing::internal::CaptureStderr();
    const int best = do_auto_adjustCDEF(13, 6);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_GE(best, -70);
    EXPECT_LE(best, 0);
    float least = initial;
    int angles = 0;
    for (size_t at = trace.find("angle = "); at != std::string::npos; at = trace.find("angle = ", at + 1)) {
        if (at > 0 && trace[at - 1] == '_') continue;  // "best_angle = "
        int a = 0;
        float e = 0;
        ASSERT_EQ(2, std::sscanf(trace.c_str() + at, "angle = %d, error = %f", &a, &e));
        EXPECT_EQ(-70 + angles, a);
        least = std::min(least, e);
        angles++;
    }
    EXPECT_EQ(71, angles);
    EXPECT_EQ(0u, trace.find("initial_error = "));
    EXPECT_NE(std::string::npos, trace.find("best_angle = " + std::to_string(best) + ", best_error = "));
    EXPECT_NEAR(least, get_closure_error(mono_frame(4), 13, mono_frame(1), 6), 2e-3);
    EXPECT_EQ(axis_s_mpcom, mono_frame(3)->rot_segments[0].axis);
    EXPECT_EQ(2, mono_frame(3)->rot_segments[0].style);
}

// The stem-group policy after a step: the free chain ends are built again
// from the stems, so a turned 3' tail comes back to its helical place.
TEST_F(SegmentPosition, StrandsPolicyRebuildsTheFreeEnds) {
    finish_step(f, after_step::strands, {0, -1});
    const points tail = atoms(f, 73, f->len);
    const float* p = role_atom_pos(f, 73, ROLE_P);
    const float o[3] = {p[0], p[1], p[2]};
    const float axis[3] = {0, 0.6f, 0.8f};
    turn_run(f, {73, f->len}, o, axis, step_radians(40));
    EXPECT_GT(max_shift(tail, atoms(f, 73, f->len)), 1.0f);
    finish_step(f, after_step::strands, {73, f->len});
    EXPECT_LT(max_shift(tail, atoms(f, 73, f->len)), 1e-3f);
}
