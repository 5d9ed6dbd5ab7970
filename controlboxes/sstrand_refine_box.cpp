// The single-strand refinement box.
#include "controlboxes/sstrand_refine_box.h"

#include <cstring>

#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/refine_box_kit.h"
#include "controlboxes/side_panel.h"
#include "graphics/overlays_3d.h"
#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/nuc_show_mode.h"
#include "modelling/sstrand_global_refine.h"
#include "modelling/sstrand_refine.h"

namespace {

// Runs the refinement of single strands on a working copy in slot B. An opener notes the context
// and open_box passes the spec to open_controlbox, whose call to setup makes the copy and opens
// the run state. Start chooses a strand flow by context and level and stays inside it until the
// strands are done, while the step, skip and automatic buttons leave requests with the stepper.
// Accept hands the copy over and then leaves through the same quit function as Cancel, which ends
// the run and removes the job files.
Widget form_refineSStrand = nullptr;
int refineSStrand_globalContext_flag = 0;  // the context an opener asks for: 0 local, 1 global

using B = refine_button;

struct sstrand_box_state {
    sstrand_run strand_run;  // the strands, counts and gradient the runs are handed
    refine_working_copy wc;
    refine_run_state run{refine_flavour::local_strands};
    refine_buttons buttons;
    Widget sstrand_refine_mode = nullptr;  // the gradient row
    Widget radio = nullptr;
    bool ran = false;     // a run was started: its job files are to go
    bool global = false;  // the context the box was set up in
};
sstrand_box_state box;

const char* const local_prompt = "SSTRAND REFINEMENT\nunrefined: white\ncurrent: green\nrefining: red\nrefined: yellow";
const char* const global_prompt = "GC SStrand REFINE\nunrefined: white\nrefining: red\nrefined: yellow";

// The open box's context (an opener sets the flag before the quit of the
// box it replaces runs).
bool global() { return box.global; }

void apply() { box.buttons.apply(box.run); }

void toggled(Widget w, XtPointer, XtPointer call_data) {
    const auto* cbs = static_cast<const XmToggleButtonCallbackStruct*>(call_data);
    // A radio row also reports the toggle that goes off; only the one switched on may set the
    // gradient.
    if (!cbs || !cbs->set) return;
    if (std::strcmp(XtName(w), "button_0") == 0) box.strand_run.rms_grad = 1.0f;
    else if (std::strcmp(XtName(w), "button_1") == 0) box.strand_run.rms_grad = 0.1f;
}

void do_start(Widget, XtPointer, XtPointer);
// While a run is paused, do_start has not returned yet, so this handler and the next only leave a
// request and return.
void do_sstrand_step(Widget, XtPointer, XtPointer) { sstrand_stepper().request_step(); }
void do_skip_sstrand_step(Widget, XtPointer, XtPointer) { sstrand_stepper().request_skip(); }
void do_automatic(Widget, XtPointer, XtPointer);
void do_accept(Widget, XtPointer, XtPointer);

void createControlbox_refineSStrand() {
    box_row mode = radio_row("refineMode", "  Terminal RMS Grad", {"COARSE (1.0)", "FINE   (0.1)"}, 0, toggled,
                             &box.radio);
    mode.row_out = &box.sstrand_refine_mode;
    Widget snf = nullptr;
    box_row gap = label_row("SNF", nullptr);
    gap.row_out = &snf;
    box_row buttons = button_row("rowcolumn",
                                 {{"start", do_start},
                                  {"do current sstrand", do_sstrand_step},
                                  {"skip current sstrand", do_skip_sstrand_step},
                                  {"do all remaining", do_automatic},
                                  {"accept & terminate", do_accept},
                                  {"Cancel", quit_refineSStrand}},
                                 0);
    buttons.top_offset = buttons.bottom_offset = 5;
    buttons.side_offset = 10;
    buttons.to_bottom = true;
    form_refineSStrand = create_box_form("form_refineSStrand", {mode, gap, buttons});
    // The separators are added after create_box_form because that call fills in the row widgets
    // they are put into.
    XtVaCreateManagedWidget("sep0", xmSeparatorWidgetClass, box.sstrand_refine_mode, nullptr);
    XtVaCreateManagedWidget("sep1", xmSeparatorWidgetClass, snf, nullptr);
    // The buttons are found by the names they were made with, so a label changed in the row above
    // must be changed here too.
    box.buttons.find(form_refineSStrand, {{B::start, "start"},
                                          {B::step, "do current sstrand"},
                                          {B::skip, "skip current sstrand"},
                                          {B::automatic, "do all remaining"},
                                          {B::accept, "accept & terminate"},
                                          {B::cancel, "Cancel"}});
}

void setup_refineSStrand(int*) {
    if (!form_refineSStrand) createControlbox_refineSStrand();
    box.strand_run = sstrand_run{};
    // The overlay is given the address of the list inside the file-level box, which stays valid
    // between openings; quit_refineSStrand takes it back by passing null.
    show_refine_strands(&box.strand_run.strands);
    box.ran = false;
    // The flag is copied only now, after the replaced box has quit. If a global box replaces a
    // local one, the flag is already 1 while box.global is still false, so the old box removes its
    // "sstrand" files and not the global ones.
    box.global = refineSStrand_globalContext_flag == 1;
    frame_t* pm = make_working_copy(box.wc);
    // The lines above have already reset the run record, the job mark and the context, so a quit
    // after this early return works on fresh values.
    if (!pm) return;
    show_working_copy();
    XtSetSensitive(box.sstrand_refine_mode, True);
    pm->ss_movie = 1;
    box.run.open(global() ? refine_flavour::global_strands : refine_flavour::local_strands);
    apply();
    box.strand_run.ktypg = global() ? "ATOM" : "RES";
    pm->ss_refine_shown = 1;
    set_nuc_location_indicators(pm);
    // The gradient and the radio box agree from the start.
    box.strand_run.rms_grad = 1.0f;
    set_radio_choice(box.radio, 0);
}

void open_box(bool global_context) {
    refineSStrand_globalContext_flag = global_context ? 1 : 0;
    controlbox_spec spec;
    spec.setup = setup_refineSStrand;
    spec.form = &form_refineSStrand;
    spec.quit = quit_refineSStrand;
    spec.prompt = global_context ? global_prompt : local_prompt;
    spec.layout[0] = 8;
    spec.quit_first = true;
    // The local context leaves an open subset box open (its form only goes).
    spec.inside_subset = !global_context;
    // Both slots are bound because the run depends on the frame in A and its copy in B; a load
    // into either one closes the box.
    spec.both_models = true;
    spec.usable = refine_usable;
    open_controlbox(spec, 0);
    slot_changed(1, slot_change::superposed);
}

// The flow the context and level choose, over the copy bound to the runs.
void run_strands(frame_t* pm, bool subset) {
    // The context is tested first, so ss_simultaneous counts only in the global one. For example,
    // global context with ss_simultaneous set at level 2 leads to
    // minimize_subset_sstrands_gc_pmode, and the same settings in the local context to
    // minimize_subset_sstrands_lc.
    sstrand_run& r = box.strand_run;
    if (!global()) {
        if (subset) minimize_subset_sstrands_lc(r);
        else minimize_stem_sstrands_lc(r, pm->branch_stem);
    } else if (pm->ss_simultaneous) {
        if (subset) minimize_subset_sstrands_gc_pmode(r);
        else minimize_stem_sstrands_gc_pmode(r, pm->branch_stem);
    } else {
        if (subset) minimize_subset_sstrands_gc_smode(r);
        else minimize_stem_sstrands_gc_smode(r, pm->branch_stem);
    }
}

void do_start(Widget, XtPointer, XtPointer) {
    frame_t* pm = box.wc.copy;
    // Events are handled during a pause, so Start could be pressed again inside a run; outside the
    // ready phase it does nothing.
    if (!pm || box.run.phase() != refine_phase::ready) return;
    pm->ss_step = pm->ss_quit = 0;
    // The ticket marks this run, so that after the strands return it can be told whether the box
    // was closed or opened again meanwhile.
    const unsigned ticket = box.run.start(global() && pm->ss_simultaneous);
    apply();
    box.ran = true;
    // Level 2 is the value accept_selection in the subset box sets; other levels refine the
    // strands of the branch stem.
    const bool subset = pm->level == 2;
    if (subset && !pm->selected_subset()) {
        // Nothing runs; Cancel and Accept lead on.
        confirm_msg("No subset is selected!");
        return;
    }
    box.strand_run.refined = 0;
    run_strands(pm, subset);
    // Closed or opened anew during a pause: the copy is gone.
    if (!box.run.current(ticket) || !box.wc.copy) return;
    // A run stopped through ss_quit clears the request and skips the spline fit and the finishing
    // step.
    if (pm->ss_quit) {
        pm->ss_quit = 0;
        return;
    }
    do_splinefit(pm);
    slot_changed(1, slot_change::superposed);
    box.run.finish(box.strand_run.refined);
    apply();
}

void do_automatic(Widget, XtPointer, XtPointer) {
    sstrand_stepper().request_automatic();
    box.run.automatic();
    apply();
}

void do_accept(Widget, XtPointer, XtPointer) {
    if (frame_t* pm = box.wc.copy) {
        // These display settings are put on the copy before it is accepted, because the copy
        // becomes model A's frame and takes them along.
        pm->show_obonds = 1;
        pm->show_cbonds = 1;
        box.strand_run.strands.clear();
        set_nucShowMode(pm, 0);
        accept_working_copy(box.wc);
    }
    quit_refineSStrand(nullptr, nullptr, nullptr);
}

}  // namespace

const sstrand_run& sstrand_box_run() { return box.strand_run; }

void refine_sstrand_local_context(Widget, XtPointer, XtPointer) { open_box(false); }

void refine_sstrand_global_context(Widget, XtPointer, XtPointer) { open_box(true); }

void quit_refineSStrand(Widget, XtPointer, XtPointer) {
    int level = 0;
    if (frame_t* pm = box.wc.copy) {
        // The flag asks a paused run to stop, and run.close() below is what lets do_start see that
        // its ticket is no longer current. The level is read now because the copy is gone after
        // close_refine_box.
        pm->ss_quit = 1;
        level = pm->level;
    }
    box.run.close();
    show_refine_strands(nullptr);
    close_refine_box(box.wc);
    // The name follows the kind of run: "sstrand" in the local context, "subset_gc" in the global
    // one at level 2, "stem_gc" at other levels.
    if (box.ran) remove_refine_job_files(!global() ? "sstrand" : level == 2 ? "subset_gc" : "stem_gc");
    box.ran = false;
}
