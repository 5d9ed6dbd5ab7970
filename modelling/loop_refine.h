// Loop refinement: the loops of the stem tree under the frame's branch stem
// (each stem's own loop and the interior loops between its helical
// regions), refined one by one with Tinker with Step, Skip and Quit pauses
// and each loop's state shown by its colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/frame.h"
#include "modelling/refine_stepping.h"

constexpr int MAX_LOOP_STRANDS = 20;

// One loop: its strands (first and last used; a negative end marks an end
// at a pseudoknot link, its absolute value the nucleotide) and its colour.
struct loop_rec {
    color_segment_rec segs[MAX_LOOP_STRANDS];
    int nsegs = 0;
    const std::int16_t* color = nullptr;  // one of the four state colours
};

// The loops of the bound frame (its nloops counts them) and the loop in
// hand.
extern std::vector<loop_rec> loops;
extern int current_loop;

// Counts, allocates and defines the loops under the bound frame's
// branch_stem, all white. A loop of more than MAX_LOOP_STRANDS strands is
// refused with a message and the frame then has no loops. Returns nloops.
int get_loop_space();
int get_nloops(int s);
void define_loops(int s);
// Frees the loops (the loop box's quit).
void free_loops();

// The loop type of the loop in hand (0 hairpin, 1 to 3 other loops).
extern int loop_type;

// The pause and step control of the loop runs on the frame bound by
// setup_rna_tinker (its loop_ words); the box gives it its wait and its
// watch (which keeps the two result buttons off while a loop is refined).
refine_stepper& loop_stepper();

// Refines every loop in turn (each job "loop_<n>" in the work folder).
// The job name of loop i (counted from 0): "loop_<i+1>".
std::string loop_base(int i);
void minimize_loops();
// Refines loops[current_loop]: the span of its closing pair written as one
// job, the loop form of the key file, Tinker run for a hairpin loop only,
// read-back of the nucleotides inside the closing pair. Returns 1 when the
// loop was read back, 0 when nothing ran or a step failed (after its
// message; the loop is then unchanged).
int minimize_current_loop();

// Pause before a loop while loop_movie is set: 0 go on, 1 skip, 2 quit.
int loop_step_test();
void set_current_loop_color(const std::int16_t* color);
