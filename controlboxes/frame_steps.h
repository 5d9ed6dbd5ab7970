// The frame browser's rules, without widgets: stepping, typed frame numbers
// and labels, and the period of automatic stepping.
#pragma once

#include <string>
#include <vector>

// Frame after a forward step of `step` from `cur` among n frames: past the
// last frame it wraps to 0 (not to the remainder).
int frame_step_forward(int cur, int step, int n);
// Frame after a backward step: below 0 it wraps to the last frame.
int frame_step_backward(int cur, int step, int n);

// A typed frame number read as a decimal integer; text that is not a number
// reads as 0.
int parse_frame_number(const std::string& text);
// The frame the typed text chooses among n frames, or -1 (refused).
int typed_frame(const std::string& text, int n);

// The first frame whose label equals the text, or -1.
int frame_with_label(const std::vector<std::string>& labels, const std::string& text);

// Period of automatic stepping in milliseconds for a display time in
// sixteenths of a second (floating point, truncated).
int auto_step_period_ms(int display_time);

// The option-menu values: frame steps and display times (sixteenths).
extern const int fs[9];
extern const int dt[11];
