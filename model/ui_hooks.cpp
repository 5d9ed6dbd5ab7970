// Default (batch) behaviour of the dialog, title and redraw hooks.
#include "model/ui_hooks.h"

#include <cstdio>

int interactive_mode_flag = 0;

namespace hooks {
std::function<void(const std::string&)> message;
std::function<int(const std::string&)> question;
std::function<void(const std::string&)> set_title;
std::function<void(const std::array<bool, 12>&)> set_mode_sensitivity;
std::function<void()> refresh_2DmodelA, refresh_2DmodelB;
std::function<void()> refresh_3DmodelA, refresh_3DmodelB;
std::function<void()> refresh_scene;
std::function<void(int)> set_graphics_mode;
std::function<void(int, frame_t*)> rescale2D, rescale3D;
std::function<void(int, frame_t*)> rescale_pdb3D;
std::function<int(frame_t*)> build_3D;
std::function<int(frame_t*)> build_fed_3D;
std::function<void(const std::function<bool()>&)> wait_until;
std::function<void(frame_t*)> show_frame3D;
std::function<void(const frame_t*, int)> frames_released;
std::function<void(int)> init_BPLInfoDisplay;
std::function<void(int, frame_t*)> view_scene2D;
std::function<void(int)> wind_auto_mode;
std::function<void(const std::string&)> set_process_names;
std::function<void(const std::string&)> set_align_label;
std::function<void()> refresh_3DmodelAB;
std::function<void()> quit_align_box;
std::function<void(bool)> busy_cursor;
std::function<void(int)> ring_bell;
std::function<void(const std::string&)> show_text_file;
std::function<void(const std::function<bool()>&)> refine_step_wait;
std::function<void(int)> loop_result_buttons;
}  // namespace hooks

int confirm_msg(const std::string& text) {
    if (interactive_mode_flag && hooks::message) {
        hooks::message(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    return 0;
}

int post_question(const std::string& text) {
    if (interactive_mode_flag && hooks::question) return hooks::question(text) ? 1 : 0;
    std::fprintf(stderr, "%s\n", text.c_str());
    return 0;
}
