// Window pixels of the 2D view's drawing.
#include "gui_support/xvfb_view_pixels.h"

#include <cmath>

#include "graphics/views.h"
#include "model/layout_2d.h"
#include "model/matrix4.h"

pixel pixel_of(const frame_t* f, unsigned w, unsigned h, float x, float y) {
    const mat4 m = m4_mul(ortho2D_matrix(f, w, h), m4_from(f->view2d.model));
    const auto ndc = m4_apply(m, x, y, 0.0f);
    return {static_cast<int>(std::lround((ndc[0] + 1.0f) * 0.5f * w)),
            static_cast<int>(h) - static_cast<int>(std::lround((ndc[1] + 1.0f) * 0.5f * h))};
}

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

pixel between_bases(const frame_t* f, unsigned w, unsigned h, int a, int b) {
    const pixel p = pixel_of(f, w, h, f->xy[a][0], f->xy[a][1]);
    const pixel q = pixel_of(f, w, h, f->xy[b][0], f->xy[b][1]);
    return {(p.x + q.x) / 2, (p.y + q.y) / 2};
}
