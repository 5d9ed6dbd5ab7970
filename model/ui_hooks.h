// What the model code needs of dialogs, titles and redraws. The model includes
// no toolkit header: the shell and the graphics set these hooks at start-up.
// Unset, a message goes to standard error, a question answers no and the
// redraw and title hooks do nothing (the batch mode).
#pragma once

#include <array>
#include <functional>
#include <string>

extern int interactive_mode_flag;  // 1 interactive program, 0 batch mode

namespace hooks {
extern std::function<void(const std::string&)> message;  // modal message dialog
extern std::function<int(const std::string&)> question;  // modal yes/no, 1 = yes
extern std::function<void(const std::string&)> set_title;
extern std::function<void(const std::array<bool, 12>&)> set_mode_sensitivity;
extern std::function<void()> refresh_2DmodelA, refresh_2DmodelB;
extern std::function<void()> refresh_3DmodelA, refresh_3DmodelB;
extern std::function<void()> refresh_scene;
extern std::function<void(int)> set_graphics_mode;
extern std::function<void(int)> init_BPLInfoDisplay;  // frame browser of slot 0 or 1 after a load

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
