// Backbone statistics of a 3D model: the O3'-P links, the angles between
// successive links and the coarse C4'-P-C4' chain, written as the text file
// "x6tna_info" in the working directory.
#pragma once

#include <string>

#include "model/frame.h"

// The report text (see output_x6tna_info); empty for a frame without a 3D
// model of at least two nucleotides.
std::string x6tna_info_text(frame_t* frame);
// Writes x6tna_info_text to "x6tna_info". Lengths in Å, angles in degrees
// (radians x 57.3); a link one of whose atoms the nucleotide lacks is left
// out. Returns 1, or 0 after a message.
int output_x6tna_info(frame_t* frame);
