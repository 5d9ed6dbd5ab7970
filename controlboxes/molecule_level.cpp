// Back to molecule level.
#include "controlboxes/molecule_level.h"

#include "controlboxes/side_panel.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/structure_levels.h"
#include "shell/command_registry.h"

// Puts the slot's current frame back to molecule level and reports it; the old level is tested
// first, because only a frame leaving subset level (2) has the side panel emptied.
void set_level0(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    frame_t* f = slot == 0 || slot == 1 ? current_frame(slot) : nullptr;
    if (!f) return;
    if (f->level == 2) clear_sidepanel();
    set_molecule_level(f);
    setProcessNames("");
    slot_changed(slot, slot_change::level);
}
