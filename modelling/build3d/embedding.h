// Embedding of the 2D drawing in 3D: every C1' on its 2D position in the
// plane z = 0, secondary pairs stood up from the base-pair template, unpaired
// bases from the base template facing right of the chain, atoms rebuilt; then
// the helix sub-method.
#pragma once

#include "model/frame.h"

// Base-pair phase of the 2D layout (radians); nothing sets it.
extern float helix_phase;

// Full first placement. movie 0: the helix sub-method runs too; movie 1: the
// flat placement only (the movie runs the rebuild itself). Returns 1, or 0
// when no model can be built (missing reference data, a letter other than
// A, C, G, U, V, a pair outside the chain; message given) and the frame's
// nucleotides are then left as they were. With movie 0 and a rebuild that a
// movie pause abandoned, returns 1: the model is the newer rebuild's.
int embed_2Din3D(frame_t* frame, int movie);

// The placement step: checks the pair list, lays the C1' points flat and
// places pairs and unpaired bases from the templates. Returns 1, or 0 after
// "k = %d, k1 = %d" (or k2) on standard error when a pair names a base
// outside 0..len+1; nothing is moved then.
int do_embedding(frame_t* frame);
void substitute_bp_template_info(frame_t* frame);
void substitute_b_template_info(frame_t* frame);
