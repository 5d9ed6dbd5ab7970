// Alignment commands: the set-up of the global search (its status text is
// drawn before the search starts, from a 500 ms one-shot), the pick set-ups
// of the local and base-pair alignments, "Set to 'None'" and "to this
// frame".
#include "shell/alignment_commands.h"

#include <X11/Xlib.h>

#include "graphics/graphics_modes.h"
#include "graphics/view_timers.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/alignment.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"

namespace {

void run_global_alignment() {
    global_alignment();
    // The superposed view shows the result (the search leaves B aligned).
    if (current_frame(1) == pmB && pmB && pmB->aligned) slot_changed(1, slot_change::aligned);
}

void setup_global_alignment(Widget, XtPointer, XtPointer) {
    pmA = current_frame(0);
    pmB = current_frame(1);
    no_alignment();
    set_status_text(status_line::mode, "COMPUTING GLOBAL\nALIGNMENT");
    if (view_timers.add_timeout) {
        view_timers.add_timeout(500, run_global_alignment);
    } else {
        run_global_alignment();
    }
}

// Both alignments pick in the 2D views of A and B.
int show_pick_views(int armed) {
    if (armed && graphics_mode != 6) set_graphics_mode(6);
    return armed;
}

void align_to_this_frame(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int_or(client_data, 0);
    const bool several = slot >= 0 && slot < NSLOTS && nBPL[slot] >= 2;
    align_to_thisFrame(slot);
    if (several && main_window().menu_bar0) XBell(XtDisplay(main_window().menu_bar0), 50);
}

}  // namespace

int start_local_alignment_picks() { return show_pick_views(setup_local_alignment_picks()); }
int start_basepair_alignment_picks() { return show_pick_views(setup_basepair_alignment_picks()); }

void register_alignment_commands() {
    register_command("setup_global_alignment", setup_global_alignment);
    register_command("setup_local_alignment", [](Widget, XtPointer, XtPointer) { start_local_alignment_picks(); });
    register_command("setup_basepair_alignment",
                     [](Widget, XtPointer, XtPointer) { start_basepair_alignment_picks(); });
    register_command("no_alignment", [](Widget, XtPointer, XtPointer) { no_alignment(); });
    register_command("align_to_thisFrame", align_to_this_frame);
}
