// Loading 3DM model files: the rebuild of what a read frame derives, and the
// load of a file into slot A or B as its only frame, built apart from the
// store and put in with one call after the question (slot_load.h).
#pragma once

#include <string>

#include "model/frame.h"

// Rebuilds what a frame read from a 3DM or tecto model file derives from its
// stored data: the backbone spline, the helical step coordinates, every
// nucleotide's atoms from its triad and the reset copies of the triads.
void rebuild_loaded_frame(frame_t* frame);

// Reads the 3DM file into *frame and rebuilds it; 1 on success. On failure
// (the messages of read_model_file) *frame is unchanged and the result is 0.
int get_model(frame_t* frame, const std::string& path);

// Loads <folder>/<name> into slot loading_model (0 or 1) as its only frame,
// asking before it replaces a loaded model; the program then shows it with
// the views stored in the file. 1 on success; the slot is unchanged on any
// failure or a No.
int load_model(const std::string& folder, const std::string& name);
