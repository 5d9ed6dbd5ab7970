// The loop refinement box.
#include "controlboxes/loop_refine_box.h"

#include <cstring>
#include <string>

#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/refine_box_kit.h"
#include "controlboxes/side_panel.h"
#include "model/file_io.h"
#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/loop_refine.h"
#include "modelling/tinker_job.h"
#include "shell/text_pane.h"

namespace {

// Refines the loops of a frame on a working copy, driven by a box of buttons. Opening makes the
// copy and gathers what the run needs; do_start then calls minimize_loops, during which the step,
// skip and automatic buttons only leave requests with the loop stepper. Accept keeps the copy and
// leaves by the same way as cancel. One static state holds the copy, the run state and the
// buttons, and apply() must follow a change of the run state before the buttons show it.
Widget form_refineLoops = nullptr;

using B = refine_button;

struct loop_box_state {
    refine_working_copy wc;
    refine_run_state run{refine_flavour::loops};
    refine_buttons buttons;
    Widget pdb_button = nullptr;  // the second file button, with the first
    bool ran = false;             // a run was started: its job files are to go
    bool job_running = false;     // a loop's job is under way
};
loop_box_state box;

const char* const prompt = "LOOP REFINEMENT\nunrefined: white\ncurrent: green\nrefining: red\nrefined: yellow";

// The second file button is set by hand, because the list given to find() pairs the results entry
// with the sander_out button alone. Both thus follow the same condition.
void apply() {
    box.buttons.apply(box.run);
    if (box.pdb_button) XtSetSensitive(box.pdb_button, box.run.on(B::results));
}

void toggled(Widget w, XtPointer, XtPointer call_data) {
    const auto* cbs = static_cast<const XmToggleButtonCallbackStruct*>(call_data);
    frame_t* pm = box.wc.copy;
    // A radio box also reports the toggle that goes off. Only the one switched on sets the word,
    // and without a working copy there is nothing to set.
    if (!cbs || !cbs->set || !pm) return;
    if (std::strcmp(XtName(w), "button_0") == 0) pm->loop_word = 0;
    else if (std::strcmp(XtName(w), "button_1") == 0) pm->loop_word = 1;
}

// The current loop's job file in the text pane, read-only.
void show_loop_file(const char* ext) {
    set_text_pane(30, 80, false);
    // The path is built from current_loop at the moment of the press, so the same button can show
    // another loop's file later in the run.
    const std::string path = tinker_job_file(tinker_refine_job(nullptr, loop_base(current_loop)), ext);
    if (!is_regular_file(path)) {
        confirm_msg("No file '" + path + "' yet.");
        return;
    }
    show_text_file(path);
}

void do_start(Widget, XtPointer, XtPointer) {
    frame_t* pm = box.wc.copy;
    if (!pm || box.run.phase() != refine_phase::ready) return;
    // Both words start at zero: a loop_quit left over from before would end this function ahead of
    // the spline fit.
    pm->loop_step = pm->loop_quit = 0;
    const unsigned ticket = box.run.start();
    apply();
    box.ran = true;
    minimize_loops();
    // Buttons work while minimize_loops runs, so quit may have released the copy that pm points
    // to. The ticket tells this run from a later one, and both tests must come before pm is used
    // again.
    if (!box.run.current(ticket) || !box.wc.copy) return;
    if (pm->loop_quit) {
        pm->loop_quit = 0;
        return;
    }
    // The splines are fitted to the refined copy before the change is reported, so that whoever
    // answers the report finds them in step with the new positions.
    do_splinefit(pm);
    slot_changed(1, slot_change::frames_changed);
    box.run.finish(0);
    apply();
}

void do_loop_step(Widget, XtPointer, XtPointer) { loop_stepper().request_step(); }
void do_skip_loop_step(Widget, XtPointer, XtPointer) { loop_stepper().request_skip(); }
void do_automatic(Widget, XtPointer, XtPointer) { loop_stepper().request_automatic(); }
// The result and the input of the current loop's job.
void do_output_data(Widget, XtPointer, XtPointer) { show_loop_file(".tinker.pdb_2"); }
void do_pdb_data(Widget, XtPointer, XtPointer) { show_loop_file(".tinker.pdb"); }

void do_accept(Widget, XtPointer, XtPointer) {
    if (frame_t* pm = box.wc.copy) {
        // Lowered before the copy is accepted, so that the word is not carried along; pm is not
        // used after that call.
        pm->loop_refine_shown = 0;
        accept_working_copy(box.wc);
        confirm_msg("Loop Refinement ACCEPTED");
    }
    // Accepting shares its way out with cancel: the loops are freed, the run is closed and the job
    // files go. This also happens when there was no copy to accept.
    quit_refineLoop(nullptr, nullptr, nullptr);
}

void createControlbox_refineLoops() {
    Widget type_row = nullptr;
    box_row type = radio_row("refineType", "    Refine Type", {"MIN-MD-MIN", "SIM ANNEAL"}, 0, toggled, nullptr);
    // create_box_form fills type_row through this pointer, and the separator needs it as its
    // parent, so the separator can only be made after the form.
    type.row_out = &type_row;
    box_row buttons = button_row("rowcolumn",
                                 {{"start", do_start},
                                  {"do current loop", do_loop_step},
                                  {"skip current loop", do_skip_loop_step},
                                  {"do all remaining", do_automatic},
                                  {"read sander_out file", do_output_data},
                                  {"read input PDB file", do_pdb_data},
                                  {"accept & terminate", do_accept},
                                  {"cancel", quit_refineLoop}},
                                 0);
    buttons.top_offset = buttons.bottom_offset = 5;
    buttons.side_offset = 10;
    buttons.to_bottom = true;
    form_refineLoops = create_box_form("form_refineLoops", {type, buttons});
    XtVaCreateManagedWidget("sep0", xmSeparatorWidgetClass, type_row, nullptr);
    // The buttons are looked up by widget name, so these strings must stay the same as the labels
    // given to button_row above.
    box.buttons.find(form_refineLoops, {{B::start, "start"},
                                        {B::step, "do current loop"},
                                        {B::skip, "skip current loop"},
                                        {B::automatic, "do all remaining"},
                                        {B::accept, "accept & terminate"},
                                        {B::cancel, "cancel"},
                                        {B::results, "read sander_out file"}});
    // The leading asterisk lets Xt find the button at any depth below the form.
    box.pdb_button = XtNameToWidget(form_refineLoops, "*read input PDB file");
}

void setup_refineLoop(int*) {
    if (!form_refineLoops) createControlbox_refineLoops();
    box.ran = false;
    box.job_running = false;
    // The file buttons are off while a loop's job runs, on after it.
    loop_stepper().set_watch([](int, part_state s) {
        const bool now = s == part_state::refining;
        // A report of another state matters only as the end of a job. For refining followed by
        // refined, job_running goes true and then false, and the buttons are updated twice;
        // further reports without a job are dropped here.
        if (!now && !box.job_running) return;
        box.job_running = now;
        box.run.part_running(now);
        apply();
    });
    frame_t* pm = make_working_copy(box.wc);
    // Without a copy the run is not opened, so do_start finds nothing to work on.
    if (!pm) return;
    pm->nloops = 0;
    current_loop = 0;
    show_working_copy();
    pm->loop_movie = 1;
    box.run.open();
    apply();
    get_loop_space();
    pm->loop_refine_shown = 1;
}

int loops_usable(int slot) {
    const frame_t* a = current_frame(0);
    // Level 2 is the subset level. It is read from model A whatever slot is asked about; the other
    // conditions are left to refine_usable.
    if (a && a->level == 2) {
        confirm_msg("This loop routine not\napplicable at SUBSET level!");
        return 0;
    }
    return refine_usable(slot);
}

}  // namespace

void refine_loops(Widget, XtPointer, XtPointer) {
    controlbox_spec spec;
    spec.setup = setup_refineLoop;
    spec.form = &form_refineLoops;
    spec.quit = quit_refineLoop;
    spec.prompt = prompt;
    spec.layout[0] = 8;
    spec.quit_first = true;
    spec.both_models = true;
    spec.usable = loops_usable;
    open_controlbox(spec, 0);
    slot_changed(1, slot_change::superposed);
}

void quit_refineLoop(Widget, XtPointer, XtPointer) {
    if (frame_t* pm = box.wc.copy) pm->loop_quit = 1;
    // The count is taken before free_loops, since the job file names below are built from the loop
    // indices: with 3 loops the files of 0, 1 and 2 are removed.
    const int n = static_cast<int>(loops.size());
    free_loops();
    box.run.close();
    close_refine_box(box.wc);
    if (box.ran)
        for (int i = 0; i < n; i++) remove_refine_job_files(loop_base(i).c_str());
    // Cleared so that a second quit does not go through the job files again.
    box.ran = false;
}
