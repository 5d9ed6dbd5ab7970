// Pick-mode tables of the boxes: a mode writes exactly its table's words,
// and the mode a frame is in reads back from them.
#include <gtest/gtest.h>

#include <memory>

#include "model/frame.h"
#include "model/pick_words.h"

namespace {

const pick_mode_table table = {
    {&frame_rec::base_pick, &frame_rec::bp_add_mode, &frame_rec::bp_pick, &frame_rec::bp_delete_mode},
    {{&frame_rec::base_pick, &frame_rec::bp_add_mode}, {&frame_rec::bp_pick, &frame_rec::bp_delete_mode}, {}}};

}  // namespace

TEST(PickModes, AModeWritesItsWordsAndLeavesTheOthers) {
    auto f = std::make_unique<frame_t>();
    f->stem_pick = 1;  // not a word of the table
    f->bp_pick = 1;
    ASSERT_EQ(1, set_pick_mode(f.get(), table, 0));
    EXPECT_EQ(1, f->base_pick);
    EXPECT_EQ(1, f->bp_add_mode);
    EXPECT_EQ(0, f->bp_pick);
    EXPECT_EQ(0, f->bp_delete_mode);
    EXPECT_EQ(1, f->stem_pick);
    EXPECT_EQ(0, current_pick_mode(f.get(), table));

    ASSERT_EQ(1, set_pick_mode(f.get(), table, 1));
    EXPECT_EQ(0, f->base_pick);
    EXPECT_EQ(1, f->bp_delete_mode);
    EXPECT_EQ(1, current_pick_mode(f.get(), table));

    ASSERT_EQ(1, set_pick_mode(f.get(), table, 2));  // every word lowered
    EXPECT_EQ(2, current_pick_mode(f.get(), table));
}

TEST(PickModes, ModesOutsideTheTableAndMixedWordsAreRefused) {
    auto f = std::make_unique<frame_t>();
    EXPECT_EQ(0, set_pick_mode(f.get(), table, 3));
    EXPECT_EQ(0, set_pick_mode(f.get(), table, -1));
    EXPECT_EQ(0, set_pick_mode(nullptr, table, 0));
    f->base_pick = 1;
    f->bp_pick = 1;  // no mode raises both
    EXPECT_EQ(-1, current_pick_mode(f.get(), table));
}

TEST(PickModes, RaisedWordsAreLoweredWithTheRest) {
    auto f = std::make_unique<frame_t>();
    raise_pick_words(f.get(), {&frame_rec::keep_picking, &frame_rec::stem_pick});
    EXPECT_EQ(1, f->keep_picking);
    EXPECT_EQ(1, f->stem_pick);
    lower_picking_flags(f.get());
    for (pick_word w : picking_flag_words()) EXPECT_EQ(0, f.get()->*w);
    raise_pick_words(nullptr, {&frame_rec::keep_picking});
}
