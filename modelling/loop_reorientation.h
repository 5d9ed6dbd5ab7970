// Rigid re-placements of loop strands in a 3D model: the tilt of a
// pseudoknot's loop strand, the ranges of parts that are re-oriented
// together, the half-turn of a loop strand between two stacked stems and
// the straight extension of a stem's loop strands. Each moves triads and
// rebuilds the atoms of what it moved.
#pragma once

#include "model/frame.h"

// Tilt of a pseudoknot loop strand, degrees (negated for a second stem).
constexpr float triple_strand_bias = 36.0f;

// rotate_bif_loop for every stem 1..nstems; returns the strands turned.
int pre_rotate_bif_loop(frame_t* frame);
// For stem s with a pseudoknot partner P whose innermost pair carries the
// compaction flag: the loop strand between s and P (a first stem: after its
// innermost uncompacted pair's 5' base up to P's outer 5' base; a second
// stem: after P's outer 3' base up to its innermost uncompacted pair's 3'
// base) turns rigidly by the bias about the line in the drawing plane that
// runs through the base of s closing the strand along P's 2D direction
// (from the middle of P's outer pair to that of its inner pair). Returns 1
// when a strand was turned.
int rotate_bif_loop(frame_t* frame, int s);

// Ranges of nucleotides re-oriented as one part: the span (outer 5' base to
// outer 3' base) of every second pseudoknot stem and of every stem stacked
// across a loop (stack_link set). At most max_reorsegs; when more are found
// "max number of reorsegs exceeded\n" goes to standard error and the rest
// are dropped. Returns the number collected; test_reorientation reads them.
constexpr int max_reorsegs = 100;
int find_reorientation_segments(frame_t* frame);
// 1 when nucleotide i lies in a range of the last find_reorientation_segments.
int test_reorientation(int i);

// For every stem S whose stacked inner stem T (S's stack_inner) links back
// to it (T's stack_link = S): the loop strand between S's innermost pair and
// T's outermost pair (the 5' strand when T is S's first inner stem, else the
// 3' strand after T) turns half a turn about the line through the midpoint of
// the two pairs' 5' C1' points and that of their 3' C1' points. Returns the
// strands turned.
int reflect_tb_stem_stacking_loops(frame_t* frame);

// Lays the inner nucleotides of every loop strand of stem s on the straight
// line from the strand's first held base towards its last one, rob_eqlen
// apart, each triad moved by translation. Returns the nucleotides placed.
int extend_3primeside_of_stem(frame_t* frame, int s);
