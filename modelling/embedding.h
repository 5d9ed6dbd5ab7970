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

// The 3D part of a BPL load: rebuild_3D_model and nucleotide show mode 4.
// A pair closing fewer bases than a loop needs to bridge it is kept as a
// tertiary pair first, with its warning line (crossing_stems.h).
// A pseudoknot whose second stem no docking places and whose loops the
// build leaves beyond reach is kept as tertiary pairs (crossing_stems.h),
// with its warning line, and the frame is built again without it (kept as
// first built when that fails). Returns 1, or 0 when no model could be
// built.
int build_full_atom_model(frame_t* frame);

// The 3D model built anew after a change of the 2D structure:
// embed_2Din3D(frame, 0), the backbone closure (backbone_closure.h), centre
// of mass over the current branch, backbone spline. Returns 1, or 0 when no
// model could be built (message given).
int rebuild_3D_model(frame_t* frame);
// The steps of rebuild_3D_model after the embedding and the helix
// sub-method: coaxial stacks opened at their nicks, backbone closure, centre
// of mass over the current branch, spline (a movie that ran to its end
// finishes its model with these).
void finish_built_model(frame_t* frame);
// Whether the 3D builds open nicks and run the backbone closure (on; tests
// of the placement before them turn it off).
extern bool close_built_backbones;
