// The text pane (formHT) in place of the panel windows: a text shown
// read-only, and DONE, which brings the panel windows back.
#pragma once

#include <string>

// Shows the text in text_w with that many rows and columns, read-only and
// multi-line, SAVE CHANGES insensitive; the title page and the panel
// windows are hidden until DONE.
void show_text_pane(const std::string& text, short rows, short columns);

// DONE: hides the pane and shows the panel windows; the title page stays
// hidden.
void cancel_helpText();
