// Superposition of model B on model A: B is A turned and moved by a known
// transform, and the searches must find its inverse with an RMSD near 0;
// the base-pair alignment puts the picked bases at the template's distance;
// missing picks change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/geometry.h"
#include "model/matrix4.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/alignment.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/reference_data.h"
#include "support/test_support.h"

namespace {

// A stem of 8 pairs closed by a loop of 4.
const std::vector<std::pair<int, int>> kPairs = {{1, 20}, {2, 19}, {3, 18}, {4, 17}, {5, 16}, {6, 15}, {7, 14}, {8, 13}};
const char* const kSeq = "GGCGCAGCGAAAGCUGCGCC";

using changes_t = std::vector<std::pair<int, slot_change>>;

// The messages, the alignment labels and the slot changes reported, and
// the mode text standing when each message was shown.
struct Messages {
    test_ui shown;
    std::vector<std::string>& text = shown.messages;
    std::vector<std::string> labels, mode_texts, mode_at_message;
    Messages() {
        interactive_mode_flag = 1;
        shown.record();
        program_ui u = ui();
        u.status = [this](status_line line, const std::string& t) {
            (line == status_line::alignment ? labels : mode_texts).push_back(t);
        };
        u.message = [this](const std::string& t) {
            text.push_back(t);
            mode_at_message.push_back(mode_texts.empty() ? "(none)" : mode_texts.back());
        };
        install_ui(u);
    }
    ~Messages() { interactive_mode_flag = 0; }
};

// Every atom of every nucleotide through p -> R p + t.
void transform(frame_t* f, const mat4& R, const float t[3]) {
    for (int i = 0; i <= f->len + 1; i++) {
        nuc_rec& n = f->nucs[i];
        for (int a = 0; a < n.atom_count; a++) {
            float q[3];
            m4_apply(R, n.atoms[a].pos, q);
            for (int c = 0; c < 3; c++) n.atoms[a].pos[c] = q[c] + t[c];
        }
    }
    center_of_mass(f, 0);
}

// RMS distance (Å) of B's C1' atoms turned by its align_matrix about its
// centre `cb` from A's about `ca`, over n positions from firstA and firstB.
float aligned_rmsd(const frame_t* A, const frame_t* B, int firstA, int firstB, int n, const float* ca,
                   const float* cb) {
    const mat4 M = m4_from(B->align_matrix);
    double sum = 0.0;
    for (int s = 0; s < n; s++) {
        float p[3], q[3];
        for (int c = 0; c < 3; c++) p[c] = B->basepos(0, firstB + s)[c] - cb[c];
        m4_apply(M, p, q);
        for (int c = 0; c < 3; c++) {
            const double d = q[c] - (A->basepos(0, firstA + s)[c] - ca[c]);
            sum += d * d;
        }
    }
    return static_cast<float>(std::sqrt(sum / n));
}

float global_rmsd(const frame_t* A, const frame_t* B) {
    return aligned_rmsd(A, B, 1, 1, std::min(A->len, B->len), A->view3d.com, B->view3d.com);
}

// The search's message: its count and last change, then the RMSD of the
// rotation found and the number of atoms it was taken over.
bool is_search_message(const std::string& m, float rmsd, int atoms) {
    int count = 0;
    float change = 0.0f, shown = 0.0f;
    if (std::sscanf(m.c_str(), "count=%d,error_change=%f\nRMSD = %f", &count, &change, &shown) != 3) return false;
    return std::fabs(shown - rmsd) < 1.5e-3f && m == alignment_report(count, change, shown, atoms);
}

int count_of(const std::string& message) {
    return message.compare(0, 6, "count=") == 0 ? std::atoi(message.c_str() + 6) : -1;
}

class Alignment : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(load_bpl_text("align", bpl_text(kSeq, kPairs)), nullptr);
        new_slot_frames(1, 1);
        Model[1][0] = Model[0][0];
        set_current_frame(1, 0);
        pmA = &Model[0][0];
        pmB = &Model[1][0];
    }
    void TearDown() override {
        delete_model(1);
        clear_slot0();
        pmA = pmB = nullptr;
    }
};

struct turn {
    float angle, x, y, z;
};

// Global alignment over a table of turns about varied axes, with a shift.
TEST_F(Alignment, GlobalRecoversTheInverseTurn) {
    const turn turns[] = {{30, 1, 0, 0}, {90, 0, 1, 0}, {-120, 0, 0, 1}, {75, 1, -2, 0.5f}, {150, 0.3f, 1, -0.7f}};
    const frame_t original = Model[1][0];
    for (const turn& t : turns) {
        SCOPED_TRACE(t.angle);
        Model[1][0] = original;
        const mat4 R = m4_rotate(t.angle, t.x, t.y, t.z);
        const float shift[3] = {12.0f, -7.5f, 30.0f};
        transform(pmB, R, shift);
        Messages m;
        global_alignment();
        ASSERT_EQ(m.text.size(), 1u);
        EXPECT_TRUE(is_search_message(m.text[0], global_rmsd(pmA, pmB), 20)) << m.text[0];
        // The mode text had ended when the result was shown.
        EXPECT_EQ(m.mode_at_message, std::vector<std::string>{""});
        EXPECT_LT(global_rmsd(pmA, pmB), 0.01f);
        EXPECT_LE(count_of(m.text[0]), 30) << m.text[0];  // a few Newton steps
        EXPECT_EQ(pmB->aligned, 1);
        EXPECT_EQ(pmB->align_kind, 0);
        // align_matrix . R is the identity in its 3 x 3 part.
        const mat4 P = m4_mul(m4_from(pmB->align_matrix), R);
        for (int r = 0; r < 3; r++) {
            for (int c = 0; c < 3; c++) EXPECT_NEAR(P[4 * c + r], r == c ? 1.0f : 0.0f, 2e-3f) << r << c;
        }
        for (int k = 12; k < 15; k++) EXPECT_EQ(pmB->align_matrix[k], 0.0f);
    }
}

// Identical models: the error never changes and the search stops at its
// first stopping test, iteration 10.
TEST_F(Alignment, IdenticalModelsStopAtTheFirstTest) {
    Messages m;
    global_alignment();
    ASSERT_EQ(m.text.size(), 1u);
    EXPECT_EQ(count_of(m.text[0]), 10) << m.text[0];
    EXPECT_EQ(m.text[0], "count=10,error_change=   0.000\nRMSD = 0.000 Angstrom over 20 C1' atoms");
    EXPECT_NEAR(global_rmsd(pmA, pmB), 0.0f, 1e-3f);
}

// Local alignment on segments of different lengths: the shorter length is
// used from each segment's first nucleotide.
TEST_F(Alignment, LocalAlignsTheSegmentsAboutTheirCentres) {
    const mat4 R = m4_rotate(60.0f, 0.2f, 1.0f, 0.4f);
    const float shift[3] = {-5.0f, 3.0f, 8.0f};
    transform(pmB, R, shift);
    pmA->align_seg_set = pmB->align_seg_set = 1;
    pmA->align_segment[0] = 3;
    pmA->align_segment[1] = 9;
    pmB->align_segment[0] = 3;
    pmB->align_segment[1] = 14;
    Messages m;
    EXPECT_EQ(local_alignment(), 1);
    EXPECT_EQ(local_len, 7);
    ASSERT_EQ(m.text.size(), 1u);
    EXPECT_TRUE(is_search_message(m.text[0], aligned_rmsd(pmA, pmB, 3, 3, 7, pmA->align_centre, pmB->align_centre), 7))
        << m.text[0];
    EXPECT_LT(aligned_rmsd(pmA, pmB, 3, 3, 7, pmA->align_centre, pmB->align_centre), 0.01f);
    EXPECT_EQ(pmA->align_kind, 1);
    EXPECT_EQ(pmB->align_kind, 1);
    EXPECT_EQ(pmA->aligned, 1);
    EXPECT_EQ(pmB->aligned, 1);
    EXPECT_EQ(m.labels, std::vector<std::string>{"alignment:LOCAL_SEGMENT"});
    EXPECT_EQ(m.shown.changes, (changes_t{{1, slot_change::aligned}}));
    // A's centre is the mean of C1' 3..9.
    float sum[3] = {0, 0, 0};
    for (int i = 3; i <= 9; i++) {
        for (int c = 0; c < 3; c++) sum[c] += pmA->basepos(0, i)[c];
    }
    for (int c = 0; c < 3; c++) EXPECT_NEAR(pmA->align_centre[c], sum[c] / 7, 1e-3f);
}

// The base-pair alignment moves B rigidly so that the two picked C1' atoms
// stand as the template's pair does; the matrix is left alone.
TEST_F(Alignment, BasePairPlacesTheTemplatePartner) {
    const mat4 R = m4_rotate(110.0f, 1.0f, 0.5f, -0.3f);
    const float shift[3] = {20.0f, 0.0f, -10.0f};
    transform(pmB, R, shift);
    pmB->align_matrix[0] = 7.0f;
    const float d_before = dist3(pmB->basepos(0, 2), pmB->basepos(0, 17));
    pmA->bp_align_set = pmB->bp_align_set = 1;
    pmA->bp_align_pair = 5;
    pmB->bp_align_pair = 11;
    Messages m;
    basepair_alignment();
    EXPECT_TRUE(m.text.empty());
    const bp_template_rec& t = ref_bp_template;
    const float want = dist3(t.triad1[0], t.triad2[0]);
    EXPECT_NEAR(dist3(pmA->basepos(0, 5), pmB->basepos(0, 11)), want, 1e-3f);
    // The partner's C4' and N also stand where the template puts them.
    EXPECT_NEAR(dist3(pmA->basepos(0, 5), pmB->basepos(1, 11)), dist3(t.triad1[0], t.triad2[1]), 1e-3f);
    EXPECT_NEAR(dist3(pmA->basepos(1, 5), pmB->basepos(2, 11)), dist3(t.triad1[1], t.triad2[2]), 1e-3f);
    EXPECT_NEAR(dist3(pmB->basepos(0, 2), pmB->basepos(0, 17)), d_before, 1e-3f);
    EXPECT_EQ(pmA->align_kind, 3);
    EXPECT_EQ(pmB->align_kind, 3);
    EXPECT_EQ(pmB->align_matrix[0], 7.0f);
    EXPECT_EQ(m.labels, std::vector<std::string>{"alignment:LOCAL_BASEPAIR"});
    EXPECT_EQ(m.shown.changes, (changes_t{{1, slot_change::aligned}}));
}

// Each missing pick gives its message and changes neither frame.
TEST_F(Alignment, MissingPicksChangeNothing) {
    struct pick_case {
        bool a_set, b_set;
        void (*run)();
        const char* message;
    };
    const auto local = [] { EXPECT_EQ(local_alignment(), 0); };
    const pick_case cases[] = {
        {false, true, local, "Model A align segment undefined!"},
        {true, false, local, "Model B align segment undefined!"},
        {false, true, basepair_alignment, "Model A basepair base undefined!"},
        {true, false, basepair_alignment, "Model B basepair base undefined!"},
    };
    for (const pick_case& c : cases) {
        SCOPED_TRACE(c.message);
        for (frame_t* f : {pmA, pmB}) {
            f->aligned = f->align_kind = 0;
            f->align_segment[0] = 2;
            f->align_segment[1] = 6;
            f->bp_align_pair = 4;
        }
        pmA->align_seg_set = pmA->bp_align_set = c.a_set;
        pmB->align_seg_set = pmB->bp_align_set = c.b_set;
        const std::vector<float> before = triads_of(pmB);
        Messages m;
        c.run();
        EXPECT_EQ(m.text, std::vector<std::string>{c.message});
        EXPECT_TRUE(m.shown.changes.empty());
        EXPECT_EQ(triads_of(pmB), before);
        EXPECT_EQ(pmA->aligned + pmB->aligned + pmA->align_kind + pmB->align_kind, 0);
    }
}

TEST_F(Alignment, NoAlignmentClearsBothFrames) {
    pmA->align_kind = pmB->align_kind = 1;
    pmB->aligned = 1;
    Messages m;
    no_alignment();
    EXPECT_EQ(pmA->align_kind, 0);
    EXPECT_EQ(pmB->align_kind, 0);
    EXPECT_EQ(pmB->aligned, 0);
    EXPECT_EQ(m.labels, std::vector<std::string>{"alignment:NONE"});
    EXPECT_EQ(m.shown.changes, (changes_t{{1, slot_change::frames_changed}}));
}

// Every frame of a slot onto its current frame; one frame is refused.
TEST_F(Alignment, FramesOfOneSlotAlignOnTheCurrentFrame) {
    Messages m;
    align_to_thisFrame(1);
    EXPECT_EQ(m.text, std::vector<std::string>{"Need more than one frame!"});

    const frame_t one = Model[1][0];
    new_slot_frames(1, 3);
    for (int i = 0; i < 3; i++) Model[1][i] = one;
    const mat4 R = m4_rotate(45.0f, 0.0f, 0.0f, 1.0f);
    const float shift[3] = {1.0f, 2.0f, 3.0f};
    transform(&Model[1][0], R, shift);
    transform(&Model[1][2], R, shift);
    set_current_frame(1, 1);
    m.text.clear();
    align_to_thisFrame(1);
    ASSERT_EQ(m.text.size(), 2u);
    EXPECT_TRUE(is_search_message(m.text[0], global_rmsd(&Model[1][1], &Model[1][0]), 20)) << m.text[0];
    EXPECT_TRUE(is_search_message(m.text[1], global_rmsd(&Model[1][1], &Model[1][2]), 20)) << m.text[1];
    EXPECT_LT(global_rmsd(&Model[1][1], &Model[1][0]), 0.01f);
    EXPECT_LT(global_rmsd(&Model[1][1], &Model[1][2]), 0.01f);
    EXPECT_EQ(Model[1][0].aligned, 1);
    EXPECT_EQ(Model[1][1].aligned, 0);
    EXPECT_EQ(Model[1][2].aligned, 1);
    EXPECT_EQ(pmA, &Model[1][1]);
    EXPECT_EQ(m.mode_texts, std::vector<std::string>({"COMPUTING ALIGNMENTS", "", ""}));
}

}  // namespace

// The pick set-ups arm model A's base pick for its segment (or its base)
// and leave model B waiting; without model B nothing is armed.
TEST(AlignmentSetUp, PickWordsOfBothFrames) {
    ASSERT_NE(load_bpl_text("align", bpl_text(kSeq, kPairs)), nullptr);
    new_slot_frames(1, 1);
    Model[1][0] = Model[0][0];
    set_current_frame(1, 0);
    frame_t* A = current_frame(0);
    frame_t* B = current_frame(1);
    B->keep_picking = B->base_pick = B->align_seg_pick = 1;
    A->align_seg_set = A->npicks = 1;
    Messages m;
    ASSERT_EQ(setup_local_alignment_picks(), 1);
    EXPECT_EQ(pmA, A);
    EXPECT_EQ(pmB, B);
    EXPECT_EQ((std::vector<int>{A->keep_picking, A->npicks, A->base_pick, A->align_seg_pick, A->align_seg_set}),
              (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_EQ((std::vector<int>{B->keep_picking, B->npicks, B->base_pick, B->align_seg_pick}),
              (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(setup_basepair_alignment_picks(), 1);
    EXPECT_EQ((std::vector<int>{A->keep_picking, A->base_pick, A->bp_align_mode, A->bp_align_set, B->bp_align_mode}),
              (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(m.mode_texts, (std::vector<std::string>{
                                "LOCAL SEGMENT ALIGNMENT\n(Pick delimiting\nbases of Model A\nwith Mouse Btn1)",
                                "BASEPAIR ALIGNMENT\n(Pick first base from Model A\nwith Mouse Btn1)"}));
    delete_model(1);
    pmA = pmB = nullptr;
    EXPECT_EQ(setup_local_alignment_picks(), 0);
    EXPECT_EQ(m.text.size(), 1u);
    EXPECT_EQ(pmA, nullptr);
    clear_slot0();
}

// "Def B" arms B and stops A's picking with A's segment kept; the end of
// the picking keeps a finished alignment or, on a cancel, clears it in
// both frames and says so.
TEST(AlignmentSetUp, SidesExchangeAndTheEndKeepsOrClearsTheAlignment) {
    auto a = std::make_unique<frame_t>(), b = std::make_unique<frame_t>();
    frame_t& A = *a;
    frame_t& B = *b;
    A.keep_picking = A.base_pick = A.align_seg_pick = A.align_seg_set = 1;
    B.align_seg_set = B.npicks = 1;
    arm_alignment_picks(&B, &A, &frame_rec::align_seg_pick, &frame_rec::align_seg_set);
    EXPECT_EQ((std::vector<int>{B.keep_picking, B.npicks, B.base_pick, B.align_seg_pick, B.align_seg_set}),
              (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_EQ((std::vector<int>{A.keep_picking, A.npicks, A.base_pick, A.align_seg_pick, A.align_seg_set}),
              (std::vector<int>{0, 0, 0, 0, 1}));

    A.aligned = B.aligned = 1;
    A.align_kind = B.align_kind = 3;
    EXPECT_EQ(end_alignment_picks(&A, &B, &frame_rec::align_seg_pick, false), 0);
    EXPECT_EQ((std::vector<int>{B.keep_picking, B.base_pick, B.align_seg_pick, B.aligned, B.align_kind}),
              (std::vector<int>{0, 0, 0, 1, 3}));
    B.bp_align_mode = B.keep_picking = 1;
    EXPECT_EQ(end_alignment_picks(&A, &B, &frame_rec::bp_align_mode, true), 1);
    EXPECT_EQ((std::vector<int>{A.aligned, A.align_kind, B.aligned, B.align_kind, B.bp_align_mode, B.keep_picking}),
              (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(end_alignment_picks(&A, nullptr, &frame_rec::bp_align_mode, true), 0);  // nothing left shown
}
