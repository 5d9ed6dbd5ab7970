// The 2D-to-3D commands and the movie box.
#include "controlboxes/movie_box.h"

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "model/box_binding.h"
#include "modelling/movie_steps.h"
#include "modelling/structure_edits.h"
#include "shell/command_registry.h"

namespace {

Widget form_2Dto3D = nullptr;

struct movie_box_state {
    box_binding bound;   // the slot and frame the buttons act on
    held_frame running;  // the frame whose movie runs (paused) now
};
movie_box_state movie_box;

void createControlbox_2Dto3D() {
    box_row buttons = button_row("rowcolumn",
                                 {{"Region step", do_basepair_step},
                                  {"Stem step", do_stem_step},
                                  {"Reset", do_reset},
                                  {"Do Remaining", do_automatic},
                                  {"Quit", quit_2Dto3D}},
                                 0);
    buttons.top_offset = buttons.bottom_offset = 5;
    buttons.side_offset = 10;
    buttons.to_bottom = true;
    form_2Dto3D = create_box_form("form_2Dto3D", {buttons});
}

// The set-up of the Movie command: the words are set before the open box's
// quit function runs, so that when that is this box it completes the newly
// chosen frame, whose movie then runs without pauses.
void setup_movie(int* slot) {
    setup_2Dto3D(slot);
    start_movie_words(movie_box.bound.get());
}

const controlbox_spec& movie_spec() {
    static const controlbox_spec box = [] {
        controlbox_spec b;
        b.setup = setup_movie;
        b.form = &form_2Dto3D;
        b.quit = quit_2Dto3D;
        b.prompt = "2D->3D\nMovie Mode";
        b.layout[0] = 1;  // the 3D window alone
        b.layout[1] = 4;
        return b;
    }();
    return box;
}

}  // namespace

void setup_2Dto3D(int* slot) {
    movie_box.bound.bind(slot ? *slot : -1);
    if (!form_2Dto3D) createControlbox_2Dto3D();
}

void wind_auto_mode(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if (slot == 0 || slot == 1) rebuild_current_3D(slot);
}

void wind_movie_mode(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    open_controlbox(movie_spec(), slot);
    frame_t* f = movie_box.bound.get();
    if (!f) return;
    movie_box.running = f;
    run_movie(f);
}

void do_basepair_step(Widget, XtPointer, XtPointer) { movie_region_step(movie_box.bound.get()); }

void do_stem_step(Widget, XtPointer, XtPointer) { movie_stem_step(movie_box.bound.get()); }

void do_reset(Widget, XtPointer, XtPointer) {
    frame_t* f = movie_box.bound.get();
    if (!f) return;
    movie_box.running = f;
    restart_movie(f);
}

void do_automatic(Widget, XtPointer, XtPointer) {
    frame_t* f = movie_box.bound.get();
    if (!f) return;
    // The paused movie of another frame (the box was bound anew) is
    // finished too: left paused, it would wait for a button that no longer
    // reaches it.
    frame_t* other = movie_box.running.get();
    movie_box.running = nullptr;
    if (other && other != f && other->movie_mode) finish_movie(other);
    finish_movie(f);
}

void quit_2Dto3D(Widget, XtPointer, XtPointer) {
    do_automatic(nullptr, nullptr, nullptr);
    close_controlbox(nullptr);
}
