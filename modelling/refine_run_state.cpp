// Run control of the refinement boxes.
#include "modelling/refine_run_state.h"

using B = refine_button;

// Moves a refinement box through its phases and switches its buttons to match. Opening leads to
// ready, or for active segments through defining and choosing first; a run then goes from running
// to finished. Most transitions ignore calls made in the wrong phase, while the ticket lets a run
// find out whether the box it started in is still open.
void refine_run_state::open() {
    ticket_++;
    on_.fill(false);
    if (flavour_ == refine_flavour::active_segments) {
        phase_ = refine_phase::defining;
        set(B::define_row, true);
        return;
    }
    phase_ = refine_phase::ready;
    set({B::start, B::cancel}, true);
}

void refine_run_state::defined() {
    if (phase_ != refine_phase::defining) return;
    phase_ = refine_phase::choosing;
    set(B::define_row, false);
    set(B::type_row, true);
}

void refine_run_state::type_chosen() {
    if (phase_ != refine_phase::choosing) return;
    phase_ = refine_phase::ready;
    set(B::type_row, false);
    set(B::control_row, true);
}

void refine_run_state::more() {
    // A running box is refused, so the refinement type cannot change under a job.
    if (phase_ != refine_phase::ready && phase_ != refine_phase::finished) return;
    phase_ = refine_phase::choosing;
    set(B::type_row, true);
    set(B::control_row, false);
}

// The ticket is handed out, not renewed: successive runs within one opening share it. No phase is
// tested here, so the caller must start only when a run may begin.
unsigned refine_run_state::start(bool all_at_once) {
    phase_ = refine_phase::running;
    switch (flavour_) {
    case refine_flavour::global_strands:
        if (all_at_once) {
            set({B::start, B::step, B::cancel}, false);
            break;
        }
        // A global run that pauses between strands needs the same buttons as a local one.
        [[fallthrough]];
    case refine_flavour::local_strands:
        set(B::start, false);
        set({B::step, B::skip, B::automatic, B::accept, B::cancel}, true);
        break;
    case refine_flavour::loops:
        set(B::start, false);
        set({B::step, B::skip, B::automatic, B::accept, B::cancel}, true);
        set(B::results, false);
        break;
    case refine_flavour::active_segments: break;  // the control row stays
    }
    return ticket_;
}

void refine_run_state::automatic() {
    if (phase_ != refine_phase::running) return;
    // Loops keep their buttons when the rest runs without pausing.
    if (flavour_ == refine_flavour::local_strands || flavour_ == refine_flavour::global_strands)
        set({B::step, B::skip, B::accept, B::cancel}, false);
}

void refine_run_state::part_running(bool on) {
    if (flavour_ == refine_flavour::loops && phase_ == refine_phase::running) set(B::results, !on);
}

void refine_run_state::finish(int refined) {
    // A run that outlives its box arrives here with the phase closed and lights no button. If
    // another run has started since, the phase is running again, so the caller must test current()
    // with its own ticket first.
    if (phase_ != refine_phase::running) return;
    phase_ = refine_phase::finished;
    switch (flavour_) {
    case refine_flavour::local_strands:
        set({B::step, B::skip, B::automatic}, false);
        // With none refined, Accept stays as the run left it: off after
        // "do all remaining", on after strands skipped by hand.
        if (refined > 0) set(B::accept, true);
        set(B::cancel, true);
        break;
    case refine_flavour::global_strands:
        set(B::step, false);
        set({B::accept, B::cancel}, true);
        break;
    case refine_flavour::loops:
        set({B::step, B::skip}, false);
        set({B::results, B::accept, B::cancel}, true);
        break;
    case refine_flavour::active_segments: break;
    }
}

void refine_run_state::close() {
    // Open and close both advance the ticket: a first opening gives 1, closing makes it 2 and
    // reopening 3, so a run holding 1 stays stale.
    ticket_++;
    phase_ = refine_phase::closed;
    on_.fill(false);
}
