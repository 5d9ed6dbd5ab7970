// Hooks of the model code served by the modelling code.
#include "modelling/modelling_hooks.h"

#include "model/ui_hooks.h"
#include "modelling/embedding.h"
#include "modelling/helix_submethod.h"

void install_modelling_hooks() {
    hooks::build_3D = build_full_atom_model;
    hooks::frames_released = release_movie_frames;
}
