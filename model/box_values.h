// The values the box rows show and take: step counters of the arrow rows
// and the adjustable values behind scales.
#pragma once

#include <string>

#include "model/records.h"

// A step counter as its field shows it ("%3d").
std::string counter_text(int counter);

// A value typed into a step field and confirmed: the move is the typed
// value minus the counter. Returns true with *amount, or false for text
// that is not a whole number (the field is then shown again unchanged).
bool typed_step(const std::string& text, int counter, int* amount);

// A scale moved to value: stored clamped to min..max; returns what is stored.
int scale_take(scale_param_rec& param, int value);
// Set: the value becomes the one Reset returns to.
void scale_set(scale_param_rec& param);
// Reset: back to the value set last; returns it.
int scale_reset(scale_param_rec& param);
