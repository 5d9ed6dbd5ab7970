// Stem length edits, in 2D and 3D at once and without a rebuild of the
// model: one A-U pair inserted into a stem just outside its innermost pair,
// or the pair just outside the innermost pair removed again, the rest of the
// chain carried along rigidly. Every list of the frame that names
// nucleotides (secondary and tertiary pairs with their saved copies,
// segment lists, subsets' segments, belly groups, rotation segments, H-bond
// and dihedral constraints, hidden-stem marks) is renumbered by the same
// map, so each entry keeps naming the nucleotides it named.
#pragma once

#include <string>

#include "model/frame.h"

// Why stem s of the frame cannot be lengthened (increase) or shortened, or
// empty when it can: a stem that is not there, a model whose spare
// nucleotide entries or pair list are used up, a stem whose innermost two
// pairs are not stacked.
std::string stem_length_refusal(const frame_t* frame, int s, bool increase);

// The edits on stem stem_length_stem of the frame. The 2D drawing is laid
// out again from stem 0 and the spline refitted. Return 1, or 0 after the
// refusal's message with the frame unchanged.
int insert_AU_basepair(frame_t* frame);
int cut_basepair(frame_t* frame);

// One press of INCREASE (delta +1) or DECREASE (-1) for the box bound to
// `frame` of `slot`: for model A or B that frame; for the tecto slot (2)
// every monomer at monomer 1's stem, after which the pairing words are
// shifted and the monomers paired again. Every frame is checked before any
// changes. The program is told (slot_change::frame_layout_2D). Returns 1,
// or 0 after a message.
int change_stem_length(int slot, frame_t* frame, int delta);
