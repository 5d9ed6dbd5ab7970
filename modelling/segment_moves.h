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

// Each triad point p of nucleotide i becomes o + R(p - o), R the
// right-handed turn by `radians` about the unit axis through o; its atoms
// are not rebuilt. Nothing for a nucleotide outside the chain's records.
void turn_triad(frame_t* frame, int i, const float origin[3], const float axis[3], double radians);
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

// Re-places the strand from pick1 (fixed) towards pick2 one helical step at
// a time; at the first paired nucleotide the rest of the strand follows it
// rigidly. Then npicks and last_base 0 and the spline refitted.
void extend_sstrand_helicity(frame_t* frame);
