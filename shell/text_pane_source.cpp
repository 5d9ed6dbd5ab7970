// The text pane's source and its SAVE CHANGES rule.
#include "shell/text_pane_source.h"

#include <cstring>

#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/model_files.h"
#include "model/text_format.h"

// Holds the pane's single save target and decides from it where edited text goes: a frame comment
// comes first, then a file, else a message saying there is none. The path helpers below build help
// file names and give an empty string for what they refuse.
text_pane_source pane_source;

std::string frame_comment(const frame_t& f) { return field_text(f.comment); }

std::string save_pane_text(const std::string& text) {
    if (pane_source.comment) {
        frame_t* f = pane_source.comment_of;
        // The held frame turns null when the store lets it go, so a late save ends here.
        if (!f) return "The model of this comment is no longer loaded. Nothing saved.";
        // A text of exactly COMMENT_CAPACITY characters still fits, as the terminating zero has
        // its own byte.
        if (text.size() > COMMENT_CAPACITY) {
            return "The comment has " + std::to_string(text.size()) + " characters; it holds at most " +
                   std::to_string(COMMENT_CAPACITY) + ". Nothing saved.";
        }
        set_field_text(f->comment, text);
        return "Changes saved.";
    }
    if (pane_source.file.empty()) return "There is no file to save the text to.";
    std::string err;
    if (!write_file_atomic(pane_source.file, text, &err)) {
        return "Cannot save '" + pane_source.file + "': " + err;
    }
    return "Changes saved.";
}

std::string help_file_path(int subject) {
    // The order is the subject number: 1 gives HELP_DIR/Getting_Started.
    static const char* const files[] = {"Overview", "Getting_Started", "Release_Notes"};
    if (subject < 0 || subject > 2) return "";
    return HELP_DIR + "/" + files[subject];
}

std::string topic_file_path(const std::string& name) {
    if (!name.empty() && !is_plain_file_name(name)) return "";
    return HELP_DIR + "/Topics/" + name;
}
