// One OpenGL selection pass at the pointer: a 5 x 5 pixel pick region
// under the view's own projection and model matrix, the items drawn under
// their names, the hit records read back. The 2D and 3D picks share it.
#pragma once

#include <functional>

#include "graphics/canvas.h"
#include "model/matrix4.h"

struct selection_hits {
    int hits;       // hit records of the pass; -1 when they overflowed the buffer
    unsigned name;  // the first name of the first record (when hits > 0)
};

// The view volume of a w x h area (ortho2D_matrix, ortho3D_matrix).
using view_volume = std::function<mat4(unsigned w, unsigned h)>;

// Runs the pass on the canvas (already current) at window pixel (mx, my),
// y downwards: viewport saved and set to the area, pick matrix times the
// volume on the projection stack, the model matrix on the model-view
// stack, items drawn (each after load_name), matrices and viewport restored.
selection_hits selection_pass(Canvas& c, const view_volume& volume, const float* model, int mx, int my,
                              const std::function<void(Canvas&)>& items);
