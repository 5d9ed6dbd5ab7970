// Features and Params commands of the 3D panels, Bases and TCbonds
// Hide/Show of the 2D panels.
#include "shell/display_commands.h"

#include <Xm/ToggleB.h>

#include "graphics/graphics_modes.h"
#include "model/display_settings.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "modelling/nuc_show_mode.h"
#include "shell/command_registry.h"

namespace {

void redraw_3D(int slot) {
    if (slot == 0) refresh_3DmodelA();
    else refresh_3DmodelB();
}

void redraw_2D(int slot) {
    if (slot == 0) refresh_2DmodelA();
    else refresh_2DmodelB();
}

// A feature toggle sets its flag in the current frame of the row's slot and
// the 3D view shows it; with no frame the mark goes back.
template <int Feature>
void feature_toggle(Widget w, XtPointer client_data, XtPointer call_data) {
    const int slot = client_int(client_data);
    frame_t* f = current_frame(slot);
    if (!f) {
        undo_toggle_press(w);
        return;
    }
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    const bool on = cbs ? cbs->set != 0 : (w && XmToggleButtonGetState(w));
    f->*feature_flags_3D[Feature] = on ? 1 : 0;
    redraw_3D(slot);
}

// NucShowMode and BackboneAtom rows carry the mode; the menu says the slot.
template <int Slot>
void nuc_show_mode(Widget, XtPointer client_data, XtPointer) {
    frame_t* f = current_frame(Slot);
    if (!f) return;
    set_nucShowMode(f, client_int(client_data));
    redraw_3D(Slot);
}

template <int Slot>
void backbone_atom(Widget, XtPointer client_data, XtPointer) {
    frame_t* f = current_frame(Slot);
    if (!f) return;
    f->spline_atom = client_int(client_data);
    do_splinefit(f);
    redraw_3D(Slot);
}

void bases_hide_show(int slot, int all_frames) {
    if (!current_frame(slot)) return;
    toggle_hide_bases(slot, all_frames);
    redraw_2D(slot);
}

// Both drawings show these bonds: every window of the layout is redrawn.
void tcbonds_hide_show(int slot, int hide) {
    frame_t* f = current_frame(slot);
    if (!f) return;
    f->hide_tcbonds = hide;
    refresh_scene();
}

}  // namespace

void register_display_commands() {
    register_command("show_nucs_mode", feature_toggle<0>);
    register_command("splinefit_mode", feature_toggle<1>);
    register_command("helixfill_mode", feature_toggle<2>);
    register_command("show_hydrogens_mode", feature_toggle<3>);
    register_command("show_nuc_markers_mode", feature_toggle<4>);
    register_command("show_obonds_mode", feature_toggle<5>);
    register_command("show_cbonds_mode", feature_toggle<6>);
    register_command("mk_3Dfeatures_common", [](Widget, XtPointer c, XtPointer) { mk_3Dfeatures_common(client_int(c)); });
    register_command("mk_3Dparams_common", [](Widget, XtPointer c, XtPointer) { mk_3Dparams_common(client_int(c)); });
    register_command("nuc_showMode_modelA", nuc_show_mode<0>);
    register_command("nuc_showMode_modelB", nuc_show_mode<1>);
    register_command("backboneAtom_modelA", backbone_atom<0>);
    register_command("backboneAtom_modelB", backbone_atom<1>);
    register_command("bases_hide_show", [](Widget, XtPointer c, XtPointer) { bases_hide_show(client_int(c), 0); });
    register_command("bases_hide_show_all", [](Widget, XtPointer c, XtPointer) { bases_hide_show(client_int(c), 1); });
    register_command("tcbonds_hide", [](Widget, XtPointer c, XtPointer) { tcbonds_hide_show(client_int(c), 1); });
    register_command("tcbonds_show", [](Widget, XtPointer c, XtPointer) { tcbonds_hide_show(client_int(c), 0); });
}
