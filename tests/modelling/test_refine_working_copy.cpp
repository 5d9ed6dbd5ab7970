// The refinement boxes' working copy: model A's current frame deep-copied
// into slot B and bound to the refinement layers; Accept copies it back
// over model A's frame in place, the discard empties slot B; a copy that
// went meanwhile (slot B loaded anew) changes nothing.
#include <gtest/gtest.h>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/refine_working_copy.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"

namespace {

class RefineWorkingCopy : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        a = load_bpl_text("copy", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, a);
    }
    void TearDown() override {
        setup_rna_tinker(nullptr);
        setup_utils_tinker(nullptr);
        delete_model(1);
        clear_slot0();
    }
    frame_t* a = nullptr;
};

}  // namespace

TEST_F(RefineWorkingCopy, AcceptCopiesTheRefinedCopyBackOverModelA) {
    a->ss_quit = 1;
    refine_working_copy wc;
    frame_t* copy = make_working_copy(wc);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1, nBPL[1]);
    EXPECT_EQ(copy, current_frame(1));
    EXPECT_EQ(a, wc.target.get());
    EXPECT_EQ(copy, rna_tinker_frame());
    EXPECT_EQ(copy, tinker_bound_frame());
    EXPECT_EQ(0, copy->ss_quit);  // the binding cleared the copy's words
    EXPECT_EQ(triads_of(a), triads_of(copy));

    // Refinement moves the copy only.
    const std::vector<float> before = triads_of(a);
    copy->basepos(0, 8)[0] += 2.0f;
    EXPECT_EQ(before, triads_of(a));

    EXPECT_EQ(1, accept_working_copy(wc));
    EXPECT_EQ(a, current_frame(0));  // replaced in place
    EXPECT_FLOAT_EQ(before[8 * 9] + 2.0f, a->basepos(0, 8)[0]);
    EXPECT_EQ(1, nBPL[1]);  // the copy stays until the discard

    discard_working_copy(wc);
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(nullptr, wc.copy.get());
}

TEST_F(RefineWorkingCopy, ADiscardLeavesModelAAsItWas) {
    const std::vector<float> before = triads_of(a);
    refine_working_copy wc;
    frame_t* copy = make_working_copy(wc);
    ASSERT_NE(nullptr, copy);
    copy->basepos(0, 8)[0] += 2.0f;
    discard_working_copy(wc);
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(before, triads_of(current_frame(0)));
    EXPECT_EQ(nullptr, rna_tinker_frame());  // the layers no longer reach the freed copy
}

TEST_F(RefineWorkingCopy, ACopyThatWentChangesNothing) {
    refine_working_copy wc;
    ASSERT_NE(nullptr, make_working_copy(wc));
    // Slot B loaded anew while the box is open.
    load_slot(1, current_frame_copy(0));
    frame_t* other = current_frame(1);
    EXPECT_EQ(nullptr, wc.copy.get());
    const std::vector<float> before = triads_of(a);
    EXPECT_EQ(0, accept_working_copy(wc));
    EXPECT_EQ(before, triads_of(a));
    discard_working_copy(wc);
    EXPECT_EQ(1, nBPL[1]);  // the new model B stays
    EXPECT_EQ(other, current_frame(1));

    // Model B taken as it stands (the joint form) is not the box's to empty.
    ASSERT_EQ(other, adopt_working_copy(wc));
    discard_working_copy(wc);
    EXPECT_EQ(1, nBPL[1]);
}

TEST_F(RefineWorkingCopy, NoModelANoCopy) {
    load_slot(1, current_frame_copy(0));
    clear_slot0();
    refine_working_copy wc;
    EXPECT_EQ(nullptr, make_working_copy(wc));
    EXPECT_EQ(1, nBPL[1]);  // slot B untouched
}
