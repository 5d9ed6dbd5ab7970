// Redraws of a box's slot: model A's 3D and 2D views for slot 0, model B's
// for any other slot, in the order the box needs; also with the 3D view
// fitted first.
#pragma once

void redraw_slot_3D(int slot);
void redraw_slot_3D_2D(int slot);
void redraw_slot_2D_3D(int slot);

// After a box changed the slot's frame: the slot's 3D window (model A's
// for 0, model B's for any other slot) fitted to the selected subset when
// there is one, else to the frame; then its 3D and 2D views redrawn.
void refresh_figures(int slot);
