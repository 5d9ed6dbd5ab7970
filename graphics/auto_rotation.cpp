// Auto-rotation ticks, the box choices, pause and resume.
#include "graphics/auto_rotation.h"

#include <algorithm>

#include "graphics/view_timers.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "graphics/views_joint.h"
#include "graphics/xyz_controls.h"
#include "model/model_store.h"

tecto_autorot_state tecto_autorot;

namespace {

constexpr float rock_amplitude = 40.0f;  // what choosing Rock or an axis sets
constexpr float tecto_step = 2.0f;       // degrees per tick of the tecto window

struct chain_state {
    int sign = 1;          // Rock direction; kept when Rock is chosen again
    bool pending = false;  // a tick is scheduled
};
chain_state chains[5];

int axis_index(char letter) {
    switch (letter) {
    case 'X': return 0;
    case 'Y': return 1;
    case 'Z': return 2;
    default: return -1;
    }
}

// The 3D arrow unit whose frame and window a single-model unit turns.
xyz_unit& bound_unit(autorot_unit u) {
    return u == autorot_A ? xyz_3DmodelA : u == autorot_B ? xyz_3DmodelB : xyz_3DmodelC;
}

bool single(autorot_unit u) { return u == autorot_A || u == autorot_B || u == autorot_C; }

bool turning(int mode) { return mode == 1 || mode == 2; }

void tick(autorot_unit u);

void schedule(autorot_unit u) {
    if (!view_timers.add_timeout) return;
    chains[u].pending = true;
    view_timers.add_timeout(autorot_tick_ms, [u] { tick(u); });
}

// True when the tick turned something (the chain goes on).
bool tick_single(autorot_unit u) {
    xyz_unit& x = bound_unit(u);
    frame_t* f = unit_frame(x);
    if (!f) return false;
    view_3d_rec& v = f->view3d;
    const int i = axis_index(v.axis);
    if (!turning(v.autorot_mode) || i < 0) return false;
    v.angle[i] += autorot_step(v.autorot_mode, v.angle[i], v.speed, v.amplitude, &chains[u].sign);
    view_scene3D(x.window, f, v.axis);
    return true;
}

bool takes_part(const frame_t* f) { return f && f->has_3D; }

// The A+B tick advances each frame's own angle as the single units do and
// turns the joint matrix by the same step, so the superposed picture turns.
bool tick_ab() {
    frame_t* a = current_frame(0);
    frame_t* b = current_frame(1);
    auto mode_is = [&](int m) {
        return (a && a->view3d.autorot_mode == m) || (b && b->view3d.autorot_mode == m);
    };
    const int mode = mode_is(1) ? 1 : mode_is(2) ? 2 : 0;
    frame_t* t = takes_part(b) ? b : takes_part(a) ? a : nullptr;  // the frame tested
    if (!mode || !t) return false;
    const int ti = axis_index(t->view3d.axis);
    if (ti < 0) return false;
    const float speed = (a ? a : b)->view3d.speed;
    const float step = autorot_step(mode, t->view3d.angle[ti], speed, t->view3d.amplitude,
                                    &chains[autorot_AB].sign);
    for (frame_t* f : {a, b}) {
        const int i = takes_part(f) ? axis_index(f->view3d.axis) : -1;
        if (i >= 0) f->view3d.angle[i] += step;
    }
    float* r[] = {&joint_views.rx_3Dab, &joint_views.ry_3Dab, &joint_views.rz_3Dab};
    *r[ti] = step;
    updatemat3Dab(t->view3d.axis);
    if (auto c = open_canvas(xyz_3DmodelAB.window)) view_scene3DAB(*c, 't');
    return true;
}

bool tick_tecto() {
    tecto_autorot_state& s = tecto_autorot;
    const int i = axis_index(s.axis);
    if (!turning(s.mode) || i < 0) return false;
    const float step = autorot_step(s.mode, s.angle, tecto_step, rock_amplitude, &chains[autorot_TECTO].sign);
    s.angle += step;
    float* r[] = {&joint_views.rx_3Dcdef_all, &joint_views.ry_3Dcdef_all, &joint_views.rz_3Dcdef_all};
    *r[i] = step;
    updatemat3Dcdef_all(s.axis);
    if (auto c = open_canvas(xyz_3DmodelTECTO.window)) view_scene3DCDEF(*c, 't');
    return true;
}

void tick(autorot_unit u) {
    chains[u].pending = false;
    bool go_on = false;
    if (single(u)) go_on = tick_single(u);
    else if (u == autorot_AB) go_on = tick_ab();
    else go_on = tick_tecto();
    if (go_on) schedule(u);
}

// A chain begins with a tick at once; while one is scheduled it carries on
// in the new mode instead, so a unit never runs two.
void start_chain(autorot_unit u) {
    if (!chains[u].pending) tick(u);
}

// The frames a unit's box sets: its bound frame, or A's and B's current.
template <class F>
void each_box_frame(autorot_unit u, F f) {
    if (single(u)) {
        if (frame_t* x = unit_frame(bound_unit(u))) f(x);
        return;
    }
    for (int s = 0; s < 2; s++) {
        if (frame_t* x = current_frame(s)) f(x);
    }
}

// The angle of the frame's axis starts from 0 in a narrower band.
void restart_band(frame_t* f) {
    f->view3d.amplitude = rock_amplitude;
    const int i = axis_index(f->view3d.axis);
    if (i >= 0) f->view3d.angle[i] = 0.0f;
}

void pause(frame_t* f) {
    if (!f) return;
    f->view3d.autorot_saved = f->view3d.autorot_mode;
    f->view3d.autorot_mode = 0;
}

void unpause(frame_t* f) {
    if (f) f->view3d.autorot_mode = f->view3d.autorot_saved;
}

}  // namespace

float autorot_step(int mode, float angle, float speed, float amplitude, int* sign) {
    if (mode == 1) return speed;
    if (mode != 2) return 0.0f;
    if (angle > amplitude) *sign = -1;
    else if (angle < -amplitude) *sign = 1;
    return *sign * speed;
}

void set_autoRotMode(autorot_unit u, int mode) {
    if (u == autorot_TECTO) {
        tecto_autorot.mode = mode;
        if (turning(mode)) start_chain(u);
        if (mode == 2) tecto_autorot.angle = 0.0f;
        return;
    }
    bool bound = false;
    each_box_frame(u, [&](frame_t* f) {
        f->view3d.autorot_mode = mode;
        bound = true;
    });
    if (!bound || !turning(mode)) return;
    // Rock's first tick runs before the band is set, so its step is undone.
    start_chain(u);
    if (mode == 2) each_box_frame(u, restart_band);
}

void set_autoRotAxis(autorot_unit u, char letter) {
    if (u == autorot_TECTO) {
        tecto_autorot.axis = letter;
        tecto_autorot.angle = 0.0f;
        return;
    }
    each_box_frame(u, [letter](frame_t* f) {
        f->view3d.axis = letter;
        restart_band(f);
    });
}

void reset_autoRotMode_modelA() { start_chain(autorot_A); }
void reset_autoRotMode_modelB() { start_chain(autorot_B); }
void reset_autoRotMode_modelAB() { start_chain(autorot_AB); }

void interruptAutoRot(int window) {
    if (window == 5 || window == 2) pause(current_frame(0));
    if (window == 5 || window == 4) pause(current_frame(1));
}

void resumeAutoRot(int window) {
    if (window == 5) {
        // The A+B chain turns both frames in the window that shows them; the
        // single-model chains would advance the same angles a second time
        // and draw windows that this layout hides.
        unpause(current_frame(0));
        unpause(current_frame(1));
        reset_autoRotMode_modelAB();
    } else if (window == 2) {
        unpause(current_frame(0));
        reset_autoRotMode_modelA();
    } else if (window == 4) {
        unpause(current_frame(1));
        reset_autoRotMode_modelB();
    }
}

void change_autoRotSpeed(int sign) {
    frame_t* f = unit_frame(xyz_3DmodelB);
    if (!f) return;
    float& s = f->view3d.speed;
    s = sign > 0 ? std::min(s + 1.0f, 10.0f) : std::max(s - 1.0f, 1.0f);
}

void change_autoRotAmplitude(int sign) {
    frame_t* f = unit_frame(xyz_3DmodelB);
    if (!f) return;
    float& a = f->view3d.amplitude;
    a = sign > 0 ? std::min(a + 5.0f, 90.0f) : std::max(a - 5.0f, 10.0f);
}
