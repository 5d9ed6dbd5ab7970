// Start-up of the views in the interactive program.
#include "graphics/graphics_init.h"

#include <Xm/Form.h>
#include <Xm/Xm.h>

#include "graphics/gl_canvas.h"
#include "graphics/graphics_modes.h"
#include "shell/command_registry.h"
#include "shell/main_window.h"

Widget cb_autoRot_modelA = nullptr, cb_autoRot_modelB = nullptr, cb_autoRot_modelAB = nullptr,
       cb_autoRot_modelC = nullptr;

namespace {

Widget panel_widget(int panel) {
    static Widget* const panels[] = {&mainw01, &mainw02, &mainw03, &mainw04,
                                     &mainw05, &mainw06, &mainw07, &mainw08};
    return panel >= 1 && panel <= 8 ? *panels[panel - 1] : nullptr;
}

void attach_panel(int panel, int left, int right) {
    Widget w = panel_widget(panel);
    if (!w) return;
    if (left == 0) XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, nullptr);
    else XtVaSetValues(w, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, left, nullptr);
    if (right == 100) XtVaSetValues(w, XmNrightAttachment, XmATTACH_FORM, nullptr);
    else XtVaSetValues(w, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, right, nullptr);
}

void install_panel_ops() {
    panel_ops.attach = attach_panel;
    panel_ops.manage = [](int panel) {
        if (Widget w = panel_widget(panel)) XtManageChild(w);
    };
    panel_ops.unmanage = [](int panel) {
        if (Widget w = panel_widget(panel)) XtUnmanageChild(w);
    };
    panel_ops.autorot_row = [](int row, bool managed) {
        Widget rows[] = {cb_autoRot_modelA, cb_autoRot_modelB, cb_autoRot_modelAB, cb_autoRot_modelC};
        if (row < 0 || row > 3 || !rows[row]) return;
        if (managed) XtManageChild(rows[row]);
        else XtUnmanageChild(rows[row]);
    };
}

int client_int(XtPointer client_data) { return client_data ? *static_cast<int*>(client_data) : 0; }

void register_view_commands() {
    register_command("graphics_windows", [](Widget, XtPointer c, XtPointer) { graphics_windows(client_int(c)); });
    register_command("xrefresh_2DmodelA", [](Widget, XtPointer c, XtPointer) { xrefresh_2DmodelA(client_int(c)); });
    register_command("xrefresh_3DmodelA", [](Widget, XtPointer c, XtPointer) { xrefresh_3DmodelA(client_int(c)); });
    register_command("xrefresh_2DmodelB", [](Widget, XtPointer c, XtPointer) { xrefresh_2DmodelB(client_int(c)); });
    register_command("xrefresh_3DmodelB", [](Widget, XtPointer c, XtPointer) { xrefresh_3DmodelB(client_int(c)); });
    register_command("xrefresh_2DmodelC", [](Widget, XtPointer c, XtPointer) { xrefresh_2DmodelC(client_int(c)); });
    register_command("xrefresh_3DmodelC", [](Widget, XtPointer c, XtPointer) { xrefresh_3DmodelC(client_int(c)); });
}

}  // namespace

void init_graphics() {
    install_gl_canvases();
    install_panel_ops();
    defChildLists();
    register_view_commands();
}
