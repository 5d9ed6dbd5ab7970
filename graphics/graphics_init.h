// Start-up of the views: canvases on the drawing areas and the per-mode
// panel lists.
#pragma once

#include <X11/Intrinsic.h>

// The auto-rotation rows below the 3D windows of A, B, A+B and C that the
// modes show and hide (null until the shell builds them); the shell's panel
// layout manages them.
extern Widget cb_autoRot_modelA, cb_autoRot_modelB, cb_autoRot_modelAB, cb_autoRot_modelC;

// Called once by the interactive start-up after the widget tree is realised
// and its drawing areas registered (window_registry.h).
void init_graphics();
