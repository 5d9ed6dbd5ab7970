// 2D drawing of a frame.
#include "graphics/draw_2d.h"

#include "model/frame.h"

const float whitevec[3] = {1, 1, 1}, redvec[3] = {1, 0, 0}, greenvec[3] = {0, 1, 0}, bluevec[3] = {0, 0, 1},
            yellowvec[3] = {1, 1, 0}, magentavec[3] = {1, 0, 1}, cyanvec[3] = {0, 1, 1}, blackvec[3] = {0, 0, 0};
float sbl = 2.97f;

int drawpix(frame_t* f, Canvas& c, int mode) {
    if (!f || !f->has_2D || mode != 1 || !c.make_current()) return 1;
    return 1;
}

void printString(Canvas& c, const std::string& text) { c.draw_string(text); }
