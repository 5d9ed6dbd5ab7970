// The text pane.
#include "shell/text_pane.h"

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "shell/main_window.h"

namespace {
void done_pressed(Widget, XtPointer, XtPointer) { cancel_helpText(); }
}  // namespace

void show_text_pane(const std::string& text, short rows, short columns) {
    if (!text_w) return;
    static bool done_wired = false;
    if (!done_wired && cancel_button) {
        XtAddCallback(cancel_button, XmNactivateCallback, done_pressed, nullptr);
        done_wired = true;
    }
    XtVaSetValues(text_w, XmNrows, rows, XmNcolumns, columns, XmNeditable, False, XmNeditMode,
                  XmMULTI_LINE_EDIT, nullptr);
    if (ok_button) XtSetSensitive(ok_button, False);
    if (title_page) XtUnmanageChild(title_page);
    if (form0) XtUnmanageChild(form0);
    if (formHT) XtManageChild(formHT);
    XmTextSetString(text_w, const_cast<char*>(text.c_str()));
}

void cancel_helpText() {
    if (formHT) XtUnmanageChild(formHT);
    if (form0) XtManageChild(form0);
}
