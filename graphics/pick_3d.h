// Picking in a 3D window: the choice of pick by the frame's pick words, the
// named selection passes over atoms, H-bond constraints, base markers,
// pairs and backbone bonds, and the hand-over of the item hit to the pick
// dispatch.
#pragma once

#include "graphics/canvas.h"
#include "model/records.h"

struct frame_t;

enum class pick_kind_3D { atom, hbond, base, pair };

// The pick a press runs: atom_pick, then hbond_pick, then base_pick, then
// any pair word; otherwise the default atom pick that only identifies.
pick_kind_3D choose_pick_3D(const frame_rec& frame);

// draw_struct's pick mode (the pick_struct3D hook).
void pick_struct_3D(frame_t* frame, Canvas& c);
void pick_atom_3D(frame_t* frame, Canvas& c);
void pick_hbond_3D(frame_t* frame, Canvas& c);
void pick_base_3D(frame_t* frame, Canvas& c);
void pick_cbond_3D(frame_t* frame, Canvas& c);
// The subset-range pick (the 3D view's pick redraw): a press on the
// backbone bond k-(k+1) records base k; the first end's letter and number,
// then at the second end the letters of the range are shown green in the
// model's 2D window (front buffer) and the range is appended to
// picked_segments (green; a full list of 20 takes no more, after the
// message).
void pick_subset3D(frame_t* frame, Canvas& c);

// Named passes. Atoms: every atom of a nucleotide shown with all atoms as a
// point named nucleotide x 100 + atom index, the trace atom of any other
// (draw_bbAtom). Markers: one marker per base, named by its number.
void draw_atoms_of_subset(const frame_t* frame, Canvas& c);
void draw_atoms_of_stem(const frame_t* frame, Canvas& c, int stem);
void draw_nuc_markers_of_subset(const frame_t* frame, Canvas& c);
void draw_nuc_markers_of_stem(const frame_t* frame, Canvas& c, int stem);
void draw_bbAtom(const frame_t* frame, Canvas& c, int n);
// Backbone bonds of the branch of branch_stem (1..len for stem 0): the line
// between the C1' atoms of k and k + 1, named k.
void draw_obonds(const frame_t* frame, Canvas& c);

// The two-atom results of an atom pick: the pending H-bond text
// "%d:%s-%d:%s" and the distance message; atom codes are checked first
// (false when either names no atom).
bool hbond_text(const frame_t* frame, int donor, int acceptor, char* text, std::size_t size);
bool atom_distance_text(const frame_t* frame, int a, int b, char* text, std::size_t size);

// The 2D window of the model picked in: 1 (model A) or 3.
int model_2D_window(int window);
