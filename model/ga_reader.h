// Genetic-algorithm input: a generator of secondary structures feeds a
// sequence, then one base-pair list at a time, as texts in memory; each list
// becomes a new frame of slot A or B with its 2D drawing and 3D model.
//
// Sequence text: the name, a line end, then the sequence (every character
// after the first line end). Pair-list text: the list name, a line end, then
// pairs of integers; any character other than a digit or '-' separates
// numbers; two positive numbers are a secondary pair, two negative ones a
// tertiary pair.
#pragma once

#include <string>

#include "model/frame.h"
#include "model/model_store.h"

struct my_update_info {
    int flag = 0;  // 1 start a new sequence, 0 add one structure
    int slot = 0;  // 0 model A, 1 model B
    std::string sequence;
    std::string pairs;
};

constexpr int GA_FIRST_FRAMES = 100;  // frames allocated when a sequence starts
constexpr int GA_MORE_FRAMES = 10;    // added whenever the slot is full

extern int ga_frames_cap[NSLOTS];  // frames allocated for a fed slot (LIM of each slot)
extern int bpl_count;              // structures fed since the sequence started
extern int ga_input_flag;          // 1 after a structure was added (read by the frame browser)

// Starts a sequence or adds one structure. Returns 1, or 0 after a message
// with the slot unchanged.
int update_bpl(const my_update_info& info);

// Fills frame 0 of the slot from the sequence text (name, len, sequence).
// Returns 1, or 0 after a message when the text holds no sequence or a
// letter other than A, C, G, U (T read as U) or V; the frame is then unchanged.
int load_ga_seq(const std::string& text, int slot);

// Fills the frame's label and its secondary and tertiary lists (capacities
// as the BPL reader gives them: 400 and 50 entries of room) from the text,
// checked against the frame's len. Returns 1, or 0 after a message with the
// frame unchanged.
int load_ga_bpl(const std::string& text, frame_t* frame);
