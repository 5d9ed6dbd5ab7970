// Stem compaction: provisional pairs (compaction pairs) fill interior loops,
// narrow hairpins to 3 or 4 bases and extend the stems round a branching
// loop into it; decompaction removes them again. A compaction pair has
// `compact` = 1 like a user's non-canonical pair, and `compaction_added` = 1,
// which only the compaction sets: decompaction removes those pairs alone.
#pragma once

#include <vector>

#include "model/frame.h"

// Compacts the current frame of *slot, or every frame when all_frames is 1.
// With redraw 1 the frames are laid out again and the program is told
// (slot_change::layout_2D: it fits and draws them). Returns 1, or 0 when a
// frame's topology or layout failed (message shown).
int compact_stems(int* slot, int redraw, int all_frames);
// Removes the compaction pairs of the current frame of *slot (of every frame
// when all_frames is 1), rebuilds, lays out and tells the program. Returns
// as above.
int decompact_stems(int* slot, int all_frames);

// One frame, without layout or redraw: adds the compaction pairs, sorts the
// list and rebuilds the topology (compact_frame), or removes them and
// rebuilds (decompact_frame). 1, or 0 when the topology cannot be built.
int compact_frame(frame_t* frame);
int decompact_frame(frame_t* frame);

// The steps. The regions are those of the stem being compacted.
void compact_region(frame_t* frame, int r, const std::vector<region_rec>& regions);
void compact_hploop(frame_t* frame, int s);
void compact_bifloop(frame_t* frame, int s);
void do_stem_extension(frame_t* frame, int s, int count, int top);
// Extends stem s of a pseudoknot into its loop towards its partner with
// compaction pairs at its innermost pair: as many as the partner has pairs,
// at most the free bases before its first inner element (the first stem)
// or after its last (the second stem), stopping at a base already paired.
// Then the list is sorted and the topology rebuilt; the caller lays out.
// Returns the pairs added (0 for a stem without partner), or -1 when the
// topology cannot be rebuilt.
int extend_pknot_stem(frame_t* frame, int s);

// Bases between the inner strands of the two stems of a pseudoknot; 0 for a
// stem without partner.
int pknot_gap_test(const frame_t* frame, int s);
