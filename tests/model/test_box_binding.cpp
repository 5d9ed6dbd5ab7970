// A box's binding to a slot and its current frame reads null once the store
// frees that frame, so a box left open never edits a freed frame.
#include <gtest/gtest.h>

#include "model/box_binding.h"
#include "model/model_store.h"

TEST(BoxBinding, TheFrameReadsNullOnceTheSlotIsEmptied) {
    ASSERT_NE(nullptr, new_slot_frames(1, 2));
    set_current_frame(1, 1);
    box_binding b;
    EXPECT_EQ(&Model[1][1], b.bind(1));
    EXPECT_EQ(1, b.slot);
    EXPECT_EQ(3, b.window2D());
    EXPECT_EQ(4, b.window3D());
    delete_model(1);
    EXPECT_EQ(nullptr, b.get());
    EXPECT_EQ(nullptr, b.bind(1));  // an empty slot
    EXPECT_EQ(nullptr, b.bind(9));
    EXPECT_EQ(0, b.window2D());
}
