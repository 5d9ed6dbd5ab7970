// Message, question and prompt dialogs with local event loops.
#include "shell/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/SelectioB.h>
#include <Xm/Xm.h>

#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"

// Posts message, question and prompt dialogs and, for callers that need an answer, processes
// events until one arrives. Each message dialog carries a dialog_link to a shared dialog_wait; a
// button, a window-manager close or plain destruction writes the answer, and wait_for returns once
// its loop sees it. The first answer stands, since each writer tests for a negative value before
// storing. OK_flag and CANCEL_flag are shared by the message dialogs, so the waits do not read
// them.
int OK_flag = 0;
int CANCEL_flag = 0;

namespace {

// The answer of one posted dialog: -1 while pending, 1 OK/YES, 0 Cancel/NO.
struct dialog_wait {
    int answer = -1;
};

// Owned by the dialog; freed when the dialog is destroyed. The waiter holds
// its own reference to the answer, so it may read it after the destruction.
struct dialog_link {
    std::shared_ptr<dialog_wait> wait;
    int close_answer;  // answer given by a close that presses no button
};

void destroy_dialog_cb(Widget w, XtPointer, XtPointer) {
    // The dialog shell owns the box; destroying it takes both down.
    Widget shell = XtParent(w);
    XtDestroyWidget(XtIsShell(shell) ? shell : w);
}

// Covers a dialog that goes down with no button pressed, for example together with its parent:
// without an answer stored here, wait_for would keep looping. An answer already given is kept.
void dialog_destroyed_cb(Widget, XtPointer client_data, XtPointer) {
    auto* link = static_cast<dialog_link*>(client_data);
    if (link->wait->answer < 0) link->wait->answer = link->close_answer;
    delete link;
}

// The client data is the message box, and its link comes from XmNuserData, where post_dialog
// stored it. The close goes through the same raise functions as the buttons, so the global flags
// change too.
void wm_close_cb(Widget, XtPointer client_data, XtPointer) {
    auto* box = static_cast<Widget>(client_data);
    dialog_link* link = nullptr;
    XtVaGetValues(box, XmNuserData, &link, nullptr);
    if (link && link->wait->answer < 0) {
        if (link->close_answer) raise_okFlag(box, link, nullptr);
        else raise_cancelFlag(box, link, nullptr);
    }
    destroy_dialog_cb(box, nullptr, nullptr);
}

void set_message(Widget dialog, const std::string& msg) {
    XmString text = XmStringCreateLtoR(const_cast<char*>(msg.c_str()), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    XtVaSetValues(dialog, XmNmessageString, text, nullptr);
    XmStringFree(text);
}

// Width in pixels of the message as the dialog's label draws it.
Dimension message_width(Widget dialog) {
    Widget label = XmMessageBoxGetChild(dialog, XmDIALOG_MESSAGE_LABEL);
    XmRenderTable table = nullptr;
    XmString text = nullptr;
    XtVaGetValues(label, XmNrenderTable, &table, nullptr);
    // Motif hands back a copy of this string, which is freed below; the render table stays the
    // widget's own.
    XtVaGetValues(dialog, XmNmessageString, &text, nullptr);
    const Dimension w = table && text ? XmStringWidth(table, text) : 0;
    XmStringFree(text);
    return w;
}

// A message wider than the screen (less room for the dialog's symbol,
// margins and border) is wrapped to it, narrower each try.
void fit_message_to_screen(Widget dialog, const std::string& msg) {
    const int room = WidthOfScreen(XtScreen(dialog)) - 160;
    int columns = longest_line(msg);
    for (int tries = 0; tries < 8 && room > 0 && columns > 10; tries++) {
        const int width = message_width(dialog);
        if (width <= room) return;
        // Scales the columns by the ratio of room to width, with 10 as the floor. With 100
        // columns, a width of 2000 pixels and a room of 1120 (a 1280-pixel screen), the next try
        // wraps at 56. Characters differ in width, so this is an estimate and the result is
        // measured again, within eight tries. A zero width has already returned above, so the
        // division is defined.
        columns = std::max(10, std::min(columns - 1, static_cast<int>(static_cast<long>(columns) * room / width)));
        // Wraps the original text each time, so breaks from an earlier try do not pile up.
        set_message(dialog, wrap_lines(msg, columns));
    }
}

Widget post_dialog(Widget parent, int dialog_type, const char* msg,
                   std::shared_ptr<dialog_wait> wait) {
    Widget dialog = XmCreateMessageDialog(parent, const_cast<char*>("dialog"), nullptr, 0);
    XtVaSetValues(dialog, XmNdialogType, dialog_type, nullptr);
    set_message(dialog, msg);
    fit_message_to_screen(dialog, msg);

    if (dialog_type == dialog_type_question) {
        XmString yes = XmStringCreateLocalized(const_cast<char*>("YES"));
        XmString no = XmStringCreateLocalized(const_cast<char*>("NO"));
        XtVaSetValues(dialog, XmNokLabelString, yes, XmNcancelLabelString, no, nullptr);
        XmStringFree(yes);
        XmStringFree(no);
        XtSetSensitive(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON), False);
    } else if (dialog_type == dialog_type_message) {
        XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
        XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
    }

    // A close counts as OK for a message, which offers no other answer, and as Cancel for the
    // other types. The link takes over this reference to the wait; a waiting caller holds its own.
    auto* link = new dialog_link{std::move(wait), dialog_type == dialog_type_message ? 1 : 0};
    XtVaSetValues(dialog, XmNuserData, link, nullptr);
    // The answer is recorded before the dialog goes away.
    XtAddCallback(dialog, XmNokCallback, raise_okFlag, link);
    XtAddCallback(dialog, XmNokCallback, destroy_dialog_cb, nullptr);
    XtAddCallback(dialog, XmNcancelCallback, raise_cancelFlag, link);
    XtAddCallback(dialog, XmNcancelCallback, destroy_dialog_cb, nullptr);
    XtAddCallback(dialog, XmNdestroyCallback, dialog_destroyed_cb, link);

    // A close from the window manager ends the dialog instead of hiding it.
    Widget shell = XtParent(dialog);
    XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    Atom wm_delete = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
    XmAddWMProtocolCallback(shell, wm_delete, wm_close_cb, dialog);

    XtManageChild(dialog);
    return dialog;
}

Widget dialog_parent(Widget parent) { return parent ? parent : toplevel; }

// Tested by confirm_msg and post_question before they post; without an application context there
// would be no events to end the wait. PostDialog does not test it, so its caller must have the
// toolkit running.
bool can_post() { return interactive_mode_flag && app_context && toplevel; }

// Handles one event per turn and tests the answer after each. Waits nest on the call stack: an
// outer dialog answered while an inner one is pending returns to its caller only after the inner
// wait ends.
int wait_for(const std::shared_ptr<dialog_wait>& wait) {
    while (wait->answer < 0) XtAppProcessEvent(app_context, XtIMAll);
    return wait->answer;
}

}  // namespace

// A null link is accepted; then just the flag is raised.
void raise_okFlag(Widget, XtPointer client_data, XtPointer) {
    OK_flag = 1;
    auto* link = static_cast<dialog_link*>(client_data);
    if (link && link->wait->answer < 0) link->wait->answer = 1;
}

void raise_cancelFlag(Widget, XtPointer client_data, XtPointer) {
    CANCEL_flag = 1;
    auto* link = static_cast<dialog_link*>(client_data);
    if (link && link->wait->answer < 0) link->wait->answer = 0;
}

Widget PostDialog(Widget parent, int dialog_type, const char* msg) {
    return post_dialog(dialog_parent(parent), dialog_type, msg, std::make_shared<dialog_wait>());
}

int confirm_msg(Widget parent, const std::string& text) {
    if (!can_post()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 0;
    }
    OK_flag = 0;
    auto wait = std::make_shared<dialog_wait>();
    post_dialog(dialog_parent(parent), dialog_type_message, text.c_str(), wait);
    wait_for(wait);
    OK_flag = 0;
    return 0;
}

// The answer pointer may be null, and the choice is then dropped. Unlike confirm_msg, this does
// not clear OK_flag again after the wait.
int post_question(Widget parent, const std::string& text, int* answer) {
    if (!can_post()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        if (answer) *answer = 0;
        return 0;
    }
    CANCEL_flag = 0;
    OK_flag = 0;
    auto wait = std::make_shared<dialog_wait>();
    post_dialog(dialog_parent(parent), dialog_type_question, text.c_str(), wait);
    const int a = wait_for(wait);
    if (answer) *answer = a == 1 ? 1 : 0;
    return 0;
}

namespace {
// Carries the caller's callback and data to prompt_ok_cb; freed when the dialog is destroyed.
struct prompt_link {
    XtCallbackProc callback;
    XtPointer client_data;
};

void prompt_ok_cb(Widget w, XtPointer client_data, XtPointer call_data) {
    auto* link = static_cast<prompt_link*>(client_data);
    if (link->callback) link->callback(w, link->client_data, call_data);
    destroy_dialog_cb(w, nullptr, nullptr);
}

void prompt_destroyed_cb(Widget, XtPointer client_data, XtPointer) {
    delete static_cast<prompt_link*>(client_data);
}
}  // namespace

Widget PostPromptDialog(Widget parent, const char* label, XtCallbackProc callback,
                        XtPointer client_data) {
    Widget dialog = XmCreatePromptDialog(dialog_parent(parent), const_cast<char*>("dialog"), nullptr, 0);
    XmString text = XmStringCreateLtoR(const_cast<char*>(label), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    XtVaSetValues(dialog, XmNselectionLabelString, text, nullptr);
    XmStringFree(text);
    XtSetSensitive(XmSelectionBoxGetChild(dialog, XmDIALOG_HELP_BUTTON), False);
    // The caller's callback runs while the dialog still exists (its text is
    // read from the call data); the dialog is destroyed right after.
    auto* link = new prompt_link{callback, client_data};
    XtAddCallback(dialog, XmNokCallback, prompt_ok_cb, link);
    XtAddCallback(dialog, XmNdestroyCallback, prompt_destroyed_cb, link);
    XtManageChild(dialog);
    return dialog;
}

void set_prompt_text(Widget dialog, const std::string& text, int columns) {
    XmString preset = XmStringCreateLtoR(const_cast<char*>(text.c_str()), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    // The widget keeps its own copy of the string, so preset can be freed at once.
    XtVaSetValues(dialog, XmNtextString, preset, XmNtextColumns, columns, nullptr);
    XmStringFree(preset);
}

std::string selection_box_text(XtPointer call_data) {
    auto* cbs = static_cast<XmSelectionBoxCallbackStruct*>(call_data);
    if (!cbs || !cbs->value) return {};
    char* t = static_cast<char*>(
        XmStringUnparse(cbs->value, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    // XmStringUnparse returns allocated text, copied here before it is freed; a null result
    // becomes an empty string.
    std::string out = t ? t : "";
    XtFree(t);
    return out;
}
