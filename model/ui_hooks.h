// What the model and modelling code need of the program around them: a
// message, a yes/no question, the news that a slot changed, a busy cursor, a
// local wait and the status texts. The interactive program, the batch program
// and the tests each install one set at start-up; a member left unset acts
// as the batch mode does (a message goes to standard error, a question
// answers no, the rest does nothing). The model includes no toolkit header:
// the program decides what a change shows (graphics mode, fits, title, frame
// browser, View-menu sensitivity).
#pragma once

#include <functional>
#include <string>

extern int interactive_mode_flag;  // 1 interactive program, 0 batch mode

// What changed in a model slot.
enum class slot_change {
    loaded,          // the slot was loaded anew (or emptied): every frame is new
    frame_added,     // a frame was appended and made current
    frames_changed,  // the 3D models of frames changed in place: redraw
    layout_2D,       // the 2D drawings were laid out again: fit and redraw
    renamed,         // the slot's 3DM name and title part changed
    aligned,         // the slot's frames were aligned: B on A, or the monomers of C
    rebuilt_3D,      // the current frame's 3D model was built anew from its 2D drawing
};

// The texts the code writes for the user besides its messages.
enum class status_line {
    mode,       // the side panel's mode text
    alignment,  // the "alignment:%s" label of the superposed view
};

struct program_ui {
    std::function<void(const std::string&)> message;  // waits for OK
    std::function<int(const std::string&)> question;  // waits; 1 yes, 0 no
    std::function<void(int slot, slot_change what)> slot_changed;
    std::function<void(bool on)> busy;
    // Dispatches the program's events until done() holds.
    std::function<void(const std::function<bool()>& done)> wait;
    std::function<void(status_line line, const std::string& text)> status;
};

// Replaces the whole set.
void install_ui(program_ui ui);
const program_ui& ui();

// Posts the message (interactive) or writes it with a line end to standard
// error (batch). Returns 0.
int confirm_msg(const std::string& text);
// Yes/no question: 1 yes, 0 no. In the batch mode, or without a question
// installed, the text goes to standard error and the answer is no.
int post_question(const std::string& text);

// Tells the program that the slot changed.
void slot_changed(int slot, slot_change what);
void set_status_text(status_line line, const std::string& text);
void show_busy(bool on);
// Waits in the program's event loop until done() holds; false at once when
// there is no loop (the batch mode).
bool local_wait(const std::function<bool()>& done);

namespace hooks {
// Calls a hook when it is set.
template <class F, class... A>
void call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace hooks
