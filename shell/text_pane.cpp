// The text pane's widgets: filling, editing, saving and closing it.
#include "shell/text_pane.h"

#include <cstdio>

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "model/file_io.h"
#include "model/frame.h"
#include "model/model_files.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"
#include "shell/file_list_dialog.h"
#include "shell/file_lists.h"
#include "shell/main_window.h"
#include "shell/text_pane_source.h"

namespace {
// Fills one shared text widget and swaps it with the panel form. Text from a file or from memory
// goes through show_pane, and pane_source is then set to say where a save should go, so the two
// must change together. Saving reads the widget back and leaves the choice of target to
// save_pane_text; closing only swaps the forms. Widgets that are null are passed over.
void show_pane(const std::string& text) {
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtUnmanageChild(main_window().form0);
    if (main_window().formHT) XtManageChild(main_window().formHT);
    if (main_window().text_w) XmTextSetString(main_window().text_w, const_cast<char*>(text.c_str()));
}

void read_only_help() { set_text_pane(30, 62, false); }
}  // namespace

void set_text_pane(int rows, int columns, bool editable) {
    // Sets the shape and the editing right only; the text and its save target stay as they are, so
    // callers pair this with a show function.
    if (main_window().text_w) {
        XtVaSetValues(main_window().text_w, XmNrows, rows, XmNcolumns, columns, XmNeditable, editable ? True : False,
                      XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
    }
    if (main_window().ok_button) XtSetSensitive(main_window().ok_button, editable ? True : False);
}

bool show_text_file(const std::string& path) {
    if (!is_regular_file(path)) {
        std::fprintf(stderr, "%s: not a regular file\n", path.c_str());
        return false;
    }
    std::string text, err;
    if (!read_file(path, &text, &err)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), err.c_str());
        return false;
    }
    // An empty file is still shown and counts as success; only the warning is added.
    if (text.empty()) std::fprintf(stderr, "Warning: may not have read entire file!\n");
    show_pane(text);
    // Replaced only once the read has succeeded, so after a failure the old text keeps its old
    // target. Starting from a fresh value also drops a frame comment that was being edited.
    pane_source = text_pane_source{};
    pane_source.file = path;
    return true;
}

void show_text(const std::string& text) {
    show_pane(text);
    pane_source = text_pane_source{};
}

void edit_frame_comment(frame_t* frame) {
    set_text_pane(8, 60, true);
    show_text(frame ? frame_comment(*frame) : std::string());
    // Set after show_text, which clears pane_source; in the other order the edit would lose its
    // frame.
    pane_source.comment = true;
    pane_source.comment_of = frame;
}

std::string text_pane_text() {
    if (!main_window().text_w) return {};
    char* t = XmTextGetString(main_window().text_w);
    std::string text = t ? t : "";
    // XmTextGetString hands over an allocated copy that the caller must free; XtFree accepts null.
    XtFree(t);
    return text;
}

void new_help(Widget, XtPointer client_data, XtPointer) {
    // Missing client data becomes -1, which matches neither branch, so nothing happens.
    const int subject = client_int_or(client_data, -1);
    if (subject >= 0 && subject <= 2) {
        read_only_help();
        show_text_file(help_file_path(subject));
    } else if (subject == 3) {
        read_only_help();
        list_topic_files();
        // Shows again the topic chosen last; the list shows the next one.
        read_topic_file();
    }
}

void read_topic_file() {
    const std::string path = topic_file_path(topic_file_list.selected);
    if (path.empty()) {
        confirm_msg(BAD_FILE_NAME_TEXT);
        return;
    }
    show_text_file(path);
}

void show_chosen_topic() {
    const std::string& name = topic_file_list.selected;
    const std::string path = topic_file_path(name);
    // An empty path means the name was refused; it falls through to read_topic_file, which reports
    // it.
    if (!path.empty() && !is_regular_file(path)) {
        confirm_msg("The help topic '" + name + "' does not exist.");
        return;
    }
    read_topic_file();
}

void save_current_text_file(Widget, XtPointer, XtPointer) {
    confirm_msg(save_pane_text(text_pane_text()));
}

void cancel_helpText(Widget, XtPointer, XtPointer) {
    // The text and pane_source are left untouched, and unsaved edits are not asked about.
    if (main_window().formHT) XtUnmanageChild(main_window().formHT);
    if (main_window().form0) XtManageChild(main_window().form0);
}

void register_text_pane_commands() {
    register_command("new_help", new_help);
    // The topic list's loader (client data: the list's descriptor).
    register_command("read_topic_file", [](Widget, XtPointer, XtPointer) { show_chosen_topic(); });
}
