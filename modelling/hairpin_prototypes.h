// Hairpin loops placed from prototypes: the built-in tables of loops of 3 to
// 7 nucleotides (triads in the 5' closing base's frame), their capture from
// a model, and prototype files of the data tree placed in axes built from
// the closing pair and the pair before it.
#pragma once

#include <string>

#include "model/frame.h"

// Per loop nucleotide (5' to 3') its C1', C4' and N points as components
// along the axes of the 5' closing base (9 floats per nucleotide), Å.
extern const float hploop3_crds[27];
extern const float hploop4_crds[36];
extern const float hploop5_crds[45];
extern const float hploop6_crds[54];
extern const float hploop7_crds[63];

// The table of a loop of n nucleotides, null outside 3..7.
const float* hploop_table(int n);

// For stem s without inner stems whose loop has 3 to 7 nucleotides: every
// loop nucleotide's triad from its table about the 5' closing base, atoms
// rebuilt. Returns 1 when the loop was placed, else 0 (nothing moved).
int preRefine_hploop(frame_t* frame, int s);

// Hairpin pre-refinement of the slot's current frame: preRefine_hploop for
// every stem 1 to nstems, then the backbone spline; the program is told.
// Returns the loops placed (0 also for an empty slot or one without a 3D
// model).
int hploops(int slot);

// The triads of the nucleotides between the bases of stem s's innermost
// pair in the frame of its 5' base: per nucleotide three lines of three
// "%8.3f" values, the block ended by "\n\n". Empty when the frame has no
// 3D model or the stem no loop.
std::string hploop_crds_text(frame_t* frame, int s);
// Writes hploop_crds_text of stem 1 of the slot's current frame to
// "hploop<loop length>_crds" in the working directory. Returns 1, or 0
// after a message.
int mk_hploop_crds(int slot);

// Longest loop a prototype file is read for.
constexpr int max_proto_loop = 20;

// Origin (C1' of the closing pair's 5' base) and axes of stem s's loop
// prototypes: e1 across the closing pair to its 3' base's C1', e2 from the
// middle of the pair before it towards the middle of the closing pair (made
// normal to e1), e3 = e1 x e2. Returns 0 when the stem has one pair or the
// points give no axes.
int mk_hp_loop_refvecs(frame_t* frame, int s, float origin[3], float axes[3][3]);

// Every hairpin stem (no inner stem) whose loop has a file
// "<PROTO_HP_LOOP_DIR>/proto_hp_loop_<loop length>": per loop nucleotide a
// one-letter code and nine numbers (its C1', C4', N in the axes above);
// the loop's triads are placed from it and the atoms rebuilt. A stem of
// one pair or without a file for its loop length is left as it is. A loop
// longer than max_proto_loop ("stem %d: looplen = %d (> 20)") or a file
// that cannot be used (named with its line) is reported and nothing is
// placed. Returns the loops placed, -1 after such a message.
int substitute_hp_loop_prototype(frame_t* frame);
