// Lists of fixed capacity refuse the entry past it with a message and keep
// what they hold.
#include <gtest/gtest.h>

#include "model/bounded_lists.h"
#include "support/test_support.h"

TEST(BoundedLists, TheEntryPastTheCapacityIsRefusedWithAMessage) {
    test_ui ui;
    ui.record().interactive();
    int items[3] = {0, 0, 0};
    std::int32_t count = -4;  // a damaged count reads as empty
    EXPECT_TRUE(bounded_append(items, count, 7, "entry"));
    EXPECT_EQ(1, count);
    EXPECT_TRUE(bounded_append(items, count, 8, "entry"));
    EXPECT_TRUE(bounded_append(items, count, 9, "entry"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(bounded_append(items, count, 10, "pending pair"));
    EXPECT_EQ(3, count);
    EXPECT_EQ(7, items[0]);
    EXPECT_EQ(9, items[2]);
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("No room for another pending pair:\nthe list holds 3.", ui.messages[0]);
}

TEST(BoundedLists, AListWithoutStorageTakesNothing) {
    std::int32_t count = 0;
    EXPECT_FALSE(bounded_append<int>(nullptr, &count, 5, 1, "entry"));
    EXPECT_EQ(0, count);
}
