// Redraws of a box's slot: model A's 3D and 2D views for slot 0, model B's
// for any other slot, in the order the box needs.
#pragma once

void redraw_slot_3D(int slot);
void redraw_slot_3D_2D(int slot);
void redraw_slot_2D_3D(int slot);
