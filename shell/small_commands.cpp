// Snapshot, BPL description, Recompute Center-of-Mass, the menu-bar lock
// and the rows that answer with a message or with nothing.
#include "shell/small_commands.h"

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/child_program.h"
#include "modelling/structure_levels.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"
#include "shell/text_pane.h"

// Small menu jobs, with register_small_commands at the end binding command names to them. The two
// slot commands read their slot from the client data, check that there is something to work on,
// and pass the work to the text pane or to the level and view code. The snapshot runs as a child
// process and is waited for. The menu-bar lock is a pair of plain functions with no command name
// here.
void snapshot_cmnd() {
    child_run run;
    run.program = "snapshot";
    const child_status st = run_child(run);
    if (st.end == child_end::not_started) confirm_msg(child_failure("snapshot", st, 0));
}

std::string bpl_description_text(int slot) {
    std::string text;
    if (slot < 0 || slot >= NSLOTS) return text;
    const std::vector<std::string>& lines = BPL_description[slot];
    // Lines are joined as stored, with nothing put between them, up to the first empty string or
    // 60 lines: {"a", "", "b"} gives "a".
    for (size_t k = 0; k < lines.size() && k < 60 && !lines[k].empty(); k++) text += lines[k];
    return text;
}

void lock_menubars() {
    const main_window_widgets& m = main_window();
    // A bar whose widget is null is passed over. No count is kept, so one unlock undoes several
    // locks.
    for (Widget bar : {m.menubar01, m.menubar02, m.menubar03, m.menubar04}) {
        if (bar) XtSetSensitive(bar, False);
    }
}

void unlock_menubars() {
    const main_window_widgets& m = main_window();
    for (Widget bar : {m.menubar01, m.menubar02, m.menubar03, m.menubar04}) {
        if (bar) XtSetSensitive(bar, True);
    }
}

namespace {

void bpl_description(int slot) {
    const std::string text = bpl_description_text(slot);
    if (text.empty()) {
        confirm_msg("No BPL description available!");
        return;
    }
    // Read-only, 11 rows of 72 columns, until DONE.
    set_text_pane(11, 72, false);
    show_text(text);
}

// The 3D view turns about the centre of what it shows; it is drawn at once
// with the new centre and fit.
void recompute_com(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || !f->has_3D) return;
    // Slot 0 is drawn in window 2; any other slot value goes to window 4.
    const int window = slot == 0 ? 2 : 4;
    // Must come before the redraw, which would otherwise still show the old centre.
    level_center_of_mass(f);
    if (f->level == 2) rescale_subset3D(window, f);
    else rescale3D(window, f);
    refresh_scene();
}

void not_operational(Widget, XtPointer, XtPointer) { confirm_msg("Not operational yet!"); }
void does_nothing(Widget, XtPointer, XtPointer) {}

}  // namespace

void register_small_commands() {
    register_command("snapshot_cmnd", [](Widget, XtPointer, XtPointer) { snapshot_cmnd(); });
    register_command("bpl_description", [](Widget, XtPointer c, XtPointer) { bpl_description(client_int(c)); });
    register_command("recompute_com", [](Widget, XtPointer c, XtPointer) { recompute_com(client_int(c)); });
    register_command("align_to_concensusFrame", not_operational);
    register_command("align_to_minEnergyFrame", not_operational);
    // Bound to an empty handler: choosing one of these changes nothing and shows no message.
    for (const char* name : {"seqgrp_descpn", "seq_descpn", "bpl_descpn", "model_descpn", "redefineSegment",
                             "insertSegment", "cutSegment"}) {
        register_command(name, does_nothing);
    }
}
