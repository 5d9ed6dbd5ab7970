// Rigid moves of the stem group and of the segment group: the nucleotides
// each group moves, its turns about the model axes through a centre and
// its shifts along them, and the whole-frame reset the group and
// pseudoknot boxes share.
#pragma once

#include <vector>

#include "modelling/segment_moves.h"

struct frame_t;

// The unit model axis of 'X', 'Y' or 'Z'; null for any other letter.
const float* model_axis(char axis);

// What a member stem moves, in this order: its 5' strand (outermost to
// innermost 5' base), its 3' strand (innermost to outermost 3' base) and,
// unless it has a pseudoknot partner, every nucleotide between the two
// bases of its innermost pair. Empty for a stem the frame does not have.
std::vector<nuc_run> stem_moved_runs(const frame_t* frame, int stem);

// One step of the stem group: `degrees` about the model axis through the
// group centre, or `steps` x 1.0 Å along it; then the free chain ends are
// rebuilt, the single strands pre-refined and the spline refitted. False,
// with nothing moved, for an empty group, a frame without a 3D model or an
// unknown axis.
bool stem_group_rotation(frame_t* frame, char axis, int degrees);
bool stem_group_translation(frame_t* frame, char axis, int steps);

// The segment group's members, first..last each, in order.
std::vector<nuc_run> seg_group_runs(const frame_t* frame);
// One step of the segment group about the model axis through origin (null:
// the group centre, taken anew), or along it; the spline is refitted.
// False as for the stem group.
bool seg_group_rotation(frame_t* frame, char axis, int degrees, const float* origin);
bool seg_group_translation(frame_t* frame, char axis, int steps);

constexpr float group_translation_unit = 1.0f;  // Å per translation step

// Every nucleotide back at its reset triad, then the single strands
// pre-refined, the free chain ends rebuilt, the centre of mass taken over
// the whole molecule and the spline refitted.
void reset_whole_frame(frame_t* frame);
