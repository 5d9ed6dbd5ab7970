// The level a frame is viewed at (0 molecule, 1 branch, 2 subset) and the
// centre of mass the 3D view turns about at that level.
#pragma once

#include "model/frame.h"

// Back to molecule level: at branch level the branch pick words are
// lowered; then no subset is selected, level 0 and branch stem 0, and with a
// 3D model the centre of mass is that of the whole model. Returns the level
// the frame was at.
int set_molecule_level(frame_t* frame);

// The centre of mass of what the frame shows: the selected subset at subset
// level, else the current branch (stem 0 the whole model).
void level_center_of_mass(frame_t* frame);

// The base range of the current branch: the 5' and 3' base of the branch
// stem's first pair, else 1..len. False when the range is empty.
bool branch_base_range(const frame_t* frame, int* first, int* last);

// True when nucleotide n lies in what the frame works on: at subset level
// with a selected subset a segment of the subset, otherwise the current
// branch (the whole chain without one).
bool base_in_level(const frame_t* frame, int n);
