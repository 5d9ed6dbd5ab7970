// Arrow units of the views: press, repeat while held, release, Reset.
#include "graphics/xyz_controls.h"

#include <algorithm>
#include <cstring>

#include <X11/Intrinsic.h>

#include "graphics/auto_rotation.h"
#include "graphics/graphics_modes.h"
#include "graphics/view_timers.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "graphics/views_joint.h"
#include "model/matrix4.h"

// Turns a press on an arrow into one immediate step and then a step at each idle call until the
// release. The setup functions check the letter and choose the step size, start_repeat records
// both in the unit's info, and take_step changes the frame or joint state and redraws. cleanup
// ends the repeat: it removes the idle call, folds a rotation into its matrix and lets the
// auto-rotation resume. A nonzero info.id marks a running repeat, and the resets and each new
// press go through cleanup first.
xyz_unit xyz_2DmodelA{xyz_kind::view2D, 1};
xyz_unit xyz_3DmodelA{xyz_kind::view3D, 2};
xyz_unit xyz_2DmodelB{xyz_kind::view2D, 3};
xyz_unit xyz_3DmodelB{xyz_kind::view3D, 4};
xyz_unit xyz_2DmodelC{xyz_kind::view2D, 7};
xyz_unit xyz_3DmodelC{xyz_kind::view3D, 8};
xyz_unit xyz_3DmodelAB{xyz_kind::joint_ab, 5};
xyz_unit xyz_3DmodelTECTO{xyz_kind::joint_tecto, 6};

const char* translate_letters(const xyz_unit& u) { return u.kind == xyz_kind::view2D ? "xyn" : "xyzn"; }
const char* rotate_letters(const xyz_unit& u) { return u.kind == xyz_kind::view2D ? "XYZ" : "XYZs"; }

// The joint units have no single frame and get null; they work on joint_views and on the frames of
// the model store instead.
frame_t* unit_frame(const xyz_unit& u) {
    return u.kind == xyz_kind::view2D || u.kind == xyz_kind::view3D ? u.pm.get() : nullptr;
}

namespace {

int axis_index(char letter) {
    switch (letter) {
    case 'x': case 'X': return 0;
    case 'y': case 'Y': return 1;
    case 'z': case 'Z': return 2;
    // The letters 'n' and 's' end here, so callers must deal with them before they use the result
    // as an index.
    default: return -1;
    }
}

bool pauses_auto_rotation(const xyz_unit& u) { return u.kind != xyz_kind::view2D; }
// The A+B unit pauses and resumes the panel window even while its pictures
// go to the full-screen twin.
int pause_window(const xyz_unit& u) { return u.kind == xyz_kind::joint_ab ? 5 : u.window; }

// The axis letter makes a single view show an angle that is not yet folded; 't' names no axis and
// adds no turn. The joint views ignore the letter.
void redraw(const xyz_unit& u, char axis) {
    switch (u.kind) {
    case xyz_kind::view2D: view_scene2D(u.window, unit_frame(u), axis); break;
    case xyz_kind::view3D: view_scene3D(u.window, unit_frame(u), axis); break;
    case xyz_kind::joint_ab:
        if (auto c = open_canvas(u.window)) view_scene3DAB(*c, 't');
        break;
    case xyz_kind::joint_tecto:
        if (auto c = open_canvas(u.window)) view_scene3DCDEF(*c, 't');
        break;
    }
}

// The frames the A+B unit moves: the current frames of A and B.
template <class F>
void each_ab_frame(F f) {
    for (int s = 0; s < 2; s++) {
        // A missing model is skipped and the other still moves, although the A+B picture is drawn
        // only when both exist.
        if (frame_t* x = current_frame(s)) f(x);
    }
}

void add_rot_scale(xyz_unit& u, double step) {
    // Stops at zero: 0.2 with a step of -0.5 gives 0, not -0.3, which would reverse the arrows.
    u.rot_scale = std::max(0.0f, static_cast<float>(u.rot_scale + step));
}

void translate_step(xyz_unit& u) {
    const float step = static_cast<float>(u.info.step);
    const char a = u.info.axis;
    // This is -1 for 'n', so every branch below tests for 'n' before it indexes.
    const int i = axis_index(a);
    switch (u.kind) {
    case xyz_kind::view2D:
        if (frame_t* f = unit_frame(u)) {
            if (a == 'n') f->view2d.n += step;
            else f->view2d.user_t[i] += step;
        }
        break;
    case xyz_kind::view3D:
        if (frame_t* f = unit_frame(u)) {
            if (a == 'n') f->view3d.n += step;
            else f->view3d.user_t[i] += step;
        }
        break;
    case xyz_kind::joint_ab:
        // The user translation stands inside the scale in the A+B picture:
        // a tenth of the step in model units.
        each_ab_frame([&](frame_t* f) {
            // A press of 5 thus moves user_t by 0.5, while n takes the full 5.
            if (a == 'n') f->view3d.n += step;
            else f->view3d.user_t[i] += step * 0.1f;
        });
        break;
    case xyz_kind::joint_tecto:
        if (a == 'n') {
            for (int k = 1; k <= tecto_monomer_count(); k++) Model[2][k].view3d.n += step;
        } else {
            joint_views.trans_3Dcdef_all[i] += step;
        }
        break;
    }
    redraw(u, 't');
}

void rotate_step(xyz_unit& u) {
    const float step = static_cast<float>(u.info.step);
    const char a = u.info.axis;
    // This row changes the size of later rotation steps, not the picture's angle.
    if (a == 's') {
        add_rot_scale(u, u.info.step);
        redraw(u, 't');
        return;
    }
    const int i = axis_index(a);
    switch (u.kind) {
    case xyz_kind::view2D:
        // The angle only grows while the arrow is held: ten repeats of one degree leave rot as it
        // was and the angle at 10, which the release folds in at once.
        if (frame_t* f = unit_frame(u)) f->view2d.angle[i] += step;
        redraw(u, a);  // shows the angle
        return;
    case xyz_kind::view3D:
        if (frame_t* f = unit_frame(u)) f->view3d.angle[i] += step;
        redraw(u, a);
        return;
    case xyz_kind::joint_ab: {
        // The angle is assigned, not added to, because the matrix is folded at every step: a step
        // of 2 turns cm_3Dab by one more degree each time.
        float* r[] = {&joint_views.rx_3Dab, &joint_views.ry_3Dab, &joint_views.rz_3Dab};
        *r[i] = step * 0.5f;
        updatemat3Dab(a);
        break;
    }
    case xyz_kind::joint_tecto: {
        float* r[] = {&joint_views.rx_3Dcdef_all, &joint_views.ry_3Dcdef_all, &joint_views.rz_3Dcdef_all};
        *r[i] = step;  // folded at the release
        break;
    }
    }
    redraw(u, 't');
}

void take_step(xyz_unit& u) {
    if (u.info.rotation) rotate_step(u);
    else translate_step(u);
}

// The fold at the release of a rotate row.
void fold_rotation(xyz_unit& u, char a) {
    const int i = axis_index(a);
    if (i < 0) return;  // the row 's'
    switch (u.kind) {
    case xyz_kind::view2D:
        if (frame_t* f = unit_frame(u)) {
            // The fold reads the angle, so it must come before the zeroing; without the zeroing
            // the same turn would count twice. The picture already showed this turn, so no redraw
            // is needed.
            updatemat2D(f, a);
            f->view2d.angle[i] = 0.0f;
        }
        break;
    case xyz_kind::view3D:
        if (frame_t* f = unit_frame(u)) {
            updatemat3D(f, a);
            f->view3d.angle[i] = 0.0f;
        }
        break;
    case xyz_kind::joint_ab:
        // cm_3Dab turned at every repeat; this carries an angle that the
        // auto-rotation left on the axis into each frame's own rotation.
        each_ab_frame([&](frame_t* f) {
            updatemat3D(f, a);
            f->view3d.angle[i] = 0.0f;
        });
        break;
    case xyz_kind::joint_tecto:
        updatemat3Dcdef_all(a);
        // The turn enters cm_3Dcdef_all only at this point, so unlike the 2D and 3D views this one
        // is redrawn after the fold.
        redraw(u, 't');
        break;
    }
}

void start_repeat(xyz_unit& u, char letter, bool rotation, double step) {
    // Ends a repeat that is still running before info is overwritten; otherwise its id would be
    // lost and it could no longer be stopped.
    cleanup(u);
    if (pauses_auto_rotation(u)) interruptAutoRot(pause_window(u));
    u.info = workProcInfo{0, rotation, step, letter};
    // The first step does not wait for the idle call, so even a short click moves the view once.
    take_step(u);
    if (view_timers.add_idle) {
        // The idle call keeps the unit's address, so the unit must outlive the repeat, as the
        // global units do.
        xyz_unit* unit = &u;
        u.info.id = view_timers.add_idle([unit] { take_step(*unit); });
    }
}

}  // namespace

void setupTranslate(xyz_unit& u, char letter, int sign) {
    // strchr also finds the terminating null, so a zero letter has to be refused separately.
    if (!letter || !std::strchr(translate_letters(u), letter)) {
        XtWarning("Unknown axis for translate callback");
        return;
    }
    start_repeat(u, letter, false, 5.0 * sign);
}

void setupRotate(xyz_unit& u, char letter, int sign) {
    if (!letter || !std::strchr(rotate_letters(u), letter)) {
        XtWarning("Unknown axis for rotate callback");
        return;
    }
    double step = sign;  // a degree in 2D
    // The step is fixed at the press. With rot_scale 2 and sign -1 it is -2 degrees in a 3D view,
    // which the A+B unit halves to -1.
    if (letter == 's') step = sign * u.rot_scale_inc;
    else if (u.kind != xyz_kind::view2D) step = sign * u.rot_scale;
    start_repeat(u, letter, true, step);
}

void cleanup(xyz_unit& u) {
    // No repeat is running, so a second release changes nothing and does not resume the
    // auto-rotation again.
    if (!u.info.id) return;
    if (view_timers.remove_idle) view_timers.remove_idle(u.info.id);
    // The fold still needs the axis in info, so info is cleared only afterwards.
    if (u.info.rotation) fold_rotation(u, u.info.axis);
    u.info = workProcInfo{};
    if (pauses_auto_rotation(u)) resumeAutoRot(pause_window(u));
}

void reset_trans(xyz_unit& u) {
    // A repeat left running would move the view away again right after the reset.
    cleanup(u);
    switch (u.kind) {
    case xyz_kind::view2D:
        if (frame_t* f = unit_frame(u)) {
            f->view2d.user_t[0] = f->view2d.user_t[1] = 0.0f;
            f->view2d.n = 0.0f;
        }
        break;
    case xyz_kind::view3D:
        if (frame_t* f = unit_frame(u)) {
            // The 3D views return to stored home values, which need not be zero, unlike the 2D
            // view above.
            std::copy(f->view3d.user_t_home, f->view3d.user_t_home + 3, f->view3d.user_t);
            f->view3d.n = f->view3d.n_home;
        }
        break;
    case xyz_kind::joint_ab:
        each_ab_frame([](frame_t* f) {
            std::copy(f->view3d.user_t_home, f->view3d.user_t_home + 3, f->view3d.user_t);
            f->view3d.n = f->view3d.n_home;
        });
        break;
    case xyz_kind::joint_tecto:
        std::fill(joint_views.trans_3Dcdef_all, joint_views.trans_3Dcdef_all + 3, 0.0f);
        break;
    }
    redraw(u, 't');
}

void reset_rotate(xyz_unit& u) {
    // Must come first: it folds the pending angle into the rotation that is then replaced. In the
    // other order that angle would be added to the home rotation.
    cleanup(u);
    if (u.kind != xyz_kind::view2D) u.rot_scale = u.reset_rot_scale;
    switch (u.kind) {
    case xyz_kind::view2D:
        if (frame_t* f = unit_frame(u)) m4_store(m4_identity(), f->view2d.rot);
        break;
    case xyz_kind::view3D:
        if (frame_t* f = unit_frame(u)) std::copy(f->view3d.rot_home, f->view3d.rot_home + 16, f->view3d.rot);
        break;
    case xyz_kind::joint_ab:
        std::copy(joint_views.cm_3Dab_reset, joint_views.cm_3Dab_reset + 16, joint_views.cm_3Dab);
        break;
    case xyz_kind::joint_tecto:
        std::copy(joint_views.cm_3Dcdef_all_reset, joint_views.cm_3Dcdef_all_reset + 16, joint_views.cm_3Dcdef_all);
        break;
    }
    redraw(u, 't');
}

// Each of these binds a unit to the frame found at the time of the call, so a later change of
// frame needs another call. The joint units have no such setup because they look up their frames
// at every step.
void setup_xyzControls_2DmodelA() { xyz_2DmodelA.pm = current_frame(0); }
void setup_xyzControls_3DmodelA() { xyz_3DmodelA.pm = current_frame(0); }
void setup_xyzControls_2DmodelB() { xyz_2DmodelB.pm = current_frame(1); }
void setup_xyzControls_3DmodelB() { xyz_3DmodelB.pm = current_frame(1); }
void setup_xyzControls_2DmodelC() { xyz_2DmodelC.pm = slotC_frame1(); }
void setup_xyzControls_3DmodelC() { xyz_3DmodelC.pm = slotC_frame1(); }
