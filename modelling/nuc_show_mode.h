// Which nucleotides the 3D views draw as atoms: marks pair membership and
// sets every nucleotide's shown flag by a show mode.
#pragma once

#include "model/frame.h"

// Clears paired and tpaired of nucleotides 1..len, writes
// "nbasepairs = %d, ntbasepair = %d\n" on standard error, then marks both
// bases of every secondary pair not added by compaction and of every
// tertiary pair.
void set_nuc_location_indicators(frame_t* frame);

// set_nuc_location_indicators, nuc_show_mode = mode, then shown of every
// nucleotide 1..len: 0 none, 1 all, 2 paired, 3 tertiary-paired, 4 in no
// pair at all. Any other mode leaves shown as it was.
void set_nucShowMode(frame_t* frame, int mode);
