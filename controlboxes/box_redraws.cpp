// Redraws of a box's slot.
#include "controlboxes/box_redraws.h"

#include "graphics/graphics_modes.h"

void redraw_slot_3D(int slot) {
    if (slot == 0) refresh_3DmodelA();
    else refresh_3DmodelB();
}

void redraw_slot_3D_2D(int slot) {
    if (slot == 0) {
        refresh_3DmodelA();
        refresh_2DmodelA();
    } else {
        refresh_3DmodelB();
        refresh_2DmodelB();
    }
}

void redraw_slot_2D_3D(int slot) {
    if (slot == 0) {
        refresh_2DmodelA();
        refresh_3DmodelA();
    } else {
        refresh_2DmodelB();
        refresh_3DmodelB();
    }
}
