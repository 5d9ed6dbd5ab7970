// The alignment rows of the superposed A+B panel and the frame-alignment
// rows: global superposition of model B on model A, the pick set-up of the
// local-segment and base-pair alignments, clearing the alignment, and the
// alignment of every frame of a slot on its current frame.
#pragma once

// Registers setup_global_alignment, setup_local_alignment,
// setup_basepair_alignment, no_alignment and align_to_thisFrame.
void register_alignment_commands();

// The pick set-up of "Do Local" and "Do Base Pairing" after the opening of
// their box: the pick words of models A and B, the mode text and graphics
// mode 6 (the 2D views of A and B) unless it is current. The commands
// registered here run only this; the alignment boxes register the same
// names over them, open their box by the side-panel protocol and then call
// these. Each returns 0 when slot A or B is empty (after a message).
int start_local_alignment_picks();
int start_basepair_alignment_picks();
