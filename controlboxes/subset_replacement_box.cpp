// The homologous subset replacement box.
#include "controlboxes/subset_replacement_box.h"

#include <string>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/subset_replacement.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"

namespace {

// The opening spec carries the address of this variable, not its value, because on the first
// opening the form is still null when the spec is filled.
Widget form_replaceSubset = nullptr;

// Bound at opening by setup_replaceSubset. The replacement works on these two frames, not on
// whichever frames are current when its button is pressed.
held_frame pmA, pmB;

// The opening's check: model B, then the homology test, which binds.
int usable(int) {
    // Tested before anything is bound, so without a model B the previous pmA and pmB stay as they
    // were.
    if (nBPL[1] <= 0) {
        confirm_msg("There is no model B.");
        return 0;
    }
    return setup_replaceSubset();
}

}  // namespace

int subset_comparison_test() {
    const std::string failure = subset_comparison_failure(pmA.get(), pmB.get());
    if (failure.empty()) return 1;
    PostDialog(main_window().menu_bar0, dialog_type_error, failure.c_str());
    return 0;
}

int setup_replaceSubset() {
    pmA = current_frame(0);
    pmB = current_frame(1);
    // The test reads pmA and pmB, so both must be bound first. On failure they stay bound, but no
    // form is made.
    if (!subset_comparison_test()) return 0;
    if (!form_replaceSubset) {
        form_replaceSubset = create_box_form(
            "form_replaceSubset",
            {button_row("replaceSubsetCtrl", {{"Do Replacement", do_subset_replacement}, {"Quit", quit_replaceSubset}},
                        0)});
    }
    return 1;
}

void replace_Bsubset_with_Asubset(Widget, XtPointer, XtPointer) {
    controlbox_spec spec;
    spec.form = &form_replaceSubset;
    spec.quit = quit_replaceSubset;
    spec.prompt = "HOMOLOGOUS TSUBSET REPLACEMENT\nModelB SUBSET\n with\nModelA SUBSET";
    spec.both_models = true;
    spec.inside_subset = true;  // an open subset box keeps its selection
    spec.usable = usable;
    spec.layout[0] = 6;
    open_controlbox(spec, 0);
}

void do_subset_replacement(Widget, XtPointer, XtPointer) {
    frame_t* a = pmA.get();
    frame_t* b = pmB.get();
    // Either frame may be gone by the time the button is pressed; then nothing is computed or
    // announced.
    if (!a || !b) return;
    setProcessNames("COMPUTING REPLACEMENT");
    replace_subset(a, b);
    setProcessNames("REPLACEMENT COMPLETED");
    // Only slot 1 is reported, since the replacement writes into model B.
    slot_changed(1, slot_change::transplanted);
}

void quit_replaceSubset(Widget, XtPointer, XtPointer) {
    close_controlbox(nullptr);
    slot_changed(0, slot_change::comparing);
}
