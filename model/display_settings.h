// Display settings that travel with the frames: the seven feature flags of
// the 3D views, the display parameters, the 2D hide flags, and their copies
// to the other frames of a slot.
#pragma once

#include <array>
#include <cstdint>

#include "model/frame.h"

using frame_flag = std::int32_t frame_rec::*;

// The feature flags in the order of the Features rows: Nucleotides,
// SplineFit, HelixFill, Hydrogens, Nuc markers, Backbone, Cbonds.
extern const std::array<frame_flag, 7> feature_flags_3D;

// Copies the seven feature flags of the slot's current frame to its other
// frames. Nothing is redrawn.
void mk_3Dfeatures_common(int slot);

// Copies the display parameters of the current frame to the other frames:
// the three widths, the backbone colour, nuc_show_mode and the depth span
// and centre of the 3D view (whole scale records). The depth cue, the trace
// atom and the nucleotides' shown flags stay each frame's own.
void mk_3Dparams_common(int slot);

// Toggles hide-the-bases (points_mode) of the current frame; with
// all_frames the new value goes to every frame of the slot.
void toggle_hide_bases(int slot, int all_frames);
