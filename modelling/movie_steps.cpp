// The 2D-to-3D movie's rules.
#include "modelling/movie_steps.h"

#include "model/geometry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/embedding.h"
#include "modelling/frame_build.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/structure_edits.h"

namespace {
void show_frame_model(frame_t* f) {
    const int slot = slot_of(f);
    // A frame that belongs to no slot has no view to refresh, so nothing is announced.
    if (slot >= 0) slot_changed(slot, slot_change::frames_changed);
}
}  // namespace

void start_movie_words(frame_t* f) {
    if (!f) return;
    f->movie_mode = 1;
    f->movie_bp_step = 1;
    f->movie_stem_step = 0;
    f->movie_word = 0;
}

void movie_region_step(frame_t* f) {
    if (!f) return;
    // The two step words are set as a pair, one on and the other off, here and in movie_stem_step.
    f->movie_bp_step = 1;
    f->movie_stem_step = 0;
}

void movie_stem_step(frame_t* f) {
    if (!f) return;
    f->movie_bp_step = 0;
    f->movie_stem_step = 1;
}

int run_movie(frame_t* f) {
    if (!f || !embed_2Din3D(f, 1)) return 0;
    do_splinefit(f);
    show_frame_model(f);
    // The rebuild can pause and let other commands run, so the hold is tested along with the
    // result before f is used again.
    held_frame held(f);
    const int built = do_helixSubMethod(f);
    if (built && held) {
        finish_built_model(f);
        show_frame_model(f);
    }
    return built;
}

int restart_movie(frame_t* f) {
    if (!f) return 0;
    // The new rebuild takes the place of the paused one, which then returns
    // without touching the frame again.
    f->movie_mode = 1;
    return run_movie(f);
}

int finish_movie(frame_t* f) {
    if (!f) return 0;
    // Cleared before the build starts, so that it runs without the movie's pauses.
    f->movie_mode = 0;
    const int slot = slot_of(f);
    // A current frame is rebuilt through its slot; for another frame the build is called directly
    // and the change announced here.
    if (slot >= 0 && current_frame(slot) == f) return rebuild_current_3D(slot);
    if (!rebuild_3D_model(f)) return 0;
    show_frame_model(f);
    return 1;
}
