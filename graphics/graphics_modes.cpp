// Graphics modes, scene refresh and the refresh and reset requests.
#include "graphics/graphics_modes.h"

#include <cstdio>

#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "graphics/views_joint.h"
#include "graphics/xyz_controls.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/centre_of_mass.h"

// Switches the panels between twelve modes and redraws the windows that belong to each.
// graphics_mode_layout is the table of panels, which set_graphics_mode applies through the
// panel_ops callbacks; the panels to hide come from childList, so defChildLists has to run first.
// scene_views is the parallel table of windows and frames that refresh_scene draws.
// graphics_windows switches the mode and then refits the frames to their windows. The shared
// graphics_mode also steers single requests: in mode 8 a 3D refresh of one frame draws the A+B
// view instead.
int graphics_mode = 0;
int model = 2;
int whole_screen_flag = 0;
std::vector<int> childList[12];
panel_ops_t panel_ops;
std::function<void(int slot)> open_frame_browser;

mode_layout graphics_mode_layout(int mode) {
    switch (mode) {
    case 0: return {{1}, {1}, true, {'U', 'U', 'U', '-'}};
    case 1: return {{2}, {2}, true, {'M', 'U', 'U', '-'}};
    case 2: return {{1, 2}, {1, 2}, true, {'M', 'U', 'U', '-'}};
    case 3: return {{3}, {3}, true, {'U', 'U', 'U', '-'}};
    case 4: return {{4}, {4}, true, {'U', 'M', 'U', '-'}};
    case 5: return {{3, 4}, {3, 4}, true, {'U', 'M', 'U', '-'}};
    case 6: return {{1, 3}, {1, 3}, true, {'U', 'U', 'U', '-'}};
    case 7: return {{2, 4}, {2, 4}, true, {'U', 'U', 'U', '-'}};
    // Panel 7 stands on the left, yet panel 6 is managed first; this is the one mode where the two
    // orders differ.
    case 8: return {{5}, {5}, false, {'U', 'U', 'M', '-'}};
    case 9: return {{7, 8}, {7, 8}, true, {'-', 'U', 'U', 'M'}};
    case 10: return {{7, 6}, {6, 7}, true, {'U', 'U', 'U', 'U'}};
    case 11: return {{6}, {6}, true, {'U', 'U', 'U', 'U'}};
    default: return {{}, {}, false, {'-', '-', '-', '-'}};
    }
}

void defChildLists() {
    for (int m = 0; m < 12; m++) {
        const mode_layout l = graphics_mode_layout(m);
        // Clearing first lets the lists be rebuilt without duplicates. Each list is the complement
        // of the shown panels: mode 2 shows 1 and 2, so it hides 3 to 8.
        childList[m].clear();
        for (int p = 1; p <= 8; p++) {
            bool shown = false;
            for (int s : l.shown) shown = shown || s == p;
            if (!shown) childList[m].push_back(p);
        }
    }
}

namespace {

void zero_user_translation(frame_t* f) {
    if (!f) return;
    // Nucleotides count from 1, so the records reach the last one only when nucs has more than len
    // entries; otherwise the centre is not computed.
    if (f->has_3D && f->nucs.size() > static_cast<std::size_t>(f->len)) center_of_mass(f, 0);
    for (int k = 0; k < 3; k++) f->view3d.user_t[k] = f->view3d.user_t_home[k] = 0.0f;
}

void draw_AB(int window) {
    // A window without a canvas is skipped silently.
    if (auto c = open_canvas(window)) view_scene3DAB(*c, 't');
}

void draw_tecto(int window) {
    if (auto c = open_canvas(window)) view_scene3DCDEF(*c, 't');
}

// 3D requests of a frame with a 3D model: the A+B view in mode 8.
void draw_3D_or_AB(frame_t* f, int window) {
    if (graphics_mode == 8) draw_AB(5);
    else view_scene3D(window, f, 't');
}

void fit_slot_2D(int slot, int window) {
    // Every frame of the slot is refitted, not just the current one, so the others already fit the
    // window when they are selected.
    for (int k = 0; k < nBPL[slot]; k++) {
        rescale2D(window, &Model[slot][k]);
    }
}

void fit_slot_3D(int slot, int window) {
    for (int k = 0; k < nBPL[slot]; k++) {
        rescale3D(window, &Model[slot][k]);
    }
}

// Slot C's frame 1 fitted into glw07 and, with the 3D view, glw08.
void fit_monomer1(bool with_3D) {
    frame_t* f = slotC_frame1();
    if (!f) return;
    if (f->has_2D) rescale2D(7, f);
    if (with_3D && f->has_3D) rescale3D(8, f);
}

}  // namespace

// The first monomer is at index 1, so slot C needs at least two frames before there is one to
// return.
frame_t* slotC_frame1() { return nBPL[2] > 1 && Model[2] ? &Model[2][1] : nullptr; }

void set_graphics_mode(int mode) {
    // The mode is stored before the range test, so an invalid value leaves the panels alone but is
    // still seen, and reported, by refresh_scene.
    graphics_mode = mode;
    if (mode < 0 || mode > 11) return;
    const mode_layout l = graphics_mode_layout(mode);
    if (l.attach && panel_ops.attach) {
        // A single panel spans 0 to 100. Of two, the first in shown takes 0 to 50 and the second
        // 50 to 100, so the order in the table decides the sides.
        if (l.shown.size() == 1) {
            panel_ops.attach(l.shown[0], 0, 100);
        } else {
            panel_ops.attach(l.shown[0], 0, 50);
            panel_ops.attach(l.shown[1], 50, 100);
        }
    }
    if (panel_ops.unmanage) {
        // Hiding comes before showing, so panels of the old mode are not managed side by side with
        // those of the new one.
        for (int p : childList[mode]) panel_ops.unmanage(p);
    }
    if (panel_ops.manage) {
        for (int p : l.manage_order) panel_ops.manage(p);
    }
    if (panel_ops.autorot_row) {
        for (int r = 0; r < 4; r++) {
            if (l.rows[r] != '-') panel_ops.autorot_row(r, l.rows[r] == 'M');
        }
    }
    // The joint view starts with both models selected for moving and with their own shifts at
    // zero, which has to be done before the joint matrix is set up.
    if (mode == 8) {
        model = 2;
        zero_user_translation(current_frame(0));
        zero_user_translation(current_frame(1));
        init_cm3Dab_matrix();
    }
    if (mode == 9 || mode == 10) setup_xyzControls_2DmodelC();
    if (mode == 9) setup_xyzControls_3DmodelC();
}

void set_scene_mode(int mode) { graphics_mode = mode; }

std::vector<scene_view> scene_views(int mode, bool whole_screen) {
    // Only panels passed through win are swapped for their full-screen twins; windows 7 and 8 of
    // modes 9 and 10 keep their numbers.
    auto win = [whole_screen](int panel) { return whole_screen ? full_screen_twin(panel) : panel; };
    frame_t* A = current_frame(0);
    frame_t* B = current_frame(1);
    frame_t* C = slotC_frame1();
    using v = scene_view;
    switch (mode) {
    case 0: return {{v::view2D, win(1), A}};
    case 1: return {{v::view3D, win(2), A}};
    case 2: return {{v::view3D, win(2), A}, {v::view2D, win(1), A}};
    case 3: return {{v::view2D, win(3), B}};
    case 4: return {{v::view3D, win(4), B}};
    case 5: return {{v::view3D, win(4), B}, {v::view2D, win(3), B}};
    case 6: return {{v::view2D, win(1), A}, {v::view2D, win(3), B}};
    case 7: return {{v::view3D, win(2), A}, {v::view3D, win(4), B}};
    case 8: return {{v::viewAB, win(5), nullptr}};
    case 9: return {{v::view2D, 7, C}, {v::view3D, 8, C}};
    case 10: return {{v::view2D, 7, C}, {v::viewTecto, win(6), nullptr}};
    case 11: return {{v::viewTecto, win(6), nullptr}};
    default: return {};
    }
}

void refresh_scene() {
    if (graphics_mode < 0 || graphics_mode > 11) {
        std::fprintf(stderr, "Invalid graphics mode!\n");
        return;
    }
    for (const scene_view& s : scene_views(graphics_mode, whole_screen_flag == 1)) {
        switch (s.kind) {
        case scene_view::view2D: view_scene2D(s.window, s.frame, 't'); break;
        case scene_view::view3D: view_scene3D(s.window, s.frame, 't'); break;
        case scene_view::viewAB: draw_AB(s.window); break;
        case scene_view::viewTecto: draw_tecto(s.window); break;
        }
    }
}

void refresh_2DmodelA() { view_scene2D(1, current_frame(0), 't'); }

void refresh_3DmodelA() {
    frame_t* f = current_frame(0);
    if (f && f->has_3D) draw_3D_or_AB(f, 2);
}

// Model B's requests ignore their argument and reset the view each time, so this refresh drops the
// user's changes to the view, unlike refresh_2DmodelA.
void refresh_2DmodelB() { xrefresh_2DmodelB(1); }
void refresh_3DmodelB() { xrefresh_3DmodelB(1); }

void xrefresh_2DmodelA(int reset) {
    frame_t* f = current_frame(0);
    if (!f) return;
    if (reset) reset_view2D(f);
    view_scene2D(1, f, 't');
}

void xrefresh_3DmodelA(int reset) {
    frame_t* f = current_frame(0);
    // This test also holds in mode 8: a frame without a 3D model causes no redraw of the joint
    // view.
    if (!f || !f->has_3D) return;
    if (reset) reset_view3D(f);
    draw_3D_or_AB(f, 2);
}

void xrefresh_2DmodelB(int) {
    frame_t* f = current_frame(1);
    if (!f) return;
    reset_view2D(f);
    view_scene2D(3, f, 't');
}

void xrefresh_3DmodelB(int) {
    frame_t* f = current_frame(1);
    if (!f || !f->has_3D) return;
    reset_view3D(f);
    draw_3D_or_AB(f, 4);
}

void xrefresh_2DmodelC(int reset) {
    frame_t* f = slotC_frame1();
    if (!f) return;
    if (reset) {
        reset_view2D(f);
        // A monomer read without its drawing has no 2D rows to show.
        if (!f->xy.empty()) f->has_2D = 1;
    }
    view_scene2D(7, f, 't');
}

void xrefresh_3DmodelC(int reset) {
    frame_t* f = slotC_frame1();
    if (!f || !f->has_3D) return;
    if (reset) reset_view3D(f);
    draw_3D_or_AB(f, 8);
}

void graphics_windows(int m) {
    if (m == 8) {
        // Tested before the mode is switched, so a refusal leaves the current mode and panels as
        // they were.
        if (nBPL[0] == 0 || nBPL[1] == 0) {
            confirm_msg("Need BOTH A & B models!");
            return;
        }
        set_graphics_mode(8);
        // Both slots are fitted to window 5, because the two models share it.
        fit_slot_3D(0, 5);
        fit_slot_3D(1, 5);
        draw_AB(5);
        return;
    }
    // The layout is switched first, so the fits below run after the panels have been rearranged.
    set_graphics_mode(m);
    switch (m) {
    case 0: fit_slot_2D(0, 1); break;
    case 1: fit_slot_3D(0, 2); break;
    case 2: fit_slot_2D(0, 1); fit_slot_3D(0, 2); break;
    case 3: fit_slot_2D(1, 3); break;
    case 4: fit_slot_3D(1, 4); break;
    case 5: fit_slot_2D(1, 3); fit_slot_3D(1, 4); break;
    case 6: fit_slot_2D(0, 1); fit_slot_2D(1, 3); break;
    case 7: fit_slot_3D(0, 2); fit_slot_3D(1, 4); break;
    // The first monomer's views: its frame keeps the views of the model file
    // it was read from, fitted to another window or to none.
    case 9: fit_monomer1(true); break;
    case 10: fit_monomer1(false); break;
    default: break;
    }
    // Modes 0 to 2 show only model A and modes 3 to 5 only model B, so just one slot can be meant.
    // With a single frame there is nothing to browse, and the hook may still be unset.
    if (m >= 0 && m <= 2 && nBPL[0] > 1 && open_frame_browser) open_frame_browser(0);
    if (m >= 3 && m <= 5 && nBPL[1] > 1 && open_frame_browser) open_frame_browser(1);
}
