// Message, question and prompt dialogs. The dialogs are modeless: a waiting
// caller runs a local event loop, so the rest of the interface stays live and
// a callback run meanwhile may post and wait for a dialog of its own. Each
// wait has its own answer, so a nested dialog never answers an outer one.
#pragma once

#include <string>

#include <X11/Intrinsic.h>

// Raised by the OK (YES) and Cancel (NO) buttons of any message dialog; the
// waits themselves read their own dialog's answer.
extern int OK_flag;
extern int CANCEL_flag;

// Dialog types: the toolkit's message-box kinds.
constexpr int dialog_type_error = 1;
constexpr int dialog_type_message = 3;
constexpr int dialog_type_question = 4;

// Posts a message dialog named "dialog" under the parent and returns it,
// managed, without waiting. Type 3 shows OK alone; type 4 shows YES, NO and
// an insensitive Help. OK and Cancel destroy the dialog; so does closing it
// from the window manager (as OK for a message, as NO otherwise).
Widget PostDialog(Widget parent, int dialog_type, const char* msg);

// Shows the text and waits for OK. Batch mode: the text and a line end go to
// standard error. Returns 0.
int confirm_msg(Widget parent, const std::string& text);

// Asks a yes/no question and waits: *answer = 1 for YES, 0 for NO (also when
// closed from the window manager). Batch mode: the text goes to standard
// error and the answer is no. Returns 0.
int post_question(Widget parent, const std::string& text, int* answer);

// Posts a prompt dialog named "dialog" and returns it, managed, without
// waiting. OK calls callback(dialog, client_data, selection-box call data)
// and destroys the dialog; Cancel only takes it down.
Widget PostPromptDialog(Widget parent, const char* label, XtCallbackProc callback,
                        XtPointer client_data);

// Presets the text field of a prompt dialog with the text and makes it the
// given number of columns wide.
void set_prompt_text(Widget dialog, const std::string& text, int columns);

// The text typed or chosen in a prompt or selection dialog, from the call
// data of its OK, Apply or no-match callback; empty without one.
std::string selection_box_text(XtPointer call_data);

// OK and Cancel callbacks of the message dialogs.
void raise_okFlag(Widget w, XtPointer client_data, XtPointer call_data);
void raise_cancelFlag(Widget w, XtPointer client_data, XtPointer call_data);
