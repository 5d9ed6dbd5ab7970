// The auto-rotation boxes of the side panel: a title, the "mode" and "axis"
// option menus, and in model B's box the speed and amplitude rows.
#pragma once

#include <X11/Intrinsic.h>

#include "graphics/auto_rotation.h"

// A RowColumn "rowcolumn" (horizontal, unmanaged; it wraps when narrow),
// titled "Auto Rotation" (A, B, C), "AutoRotation(A/B)" or
// "AutoRotation(TECTO)".
Widget createControlbox_autoRotation(Widget parent, autorot_unit unit);
