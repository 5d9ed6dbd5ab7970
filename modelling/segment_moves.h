// Rigid moves of pieces of a 3D model chosen by picks: the reset copies of
// triads, the base-pair alignment of a rotation segment to a base outside
// it, and the helical re-placement of a single strand from a reference base.
#pragma once

#include "model/records.h"

struct frame_t;

// The triad points of nucleotides first..last copied into their reset_triad.
void update_reset_positions(frame_t* frame, int first, int last);
// Every nucleotide 1..len back at its reset triad, atoms rebuilt.
void restore_reset_positions(frame_t* frame);

// Moves the segment rigidly so that the one of pick1, pick2 inside it pairs
// with the other as the base-pair template's second nucleotide pairs with
// its first; the fixed base does not move. 1 when moved; 0 (no change)
// without a segment or unless exactly one pick lies inside it.
int align_basepair_segment(frame_t* frame, const rot_segment_rec* segment);

// Re-places the strand from pick1 (fixed) towards pick2 one helical step at
// a time; at the first paired nucleotide the rest of the strand follows it
// rigidly. Then npicks and last_base 0 and the spline refitted.
void extend_sstrand_helicity(frame_t* frame);
