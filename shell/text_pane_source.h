// What the text pane shows and where SAVE CHANGES puts the edited text: the
// file the pane was filled from, or the comment of a frame. Also the paths
// of the help texts. No widget is touched here.
#pragma once

#include <cstddef>
#include <string>

#include "model/model_store.h"

struct text_pane_source {
    std::string file;       // the file shown last; empty when the text came from memory
    bool comment = false;   // a frame comment is shown for editing
    held_frame comment_of;  // its frame; null once the store lets it go
};
extern text_pane_source pane_source;

// Characters a frame comment holds before its terminating zero.
constexpr std::size_t COMMENT_CAPACITY = sizeof(frame_rec::comment) - 1;

// The whole comment of the frame.
std::string frame_comment(const frame_t& f);

// SAVE CHANGES: the text goes into the comment of the frame being edited
// (refused, with nothing changed, when it is longer than the comment holds),
// else over the file shown, through a temporary file. Returns the message to
// show: "Changes saved." only when they were.
std::string save_pane_text(const std::string& text);

// Help subjects: 0 "Overview", 1 "Getting_Started", 2 "Release_Notes" in
// HELP_DIR; empty for any other subject.
std::string help_file_path(int subject);

// The help topic of that name in HELP_DIR/Topics. An empty name gives the
// Topics folder itself (no topic chosen yet); a name that is not one path
// component gives an empty path.
std::string topic_file_path(const std::string& name);
