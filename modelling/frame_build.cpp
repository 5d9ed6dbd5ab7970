// 3D models built through the 3D build's entry.
#include "modelling/frame_build.h"

#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/build3d.h"
#include "modelling/centre_of_mass.h"
#include "modelling/nuc_show_mode.h"

namespace {

int build(frame_t* f, const build_options& options) {
    const build_report report = build_3d_model(f, options);
    // Warnings are shown before the result is tested, so a failed build still tells what it
    // reported.
    for (const std::string& w : report.warnings) confirm_msg(w);
    if (!report.built) return 0;
    center_of_mass(f, f->branch_stem);
    do_splinefit(f);
    return 1;
}

}  // namespace

int build_full_atom_model(frame_t* f) {
    if (!build(f, {})) return 0;
    set_nucShowMode(f, 4);
    return 1;
}

int rebuild_3D_model(frame_t* f) { return build(f, {}); }

void finish_built_model(frame_t* f) {
    build_options options;
    // Starts the build from the helices the frame already holds, instead of placing them anew.
    options.from_helices = true;
    // The result is dropped: after a failure the centre of mass and spline are simply not renewed.
    build(f, options);
}
