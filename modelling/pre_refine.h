// Single-strand pre-refinement: the unpaired strands between rigidly placed
// parts are relaxed as chains of damped springs between consecutive C1'
// points, each nucleotide's triad carried along with its C1', without Tinker.
#pragma once

#include <vector>

#include "model/frame.h"

// Spring constants of the relaxation.
constexpr float ob_rfc = 100.0f;  // spring constant
constexpr float pre_refine_dfc = 40.0f;  // damping
constexpr float pre_refine_dt = 0.01f;   // time step
constexpr int pre_refine_max_passes = 2000;

// Spring record of nucleotide j (the spring j -> j+1), the 20-byte image
// kept in the frame's nuc_aux rows and stored in 3DM files.
struct obond_rec {
    float len;      // current C1'(j)-C1'(j+1) distance, Å
    float eqlen;    // rest length, Å
    float dir[3];   // unit direction C1'(j) -> C1'(j+1)
};
static_assert(sizeof(obond_rec) == 20, "spring record image");

// Binds the working state to the frame (until the next call).
void setup_preRefineSStrands(frame_t* frame);

// setup_preRefineSStrands(frame), then pre_refine_stem(0); returns 1.
int do_pre_refine(frame_t* frame);

// The strands of stem s's subtree (recursive); a stem without inner stems
// is left alone, its hairpin and interior loops included.
void pre_refine_stem(int s);
// The strands of the loop closed by s: s without a pseudoknot partner
// (s = 0 the exterior loop), the first and the second stem of a pseudoknot.
void pre_refine_bif_loop(int s);
void pre_refine_bif_loop_pk1(int s);
void pre_refine_bif_loop_pk2(int s);
// The interior-loop strands between consecutive helical regions of s (the
// first argument is not read).
void pre_refine_regions(int unused, int s);

// Relaxes nucleotides first..last of the frame. type 0: both ends held;
// 1: last free (a 3' chain end); 2: first free (a 5' chain end). Nothing
// moves when there is no inner nucleotide or a nucleotide of the segment is
// held by a tertiary pair. Triads move, then the atoms are rebuilt.
void pre_refine_segment(frame_t* frame, int first, int last, int type);

// One segment of the stem walk.
struct prerefine_segment {
    int first, last, type;
};
// The segments pre_refine_stem(s) relaxes on the bound frame, in order,
// without moving anything.
std::vector<prerefine_segment> pre_refine_walk(int s);
// The strands of the loop that stem s closes on the frame, each between the
// paired bases that hold it, as the loop rules above cut them (a hairpin's
// loop is its one strand); the binding is left as it was.
std::vector<prerefine_segment> loop_strand_segments(frame_t* frame, int s);
