// Programs run as a user runs them: private X servers, child processes with
// an argument vector, and captured tool output.
#pragma once

#include "gui_support/images.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// A private Xvfb (24-bit, 1280x1024) on a display number of its own, stopped
// when the object goes. with_glx = false starts it without the GLX extension.
class private_xvfb {
public:
    explicit private_xvfb(bool with_glx = true);
    ~private_xvfb();
    private_xvfb(const private_xvfb&) = delete;
    private_xvfb& operator=(const private_xvfb&) = delete;
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A child process started with an argument vector; extra "NAME=value" (or
// "NAME" to remove) entries change the inherited environment. Standard output
// and error go to files that can be read back.
class child_program {
public:
    child_program(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    ~child_program();
    child_program(const child_program&) = delete;
    child_program& operator=(const child_program&) = delete;
    bool started() const { return pid_ > 0; }
    bool running();
    // Waits up to timeout_ms; returns the exit status, or -1 (still running,
    // or ended by a signal).
    int wait_exit(int timeout_ms);
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    int status_ = -2;
    std::string out_path_, err_path_;
};

// Runs a tool to its end (at most timeout_ms) and returns its exit status;
// its standard output goes into *out when given.
int run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             std::string* out, int timeout_ms = 30000);

// The environment a GUI program runs with on the given display.
std::vector<std::string> gui_environment(const std::string& display);

// The text without its trailing newlines and blanks.
std::string trim(std::string s);
// Polls pred every 100 ms until it is true; false after timeout_ms.
bool wait_for(const std::function<bool()>& pred, int timeout_ms);
// Dumps a window (or the root with id "root") of the display with xwd and
// reads it back; *error (when given) says why it failed.
bool screenshot(const std::string& display, const std::string& id, rgb_image* image,
                std::string* error = nullptr);
// The first visible window whose name matches the pattern, or "" after
// timeout_ms; a window's name; its position and size (x, y, width, height).
std::string window_named(const std::vector<std::string>& env, const std::string& pattern, int timeout_ms);
std::string window_name(const std::vector<std::string>& env, const std::string& id);
bool geometry(const std::vector<std::string>& env, const std::string& id, int g[4]);
// Moves the pointer to (x, y) of the screen and clicks button 1.
int click_at(const std::vector<std::string>& env, int x, int y);
