// Wrapping of long message lines: breaks after the last blank within the
// width, hard breaks inside longer words, line ends kept.
#include <gtest/gtest.h>

#include <string>

#include "model/text_format.h"

TEST(WrapLines, BreaksLongLinesOnly) {
    struct wrap_case {
        std::string text;
        // Zero is a valid width: "a b" then gives one character per line instead of looping or
        // failing.
        int columns;
        std::string want;
    };
    // The blank at a break is replaced by the line end: at 9, "one two three" would need 13
    // columns, so "one two" ends there, and "three four" needs 10.
    const wrap_case cases[] = {
        {"short", 10, "short"},
        {"exactly ten", 11, "exactly ten"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
        {"Cannot write 'aaaaaaaaaa': Invalid", 12, "Cannot write\n'aaaaaaaaaa'\n: Invalid"},
        {"kept\nline ends\n", 4, "kept\nline\nends\n"},
        {"", 5, ""},
        {"a b", 0, "a\nb"},
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.want, wrap_lines(c.text, c.columns));
    }
}

TEST(WrapLines, LongestLine) {
    EXPECT_EQ(0, longest_line(""));
    EXPECT_EQ(5, longest_line("ab\nabcde\nabc"));
    EXPECT_EQ(3, longest_line("abc\n"));
    // No blank in 300 characters, so hard breaks must fill whole lines, which makes the longest
    // exactly 80.
    const std::string name(300, 'x');
    const std::string wrapped = wrap_lines("Cannot write '" + name + "': Invalid file name", 80);
    EXPECT_LE(longest_line(wrapped), 80);
    EXPECT_EQ(longest_line(wrapped), 80);
}
