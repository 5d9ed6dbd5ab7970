// Start-up of the views: canvases on the drawing areas and the per-mode
// panel lists.
#pragma once

#include <X11/Intrinsic.h>

// The auto-rotation rows of the side panel that the modes show and hide
// (null until they are built); the shell's panel layout manages them.
extern Widget cb_autoRot_modelA, cb_autoRot_modelB, cb_autoRot_modelAB, cb_autoRot_modelC;

// Called once by the interactive start-up after the widget tree is realised
// and its drawing areas registered (window_registry.h).
void init_graphics();
