// The base-pair editing boxes' rules: the four modes as pick words, Accept
// of pending pairs into a grown and sorted list with the 2D and 3D
// rebuilds, Delete keeping order, Inactivate and Activate, Cancel, and
// Reset to the list as loaded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "modelling/pair_editing.h"
#include "support/test_support.h"

namespace {

// Two hairpins of three G-C pairs each; the model is loaded with the first.
const std::string seq = "GGGAAACCCAGGGAAACCCA";

pair_rec pending(int a, int b, int mark = 0) {
    pair_rec p{};
    p.base5 = a;
    p.base3 = b;
    p.compact = static_cast<std::int16_t>(mark);
    return p;
}

std::vector<std::pair<int, int>> pairs_of(const frame_t& f, bool tertiary = false) {
    std::vector<std::pair<int, int>> v;
    const auto& list = tertiary ? f.tpairs : f.pairs;
    for (int k = 1; k <= (tertiary ? f.ntpairs : f.npairs); k++) v.emplace_back(list[k].base5, list[k].base3);
    return v;
}

class PairEditing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("hairpins", bpl_text(seq, {{1, 9}, {2, 8}, {3, 7}}));
        ASSERT_NE(nullptr, f);
        ui.record().interactive();
        ASSERT_EQ(1, f->nstems);
        ui.changes.clear();
    }
    void TearDown() override { clear_slot0(); }
    test_ui ui;
    frame_t* f = nullptr;
};

}  // namespace

TEST_F(PairEditing, OpeningIsAddModeAndTheTogglesSetTheirWords) {
    f->bp_delete_mode = 1;
    f->npending_pairs = 4;
    open_pair_edit(f, false);
    EXPECT_EQ(1, f->keep_picking);
    EXPECT_EQ(1, f->base_pick);
    EXPECT_EQ(1, f->bp_add_mode);
    EXPECT_EQ(0, f->bp_delete_mode);
    EXPECT_EQ(0, f->npending_pairs);
    EXPECT_EQ(pair_add, pair_edit_mode_of(f, false));

    const struct {
        int mode;
        pick_word own;
    } modes[] = {{pair_delete, &frame_rec::tbp_delete_mode},
                 {pair_inactivate, &frame_rec::tbp_inactivate_mode},
                 {pair_activate, &frame_rec::tbp_activate_mode}};
    for (const auto& m : modes) {
        set_pick_mode(f, tertiary_edit_modes(), m.mode);
        EXPECT_EQ(0, f->base_pick) << m.mode;
        EXPECT_EQ(0, f->tbp_add_mode) << m.mode;
        EXPECT_EQ(1, f->tbp_pick) << m.mode;
        EXPECT_EQ(1, f->*m.own) << m.mode;
        EXPECT_EQ(m.mode, pair_edit_mode_of(f, true));
    }
}

TEST_F(PairEditing, AcceptGrowsTheListSortsItAndRebuildsTheStructure) {
    open_pair_edit(f, false);
    // Room for one more entry only: the three pending pairs make it grow.
    f->pair_cap = f->npairs + 2;
    f->pairs.resize(f->pair_cap);
    f->pairs_saved.resize(f->pair_cap);
    f->pending_pairs[0] = pending(13, 17);
    f->pending_pairs[1] = pending(11, 19);
    f->pending_pairs[2] = pending(12, 18, 1);  // as the pick code marks a non-canonical pair
    f->npending_pairs = 3;
    ui.answer = 1;
    ASSERT_EQ(1, accept_editBasepair_rule(0));
    ASSERT_EQ(1u, ui.questions.size());
    EXPECT_EQ("Regenerate 3D model?", ui.questions[0]);
    EXPECT_EQ(0, f->npending_pairs);
    EXPECT_EQ(6 + 50, f->pair_cap);
    EXPECT_EQ(56u, f->pairs.size());
    const std::vector<std::pair<int, int>> sorted = {{1, 9}, {2, 8}, {3, 7}, {11, 19}, {12, 18}, {13, 17}};
    EXPECT_EQ(sorted, pairs_of(*f));
    EXPECT_EQ(1, f->pairs[5].compact);
    EXPECT_EQ(2, f->nstems);  // the 2D rebuild found the new stem
    // The program was told of the new layout, then of the new 3D model.
    const std::vector<std::pair<int, slot_change>> told = {{0, slot_change::layout_2D}, {0, slot_change::rebuilt_3D}};
    EXPECT_EQ(told, ui.changes);
}

TEST_F(PairEditing, ACrossingPairIsAcceptedAndRebuiltAsAPseudoknot) {
    // The second hairpin, then a pair from the first loop to the second:
    // it crosses both stems.
    open_pair_edit(f, false);
    f->pending_pairs[0] = pending(11, 19);
    f->pending_pairs[1] = pending(12, 18);
    f->npending_pairs = 2;
    ASSERT_EQ(1, accept_editBasepair_rule(0));
    f->pending_pairs[0] = pending(5, 15, 1);
    f->npending_pairs = 1;
    ASSERT_EQ(1, accept_editBasepair_rule(0));
    EXPECT_EQ(6, f->npairs);
    EXPECT_EQ(5, f->pairs[4].base5);  // sorted in among the others
    EXPECT_EQ(3, f->nstems);
    int partnered = 0;
    for (int s = 1; s <= f->nstems; s++) partnered += f->stems[s].pk_partner != 0;
    EXPECT_GE(partnered, 2);
}

TEST_F(PairEditing, NoToTheQuestionKeepsTheStemsAndTheModel) {
    open_pair_edit(f, false);
    const std::vector<float> model = triads_of(f);
    f->pending_pairs[0] = pending(11, 19);
    f->npending_pairs = 1;
    ui.answer = 0;
    EXPECT_EQ(0, accept_editBasepair_rule(0));
    EXPECT_EQ(4, f->npairs);
    EXPECT_EQ(1, f->nstems);
    EXPECT_EQ(model, triads_of(f));
    // Only the 2D drawing shows the new list.
    const std::vector<std::pair<int, slot_change>> drawn = {{0, slot_change::drawing_2D}};
    EXPECT_EQ(drawn, ui.changes);

    // With nothing pending the question still comes; the list stays.
    EXPECT_EQ(0, accept_editBasepair_rule(0));
    EXPECT_EQ(2u, ui.questions.size());
    EXPECT_EQ(4, f->npairs);
}

TEST_F(PairEditing, TertiaryAcceptAddsThePendingPairsForBothViews) {
    open_pair_edit(f, true);
    f->pending_tpairs[0] = pending(5, 15);
    f->npending_tpairs = 1;
    EXPECT_EQ(0, accept_editTBasepair_rule(0));
    ASSERT_EQ(1, f->ntpairs);
    EXPECT_EQ(5, f->tpairs[1].base5);
    EXPECT_EQ(15, f->tpairs[1].base3);
    EXPECT_EQ(0, f->npending_tpairs);
    EXPECT_TRUE(ui.questions.empty());  // no rebuild is offered
    const std::vector<std::pair<int, slot_change>> told = {{0, slot_change::overlay}};
    EXPECT_EQ(told, ui.changes);
}

TEST_F(PairEditing, DeleteKeepsOrderInactivateAndActivateKeepTheLength) {
    open_pair_edit(f, false);
    f->pending_pairs[0] = pending(11, 19);
    f->pending_pairs[1] = pending(12, 18);
    f->npending_pairs = 2;
    accept_pair_edit(f, false);
    ASSERT_EQ(5, f->npairs);

    set_pick_mode(f, secondary_edit_modes(), pair_delete);
    f->pairs[2].picked = f->pairs[5].picked = 1;  // 2-8 and 12-18
    EXPECT_EQ(2, accept_pair_edit(f, false));
    const std::vector<std::pair<int, int>> kept = {{1, 9}, {3, 7}, {11, 19}};
    EXPECT_EQ(kept, pairs_of(*f));

    set_pick_mode(f, secondary_edit_modes(), pair_inactivate);
    f->pairs[2].picked = 1;
    accept_pair_edit(f, false);
    EXPECT_EQ(3, f->npairs);
    EXPECT_EQ(1, f->pairs[2].inactive);
    EXPECT_EQ(0, f->pairs[2].picked);

    set_pick_mode(f, secondary_edit_modes(), pair_activate);
    f->pairs[2].picked = 1;
    accept_pair_edit(f, false);
    EXPECT_EQ(0, f->pairs[2].inactive);
    EXPECT_EQ(kept, pairs_of(*f));
}

TEST_F(PairEditing, CancelEmptiesThePendingListOrClearsTheMarks) {
    open_pair_edit(f, true);
    f->pending_tpairs[0] = pending(5, 15);
    f->npending_tpairs = 1;
    f->npicks = 1;
    ui.changes.clear();
    cancel_pair_edit(f, true);
    EXPECT_EQ(0, f->npending_tpairs);
    EXPECT_EQ(0, f->npicks);
    const std::vector<std::pair<int, slot_change>> told = {{0, slot_change::overlay}};
    EXPECT_EQ(told, ui.changes);  // both views drew the pending pair

    set_pick_mode(f, secondary_edit_modes(), pair_delete);
    f->pairs[1].picked = f->pairs[3].picked = 1;
    cancel_pair_edit(f, false);
    for (int k = 1; k <= f->npairs; k++) EXPECT_EQ(0, f->pairs[k].picked) << k;
    EXPECT_EQ(3, f->npairs);
}

TEST_F(PairEditing, ResetRestoresTheListsAsLoadedWithTheirFlags) {
    const std::vector<std::pair<int, int>> loaded = pairs_of(*f);
    f->pairs_saved[2].inactive = 1;  // as saved: the whole entry comes back
    open_pair_edit(f, false);
    f->pending_pairs[0] = pending(11, 19);
    f->pending_pairs[1] = pending(12, 18);
    f->npending_pairs = 2;
    accept_editBasepair_rule(0);
    set_pick_mode(f, secondary_edit_modes(), pair_delete);
    f->pairs[1].picked = 1;
    accept_pair_edit(f, false);
    open_pair_edit(f, true);
    f->pending_tpairs[0] = pending(5, 15);
    f->npending_tpairs = 1;
    accept_pair_edit(f, true);
    ASSERT_EQ(1, f->ntpairs);
    f->pending_pairs[0] = pending(12, 18);
    f->npending_pairs = 1;
    ui.changes.clear();

    ASSERT_EQ(1, reset_editBasepair_rule(0));
    EXPECT_EQ(loaded, pairs_of(*f));
    EXPECT_EQ(1, f->pairs[2].inactive);
    EXPECT_EQ(0, f->ntpairs);
    EXPECT_EQ(0, f->npending_pairs);
    EXPECT_EQ(1, f->nstems);
    const std::vector<std::pair<int, slot_change>> told = {{0, slot_change::layout_2D}, {0, slot_change::rebuilt_3D}};
    EXPECT_EQ(told, ui.changes);

    // The tertiary Reset restores the tertiary list alone, without a 3D rebuild.
    f->pending_tpairs[0] = pending(5, 15);
    f->npending_tpairs = 1;
    accept_pair_edit(f, true);
    ui.changes.clear();
    ASSERT_EQ(1, reset_editTBasepair_rule(0));
    EXPECT_EQ(0, f->ntpairs);
    const std::vector<std::pair<int, slot_change>> only_2D = {{0, slot_change::layout_2D}};
    EXPECT_EQ(only_2D, ui.changes);
}

TEST_F(PairEditing, AnEmptySlotIsLeftAlone) {
    clear_slot0();
    EXPECT_EQ(-1, accept_editBasepair_rule(0));
    EXPECT_EQ(-1, reset_editBasepair_rule(0));
    EXPECT_EQ(-1, reset_editTBasepair_rule(0));
    EXPECT_EQ(-1, accept_editTBasepair_rule(0));
    EXPECT_EQ(-1, accept_editBasepair_rule(7));
    EXPECT_TRUE(ui.questions.empty());
}
