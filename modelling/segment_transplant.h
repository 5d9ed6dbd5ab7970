// Segment insertion and replacement: the 3D structure of picked segments of
// model A copied onto the homologous segments of model B. Both check every
// segment pair (same count, same lengths, same bases) before B changes.
#pragma once

#include <string>

#include "model/frame.h"

// Why A's and B's segment lists (count entries of a and b) are not
// homologous, or empty. The segment index in the text counts from 0.
std::string segment_pairs_refusal(const frame_t* A, const color_segment_rec* a, int na, const frame_t* B,
                                  const color_segment_rec* b, int nb);

// Insertion: every atom of A's insert segments is copied onto B's insert
// segments (atoms matched by name); each of B's remake segments is carried
// rigidly with its first-picked end. Replacement: the nucleotide records
// of A's replace segments but the first of each are copied over B's and put
// back in B relative to B's first nucleotide of the segment. Both refit B's
// spline. Return 1, or 0 after the refusal's message with B unchanged.
int do_segment_insertion(frame_t* A, frame_t* B);
int do_segment_replacement(frame_t* A, frame_t* B);
