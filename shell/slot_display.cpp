// The interactive program's answer to the model code's reports.
#include "shell/slot_display.h"

#include <cmath>

#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "graphics/xyz_controls.h"
#include "model/model_store.h"
#include "modelling/centre_of_mass.h"
#include "shell/arrow_panels.h"
#include "shell/dialogs.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/menu_builder.h"

slot_box_hooks box_hooks;

namespace {

// The windows of a slot's own views: model A's, model B's, and for the
// tecto slot those of its first monomer.
int window2D(int slot) { return slot == 0 ? 1 : slot == 1 ? 3 : 7; }
int window3D(int slot) { return slot == 0 ? 2 : slot == 1 ? 4 : 8; }
// The frame those windows draw.
frame_t* shown_frame(int slot) { return slot == 2 ? slotC_frame1() : current_frame(slot); }

// A stored view with no usable scale (a file written where no window was
// open) would show nothing.
bool usable_scale(float scale) { return std::isfinite(scale) && scale > 0.0f; }

// ---- redraws --------------------------------------------------------------------

// The slot's 3D refresh request (model B's view from its home; the A+B
// window in graphics mode 8); every window for the tecto slot.
void redraw_3D(int slot) {
    if (slot == 0) refresh_3DmodelA();
    else if (slot == 1) refresh_3DmodelB();
    else if (slot == 2) refresh_scene();
}

// The slot's 2D refresh request (model B's view from its home).
void redraw_2D_home(int slot) {
    if (slot == 0) refresh_2DmodelA();
    else if (slot == 1) refresh_2DmodelB();
}

// Model A's 3D and 2D refresh requests for slot 0, model B's for any other.
void redraw_3D_2D(int slot) {
    redraw_3D(slot == 0 ? 0 : 1);
    redraw_2D_home(slot == 0 ? 0 : 1);
}

// The slot's 2D window as its view stands.
void draw_2D(int slot) {
    if (frame_t* f = shown_frame(slot)) view_scene2D(window2D(slot), f, 't');
}

void draw_AB() {
    if (auto c = open_canvas(5)) view_scene3DAB(*c, 't');
}

// ---- loads and frames -----------------------------------------------------------

// The fits of a freshly loaded slot A or B.
void fit_loaded(int slot) {
    switch (model_source[slot]) {
    case slot_source::bpl:
    case slot_source::ga_feed:
        for (int h = 0; h < nBPL[slot]; h++) {
            frame_t* f = &Model[slot][h];
            rescale2D(window2D(slot), f);
            if (f->has_3D) rescale3D(window3D(slot), f);
        }
        break;
    case slot_source::pdb:
        if (frame_t* f = current_frame(slot)) {
            rescale2D(window2D(slot), f);
            rescale_pdb3D(window3D(slot), f);
        }
        break;
    default:  // a 3DM file keeps the views it stored, where they show something
        for (int h = 0; h < nBPL[slot]; h++) {
            frame_t* f = &Model[slot][h];
            if (f->has_2D && !usable_scale(f->view2d.scale[0])) rescale2D(window2D(slot), f);
            if (f->has_3D && !usable_scale(f->view3d.scale[0])) rescale3D(window3D(slot), f);
        }
        break;
    }
}

void show_loaded(int slot) {
    hooks::call(box_hooks.replaced, slot);
    const bool filled = nBPL[slot] > 0;
    if (filled && slot == 2) {
        set_graphics_mode(11);
        refresh_scene();
    } else if (filled && slot <= 1) {
        set_graphics_mode(slot == 0 ? 2 : 5);
        fit_loaded(slot);
        // The layout may not change, so no window would draw on its own.
        refresh_scene();
    }
    show_toplevel_title();
    if (filled && slot <= 1) hooks::call(box_hooks.shown, slot);
    update_sensitivity_graphicsModes();
}

void show_added_frame(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || slot > 1) return;
    set_graphics_mode(slot == 0 ? 2 : 5);
    rescale2D(window2D(slot), f);
    rescale3D(window3D(slot), f);
    show_toplevel_title();
    hooks::call(box_hooks.shown, slot);
    update_sensitivity_graphicsModes();
}

// The arrow panels follow the frame; both its views drawn as they stand.
void show_chosen_frame(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || slot > 1) return;
    if (slot == 0) {
        setup_xyzControls_2DmodelA();
        setup_xyzControls_3DmodelA();
    } else {
        setup_xyzControls_2DmodelB();
        setup_xyzControls_3DmodelB();
    }
    view_scene2D(window2D(slot), f, 't');
    view_scene3D(window3D(slot), f, 't');
}

// ---- models -----------------------------------------------------------------------

void show_new_layout(int slot) {
    if (slot > 1) return;
    for (int h = 0; h < nBPL[slot]; h++) rescale2D(window2D(slot), &Model[slot][h]);
    redraw_2D_home(slot);
}

// The frame's drawing fitted anew; every window of the layout redrawn.
void show_new_frame_layout(int slot) {
    frame_t* f = shown_frame(slot);
    if (!f) return;
    rescale2D(window2D(slot), f);
    refresh_scene();
}

// Shown in the slot's 2D and 3D layout, the 3D view fitted to the new model.
void show_rebuilt_3D(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || slot > 1) return;
    set_graphics_mode(slot == 0 ? 2 : 5);
    rescale3D(window3D(slot), f);
    view_scene3D(window3D(slot), f, 't');
}

void show_alignment(int slot) {
    if (slot == 1) {
        set_graphics_mode(8);
        draw_AB();
    } else if (slot == 2) {
        set_graphics_mode(10);
        refresh_scene();
    }
}

// The assembly alone (graphics mode 11).
void show_assembly() {
    if (graphics_mode != 11) set_graphics_mode(11);
    refresh_scene();
}

// ---- the part shown ---------------------------------------------------------------

// Both views fitted to the whole molecule (a PDB model about its centre of
// mass) and drawn: the 2D view shows the whole molecule at once rather than
// at its next redraw.
void show_molecule_level(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || slot > 1) return;
    rescale2D(window2D(slot), f);
    view_scene2D(window2D(slot), f, 't');
    if (!f->has_3D) return;
    if (f->source == 2) rescale_pdb3D(window3D(slot), f);
    else rescale3D(window3D(slot), f);
    redraw_3D(slot);
}

// Both views fitted to the branch (the 3D view about its centre of mass).
void show_branch(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || slot > 1) return;
    rescale2D(window2D(slot), f);
    if (f->has_3D) {
        center_of_mass(f, f->branch_stem);
        rescale3D(window3D(slot), f);
    }
    redraw_3D_2D(slot);
}

// The 3D view of model A (slot 0) or B (any other) fitted to the selected
// subset when there is one, else to the frame; both views redrawn.
void show_subset(int slot) {
    const int s = slot == 0 ? 0 : 1;
    if (frame_t* f = current_frame(s); f && f->has_3D) {
        if (f->selected_subset()) rescale_subset3D(window3D(s), f);
        else rescale3D(window3D(s), f);
    }
    redraw_3D_2D(s);
}

// ---- models A and B together ----------------------------------------------------

// Graphics mode 8, the A+B window fitted to the copy and then to model A.
void show_working_copy() {
    set_graphics_mode(8);
    if (frame_t* copy = current_frame(1)) rescale3D(5, copy);
    if (frame_t* a = current_frame(0)) rescale3D(5, a);
    update_sensitivity_graphicsModes();
}

void show_working_copy_done() {
    set_graphics_mode(2);
    update_sensitivity_graphicsModes();
    show_subset(0);
}

void show_in_mode(int mode) {
    set_graphics_mode(mode);
    refresh_scene();
}

}  // namespace

void show_slot_change(int slot, slot_change what) {
    if (slot < 0 || slot >= NSLOTS) return;
    switch (what) {
    case slot_change::loaded: show_loaded(slot); break;
    case slot_change::frame_added: show_added_frame(slot); break;
    case slot_change::frame_chosen: show_chosen_frame(slot); break;
    case slot_change::renamed: show_toplevel_title(); break;
    case slot_change::frames_changed:
    case slot_change::shown_3D: redraw_3D(slot); break;
    case slot_change::rebuilt_3D: show_rebuilt_3D(slot); break;
    case slot_change::layout_2D: show_new_layout(slot); break;
    case slot_change::frame_layout_2D: show_new_frame_layout(slot); break;
    case slot_change::aligned: show_alignment(slot); break;
    case slot_change::assembly: show_assembly(); break;
    case slot_change::drawing_2D: draw_2D(slot); break;
    case slot_change::drawing_2D_home: redraw_2D_home(slot); break;
    case slot_change::marks: redraw_3D_2D(slot); break;
    case slot_change::overlay: refresh_scene(); break;
    case slot_change::level: show_molecule_level(slot); break;
    case slot_change::branch: show_branch(slot); break;
    case slot_change::subset: show_subset(slot); break;
    case slot_change::working_copy: show_working_copy(); break;
    case slot_change::refining: show_in_mode(8); break;
    case slot_change::superposed: draw_AB(); break;
    case slot_change::working_copy_done: show_working_copy_done(); break;
    case slot_change::compare_2D:
        set_graphics_mode(6);
        redraw_2D_home(slot);
        break;
    case slot_change::comparing: show_in_mode(6); break;
    case slot_change::transplanted: show_in_mode(7); break;
    }
}

void update_sensitivity_graphicsModes() {
    const std::array<bool, 12> on = graphicsModes_sensitivity();
    for (int i = 0; i < 12; i++) {
        if (main_window().graphicsWindows_item[i]) XtSetSensitive(main_window().graphicsWindows_item[i], on[i]);
    }
}

void show_toplevel_title() {
    refresh_toplevel_title();
    if (toplevel) XtVaSetValues(toplevel, XmNtitle, title.c_str(), nullptr);
}

program_ui interactive_ui() {
    program_ui u;
    u.message = [](const std::string& text) { confirm_msg(main_window().menu_bar0, text); };
    u.question = [](const std::string& text) {
        int answer = 0;
        post_question(main_window().menu_bar0, text, &answer);
        return answer;
    };
    u.slot_changed = show_slot_change;
    u.busy = [](bool on) {
        if (toplevel) TimeoutCursors(on ? 1 : 0, 0, toplevel);
    };
    u.wait = [](const std::function<bool()>& done) {
        while (!done()) XtAppProcessEvent(app_context, XtIMAll);
    };
    u.status = [](status_line line, const std::string& text) {
        if (line == status_line::mode) hooks::call(box_hooks.mode_text, text);
        else if (line == status_line::alignment) show_align_label(text);
    };
    return u;
}
