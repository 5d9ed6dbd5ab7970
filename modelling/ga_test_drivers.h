// Drivers that exercise the genetic-algorithm feed with the lists of one BPL
// file of the working tree, "Strandweave/BPLfiles/old_varnel": its sequence
// starts a feed of model A, then each call feeds its next list.
#pragma once

#include <string>
#include <vector>

#include "model/bpl_reader.h"

extern const char* const GA_TEST_FILE;  // "Strandweave/BPLfiles/old_varnel"


// Starts a feed of model A with the test file's sequence and shows
// "got test_sequence". Returns 1, or 0 after a message (a missing or bad
// file) with model A unchanged.
int get_sequence_test();
// Feeds the next list of the test file to model A (the file is read when
// nothing has been fed yet); nothing once every list has been fed. Returns
// 1 when a list was fed, else 0.
int get_next_bpl_test();
// Reads every base-pair list of the BPL file for the slot. Returns 1, or 0
// after a message with the slot's lists unchanged.
int load_basepairs_test(const std::string& path, int slot);

// The pair-list text of one list: its name, a line end, then "%4d %4d\n" for
// every secondary pair and, both numbers negated, every tertiary pair.
std::string ga_pair_list_text(const bpl_t& list);
