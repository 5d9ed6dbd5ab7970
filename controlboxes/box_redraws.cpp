// Redraws of a box's slot.
#include "controlboxes/box_redraws.h"

#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "model/model_store.h"

// Slot 0 is model A and any other slot falls through to model B, so a caller's slot needs no range
// check here. refresh_figures fits the 3D window before it redraws.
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

void refresh_figures(int slot) {
    const int s = slot == 0 ? 0 : 1;
    // Without a current frame or 3D data the fit is skipped, but the redraws below still run.
    if (frame_t* f = current_frame(s); f && f->has_3D) {
        const int window = s == 0 ? 2 : 4;
        if (f->selected_subset()) rescale_subset3D(window, f);
        else rescale3D(window, f);
    }
    redraw_slot_3D_2D(s);
}
