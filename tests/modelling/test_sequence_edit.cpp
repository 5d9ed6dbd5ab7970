// The sequence editor box's rules: its two modes as frame words, and an
// Accept that clears the mode's point and rebuilds the 2D drawing (and the
// 3D model) from the unchanged sequence and pairs.
#include <gtest/gtest.h>

#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/sequence_edit.h"
#include "support/test_support.h"

class SequenceEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("two_hairpins", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, f);
    }
    void TearDown() override { clear_slot0(); }
    frame_t* f = nullptr;
};

TEST_F(SequenceEdit, ModesAreTheTwoWords) {
    set_sequence_edit_mode(f, true);
    EXPECT_EQ(1, f->seq_edit_mode);
    EXPECT_EQ(0, f->seq_edit_pick);
    EXPECT_TRUE(sequence_edit_adds(f));
    set_sequence_edit_mode(f, false);
    EXPECT_EQ(0, f->seq_edit_mode);
    EXPECT_EQ(1, f->seq_edit_pick);
    EXPECT_FALSE(sequence_edit_adds(f));
    set_sequence_edit_mode(nullptr, true);
}

// The layout is laid out again (the spoilt drawing comes back), the
// sequence and the pairs stay as they were, and only the mode's point is
// cleared.
TEST_F(SequenceEdit, AcceptRebuildsAndLeavesTheSequence) {
    for (bool add : {true, false}) {
        const std::vector<char> sequence = f->sequence;
        const int npairs = f->npairs;
        const std::vector<xy_row> layout = f->xy;
        for (xy_row& r : f->xy) r = {0, 0};
        f->seq_insert_point = 7;
        f->seq_delete_point = 9;
        set_sequence_edit_mode(f, add);
        ASSERT_EQ(1, accept_sequence_edit(0));
        f = current_frame(0);
        EXPECT_EQ(add ? 0 : 7, f->seq_insert_point);
        EXPECT_EQ(add ? 9 : 0, f->seq_delete_point);
        EXPECT_EQ(sequence, f->sequence);
        EXPECT_EQ(npairs, f->npairs);
        ASSERT_EQ(layout.size(), f->xy.size());
        for (int i = 1; i <= f->len; i++) {
            EXPECT_NEAR(layout[i][0], f->xy[i][0], 1e-3f) << i;
            EXPECT_NEAR(layout[i][1], f->xy[i][1], 1e-3f) << i;
        }
        EXPECT_EQ(1, f->has_3D);
    }
    cancel_sequence_edit(f);
    EXPECT_EQ(0, f->seq_insert_point);
    EXPECT_EQ(0, f->seq_delete_point);
    EXPECT_EQ(0, accept_sequence_edit(1));  // empty slot
    EXPECT_EQ(0, accept_sequence_edit(-1));
}
