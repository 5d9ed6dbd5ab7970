// The 2D panels' Edit commands that change the whole structure without a
// control box: compacting, decompacting, stacking and unstacking every
// helical region, for the current frame or for all frames.
#pragma once

void register_structure_commands();
