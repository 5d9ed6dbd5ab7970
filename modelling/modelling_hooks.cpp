// Hooks of the model code served by the modelling code.
#include "modelling/modelling_hooks.h"

#include "model/geometry.h"
#include "model/model_files.h"
#include "model/ui_hooks.h"
#include "modelling/embedding.h"
#include "modelling/helix_submethod.h"
#include "modelling/centre_of_mass.h"
#include "modelling/nucleotides.h"
#include "modelling/pre_refine.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"

// The rebuild of a frame read from a 3DM file: spline, helical steps, atoms
// from the triads and the reset copies of the triads.
static void rebuild_3DM_frame(frame_t* frame) {
    do_splinefit(frame);
    make_helical_coords();
    update_all_nucs(frame);
    define_reset_triangles(frame);
}

// The 3D build of a frame fed by a genetic-algorithm run.
static int build_fed_frame(frame_t* frame) {
    if (!embed_2Din3D(frame, 0)) return 0;
    do_pre_refine(frame);
    center_of_mass(frame, 0);
    do_splinefit(frame);
    return 1;
}

void install_modelling_hooks() {
    hooks::build_3D = build_full_atom_model;
    hooks::build_fed_3D = build_fed_frame;
    hooks::frames_released = [](const frame_t* first, int n) {
        release_movie_frames(first, n);
        release_refine_frames(first, n);
        release_tinker_frames(first, n);
    };
    hooks::rebuild_3DM_frame = rebuild_3DM_frame;
}
