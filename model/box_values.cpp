// Step counters and scale values of the box rows.
#include "model/box_values.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

// Formats and parses the step counters of the box rows, and clamps, saves and restores scale
// values in the record passed in.
std::string counter_text(int counter) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", counter);
    return text;
}

bool typed_step(const std::string& text, int counter, int* amount) {
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // Half the int range leaves room for the subtraction below; typing 12 at counter 5 gives 7.
    if (end == s || errno == ERANGE || v < INT_MIN / 2 || v > INT_MAX / 2) return false;
    while (*end == ' ' || *end == '\t') end++;
    if (*end != '\0') return false;
    if (amount) *amount = static_cast<int>(v) - counter;
    return true;
}

int scale_take(scale_param_rec& p, int value) {
    // The limits may come reversed: with min 10 and max -10, a value of 15 is stored as 10.
    const int lo = p.min < p.max ? p.min : p.max, hi = p.min < p.max ? p.max : p.min;
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    p.value = static_cast<std::int16_t>(value);
    return p.value;
}

void scale_set(scale_param_rec& p) { p.saved = p.value; }

int scale_reset(scale_param_rec& p) {
    p.value = p.saved;
    return p.value;
}
