// Until the 3D drawing exists, the 3D windows are cleared and left empty.
#include "graphics/views_3d.h"

namespace {
void clear_window(Canvas& c) {
    if (!c.make_current()) return;
    c.viewport(0, 0, static_cast<int>(c.width()), static_cast<int>(c.height()));
    c.clear_color(0.0f, 0.0f, 0.0f, 0.0f);
    c.clear(true, false);
}
}  // namespace

int draw_struct(frame_t*, Canvas& c, int mode) {
    if (mode == 1) clear_window(c);
    return 1;
}

void view_scene3DAB(Canvas& c, char) {
    clear_window(c);
    c.swap_buffers();
}

void view_scene3DCDEF(Canvas& c, char) {
    clear_window(c);
    c.swap_buffers();
}

int AB_test(int, const frame_t*) { return 1; }
int CDEF_test(int, const frame_t*) { return 1; }
