// Helix sub-method: turns the flat first placement of a frame into helices.
// Every region is rebuilt as a stepped A-form strand pair, loop nucleotides
// are recorded relative to a paired reference nucleotide and put back after
// the helices are built, pseudoknots are finished (pseudoknots.h), the
// exterior single strands are made helical and all atoms are rebuilt.
//
// The building blocks (helical steps, relative triads) are also how the rest
// of the system moves parts of a model rigidly. Everything works on the three
// triad points of each nucleotide; nucleotide numbers outside 0..len+1 are
// ignored.
#pragma once

#include <vector>

#include "model/frame.h"

// Triad of the 3' neighbour of a helix nucleotide in that nucleotide's frame,
// and of the 5' neighbour in the frame of the nucleotide after it. Rows are
// triad points, columns components along e1, e2, e3 (Å).
extern float xfwd_helical_coords[3][3];
extern float xbwd_helical_coords[3][3];

// Fills both step triads from the two consecutive A-form nucleotides
// A_triad and U_triad.
void make_helical_coords();

// Frame (rows e1, e2, e3) of a bare triad of three points (9 floats). A triad
// without a frame gives the identity. Returns 1, or 0 for such a triad.
int get_frame(const float* triad, float axes[3][3]);

// A bare triad (9 floats) `steps` A-form steps after (steps > 0) or before
// (steps < 0) another, along its strand.
void helical_steps(const float* triad, int steps, float* out);
// Where atom `role` of nucleotide n would be with the bare triad (its C1'
// when n has no such atom).
void triad_atom(const nuc_rec& n, const float* triad, int role, float out[3]);

// Places i's triad one forward step after j (i follows j on its strand), or
// one backward step before j (i precedes j). j's frame is refreshed first.
void do_fwd_helical(int i, int j, frame_t* frame);
void do_bwd_helical(int i, int j, frame_t* frame);
// The same on records of no frame: the reference's axes are rebuilt from its
// own triad atoms and the target's triad atoms are set.
void xdo_fwd_helical(nuc_rec* target, nuc_rec* ref);
void xdo_bwd_helical(nuc_rec* target, nuc_rec* ref);

// i's triad relative to j's frame as stored, into i's rel_triad (or
// rel_triad2); callers refresh j's frame first.
void get_nuc_relcoords(int i, int j, frame_t* frame);
void get_nuc_b2relcoords(int i, int j, frame_t* frame);
// Refreshes j's frame, then places i's triad from its rel_triad: recording
// and regenerating with one reference carries i rigidly with j.
void generate_nuc(int i, int j, frame_t* frame);

// Records the relative triads of stem s's subtree (preorder), and of one
// region of stem s.
void get_stem_relcoords(int s, frame_t* frame);
void get_reg_relcoords(int r, int s, frame_t* frame);

// Rebuilds stem s's subtree, pausing for the movie after each region and
// each stem. Returns 1, or 0 when the rebuild was abandoned at a pause.
int generate_stem(int s, frame_t* frame);
void generate_region_upward(int r, int s, frame_t* frame);
void generate_region_downward(int r, int s, frame_t* frame);

// Re-places the nucleotides before the first and after the last top-level
// stem by helical steps (atoms not rebuilt).
void generate_free_ends(frame_t* frame);
// Makes the single strands of the exterior loop helical (do_stacking).
void impose_single_strand_helicity(frame_t* frame);
// Rebuilds first+1..last as one helix stepped forward from first, carrying
// every nucleotide after last rigidly with last; atoms rebuilt. Returns 0.
int do_stacking(frame_t* frame, int first, int last);

// Rebuilds all atoms and the spline and tells the program to redraw the
// frame's slot.
void show_substitution(frame_t* frame);

// The whole method. While movie_mode is set it pauses (local_wait)
// before the first region, after each region while movie_bp_step is set and
// after each stem while movie_stem_step is set. Returns 1 when the model was
// built, 0 when there is no 3D model or the rebuild was abandoned at a
// pause: its movie_word (abort request) was raised (and is cleared), a newer
// rebuild of the same frame was started meanwhile (the movie box's Reset or
// Do Remaining: the newer one builds the model), or the frame was released.
// An abandoned rebuild touches the frame no more.
int do_helixSubMethod(frame_t* frame);

// 1 while a rebuild of the frame is paused inside a movie pause.
int movie_rebuild_paused(const frame_t* frame);

// Walk over stem s's subtree for loop refinement: the inner stems first
// (a second pseudoknot stem skips its partner), then, for every stem but
// stem 0, its regions from the innermost outward, each handed to
// refine_region_loop, which changes nothing. Returns the (stem, region)
// steps in the order taken.
struct branch_loop_step {
    int stem, region;
};
std::vector<branch_loop_step> refine_branch_loops(int s, frame_t* frame);
void refine_region_loop(int r, int s, frame_t* frame);

// Debug dump of triads on standard error.
void output_abscoords(int tag, int i, frame_t* frame);
void output_all_abscoords(frame_t* frame);
