// Start-up of the views in the interactive program.
#include "graphics/graphics_init.h"

#include "graphics/gl_canvas.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"

Widget cb_autoRot_modelA = nullptr, cb_autoRot_modelB = nullptr, cb_autoRot_modelAB = nullptr,
       cb_autoRot_modelC = nullptr;

namespace {

void install_model_hooks() {
    hooks::refresh_2DmodelA = refresh_2DmodelA;
    hooks::refresh_2DmodelB = refresh_2DmodelB;
    hooks::refresh_3DmodelA = refresh_3DmodelA;
    hooks::refresh_3DmodelB = refresh_3DmodelB;
    hooks::refresh_scene = refresh_scene;
    hooks::set_graphics_mode = set_graphics_mode;
    hooks::rescale2D = [](int window, frame_t* f) { rescale2D(window, f); };
    hooks::rescale3D = [](int window, frame_t* f) { rescale3D(window, f); };
    hooks::rescale_pdb3D = [](int window, frame_t* f) { rescale_pdb3D(window, f); };
    hooks::view_scene2D = [](int window, frame_t* f) { view_scene2D(window, f, 't'); };
    hooks::show_frame3D = [](frame_t* f) { view_scene3D(f == current_frame(0) ? 2 : 4, f, 't'); };
    hooks::refresh_3DmodelAB = [] {
        if (auto c = open_canvas(5)) view_scene3DAB(*c, 't');
    };
}

}  // namespace

void init_graphics() {
    install_gl_canvases();
    defChildLists();
    install_model_hooks();
}
