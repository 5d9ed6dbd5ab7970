// What the refinement boxes share on screen: their buttons made sensitive
// by the run state, the working copy shown superposed on model A, and the
// common end of quitting.
#pragma once

#include <array>
#include <initializer_list>
#include <utility>

#include <X11/Intrinsic.h>

#include "modelling/refine_run_state.h"
#include "modelling/refine_working_copy.h"

// A box's buttons (or button rows) by role; roles a box lacks stay null.
struct refine_buttons {
    std::array<Widget, refine_button_count> w{};
    Widget& operator[](refine_button b) { return w[static_cast<int>(b)]; }
    // The form's buttons of those names take those roles.
    void find(Widget form, std::initializer_list<std::pair<refine_button, const char*>> roles);
    // Every button made sensitive as the state says.
    void apply(const refine_run_state& run) const;
};

// Whether model A has a 3D model to refine; else "NO 3D Model loaded!".
int model_A_refinable();
// The same, and whether the working copy may take slot B (a model there is
// replaced only after the loaders' question).
int refine_usable(int slot);

// The working copy in view: the frame browser of slot B (one frame: the
// side panel and mode text emptied), then the program is told
// (slot_change::working_copy).
void show_working_copy();
// The bell, at half volume.
void refine_bell();

// Removes the files of the work folder's job `base` by their names.
void remove_refine_job_files(const char* base);

// The common end of a quit: slot B emptied when it holds the box's copy,
// the side panel emptied with the recorded quit function and the mode
// text, and the program told (slot_change::working_copy_done).
void close_refine_box(refine_working_copy& wc);
