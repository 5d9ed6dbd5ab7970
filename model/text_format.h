// printf-style formatting into a std::string (messages of at most 511 bytes)
// and the text of fixed, NUL-terminated char fields of the records.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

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
