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
