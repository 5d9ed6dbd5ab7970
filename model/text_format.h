// printf-style formatting into a std::string (messages of at most 511 bytes),
// the text of fixed, NUL-terminated char fields of the records, and the
// wrapping of long message lines.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The text with every line longer than `columns` characters broken: after
// its last blank within the width, or at the width when a word is longer;
// the blank at a break is dropped. Line ends of the text stay. Columns
// below 1 count as 1.
std::string wrap_lines(const std::string& text, int columns);
// The length of the longest line of the text.
int longest_line(const std::string& text);

// The text of a char field up to its NUL; a field without one reads whole.
template <std::size_t N>
std::string field_text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Stores the text in the field, cut to N - 1 bytes, the rest zeroed.
template <std::size_t N>
void set_field_text(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}
