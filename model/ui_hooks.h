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

struct frame_t;

extern int interactive_mode_flag;  // 1 interactive program, 0 batch mode

// What changed in a model slot, for the program to show. The code that makes
// a change reports its kind; the program alone decides the graphics mode,
// the fits and the redraws of each kind.
enum class slot_change {
    // Whole slots and frames.
    loaded,        // the slot was loaded anew (or emptied): every frame is new
    frame_added,   // a frame was appended and made current
    frame_chosen,  // another frame of the slot became current
    renamed,       // the slot's 3DM name and title part changed
    // The models.
    frames_changed,   // the 3D models of frames changed in place: redraw
    rebuilt_3D,       // the current frame's 3D model was built anew from its 2D drawing
    layout_2D,        // the 2D drawings were laid out again: fit and redraw
    frame_layout_2D,  // the current frame's 2D drawing alone was laid out again
    aligned,          // the slot's alignment changed (made or cleared): B on A, or the monomers of C
    assembly,         // the tecto assembly of slot C changed (its pairing, its segments)
    // What the views show of the current frame.
    shown_3D,         // a display setting or a mark of its 3D view
    drawing_2D,       // its 2D drawing (pairs, pending pairs, picked stems or regions)
    drawing_2D_home,  // the same, model B's 2D view shown from its home
    marks,            // marks or colours both its views draw
    overlay,          // what the views of the layout draw over the models (pending
                      // lists, constraints, picks, refinement colours)
    // The part of the molecule shown.
    level,   // back at molecule level
    branch,  // the branch shown or isolated
    subset,  // the subsets or the subset level
    // The work of the boxes on models A and B together.
    working_copy,       // slot B took a working copy of model A
    refining,           // a refinement of the working copy starts
    superposed,         // A and B, superposed, changed where they stand
    working_copy_done,  // the working copy left slot B; model A alone again
    compare_2D,         // the slot's 2D drawing takes picks beside the other model's
    comparing,          // A and B side by side again after a comparison box
    transplanted,       // segments of model A were put into model B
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
// The same for the slot holding the frame; nothing for a frame outside the
// store (one built apart, or null).
void frame_changed(const frame_t* frame, slot_change what);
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
