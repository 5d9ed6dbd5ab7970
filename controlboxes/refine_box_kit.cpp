// The refinement boxes' shared screen work.
#include "controlboxes/refine_box_kit.h"

#include <string>

#include "controlboxes/frame_browser.h"
#include "controlboxes/side_panel.h"
#include "model/ui_hooks.h"
#include "modelling/tinker_job.h"
#include "shell/interactive_start.h"

// Shared steps of the refinement boxes: find files a box's buttons under their roles, apply makes
// them sensitive by run state, and the working copy in slot 1 is shown, then discarded when the
// box closes. A role whose widget is null is skipped, so a box may lack some of them.
void refine_buttons::apply(const refine_run_state& run) const {
    for (int i = 0; i < refine_button_count; i++)
        if (w[static_cast<size_t>(i)]) XtSetSensitive(w[static_cast<size_t>(i)], run.on(static_cast<refine_button>(i)));
}

void refine_buttons::find(Widget form, std::initializer_list<std::pair<refine_button, const char*>> roles) {
    for (const auto& r : roles) (*this)[r.first] = XtNameToWidget(form, (std::string("*") + r.second).c_str());
}

int model_A_refinable() {
    const frame_t* a = current_frame(0);
    if (a && a->has_3D) return 1;
    confirm_msg("NO 3D Model loaded!");
    return 0;
}

// The order matters: without a 3D model A the test ends with its message, and the question about
// model B is not reached.
int refine_usable(int) { return model_A_refinable() && may_replace_model_B(); }

void show_working_copy() {
    init_BPLInfoDisplay(1);
    slot_changed(1, slot_change::working_copy);
}

void refine_bell() {
    if (toplevel) XBell(XtDisplay(toplevel), 50);
}

void remove_refine_job_files(const char* base) { remove_tinker_job_files(tinker_refine_job(nullptr, base)); }

void close_refine_box(refine_working_copy& wc) {
    discard_working_copy(wc);
    close_controlbox(nullptr);
    slot_changed(0, slot_change::working_copy_done);
}
