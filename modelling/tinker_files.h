// Tinker input files of a job: the Tinker-flavour PDB file (AMBER names,
// H5T/H3T caps, one chain per segment).
#pragma once

#include <string>

#include "model/frame.h"

// Binds the writers to a frame (and model A's current frame as a second
// chain when the frame's ab_model is set). Returns the frame.
frame_t* setup_utils_tinker(frame_t* frame);

// Writes "<base>.tinker.pdb" for the segments of the bound frame and stores
// each written atom's serial. Returns 1, or 0 after a message (nothing is
// written then).
int mk_pdb_file(const std::string& base, const color_segment_rec* segs, int nsegs);

// PDB text form of an atom name in a Tinker PDB file.
std::string my_fix_atom_name(const std::string& name);
