// The 2D part of a frame: a frame made from one base-pair list of a BPL file,
// and the 2D build (mkpix) that gives it stems, inclusion tree, compaction,
// stacking and its drawing.
#pragma once

#include <vector>

#include "model/bpl_reader.h"
#include "model/frame.h"

// Gives the frame (which has its defaults) the file's sequence and sequence
// name, the list's name and its pair lists with 400 secondary and 50
// tertiary entries of room, every flag of the pairs cleared; `compacted`
// marks the frame to be built compacted.
void frame_from_list(frame_t* frame, const bpl_contents& bpl, const bpl_t& list, int compacted);

// The 2D part of a frame from its pair list: the stems, the inclusion tree
// from stem 0, the compaction of a frame marked `compacted`, the stacking
// rules and the layout from stem 0; the view matrices are reset. Returns 1
// with has_2D set, or 0 after a message when a loop holds more stems than
// its lists or the layout fails (has_2D is then 0).
int mkpix(frame_t* frame);

// One frame per list of the file, each with its 2D part. Returns 1, or 0
// after the message of the frame that failed.
int build_BPL_frames(const bpl_contents& bpl, int compacted, std::vector<frame_t>* frames);
