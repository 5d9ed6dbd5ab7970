// The joint A+B refinement chooser.
#include "controlboxes/joint_refine_chooser.h"

#include <cstdio>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"

namespace {

Widget form_refinetypeModelAB = nullptr;

int refine_type[4] = {0, 1, 2, 3};

void setup(int*) { setup_refinetypeModelAB(); }

}  // namespace

void setup_refinetypeModelAB() {
    if (form_refinetypeModelAB) return;
    box_row types = button_row("refineType",
                               {{"MIN only", do_globalAB, &refine_type[0]},
                                {"MD only", do_globalAB, &refine_type[1]},
                                {"MIN-MD-MIN", do_globalAB, &refine_type[2]},
                                {"SIMULATED ANNEALING", do_globalAB, &refine_type[3]}},
                               0);
    types.label = "    Refinement Types";
    form_refinetypeModelAB = create_box_form("form_refinetypeModelAB", {types});
}

void refineGlobal3DmodelAB(Widget, XtPointer client_data, XtPointer) {
    if (client_int(client_data) != 0) return;
    controlbox_spec spec;
    spec.setup = setup;
    spec.form = &form_refinetypeModelAB;
    spec.quit = quit_refinetypeModelAB;
    spec.prompt = "Select Refine Type\nfor ModelAB";
    open_controlbox(spec, 0);
}

void quit_refinetypeModelAB(Widget, XtPointer, XtPointer) {
    close_controlbox(nullptr);
    slot_changed(0, slot_change::overlay);
}

// Nothing refines the two models as one system (no gradient, no nucleotide
// range and no run form exist for it), so a choice leaves both models and
// their frames as they are and tells the user so.
void do_globalAB(Widget, XtPointer client_data, XtPointer) {
    const int type = client_int(client_data);
    quit_refinetypeModelAB(nullptr, nullptr, nullptr);
    char text[200];
    std::snprintf(text, sizeof text,
                  "refine_type is %d\n\nModels A and B are not refined together:\n"
                  "neither model has been changed.\nRefine model A from its own Refine menu.",
                  type);
    confirm_msg(text);
}
