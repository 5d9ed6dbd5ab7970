// Mouse and key actions of the drawing areas: presses pause auto-rotation
// and set up picks; drags move, turn and zoom the window's view.
#include "shell/pointer_actions.h"

#include <cstdlib>

#include "graphics/auto_rotation.h"
#include "graphics/graphics_modes.h"
#include "graphics/pick_2d.h"
#include "graphics/view_drags.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "graphics/views_joint.h"
#include "graphics/window_registry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/main_window.h"

// Turns button, motion and key events in the drawing areas into picks and view changes. The
// translation table names actions, and register_actions must run before gl_translations holds
// anything. A press stores the pointer position and pauses the window's auto-rotation; each motion
// event then yields the step since the last stored position. The window number selects the kind of
// view and the slot whose frame is changed, and the window is redrawn at once. The joint windows
// change shared matrices or several frames instead of one.
XtTranslations gl_translations = nullptr;
std::function<void(int, frame_t*)> pointer_pick_hook = pick_in_window;

// The Shift and Alt lines are event sequences that begin with the button press, so arm1 has
// already run when arm1x or arm1COM follows. The Button and ~Button modifiers keep the drags
// apart: button 3 alone turns about x and y, with button 1 it zooms, with button 2 it turns about
// z, and button 2 moves the view only while button 3 is up.
static const char translation_table[] =
    "<Btn1Down>: arm1()\n"
    "<Btn1Down>,<Key>Shift_L: arm1x()\n"
    "<Btn1Down>,<Key>Alt_L: arm1COM()\n"
    "<Btn1Up>: disarm1()\n"
    "~Button3 <Btn2Motion>: move_trans()\n"
    "<Btn2Down>: arm2()\n"
    "<Btn2Up>: disarm2()\n"
    "~Button1~Button2<Btn3Motion>: move_rot_xy()\n"
    "Button1<Btn3Motion>: move_zoom()\n"
    "Button2<Btn3Motion>: move_rot_z()\n"
    "<Btn3Down>: arm3()\n"
    "<Btn3Up>: disarm3()\n"
    "<Key>osfHelp: whole_screen()";

// The strings must match the action names in translation_table exactly, since Xt connects the two
// by name.
static XtActionsRec actions[] = {
    {const_cast<String>("quit"), quitAction},
    {const_cast<String>("arm1"), arm1},
    {const_cast<String>("arm1x"), arm1x},
    {const_cast<String>("arm1COM"), arm1COM},
    {const_cast<String>("disarm1"), disarm1},
    {const_cast<String>("move_trans"), mousemove_trans},
    {const_cast<String>("arm2"), arm2},
    {const_cast<String>("disarm2"), disarm2},
    {const_cast<String>("arm3"), arm3},
    {const_cast<String>("disarm3"), disarm3},
    {const_cast<String>("move_rot_xy"), mousemove_rot_xy},
    {const_cast<String>("move_rot_z"), mousemove_rot_z},
    {const_cast<String>("move_zoom"), mousemove_zoom},
    {const_cast<String>("whole_screen"), whole_screen},
};

void register_actions(XtAppContext app) {
    XtAppAddActions(app, actions, XtNumber(actions));
    gl_translations = XtParseTranslationTable(translation_table);
}

namespace {

void interrupt_auto_rot(Widget w) { interruptAutoRot(window_number(w)); }
void resume_auto_rot(Widget w) { resumeAutoRot(window_number(w)); }

// The frame a slot number of view_drags names: the current frame of A or B,
// frame 1 of slot C (tecto monomer 1).
frame_t* slot_frame(int slot) {
    // Any slot number other than 0, 1 or 2 gives null, as an empty slot may, so callers test the
    // result before touching a view.
    if (slot == 0 || slot == 1) return current_frame(slot);
    if (slot == 2) return slotC_frame1();
    return nullptr;
}

// Every press records its position as the current and the previous one and
// pauses the window's auto-rotation.
void record_press(Widget w, XEvent* event) {
    // Only button events carry these coordinates. The key event that completes a Shift or Alt
    // sequence leaves the position of the button press in place, and the pick still happens there.
    if (event && (event->type == ButtonPress || event->type == ButtonRelease)) {
        // Current and previous start out equal so that the first drag step counts from the press:
        // pressed at x 100 and moved to 103, dx is 3.
        mx_2D = omx_2D = event->xbutton.x;
        my_2D = omy_2D = event->xbutton.y;
    }
    interrupt_auto_rot(w);
}

// A drag moves the stored position on; false for another event.
bool record_motion(XEvent* event, int* dx, int* dy) {
    if (!event || event->type != MotionNotify) return false;
    // The steps are relative, not measured from the press: motions to 103 and then 107 after a
    // press at 100 give dx 3 and then 4. Callers therefore add or fold in each step exactly once.
    omx_2D = mx_2D;
    omy_2D = my_2D;
    mx_2D = event->xmotion.x;
    my_2D = event->xmotion.y;
    *dx = mx_2D - omx_2D;
    *dy = my_2D - omy_2D;
    return true;
}

void redraw_ab(int window) {
    // With no open canvas the drawing is skipped, but the view change made by the caller stays.
    if (auto c = open_canvas(window)) view_scene3DAB(*c, 't');
}

void redraw_tecto(int window) {
    if (auto c = open_canvas(window)) view_scene3DCDEF(*c, 't');
}

// Button 1 followed by Shift (nucleotide display) or Alt (centre of mass).
void arm1_with_key(Widget w, XEvent* e, std::int32_t frame_rec::*word) {
    // The member pointer selects which request word of the frame is raised. The pick count is
    // cleared and the word set before the hook runs, because the hook receives only the window and
    // the frame. When press_base_pick gives 0, both are left untouched.
    record_press(w, e);
    const int window = window_number(w);
    frame_t* f = slot_frame(arm1x_slot(window));
    if (!f) return;
    f->base_pick = press_base_pick(*f, window, false);
    if (!f->base_pick || !pointer_pick_hook) return;
    f->npicks = 0;
    f->*word = 1;
    pointer_pick_hook(window, f);
}

}  // namespace

void quitAction(Widget, XEvent*, String*, Cardinal*) { std::exit(0); }

void arm1(Widget w, XEvent* e, String*, Cardinal*) {
    record_press(w, e);
    const int window = window_number(w);
    frame_t* f = slot_frame(arm1_slot(window));
    if (!f) return;
    // Unlike the Shift and Alt variants, the hook is called here even when base_pick comes out 0.
    f->base_pick = press_base_pick(*f, window, true);
    hooks::call(pointer_pick_hook, window, f);
}

void arm1x(Widget w, XEvent* e, String*, Cardinal*) {
    arm1_with_key(w, e, &frame_rec::nuc_display_pick);
}

void arm1COM(Widget w, XEvent* e, String*, Cardinal*) {
    arm1_with_key(w, e, &frame_rec::com_pick);
}

void disarm1(Widget w, XEvent*, String*, Cardinal*) {
    const int window = window_number(w);
    // Only a release in glw02 resumes the rotation that the press paused.
    if (w == main_window().glw02) resume_auto_rot(w);
    const drag_view v = drag_view_of(window);
    if (v != drag_view::model2D && v != drag_view::model3D) return;
    frame_t* f = slot_frame(view_slot(window));
    // While either of these stem picks is set on the frame, the release causes no redraw.
    if (f && (f->stem_stack_pick || f->color_stem_pick)) return;
    refresh_scene();
}

void arm2(Widget w, XEvent* e, String*, Cardinal*) {
    record_press(w, e);
    const int window = window_number(w);
    if (window >= 1 && window <= 4) {
        // Clears the pick state left by an earlier button-1 press before a drag starts; windows
        // outside 1 to 4 keep theirs.
        if (frame_t* f = slot_frame(view_slot(window))) f->base_pick = 0;
    }
}

void arm3(Widget w, XEvent* e, String* p, Cardinal* n) { arm2(w, e, p, n); }

void disarm2(Widget w, XEvent*, String*, Cardinal*) {
    if (w == main_window().glw02) resume_auto_rot(w);
}

void disarm3(Widget, XEvent*, String*, Cardinal*) {}

void mousemove_trans(Widget w, XEvent* e, String*, Cardinal*) {
    int dx = 0, dy = 0;
    if (!record_motion(e, &dx, &dy)) return;
    const int window = window_number(w);
    switch (drag_view_of(window)) {
    case drag_view::model2D:
    case drag_view::mono2D:
        if (frame_t* f = slot_frame(view_slot(window))) {
            drag_translation(dx, dy, &f->view2d.user_t[0], &f->view2d.user_t[1]);
            view_scene2D(window, f, 't');
        }
        break;
    case drag_view::model3D:
    case drag_view::mono3D:
        if (frame_t* f = slot_frame(view_slot(window))) {
            drag_translation(dx, dy, &f->view3d.user_t[0], &f->view3d.user_t[1]);
            view_scene3D(window, f, 't');
        }
        break;
    case drag_view::joint_ab:
        for (int s = 0; s < 2; s++) {
            frame_t* f = current_frame(s);
            // model chooses what moves: 0 only A, 1 only B, 2 both by the same step.
            if (f && (model == 2 || model == s)) {
                drag_translation(dx, dy, &f->view3d.user_t[0], &f->view3d.user_t[1]);
            }
        }
        redraw_ab(window);
        break;
    case drag_view::joint_tecto:
        // The assembly moves through one shared translation, so the monomers' own views stay
        // unchanged.
        drag_translation(dx, dy, &joint_views.trans_3Dcdef_all[0], &joint_views.trans_3Dcdef_all[1]);
        redraw_tecto(window);
        break;
    case drag_view::none:
        break;
    }
}

void mousemove_rot_xy(Widget w, XEvent* e, String*, Cardinal*) {
    int dx = 0, dy = 0;
    if (!record_motion(e, &dx, &dy)) return;
    const int window = window_number(w);
    const drag_view v = drag_view_of(window);
    const drag_turn t = drag_rotation_xy(v, dx, dy);
    frame_t* f = slot_frame(view_slot(window));
    switch (v) {
    case drag_view::model2D:
    case drag_view::mono2D:
        if (!f) break;
        // Both angles are set first, then Y is drawn and folded before X. Rotations do not
        // commute, so swapping the two would change the resulting orientation.
        f->view2d.angle[0] = t.x;
        f->view2d.angle[1] = t.y;
        view_scene2D(window, f, 'Y');
        updatemat2D(f, 'Y');
        view_scene2D(window, f, 'X');
        updatemat2D(f, 'X');
        break;
    case drag_view::model3D:
    case drag_view::mono3D:
        // Each turn is drawn first and folded after, so the picture of the
        // drag's last step is the one the next redraw shows.
        if (!f) break;
        f->view3d.angle[0] = t.x;
        f->view3d.angle[1] = t.y;
        view_scene3D(window, f, 'Y');
        updatemat3D(f, 'Y');
        view_scene3D(window, f, 'X');
        updatemat3D(f, 'X');
        break;
    case drag_view::joint_ab:
        // Here both turns are folded into the joint matrix first, Y before X, and a single redraw
        // shows the result.
        joint_views.rx_3Dab = t.x;
        joint_views.ry_3Dab = t.y;
        updatemat3Dab('Y');
        updatemat3Dab('X');
        redraw_ab(window);
        break;
    case drag_view::joint_tecto:
        joint_views.rx_3Dcdef_all = t.x;
        joint_views.ry_3Dcdef_all = t.y;
        updatemat3Dcdef_all('Y');
        updatemat3Dcdef_all('X');
        redraw_tecto(window);
        break;
    case drag_view::none:
        break;
    }
}

void mousemove_rot_z(Widget w, XEvent* e, String*, Cardinal*) {
    int dx = 0, dy = 0;
    if (!record_motion(e, &dx, &dy)) return;
    const int window = window_number(w);
    const drag_view v = drag_view_of(window);
    const float az = drag_rotation_z(v, dx);
    frame_t* f = slot_frame(view_slot(window));
    switch (v) {
    case drag_view::model2D:
        if (!f) break;
        f->view2d.angle[2] = az;
        // Drawn with the pending angle and then folded into the matrix; folding first would apply
        // the same turn twice in this drawing.
        view_scene2D(window, f, 'Z');
        updatemat2D(f, 'Z');
        break;
    case drag_view::model3D:
        interrupt_auto_rot(w);
        if (!f) break;
        f->view3d.angle[2] = az;
        view_scene3D(window, f, 'Z');
        updatemat3D(f, 'Z');
        break;
    case drag_view::joint_ab:
        joint_views.rz_3Dab = az;
        updatemat3Dab('Z');
        redraw_ab(window);
        break;
    case drag_view::joint_tecto:
        joint_views.rz_3Dcdef_all = az;
        updatemat3Dcdef_all('Z');
        redraw_tecto(window);
        break;
    case drag_view::mono2D:
        if (!f) break;
        f->view2d.angle[2] = az;
        // The reverse order of the model windows: the turn is folded first, and the 't' drawing
        // then shows the updated matrix.
        updatemat2D(f, 'Z');
        view_scene2D(window, f, 't');
        break;
    case drag_view::mono3D:
        if (!f) break;
        f->view3d.angle[2] = az;
        updatemat3D(f, 'Z');
        view_scene3D(window, f, 't');
        break;
    case drag_view::none:
        break;
    }
}

void mousemove_zoom(Widget w, XEvent* e, String*, Cardinal*) {
    int dx = 0, dy = 0;
    if (!record_motion(e, &dx, &dy)) return;
    const int window = window_number(w);
    const drag_view v = drag_view_of(window);
    const float step = drag_zoom(v, dx);
    // Zooming pauses rotation in each kind of view except the model 2D one, on every motion event
    // and not just at the press.
    if (v != drag_view::model2D && v != drag_view::none) interrupt_auto_rot(w);
    frame_t* f = slot_frame(view_slot(window));
    switch (v) {
    case drag_view::model2D:
    case drag_view::mono2D:
        if (!f) break;
        f->view2d.n += step;
        view_scene2D(window, f, 't');
        break;
    case drag_view::model3D:
    case drag_view::mono3D:
        if (!f) break;
        f->view3d.n += step;
        view_scene3D(window, f, 't');
        break;
    case drag_view::joint_ab:
        // The tests exclude the other model: with model 0 only A zooms, with 1 only B, with 2
        // both.
        if (frame_t* a = current_frame(0); a && model != 1) a->view3d.n += step;
        if (frame_t* b = current_frame(1); b && model != 0) b->view3d.n += step;
        redraw_ab(window);
        break;
    case drag_view::joint_tecto: {
        const int count = tecto_monomer_count();
        // Monomers start at frame 1, and the second bound keeps the index inside the slot: with
        // count 6 but nBPL[2] 4, only frames 1 to 3 are zoomed.
        for (int i = 1; i <= count && i < nBPL[2]; i++) Model[2][i].view3d.n += step;
        redraw_tecto(window);
        break;
    }
    case drag_view::none:
        break;
    }
}
