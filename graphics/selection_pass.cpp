// The selection pass shared by the 2D and 3D picks.
#include "graphics/selection_pass.h"

#include "graphics/views.h"

namespace {
// Of the 100 words only the first 10 are handed to GL: room for two hit
// records of one name, so a third hit overflows (and counts as a miss).
unsigned buffer[100];
constexpr int buffer_used = 10;
constexpr double pick_size = 5.0;
}  // namespace

selection_hits selection_pass(Canvas& c, const view_volume& volume, const float* model, int mx, int my,
                              const std::function<void(Canvas&)>& items) {
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    const int vport[4] = {0, 0, static_cast<int>(w), static_cast<int>(h)};
    buffer[0] = buffer[3] = 0;
    c.select_buffer(buffer, buffer_used);
    c.render_mode(render_kind::select);
    c.init_names();
    c.push_name(0);

    c.matrix_mode(matrix_kind::projection);
    c.push_matrix();
    c.load_identity();
    c.mult_matrix(m4_pick(mx, static_cast<double>(h) - my, pick_size, pick_size, vport).data());
    c.mult_matrix(volume(w, h).data());
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    c.mult_matrix(model);

    items(c);

    c.matrix_mode(matrix_kind::modelview);
    c.pop_matrix();
    const int hits = c.render_mode(render_kind::render);
    c.matrix_mode(matrix_kind::projection);
    c.pop_matrix();
    c.matrix_mode(matrix_kind::modelview);
    c.pop_attrib();
    return {hits, hits > 0 ? buffer[3] : 0u};
}
