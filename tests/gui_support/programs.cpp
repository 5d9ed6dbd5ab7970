// Private X servers and child processes for the GUI tests.
#include "gui_support/programs.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/test_support.h"

// Runs X servers, programs and command-line tools as child processes for the GUI tests. Processes
// start through spawn, which gives them an edited copy of this process's environment and sends
// their output to scratch files. A private_xvfb supplies the display name, gui_environment turns
// it into variables for a program, and the window helpers run xdotool or xwd through run_tool and
// parse what comes back. The objects own their processes: destroying one ends a child that is
// still running and reaps it.
extern char** environ;

namespace {

// Applies the changes in order to a copy of the environment. Old entries of the name are removed
// first, so a variable is replaced and not doubled, and a bare "NAME" just removes it. Comparing
// with the "=" included keeps DISPLAY from matching DISPLAY2=x.
std::vector<std::string> merged_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) env.emplace_back(*e);
    for (const std::string& c : changes) {
        const std::string name = c.substr(0, c.find('='));
        for (auto it = env.begin(); it != env.end();) {
            if (it->compare(0, name.size() + 1, name + "=") == 0) it = env.erase(it);
            else ++it;
        }
        if (c.find('=') != std::string::npos) env.push_back(c);
    }
    return env;
}

// The pointers lead into the strings of v, so v must outlive them and stay unchanged; the null at
// the end is what the exec calls require.
std::vector<char*> c_strings(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (std::string& s : v) p.push_back(&s[0]);
    p.push_back(nullptr);
    return p;
}

pid_t spawn(const std::vector<std::string>& argv_in, const std::vector<std::string>& env_changes,
            const std::string& out_path, const std::string& err_path, int extra_fd = -1) {
    // Local copies, because c_strings needs writable strings that last until the spawn call
    // returns.
    std::vector<std::string> argv = argv_in;
    std::vector<std::string> env = merged_environment(env_changes);
    std::vector<char*> a = c_strings(argv), e = c_strings(env);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child finds extra_fd under the fixed number 3, whatever number it has here.
    if (extra_fd >= 0) posix_spawn_file_actions_adddup2(&fa, extra_fd, 3);
    pid_t pid = -1;
    // posix_spawnp: tools are found on PATH.
    if (posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), e.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// The process id keeps parallel test runs apart, and the counter keeps calls within one run apart.
std::string scratch_path(const char* what) {
    static int serial = 0;
    return output_dir() + "/gui." + std::to_string(getpid()) + "." + std::to_string(serial++) + "." + what;
}

// Waits for the child up to timeout_ms; returns the raw status or -1.
bool wait_child(pid_t pid, int timeout_ms, int* status) {
    // The bool tells whether the child was reaped, and *status is meaningful only when it is true.
    // Because waitpid runs before the deadline check, a child that has already ended is collected
    // even with a timeout of 0.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

private_xvfb::private_xvfb(bool with_glx) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string log = scratch_path("xvfb.log");
    pid_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                  with_glx ? "+extension" : "-extension", "GLX", "-nolisten", "tcp"},
                 {}, "/dev/null", log, fds[1]);
    // The parent must drop its write end, or the read loop below would never see end of file if
    // Xvfb exits without writing a number.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    std::remove(log.c_str());
    // display_ is set only here, so ok() stays false when the pipe, the spawn or the server's
    // start fails.
    if (!number.empty()) display_ = ":" + number;
}

private_xvfb::~private_xvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status;
        // Asks the server to stop and gives it five seconds to clean up, then kills it; the
        // blocking waitpid after SIGKILL leaves no zombie.
        if (!wait_child(pid_, 5000, &status)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
}

child_program::child_program(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env)
    : out_path_(scratch_path("out")), err_path_(scratch_path("err")) {
    pid_ = spawn(argv, env, out_path_, err_path_);
}

child_program::~child_program() {
    // running() also reaps a child that has just ended, so the kill is sent only to a process id
    // that is still ours.
    if (running()) {
        kill(pid_, SIGKILL);
        int status;
        waitpid(pid_, &status, 0);
    }
    std::remove(out_path_.c_str());
    std::remove(err_path_.c_str());
}

bool child_program::running() {
    // status_ is -2 until the child is reaped. After that waitpid must not be called again, since
    // the system may have given the id to another process.
    if (pid_ <= 0 || status_ != -2) return false;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int child_program::wait_exit(int timeout_ms) {
    if (pid_ <= 0) return -1;
    if (status_ != -2) return status_;
    int status;
    // A timeout leaves status_ at -2, so a later call can wait again.
    if (!wait_child(pid_, timeout_ms, &status)) return -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
}

std::string child_program::out() const { return read_file_text(out_path_); }
std::string child_program::err() const { return read_file_text(err_path_); }

int run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             std::string* out, int timeout_ms) {
    child_program p(argv, env);
    if (!p.started()) return -1;
    const int rc = p.wait_exit(timeout_ms);
    // The output has to be read before p goes out of scope, as its destructor deletes the file;
    // the same destructor kills a tool that ran past the timeout.
    if (out) *out = p.out();
    return rc;
}

std::vector<std::string> gui_environment(const std::string& display) {
    // The toolkit libraries keep their memory to the end by design: no leak
    // report for the GUI program.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already set are kept and ours goes last, where it overrides an earlier detect_leaks:
    // "abort_on_error=1" becomes "abort_on_error=1:detect_leaks=0".
    std::string asan_options = std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    return {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=" + asan_options};
}

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

bool wait_for(const std::function<bool()>& pred, int timeout_ms) {
    // pred is called before the clock is checked, so it runs at least once. The time pred itself
    // takes can stretch the wait past timeout_ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool screenshot(const std::string& display, const std::string& id, rgb_image* image, std::string* error) {
    std::string ignored;
    // Lets the code below write to *error without asking whether the caller wanted it.
    if (!error) error = &ignored;
    const std::string path = output_dir() + "/shot." + std::to_string(getpid()) + ".xwd";
    std::vector<std::string> argv = {"xwd", "-silent", "-out", path};
    if (id == "root") argv.push_back("-root");
    else argv.insert(argv.end(), {"-id", id});
    if (run_tool(argv, {"DISPLAY=" + display}, nullptr) != 0) {
        *error = "xwd failed";
        return false;
    }
    const bool ok = read_xwd(path, image, error);
    std::remove(path.c_str());
    return ok;
}

std::string window_named(const std::vector<std::string>& env, const std::string& pattern, int timeout_ms) {
    std::string id;
    // With --sync xdotool waits until a window matches, so the timeout of run_tool is what ends a
    // search for a window that never comes.
    if (run_tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", pattern}, env, &id, timeout_ms) != 0) {
        return "";
    }
    // Several matches come one to a line; only the first is kept.
    return trim(id.substr(0, id.find('\n')));
}

std::string window_name(const std::vector<std::string>& env, const std::string& id) {
    std::string name;
    // The exit status is ignored: a tool that can't be started leaves the name empty.
    run_tool({"xdotool", "getwindowname", id}, env, &name);
    return trim(name);
}

// Parses the KEY=value lines that --shell prints, in any order, and skips the keys it does not
// need. Success takes all four values; on false g may be partly filled.
bool geometry(const std::vector<std::string>& env, const std::string& id, int g[4]) {
    std::string out;
    if (run_tool({"xdotool", "getwindowgeometry", "--shell", id}, env, &out) != 0) return false;
    std::istringstream in(out);
    int found = 0;
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int v = std::stoi(line.substr(eq + 1));
        if (key == "X") g[0] = v, found++;
        if (key == "Y") g[1] = v, found++;
        if (key == "WIDTH") g[2] = v, found++;
        if (key == "HEIGHT") g[3] = v, found++;
    }
    return found == 4;
}

int click_at(const std::vector<std::string>& env, int x, int y) {
    // Move and click go in one xdotool run, which carries them out in order. The result is its
    // exit status, 0 on success.
    return run_tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, env, nullptr);
}
