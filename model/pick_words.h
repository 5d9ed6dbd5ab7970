// The pick-mode words of a frame as data: the words every box lowers, and
// the tables of what each mode of a box raises.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

// One pick-mode word of the frame record.
using pick_word = std::int32_t frame_rec::*;

// The pick-mode words that lower_picking_flags clears.
const std::vector<pick_word>& picking_flag_words();

// Sets every pick-mode word of the frame to 0 (nothing for null).
void lower_picking_flags(frame_rec* frame);

// Sets each word to 1 (nothing for null).
void raise_pick_words(frame_rec* frame, const std::vector<pick_word>& words);

// A box's modes: the words its mode choice writes, and per mode the subset
// of them that is raised (the rest are lowered).
struct pick_mode_table {
    std::vector<pick_word> words;
    std::vector<std::vector<pick_word>> raised;  // mode i raises raised[i]
};

// Writes the table's words for the mode. Returns 1, or 0 (nothing written)
// for a null frame or a mode outside the table.
int set_pick_mode(frame_rec* frame, const pick_mode_table& table, int mode);

// The first mode whose words are exactly as set_pick_mode writes them, or -1.
int current_pick_mode(const frame_rec* frame, const pick_mode_table& table);
