// The alignment rows of the superposed A+B panel and the frame-alignment
// rows: global superposition of model B on model A, clearing it, and the
// alignment of every frame of a slot on its current frame.
#pragma once

// Registers setup_global_alignment, no_alignment and align_to_thisFrame.
void register_alignment_commands();
