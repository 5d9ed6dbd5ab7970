// A frame's 3D model built through the 3D build (build3d/build3d.h), with
// what the program keeps beside it: the build's warning lines shown, the
// centre of mass over the current branch and the backbone spline.
#pragma once

#include "model/frame.h"

// The 3D part of a BPL load: the whole build, then nucleotide show mode 4.
// A frame being loaded is at molecule level: its branch is the whole model.
// Returns 1, or 0 when no model could be built.
int build_full_atom_model(frame_t* frame);

// The 3D model built anew after a change of the 2D structure. Returns 1, or
// 0 when no model could be built (message given).
int rebuild_3D_model(frame_t* frame);

// The build's steps after the helix sub-method, for a frame whose helices a
// movie has rebuilt, then the centre of mass and the spline.
void finish_built_model(frame_t* frame);
