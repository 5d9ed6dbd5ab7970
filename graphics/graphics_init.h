// Start-up of the views: canvases on the drawing areas, the per-mode panel
// lists and widget operations and the View-menu and Reset commands.
#pragma once

#include <X11/Intrinsic.h>

// The auto-rotation rows of the side panel that the modes show and hide
// (null until they are built).
extern Widget cb_autoRot_modelA, cb_autoRot_modelB, cb_autoRot_modelAB, cb_autoRot_modelC;

// Called once by the interactive start-up after the widget tree is realised.
void init_graphics();
