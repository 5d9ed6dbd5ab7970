// Start-up of the views in the interactive program.
#include "graphics/graphics_init.h"

#include "graphics/gl_canvas.h"
#include "graphics/graphics_modes.h"

Widget cb_autoRot_modelA = nullptr, cb_autoRot_modelB = nullptr, cb_autoRot_modelAB = nullptr,
       cb_autoRot_modelC = nullptr;

void init_graphics() {
    install_gl_canvases();
    defChildLists();
}
