// The rules of the 2D-to-3D movie: the helix sub-method rebuilds the flat
// embedding region by region, pausing (in the program's local wait) after
// a region while the region step is set and after a stem while the stem
// step is set; the movie box's buttons set the words and finish the model.
#pragma once

#include "model/frame.h"

// Movie words at the start: movie_mode 1, the region step 1, the stem step
// and the abort request 0.
void start_movie_words(frame_t* frame);
// "Region step": the next pause after the next region. "Stem step": after
// the current stem is finished.
void movie_region_step(frame_t* frame);
void movie_stem_step(frame_t* frame);

// The movie on the frame: the flat embedding (embed_2Din3D(frame, 1)) and
// its spline, shown (slot_change::frames_changed), then the helix
// sub-method with its pauses. When the rebuild ends by itself the atoms and
// spline are refreshed and shown. Returns what do_helixSubMethod returned
// (0: abandoned at a pause, or no model).
int run_movie(frame_t* frame);

// "Reset": movie_mode 0 (the paused rebuild finishes without pausing once
// it has control again), then the movie runs again from a fresh flat
// embedding with movie_mode 1, nested in the pause.
int restart_movie(frame_t* frame);

// "Do Remaining": movie_mode 0, and the model built as Automatic builds it
// (rebuild_current_3D when the frame is its slot's current one; else the
// same build of the frame, shown as changed). The paused rebuild is
// abandoned and touches the frame no more. Returns 1 when a model was built.
int finish_movie(frame_t* frame);
