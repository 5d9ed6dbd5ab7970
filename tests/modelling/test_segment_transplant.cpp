// Segment insertion and replacement from model A onto model B: A's atoms
// copied, B's remake segments following, A's internal geometry placed on
// B's anchor, and unequal segments refused with B unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/segment_moves.h"
#include "modelling/segment_transplant.h"
#include "support/test_support.h"

namespace {

std::vector<float> atoms_of(const frame_t& f, int first, int last) {
    std::vector<float> v;
    for (int i = first; i <= last; i++) {
        const nuc_rec& n = f.nucs[i];
        for (int a = 0; a < n.atom_count; a++) v.insert(v.end(), n.atoms[a].pos, n.atoms[a].pos + 3);
    }
    return v;
}

// Model A is the two hairpins; model B a copy with its first hairpin's loop
// turned about an axis, so the two differ there.
class SegmentTransplant : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        A = load_bpl_text("two_hairpins", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, A);
        ui.record().interactive();  // after the load, which has its own
        B = *A;
        const float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        turn_run(&B, {7, 10}, origin, axis, 0.5);
        const float delta[3] = {3, 0, 0};
        shift_run(&B, {11, B.len}, delta);
        ui.messages.clear();
    }
    void TearDown() override { clear_slot0(); }
    test_ui ui;
    frame_t* A = nullptr;
    frame_t B;
};

}  // namespace

TEST_F(SegmentTransplant, InsertionCopiesAsAtomsOntoBAndTheRemakeSegmentsFollow) {
    A->insert_segments[0] = seg(7, 10);
    A->ninsert_segments = 1;
    B.insert_segments[0] = seg(10, 7);  // picked from its 3' end: the same segment
    B.ninsert_segments = 1;
    B.remake_segments[0] = seg(10, 12);  // 11 and 12 follow 10
    B.remake_segments[1] = seg(7, 5);    // 5 and 6 follow 7
    B.nremake_segments = 2;
    const std::vector<float> tail = relative_triad(&B, 10, &B, 12), head = relative_triad(&B, 7, &B, 5);
    const std::vector<float> rest = atoms_of(B, 13, B.len);
    ASSERT_NE(atoms_of(*A, 7, 10), atoms_of(B, 7, 10));

    ASSERT_EQ(1, do_segment_insertion(A, &B));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(atoms_of(*A, 7, 10), atoms_of(B, 7, 10));
    expect_near(tail, relative_triad(&B, 10, &B, 12), 1e-3f);
    expect_near(head, relative_triad(&B, 7, &B, 5), 1e-3f);
    EXPECT_EQ(rest, atoms_of(B, 13, B.len));
}

TEST_F(SegmentTransplant, ReplacementGivesBAsShapeOnBsAnchor) {
    A->replace_segments[0] = seg(7, 10);
    A->nreplace_segments = 1;
    B.replace_segments[0] = seg(7, 10);
    B.nreplace_segments = 1;
    const std::vector<float> anchor = atoms_of(B, 7, 7);
    ASSERT_EQ(1, do_segment_replacement(A, &B));
    EXPECT_EQ(anchor, atoms_of(B, 7, 7));
    for (int j = 8; j <= 10; j++) expect_near(relative_triad(A, 7, A, j), relative_triad(&B, 7, &B, j), 1e-3f);
}

// Each refusal leaves B as it was and the program running.
TEST_F(SegmentTransplant, SegmentsThatAreNotHomologousAreRefused) {
    struct refusal_case {
        color_segment_rec a, b;
        int na, nb;
        const char* says;
    };
    const refusal_case cases[] = {
        {seg(7, 10), seg(7, 11), 1, 1, "Segment 0 of model A and of model B differ in length."},
        {seg(1, 3), seg(4, 6), 1, 1, "Segment 0 of model A and of model B differ in their bases."},
        {seg(7, 10), seg(7, 10), 1, 0, "Define the segments of model A and of model B first."},
        {seg(7, 10), seg(7, 10), 2, 1, "Model A has 2 segments and model B 1:\nthe numbers must be equal."},
        {seg(7, 10), seg(7, 40), 1, 1, "Segment 0 lies outside the chain of model A or model B."},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.says);
        for (frame_t* f : {A, &B}) f->insert_segments[1] = f->replace_segments[1] = seg(1, 2);
        A->insert_segments[0] = A->replace_segments[0] = c.a;
        B.insert_segments[0] = B.replace_segments[0] = c.b;
        A->ninsert_segments = A->nreplace_segments = c.na;
        B.ninsert_segments = B.nreplace_segments = c.nb;
        const std::vector<float> before = atoms_of(B, 1, B.len);
        ui.messages.clear();
        EXPECT_EQ(0, do_segment_insertion(A, &B));
        EXPECT_EQ(0, do_segment_replacement(A, &B));
        EXPECT_EQ((std::vector<std::string>{c.says, c.says}), ui.messages);
        EXPECT_EQ(before, atoms_of(B, 1, B.len));
    }
}
