// The panel layout of the graphics modes as Motif form attachments.
#include "shell/panel_layout.h"

#include <Xm/Form.h>
#include <Xm/Xm.h>

#include "graphics/graphics_init.h"
#include "graphics/graphics_modes.h"
#include "shell/main_window.h"

namespace {

Widget panel_widget(int panel) {
    const main_window_widgets& m = main_window();
    const Widget panels[] = {m.mainw01, m.mainw02, m.mainw03, m.mainw04, m.mainw05, m.mainw06, m.mainw07, m.mainw08};
    return panel >= 1 && panel <= 8 ? panels[panel - 1] : nullptr;
}

// left/right 0 and 100 attach to the form, any other value to that position.
// Both sides are set in one call: one side at a time could leave the panel
// between two positions it never holds (left 50 against a right still at 50),
// which the form cannot lay out.
void attach_panel(int panel, int left, int right) {
    Widget w = panel_widget(panel);
    if (!w) return;
    Arg args[4];
    Cardinal n = 0;
    XtSetArg(args[n], XmNleftAttachment, left == 0 ? XmATTACH_FORM : XmATTACH_POSITION); n++;
    if (left != 0) { XtSetArg(args[n], XmNleftPosition, left); n++; }
    XtSetArg(args[n], XmNrightAttachment, right == 100 ? XmATTACH_FORM : XmATTACH_POSITION); n++;
    if (right != 100) { XtSetArg(args[n], XmNrightPosition, right); n++; }
    XtSetValues(w, args, n);
}

void show_autorot_row(int row, bool managed) {
    Widget rows[] = {cb_autoRot_modelA, cb_autoRot_modelB, cb_autoRot_modelAB, cb_autoRot_modelC};
    if (row < 0 || row > 3 || !rows[row]) return;
    if (managed) XtManageChild(rows[row]);
    else XtUnmanageChild(rows[row]);
}

}  // namespace

void install_panel_layout() {
    panel_ops.attach = attach_panel;
    panel_ops.manage = [](int panel) {
        if (Widget w = panel_widget(panel)) XtManageChild(w);
    };
    panel_ops.unmanage = [](int panel) {
        if (Widget w = panel_widget(panel)) XtUnmanageChild(w);
    };
    panel_ops.autorot_row = show_autorot_row;
}
