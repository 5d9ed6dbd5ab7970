// Stepping and choosing rules of the frame browser.
#include "controlboxes/frame_steps.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

// Holds the frame browser's arithmetic and look-ups as plain functions, with -1 for a refused
// number or unknown label.
const int fs[9] = {1, 2, 4, 6, 8, 10, 20, 30, 40};
const int dt[11] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};

int frame_step_forward(int cur, int step, int n) {
    if (n <= 0) return 0;
    const long next = static_cast<long>(cur) + step;
    // From frame 8 of 10, a step of 4 gives 12, past 9, so the result is 0.
    return next > n - 1 ? 0 : static_cast<int>(next);
}

int frame_step_backward(int cur, int step, int n) {
    if (n <= 0) return 0;
    const long next = static_cast<long>(cur) - step;
    // From frame 1 of 10, a step of 4 gives -3, so the result is 9.
    return next < 0 ? n - 1 : static_cast<int>(next);
}

int parse_frame_number(const std::string& text) {
    errno = 0;
    // Reading stops at the first non-digit: "12ab" gives 12.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // An out-of-range number is refused like any other wrong entry.
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return -1;
    return static_cast<int>(v);
}

int typed_frame(const std::string& text, int n) {
    const int v = parse_frame_number(text);
    return v >= 0 && v < n ? v : -1;
}

int frame_with_label(const std::vector<std::string>& labels, const std::string& text) {
    for (std::size_t i = 0; i < labels.size(); i++) {
        if (labels[i] == text) return static_cast<int>(i);
    }
    return -1;
}

int auto_step_period_ms(int display_time) {
    // A display time of 1 gives 62.5, cut to 62.
    return static_cast<int>(display_time * 1000.0 / 16.0);
}
