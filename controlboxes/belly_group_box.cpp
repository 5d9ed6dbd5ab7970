// The active-segment (belly-group) refinement box.
#include "controlboxes/belly_group_box.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <Xm/Separator.h>
#include <Xm/Xm.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/refine_box_kit.h"
#include "controlboxes/side_panel.h"
#include "model/box_binding.h"
#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/active_segments.h"
#include "modelling/refine_stepping.h"
#include "modelling/sstrand_refine.h"
#include "shell/command_registry.h"

namespace {

// Refines chosen segments of a model in three stages: define the segments, choose a run type, then
// start, continue, accept or abort. The run state moves with these stages, and apply passes it to
// the button rows. Accepting a definition prepares a working copy and its job; a start runs the
// job on the copy, and later starts go on from the last result. In the joint A+B form model B
// itself stands in for the copy. Accept and abort both end in quit_bg.
Widget form_bellygroups = nullptr;

using B = refine_button;

struct bellygroup_box_state {
    box_binding bound;  // mix and pm: model A and its current frame
    refine_working_copy wc;  // pmB
    refine_run_state run{refine_flavour::active_segments};
    refine_buttons rows;
    tinker_job job;  // the job the first preparation wrote
    // Lowered on opening, on accepting a definition and on quitting, so the joint form writes a
    // new job for each definition.
    bool job_written = false;
    // 0 is a minimisation, 1 MIN-DYN, 2 MIN-DYN-MIN.
    int my_refine_type = 0;
    // While 1, a preparation makes a new copy and job; 0 keeps the copy, so that the next run goes
    // on from its result.
    int do_initial_refinement_flag = 1;
    int all_sstrands_flag = 0;
    int all_molecule_flag = 0;
    float rms_grad = 1.0f;  // kcal/mol/Å: the minimisations of run type 0
};
bellygroup_box_state box;

// The buttons hand out the addresses of these values as client data, so they must outlive the
// form.
float refineLevel[2] = {1.0f, 0.1f};
int refine_type[4] = {0, 1, 2, 3};

void apply() { box.rows.apply(box.run); }
// XmUpdateDisplay handles waiting expose events at once; without it a text set just before a long
// job would appear only when control is back in the event loop.
void prompt(const char* text) {
    setProcessNames(text);
    if (form_bellygroups) XmUpdateDisplay(form_bellygroups);
}

void color_active_segments(frame_t* f, const std::int16_t* colour) {
    if (!f) return;
    for (int i = 0; i < std::clamp(f->nbelly_groups, 0, MAX_ACTIVE_SEGMENTS); i++)
        set_segment_color(f->bg_segments[i], colour);
}

// The frame's active segments become the ranges first..last, green.
void set_active_segments(frame_t* f, const color_segment_rec* ranges, int n) {
    // The stored count is cut to the array's limit before the loop, so it matches the entries
    // filled. The ranges are copied, so the caller's may be local.
    f->nbelly_groups = std::clamp(n, 0, MAX_ACTIVE_SEGMENTS);
    for (int i = 0; i < f->nbelly_groups; i++) {
        f->bg_segments[i] = ranges[i];
        set_segment_color(f->bg_segments[i], greenvecs);
    }
}

void define_bg(Widget, XtPointer, XtPointer) {
    frame_t* pm = box.bound.get();
    if (!pm) return;
    prompt("INDIVIDUALLY:\n(Pick segment ends\nwith Mouse Btn1)");
    pm->keep_picking = 1;
    // The pick count, last base and collected segments start from zero, so a half-picked pair
    // cannot join a new pick.
    pm->npicks = 0;
    pm->base_pick = 1;
    pm->last_base = 0;
    pm->npicked_segments = 0;
    pm->bg_pick = 1;
    slot_changed(box.bound.slot, slot_change::overlay);
}

// Raises the flag only; the strands are searched for in accept_bgdefn, and the frame stays as it
// is until then.
void define_bg_all(Widget, XtPointer, XtPointer) {
    prompt("ALL SINGLE STRANDS)");
    box.all_sstrands_flag = 1;
}

void define_bg_molecule(Widget, XtPointer, XtPointer) {
    prompt("ENTIRE MOLECULE)");
    box.all_molecule_flag = 1;
}

// No active segments and no choice of all strands or the molecule left:
// picking starts again.
void cancel_bgdefn(Widget, XtPointer, XtPointer) {
    if (frame_t* pm = box.bound.get()) pm->nbelly_groups = 0;
    box.all_sstrands_flag = box.all_molecule_flag = 0;
    define_bg(nullptr, nullptr, nullptr);
}

// Prepares a run: the working copy and the job's input on the first
// preparation, nothing more later (each run starts from the last result).
int my_setup_tinkerGlobalRefine(int type) {
    box.my_refine_type = type;
    frame_t* pm = box.bound.get();
    if (!pm) return 0;
    char ssname[100];
    // Lists are numbered from 1 in the name: Frame[0] of 0 gives "list1", or "list1_subset" when a
    // subset is selected.
    std::snprintf(ssname, sizeof ssname, pm->selected_subset() ? "list%d_subset" : "list%d", Frame[0] + 1);
    // Stays 1 when neither branch below has work, as for a later run that reuses the copy and its
    // job.
    int ok = 1;
    if (pm->ab_model) {
        // The joint A+B form: model B as it stands, model A the second model.
        if (!box.wc.copy && !adopt_working_copy(box.wc)) return 0;
        // A failed write leaves the flag down, so the next start tries again.
        if (!box.job_written) {
            box.job = active_segment_job(box.wc.copy, ssname, type);
            box.job_written = prepare_active_segment_job(box.job) == 1;
        }
        ok = box.job_written;
    } else if (box.do_initial_refinement_flag == 1) {
        // Both the acceptance of a definition and the first start after it pass here, since the
        // flag falls only after a run or on "more refinement". The job of that start is therefore
        // made with its own run type.
        frame_t* copy = make_working_copy(box.wc);
        if (!copy) return 0;
        slot_changed(1, slot_change::working_copy);
        slot_changed(1, slot_change::frames_changed);
        prompt("INITIALIZING\nPlease Wait");
        show_busy(true);
        box.job = active_segment_job(copy, ssname, type);
        box.job_written = prepare_active_segment_job(box.job) == 1;
        ok = box.job_written;
    }
    // The end of a preparation rings twice.
    for (int k = 0; k < 2; k++) {
        show_busy(false);
        refine_bell();
    }
    return ok;
}

void accept_bgdefn(Widget, XtPointer, XtPointer) {
    frame_t* pm = box.bound.get();
    if (!pm) return;
    // Picking ends before the definition is read. npicked_segments is left out of this line
    // because the last branch below still needs it.
    pm->keep_picking = pm->npicks = pm->base_pick = pm->last_base = 0;
    // The order decides: all strands go before the whole molecule, and both before picked
    // segments. With both flags up, the first branch alone runs.
    if (box.all_sstrands_flag) {
        if (pm->level == 0) pm->branch_stem = 0;
        sstrand_run found;
        my_find_sstrands(found, pm);
        set_active_segments(pm, found.strands.data(), found.count());
    } else if (box.all_molecule_flag) {
        color_segment_rec whole{};
        whole.first = 1;
        // Ranges count from 1 and include both ends, in 16 bits: a model of length 76 becomes
        // 1..76.
        whole.last = static_cast<std::int16_t>(pm->len);
        set_active_segments(pm, &whole, 1);
        pm->npicked_segments = 0;
    } else if (pm->npicked_segments > 0) {
        // Of 25 picked segments the first 20 are passed on, and set_active_segments cuts again at
        // its own limit.
        set_active_segments(pm, pm->picked_segments, std::min(pm->npicked_segments, 20));
        pm->npicked_segments = 0;
    }
    // Refused before any job: no active segment, or more than a key file takes.
    const std::string fault = active_segments_fault(pm);
    if (!fault.empty()) {
        confirm_msg(fault);
        cancel_bgdefn(nullptr, nullptr, nullptr);
        return;
    }
    // Both flags are reset before the preparation; otherwise it would pass for a later run and
    // keep the previous definition's job.
    box.do_initial_refinement_flag = 1;
    box.job_written = false;
    my_setup_tinkerGlobalRefine(0);
    prompt("DEFINED ACTIVE SEGMENTS\nACCEPTED.\nCHOOSE REFINEMENT TYPE.");
    box.run.defined();
    apply();
    // The frame is asked for again instead of using pm, as it may have gone during the
    // preparation.
    if (frame_t* a = box.bound.get()) a->bg_pick = 0;
    slot_changed(box.bound.slot, slot_change::overlay);
}

void do_global_min(Widget, XtPointer client_data, XtPointer) {
    box.run.type_chosen();
    apply();
    box.my_refine_type = refine_type[0];
    box.rms_grad = client_data ? *static_cast<const float*>(client_data) : 1.0f;
    // Comparing for equality works because the value is copied unchanged from refineLevel or set
    // to 1.0f.
    prompt(box.rms_grad == 1.0f ? "MIN at COARSE level.\nReady to start.\n" : "MIN at FINE level.\nReady to start.\n");
    // The colour follows the stage: green when defined, yellow when a minimisation is chosen, red
    // while running, white on acceptance.
    color_active_segments(box.wc.copy, yellowvecs);
    slot_changed(1, slot_change::overlay);
}

void do_global_dyn(Widget, XtPointer client_data, XtPointer) {
    box.run.type_chosen();
    apply();
    // Without client data the type is 1, MIN-DYN.
    box.my_refine_type = client_int_or(client_data, 1);
    prompt(box.my_refine_type == 1 ? "MIN-MD\nReady to start." : "MIN-MD-MIN\nReady to start.\n");
}

const char* doing_text(int type) {
    if (type == 1) return "Doing MIN-DYNAMICS (1 ps)";
    if (type == 2) return "Doing MIN-DYNAMICS-MIN";
    return box.rms_grad == 1.0f ? "Doing Coarse MIN\nrms_grad = 1.0" : "Doing Fine MIN \nrms_grad = 0.1";
}

const char* done_text(int type) {
    if (type == 1) return "MIN-DYNAMICS\ncompleted";
    if (type == 2) return "MIN-DYNAMICS-MIN\ncompleted";
    return box.rms_grad == 1.0f ? "Coarse MIN\ncompleted" : "Fine MIN\ncompleted";
}

void my_do_next(Widget, XtPointer, XtPointer) {
    // Keeps a second click from starting another run while one is still going on.
    if (box.run.running() || !box.bound.get()) return;
    // Tested on the copy and not on model A, because the copy is what the job refines.
    const std::string fault = active_segments_fault(box.wc.copy);
    if (!fault.empty()) {
        confirm_msg(fault);
        return;
    }
    color_active_segments(box.wc.copy, redvecs);
    slot_changed(1, slot_change::refining);
    // The ticket marks this run. It is taken before the preparation, so that a box closed during
    // either long step is noticed below.
    const unsigned ticket = box.run.start();
    const int type = box.my_refine_type;
    int ok = my_setup_tinkerGlobalRefine(type);
    // A failed preparation skips the job but not the steps after it: finish must still end the
    // running state.
    if (ok && box.run.current(ticket)) {
        prompt(doing_text(type));
        show_busy(true);
        ok = run_active_segment_job(box.job, type, box.rms_grad);
    }
    // A message of a failed job waits in the event loop: the box may have
    // gone meanwhile.
    if (!box.run.current(ticket) || !box.wc.copy) {
        // The busy sign is taken down even if the box has gone; the frames and the run state are
        // then left alone.
        show_busy(false);
        return;
    }
    // Read only now, because the preparation may have replaced the copy that was coloured above.
    frame_t* copy = box.wc.copy;
    do_splinefit(copy);
    // The joint job covers both models, so the splines of model A are fitted again too.
    if (copy->ab_model && current_frame(0)) do_splinefit(current_frame(0));
    slot_changed(0, slot_change::frames_changed);
    slot_changed(1, slot_change::frames_changed);
    show_busy(false);
    if (ok) prompt(done_text(type));
    refine_bell();
    // From here on a preparation keeps the copy, and the next run starts from these coordinates.
    box.do_initial_refinement_flag = 0;
    box.run.finish(ok);
    apply();
}

void my_do_more(Widget, XtPointer, XtPointer) {
    box.run.more();
    apply();
    box.do_initial_refinement_flag = 0;
}

void my_do_accept(Widget, XtPointer, XtPointer) {
    frame_t* pm = box.bound.get();
    // The joint form has no copy to take over, so it goes straight to quit. Otherwise the copy is
    // whitened first, and the accepted model does not carry the run's red.
    if (pm && !pm->ab_model && box.wc.copy) {
        color_active_segments(box.wc.copy, whitevecs);
        accept_working_copy(box.wc);
    }
    quit_bg(nullptr, nullptr, nullptr);
}

void my_do_abort(Widget, XtPointer, XtPointer) { quit_bg(nullptr, nullptr, nullptr); }

void createControlbox_bellygroups() {
    Widget define_row = nullptr, type_row = nullptr, control_row = nullptr;
    box_row define = button_row("bgCtrl",
                                {{"INDIVIDUALLY", define_bg},
                                 {"ALL SINGLE STRANDS", define_bg_all},
                                 {"ENTIRE MOLECULE", define_bg_molecule},
                                 {"Accept definition", accept_bgdefn},
                                 {"Cancel definition", cancel_bgdefn},
                                 {"QUIT", quit_bg}},
                                0);
    // create_box_form fills in the row widgets through these pointers; the separators and the run
    // state's button rows need them afterwards.
    define.row_out = &define_row;
    box_row type = button_row("refineType",
                              {{"MIN (coarse 1.0)", do_global_min, &refineLevel[0]},
                               {"MIN (fine 0.1)", do_global_min, &refineLevel[1]},
                               {"MIN-DYN", do_global_dyn, &refine_type[1]},
                               {"MIN-DYN-MIN", do_global_dyn, &refine_type[2]}},
                              0);
    type.label = "  Refinement Type";
    type.row_out = &type_row;
    box_row control = button_row("rowcol_control",
                                 {{"start", my_do_next},
                                  {"more refinement", my_do_more},
                                  {"accept & terminate", my_do_accept},
                                  {"abort", my_do_abort}},
                                 0);
    control.label = " Execution Control";
    control.row_out = &control_row;
    control.top_offset = control.bottom_offset = 5;
    control.side_offset = 10;
    control.to_bottom = true;
    form_bellygroups = create_box_form("form_bellygroups", {define, type, control});
    // The separators: before QUIT, and at the head of the next two rows.
    XtVaCreateManagedWidget("sep0", xmSeparatorWidgetClass, define_row, XmNpositionIndex, 5, nullptr);
    XtVaCreateManagedWidget("sep00", xmSeparatorWidgetClass, type_row, XmNpositionIndex, 0, nullptr);
    XtVaCreateManagedWidget("sep00", xmSeparatorWidgetClass, control_row, XmNpositionIndex, 0, nullptr);
    box.rows[B::define_row] = define_row;
    box.rows[B::type_row] = type_row;
    box.rows[B::control_row] = control_row;
}

void setup_bellygroups(int* slot) {
    // Without a slot the box binds to model A.
    frame_t* pm = box.bound.bind(slot ? *slot : 0);
    if (!form_bellygroups) createControlbox_bellygroups();
    lower_picking_flags(pm);
    if (pm) pm->nbelly_groups = 0;
    // Opened before apply, so that the rows show the opening stage and not the one the last use
    // ended in.
    box.run.open();
    apply();
    box.all_sstrands_flag = box.all_molecule_flag = 0;
    box.job_written = false;
    box.do_initial_refinement_flag = 1;
}

int bellygroups_usable(int slot) {
    if (slot != 0) {
        confirm_msg("Command not applicable.");
        return 0;
    }
    // The joint A+B form works on model B as it stands.
    const frame_t* a = current_frame(0);
    if (a && a->ab_model) return model_A_refinable();
    return refine_usable(slot);
}

}  // namespace

const tinker_job& bellygroup_job() { return box.job; }
float bellygroup_rms_grad() { return box.rms_grad; }

void define_bg_globalLocalMode(Widget, XtPointer client_data, XtPointer) {
    controlbox_spec spec;
    spec.setup = setup_bellygroups;
    spec.form = &form_bellygroups;
    spec.quit = quit_bg;
    spec.prompt = "DEFINE ACTIVE SEGMENTS";
    spec.quit_first = true;
    spec.both_models = true;
    spec.usable = bellygroups_usable;
    const int slot = client_int_or(client_data, 0);
    open_controlbox(spec, slot);
    // The opening can be refused, and then box.bound may still be that of an earlier use; the quit
    // function in force tells whether this box is the open one.
    if (open_box_quit() != quit_bg) return;
    const frame_t* pm = box.bound.get();
    if (pm && pm->level == 1) confirm_msg("WARNING: active groups must\nnot include 1st basepair.");
    if (pm && pm->level == 2) confirm_msg("WARNING: active groups must not\ninclude a subset boundary.");
    box.job.groups.count = 0;
}

void quit_bg(Widget, XtPointer, XtPointer) {
    // Closed first: a run still waiting then fails its ticket test and leaves the frames alone.
    box.run.close();
    box.job_written = false;
    frame_t* pm = box.bound.get();
    if (pm) {
        pm->keep_picking = pm->npicks = pm->base_pick = pm->bg_pick = pm->npicked_segments = 0;
    }
    // The joint A+B form keeps model B: it is no copy of the box's.
    close_refine_box(box.wc);
}
