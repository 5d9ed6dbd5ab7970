// The genetic-algorithm feed: a sequence text starts a feed in slot A or B,
// then each pair-list text becomes a new frame of the slot with its 2D
// drawing, 3D model and single-strand pre-refinement, built apart from the
// store and appended in one step; the frame browser shows the newest frame.
#pragma once

#include <string>

#include "model/ga_reader.h"
#include "model/model_store.h"

struct my_update_info {
    int flag = 0;  // 1 start a new sequence, 0 add one structure
    int slot = 0;  // 0 model A, 1 model B
    std::string sequence;
    std::string pairs;
};

extern int ga_frames_cap[NSLOTS];  // frames allocated for a fed slot (LIM of each slot)
extern int bpl_count;              // structures fed since the sequence started
extern int ga_input_flag;          // 1 after a structure was added (read by the frame browser)

// Starts a sequence or adds one structure. Returns 1, or 0 after a message
// with the slot unchanged.
int update_bpl(const my_update_info& info);

// Starts the feed of the slot from the sequence text: the slot is emptied
// and holds the fed sequence (Sequence, nBases) with room for 100 frames.
// Returns 1, or 0 after a message with the slot unchanged.
int load_ga_seq(const std::string& text, int slot);
