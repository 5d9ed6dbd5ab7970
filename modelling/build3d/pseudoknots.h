// Pseudoknot steps of the helix sub-method: helical extensions of both stems
// into the loops they cross, the four fixed turns of each second stem and its
// loops, and the rigid realignment of the pseudoknots of the exterior loop.
#pragma once

#include "model/frame.h"

// Built-in turn angles, whole degrees.
extern int pknot_phi;
extern int pknot_psi;
extern int pknot_zeta;
extern int pknot_beta;

// Continues the helix of every pseudoknot stem over its extension count
// (pk_ext_fwd of a first stem, pk_ext_bwd of a second stem).
void generate_pseudoknot_helical_extensions(frame_t* frame);
// do_intra_pseudoknot_rotations for every second pseudoknot stem, in order.
void do_all_intra_pseudoknot_rotations(frame_t* frame);
// Stores the four built-in angles in the stem's angle words and makes the
// four turns of that second stem, its extension and two of its loops.
void do_intra_pseudoknot_rotations(int s, frame_t* frame);
// Turns every pseudoknot group of stem s's loop about its first nucleotide so
// that its last one points at the place recorded for it (rel_triad2) relative
// to the loop's closing base. In a stem's loop (not the exterior loop) a
// group whose strand before or after it cannot then reach across to the
// stem is also slid a little, as far as that builds no atom of it into the
// rest of the model.
void realign_pseudoknots(int s, frame_t* frame);
// The loop of a second stem runs from its partner's outer 3' base c, at the
// far end of the partner's helix, to the stem's own innermost 3' base; what
// it holds is put back relative to the stem's closing base, on the
// partner's other end. Its stems and the strands between them are turned
// as one body about the last base of the last of them (whose join to the
// stem's 3' strand is kept) until the first of them points back at c.
void close_second_stem_loops(frame_t* frame);
// realign_pseudoknots for stem 0 and every stem without a partner whose loop
// holds pseudoknots, outer loops first.
void realign_all_pseudoknots(frame_t* frame);

// Fixed turns of every first pseudoknot stem about its partner (atoms not
// rebuilt); and the reset of a loop's pseudoknot cord lengths.
void rotate_preceeding_pkpartners(frame_t* frame);
void recompute_loop_backbone(int s, frame_t* frame);
