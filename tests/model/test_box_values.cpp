// Step counters of the arrow rows and the values behind scales.
#include <gtest/gtest.h>

#include <string>

#include "model/box_values.h"

// Numbers are padded on the left to three characters, and a longer one is shown whole rather than
// cut.
TEST(BoxValues, CountersShowInThreeColumns) {
    EXPECT_EQ("  0", counter_text(0));
    EXPECT_EQ(" -5", counter_text(-5));
    EXPECT_EQ("1234", counter_text(1234));
}

// The amount is the typed value minus the counter: 30 typed at 10 moves by 20, and -15 by -25.
// Blanks around the number are accepted; trailing letters, empty text and numbers too large for an
// int are refused.
TEST(BoxValues, ATypedValueMovesByItsDifferenceFromTheCounter) {
    const struct {
        const char* text;
        int counter;
        bool ok;
        int amount;
    } cases[] = {
        {"30", 10, true, 20},  {" -15", 10, true, -25}, {"10", 10, true, 0}, {"7 ", 0, true, 7},
        {"abc", 3, false, 0},  {"", 3, false, 0},       {"5x", 3, false, 0}, {"99999999999", 0, false, 0},
    };
    for (const auto& c : cases) {
        int amount = 0;
        EXPECT_EQ(c.ok, typed_step(c.text, c.counter, &amount)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.amount, amount) << c.text;
        }
    }
}

// Taking a value clamps it to 1..10 but leaves the saved one at 2. Setting saves the current 6, so
// the reset after 9 returns to 6.
TEST(BoxValues, ScalesClampSetAndReset) {
    scale_param_rec p{10, 1, 2, 2, 1, 0};
    EXPECT_EQ(7, scale_take(p, 7));
    EXPECT_EQ(10, scale_take(p, 40));
    EXPECT_EQ(1, scale_take(p, -3));
    EXPECT_EQ(2, p.saved);
    scale_take(p, 6);
    scale_set(p);
    scale_take(p, 9);
    EXPECT_EQ(6, scale_reset(p));
    EXPECT_EQ(6, p.value);
}
