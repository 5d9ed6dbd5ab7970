// The text pane: a scrolled text shown in place of the panel windows, with
// SAVE CHANGES and DONE. It shows the help texts and topics, text files
// (TPL files, Tinker output) and texts held in memory, and edits frame
// comments.
#pragma once

#include <string>

#include <X11/Intrinsic.h>

struct frame_t;

// Rows and columns of the pane, and whether its text can be edited; SAVE
// CHANGES is sensitive exactly when it can.
void set_text_pane(int rows, int columns, bool editable);

// Shows a regular file and remembers its path. A path that is no regular
// file, or a file that cannot be read, leaves the pane as it was after a
// line on standard error; false then.
bool show_text_file(const std::string& path);
// Shows a text that no file holds.
void show_text(const std::string& text);
// Shows the frame's whole comment, editable (8 rows, 60 columns); SAVE
// CHANGES stores the edited text back into that frame's comment.
void edit_frame_comment(frame_t* frame);

// The text the pane holds.
std::string text_pane_text();

// Help menu (client data: the subject number): 0 Overview, 1 Getting
// Started, 2 Release Notes, 3 the topic list.
void new_help(Widget w, XtPointer client_data, XtPointer call_data);
// Shows the topic chosen last in the topic list (Help > Topics shows it
// again as the list opens).
void read_topic_file();
// The topic list's choice: the topic, or "The help topic '<name>' does not
// exist." for a name no topic file has.
void show_chosen_topic();
// SAVE CHANGES and DONE.
void save_current_text_file(Widget w, XtPointer client_data, XtPointer call_data);
void cancel_helpText(Widget w, XtPointer client_data, XtPointer call_data);

// Registers new_help and the topic list's loader.
void register_text_pane_commands();
