// What the model code needs of dialogs, titles and redraws. The model includes
// no toolkit header: the shell and the graphics set these hooks at start-up.
// Unset, a message goes to standard error, a question answers no and the
// redraw and title hooks do nothing (the batch mode).
#pragma once

#include <array>
#include <functional>
#include <string>

extern int interactive_mode_flag;  // 1 interactive program, 0 batch mode

struct frame_t;

namespace hooks {
extern std::function<void(const std::string&)> message;  // modal message dialog
extern std::function<int(const std::string&)> question;  // modal yes/no, 1 = yes
extern std::function<void(const std::string&)> set_title;
extern std::function<void(const std::array<bool, 12>&)> set_mode_sensitivity;
extern std::function<void()> refresh_2DmodelA, refresh_2DmodelB;
extern std::function<void()> refresh_3DmodelA, refresh_3DmodelB;
extern std::function<void()> refresh_scene;
extern std::function<void(int)> set_graphics_mode;
// Fits a frame's 2D or 3D view to a drawing area, given by its number
// (1..8 for glw01..glw08).
extern std::function<void(int, frame_t*)> rescale2D, rescale3D;
// Fits the 3D view of a frame read from a PDB file about its centre of mass.
extern std::function<void(int, frame_t*)> rescale_pdb3D;
extern std::function<void(int)> init_BPLInfoDisplay;  // frame browser of slot 0 or 1 after a load
// Draws a frame in a 2D drawing area (view_scene2D with axis 't').
extern std::function<void(int, frame_t*)> view_scene2D;
// Rebuilds the 3D model of the slot's current frame from its 2D drawing and
// shows it (wind_auto_mode).
extern std::function<void(int slot)> wind_auto_mode;

// Carries a frame with its 2D layout to a full-atom 3D model (embedding,
// helices, centre of mass, spline, show mode); 1 on success, 0 when the model
// cannot be built (message shown). Set by install_modelling_hooks.
extern std::function<int(frame_t*)> build_3D;
// The 3D build of a frame fed by a genetic-algorithm run: embedding,
// single-strand pre-refinement, centre of mass, spline; 1 on success.
extern std::function<int(frame_t*)> build_fed_3D;
// Local event loop: dispatches toolkit events until done() is true. Unset
// (batch mode) it returns at once.
extern std::function<void(const std::function<bool()>& done)> wait_until;
// Redraws a frame's 3D view during a movie pause: model A's 3D window when
// the frame is A's current frame, else model B's.
extern std::function<void(frame_t*)> show_frame3D;
// Told before frames first..first+n-1 are freed, so that work paused inside
// a local event loop never touches them again. Set by install_modelling_hooks.
extern std::function<void(const frame_t* first, int n)> frames_released;

// Superposition and tecto views. The side-panel mode text (setProcessNames),
// the "alignment:%s" label of the A+B arrow panel (its window mapped), the
// A+B redraw (view_scene3DAB with axis 't'), the quit function of the open
// alignment box, the busy cursor on or off, the bell at a volume, and a text
// file shown in the text pane (read_file).
extern std::function<void(const std::string&)> set_process_names;
extern std::function<void(const std::string&)> set_align_label;
extern std::function<void()> refresh_3DmodelAB;
extern std::function<void()> quit_align_box;
extern std::function<void(bool)> busy_cursor;
extern std::function<void(int)> ring_bell;
extern std::function<void(const std::string&)> show_text_file;

// Step pause of the single-strand and loop refinement runs: a local event
// loop until answered() is true (the box's Step, Skip, Quit or Automatic).
// Unset, the interactive program waits in wait_until and the batch mode
// answers Step at every pause.
extern std::function<void(const std::function<bool()>& answered)> refine_step_wait;
// Sensitivity of the loop box's two result buttons (1 sensitive).
extern std::function<void(int sensitive)> loop_result_buttons;

// Calls a hook when it is set.
template <class F, class... A>
void call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace hooks

// Posts the message (interactive) or writes it with a line end to standard
// error (batch). Returns 0.
int confirm_msg(const std::string& text);

// Yes/no question: 1 yes, 0 no. In the batch mode, or without a dialog hook,
// the text goes to standard error and the answer is no.
int post_question(const std::string& text);
