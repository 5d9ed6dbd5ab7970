// Rigid moves of pieces of a 3D model: the move boxes' kernel (runs of
// nucleotides turned about an axis through a point or shifted along it,
// what follows a step, the step fields' counters), the reset copies of
// triads, the base-pair alignment of a rotation segment to a base outside
// it, and the helical re-placement of a single strand from a reference base.
#pragma once

#include "model/records.h"

struct frame_t;

// A run of consecutive nucleotides; empty when last < first.
struct nuc_run {
    int first;
    int last;
};

// The move boxes turn a step of d degrees by d / 57.3 radians.
double step_radians(int degrees);

// Every triad point p of the run's nucleotides, in increasing order, becomes
// o + R(p - o), R the right-handed turn by `radians` about the unit axis
// through o; each nucleotide's atoms are rebuilt. Nucleotides outside
// 1..len are left alone.
void turn_run(frame_t* frame, nuc_run run, const float origin[3], const float axis[3], double radians);
// Every triad point of the run moves by delta (Å); atoms rebuilt.
void shift_run(frame_t* frame, nuc_run run, const float delta[3]);

// What follows a move step.
enum class after_step {
    spline,         // the backbone spline refitted
    prerefine_run,  // the moved run pre-refined with its end nucleotides held, then the spline
    strands,        // free chain ends rebuilt, single strands pre-refined, then the spline
};
void finish_step(frame_t* frame, after_step policy, nuc_run moved);

// The triad points of nucleotides first..last copied into their reset_triad.
void update_reset_positions(frame_t* frame, int first, int last);
// Every nucleotide 1..len back at its reset triad, atoms rebuilt.
void restore_reset_positions(frame_t* frame);
// Nucleotides first..last back at their reset triads, atoms rebuilt.
void restore_reset_range(frame_t* frame, int first, int last);

// Moves the segment rigidly so that the one of pick1, pick2 inside it pairs
// with the other as the base-pair template's second nucleotide pairs with
// its first; the fixed base does not move. 1 when moved; 0 (no change)
// without a segment or unless exactly one pick lies inside it.
int align_basepair_segment(frame_t* frame, const rot_segment_rec* segment);

// Turns the nucleotides strictly between the segment's first and last base
// about its axis (Q2 . Rz . Q1 of the last get_segment_rotation_matrices
// call) by step x 10 degrees, shortened so that the segment's running total
// (its value, degrees) stays within -180..180; their atoms are rebuilt and
// the spline refitted. Returns the degrees turned.
int turn_segment(frame_t* frame, rot_segment_rec* segment, int step);

// Helical continuation of a stem. Forward: the stem whose outermost pair
// has b as its 5' base (b..q, q its 3' base) is moved rigidly so that b
// stands one A-form step after b - 1 and its axis from b to q runs along
// the helix built on from b - 1 (first to third step); q + 1 is then placed
// one step after the third. Backward, the mirror: b stays, the stem whose
// outermost pair has b - 1 as its 3' base (p..b-1) is moved so that b - 1
// stands one step before b with its axis from b - 1 to p along the helix
// built backwards from b, and p - 1 is placed one step before the third of
// those steps. Return q (p), or 0 when there is no such stem (no change).
int do_fwd_stem_helical(int b, frame_t* frame);
int do_bwd_stem_helical(int b, frame_t* frame);

// Re-places the strand from pick1 (fixed) towards pick2 one helical step at
// a time; at the first paired nucleotide the rest of the strand follows it
// rigidly. Then npicks and last_base 0 and the spline refitted.
void extend_sstrand_helicity(frame_t* frame);
