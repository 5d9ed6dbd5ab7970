// Window pixels of the 2D and 3D views' drawing.
#include "gui_support/xvfb_view_pixels.h"

#include <cmath>

#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "gui_support/xvfb_harness.h"
#include "model/layout_2d.h"
#include "model/matrix4.h"
#include "shell/main_window.h"

namespace {

// Maps the projected range -1..1 to 0..w and 0..h, then flips y because window rows count
// downwards. In a 200 x 100 window, (0, 0.5) becomes x = 100 and y = 100 - 75 = 25.
pixel window_pixel(const mat4& m, unsigned w, unsigned h, float x, float y, float z) {
    const auto ndc = m4_apply(m, x, y, z);
    return {static_cast<int>(std::lround((ndc[0] + 1.0f) * 0.5f * w)),
            static_cast<int>(h) - static_cast<int>(std::lround((ndc[1] + 1.0f) * 0.5f * h))};
}

// Waits until the drawing area shows pixels after refresh(), then the size
// of the window's canvas.
bool window_size(Widget area, int window, void (*refresh)(), unsigned* w, unsigned* h) {
    // The refresh is repeated on each try, since a drawing request made before the window is
    // viewable may show nothing. The pixel width stays 0 until then.
    if (!wait_until([&] {
            refresh();
            return window_pixels(area).width > 0;
        }))
        return false;
    auto c = open_canvas(window);
    if (!c) return false;
    *w = c->width();
    *h = c->height();
    return true;
}

}  // namespace

// The size enters both the projection and the final scaling, so w and h must be those of the
// window that is pressed or checked.
pixel pixel_of(const frame_t* f, unsigned w, unsigned h, float x, float y) {
    return window_pixel(m4_mul(ortho2D_matrix(f, w, h), m4_from(f->view2d.model)), w, h, x, y, 0.0f);
}

pixel letter_of(const frame_t* f, unsigned w, unsigned h, int k) {
    return pixel_of(f, w, h, f->xy[k][0], f->xy[k][1]);
}

// k counts from 1, while the sequence counts from 0. The offset s is half the letter's size, 0.3 *
// xrob_eqlen. With model y upwards, A starts at the lower left, C and G at the upper right, the
// others at the upper left.
pixel stroke_of(const frame_t* f, unsigned w, unsigned h, int k) {
    const float s = xrob_eqlen * 0.6f / 2.0f;
    float dx = -s, dy = s;  // U, V
    switch (f->sequence[k - 1]) {
    case 'A': dy = -s; break;
    case 'C':
    case 'G': dx = s; break;
    default: break;
    }
    return pixel_of(f, w, h, f->xy[k][0] + dx, f->xy[k][1] + dy);
}

// Integer halving drops a fraction: x values 10 and 13 give 11.
pixel between_bases(const frame_t* f, unsigned w, unsigned h, int a, int b) {
    const pixel p = letter_of(f, w, h, a);
    const pixel q = letter_of(f, w, h, b);
    return {(p.x + q.x) / 2, (p.y + q.y) / 2};
}


// p must point to three floats, x, y and z, in the frame's model coordinates.
pixel pixel_of_3D(const frame_t* f, unsigned w, unsigned h, const float* p) {
    return window_pixel(m4_mul(ortho3D_matrix(f, w, h), m4_from(f->view3d.model)), w, h, p[0], p[1], p[2]);
}

bool model_A_2D_window_size(unsigned* w, unsigned* h) {
    return window_size(main_window().glw01, 1, refresh_2DmodelA, w, h);
}
bool model_A_3D_window_size(unsigned* w, unsigned* h) {
    return window_size(main_window().glw02, 2, refresh_3DmodelA, w, h);
}
