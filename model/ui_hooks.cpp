// The installed program interface and its batch behaviour.
#include "model/ui_hooks.h"

#include <cstdio>
#include <utility>

#include "model/model_store.h"

int interactive_mode_flag = 0;

namespace {
// A function-local static is built at its first use, so a hook called before install_ui finds an
// empty set and not an unconstructed object.
program_ui& installed() {
    static program_ui set;
    return set;
}
}  // namespace

void install_ui(program_ui ui) { installed() = std::move(ui); }

const program_ui& ui() { return installed(); }

int confirm_msg(const std::string& text) {
    if (interactive_mode_flag && ui().message) {
        ui().message(text);
    } else {
        // The text goes through "%s", so a percent sign in it is printed and not read as a
        // conversion.
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    // The constant 0 lets a caller report and fail in one statement, as rebuild_2D_structure does
    // with `return confirm_msg(why)`.
    return 0;
}

int post_question(const std::string& text) {
    if (interactive_mode_flag && ui().question) return ui().question(text) ? 1 : 0;
    std::fprintf(stderr, "%s\n", text.c_str());
    return 0;
}

void slot_changed(int slot, slot_change what) { hooks::call(ui().slot_changed, slot, what); }

void frame_changed(const frame_t* frame, slot_change what) {
    const int slot = frame ? slot_of(frame) : -1;
    if (slot >= 0) slot_changed(slot, what);
}

void set_status_text(status_line line, const std::string& text) { hooks::call(ui().status, line, text); }

void show_busy(bool on) { hooks::call(ui().busy, on); }

bool local_wait(const std::function<bool()>& done) {
    if (!ui().wait) return false;
    ui().wait(done);
    return true;
}
