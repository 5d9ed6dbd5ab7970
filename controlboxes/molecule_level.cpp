// Back to molecule level.
#include "controlboxes/molecule_level.h"

#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "model/model_store.h"
#include "modelling/structure_levels.h"
#include "shell/command_registry.h"

void set_level0(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    frame_t* f = slot == 0 || slot == 1 ? current_frame(slot) : nullptr;
    if (!f) return;
    if (f->level == 2) clear_sidepanel();
    set_molecule_level(f);
    setProcessNames("");
    // The 2D view shows the whole molecule at once rather than at its next
    // redraw.
    const int view2D = slot == 0 ? 1 : 3;
    rescale2D(view2D, f);
    view_scene2D(view2D, f, 't');
    if (!f->has_3D) return;
    const int view3D = slot == 0 ? 2 : 4;
    if (f->source == 2) rescale_pdb3D(view3D, f);  // read from a PDB file
    else rescale3D(view3D, f);
    if (slot == 0) refresh_3DmodelA();
    else refresh_3DmodelB();
}
