// The interactive program's answer to the model code's reports.
#include "shell/slot_display.h"

#include <cmath>

#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "model/model_store.h"
#include "shell/arrow_panels.h"
#include "shell/dialogs.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/menu_builder.h"

slot_box_hooks box_hooks;

namespace {

int window2D(int slot) { return slot == 0 ? 1 : 3; }
int window3D(int slot) { return slot == 0 ? 2 : 4; }

// A stored view with no usable scale (a file written where no window was
// open) would show nothing.
bool usable_scale(float scale) { return std::isfinite(scale) && scale > 0.0f; }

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

void redraw_3D(int slot) {
    if (slot == 0) refresh_3DmodelA();
    else if (slot == 1) refresh_3DmodelB();
    else if (slot == 2) refresh_scene();
}

void show_new_layout(int slot) {
    if (slot > 1) return;
    for (int h = 0; h < nBPL[slot]; h++) rescale2D(window2D(slot), &Model[slot][h]);
    if (slot == 0) refresh_2DmodelA();
    else refresh_2DmodelB();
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
        if (auto c = open_canvas(5)) view_scene3DAB(*c, 't');
    } else if (slot == 2) {
        set_graphics_mode(10);
        refresh_scene();
    }
}

}  // namespace

void show_slot_change(int slot, slot_change what) {
    if (slot < 0 || slot >= NSLOTS) return;
    switch (what) {
    case slot_change::loaded: show_loaded(slot); break;
    case slot_change::frame_added: show_added_frame(slot); break;
    case slot_change::frames_changed: redraw_3D(slot); break;
    case slot_change::layout_2D: show_new_layout(slot); break;
    case slot_change::renamed: show_toplevel_title(); break;
    case slot_change::aligned: show_alignment(slot); break;
    case slot_change::rebuilt_3D: show_rebuilt_3D(slot); break;
    }
}

void update_sensitivity_graphicsModes() {
    const std::array<bool, 12> on = graphicsModes_sensitivity();
    for (int i = 0; i < 12; i++) {
        if (graphicsWindows_item[i]) XtSetSensitive(graphicsWindows_item[i], on[i]);
    }
}

void show_toplevel_title() {
    refresh_toplevel_title();
    if (toplevel) XtVaSetValues(toplevel, XmNtitle, title.c_str(), nullptr);
}

program_ui interactive_ui() {
    program_ui u;
    u.message = [](const std::string& text) { confirm_msg(menu_bar0, text); };
    u.question = [](const std::string& text) {
        int answer = 0;
        post_question(menu_bar0, text, &answer);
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
