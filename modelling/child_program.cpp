// Child processes with an argument vector, a working folder and a time limit.
#include "modelling/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>

extern char** environ;

std::string command_text(const std::string& program, const std::vector<std::string>& args) {
    std::string s = program;
    for (const auto& a : args) s += " " + a;
    return s;
}

namespace {

double now_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void sleep_seconds(double s) {
    timespec t{};
    t.tv_sec = time_t(s);
    t.tv_nsec = long((s - double(t.tv_sec)) * 1e9);
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Non-blocking wait: true once the child has ended (status filled). With
// `peek` the child stays a zombie, so that its process (group) number
// cannot be taken by another process meanwhile.
bool has_ended(pid_t pid, int* status, bool peek) {
    if (peek) {
        for (;;) {
            siginfo_t info{};
            if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) return info.si_pid == pid;
            if (errno != EINTR) return true;  // no such child any more
        }
    }
    for (;;) {
        const pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) return true;
        if (r == 0) return false;
        if (errno != EINTR) return true;  // no such child any more
    }
}

// Waits up to `seconds` for the child: woken by its end through a process
// file descriptor, or (a kernel without them) polling at growing intervals.
bool wait_for(pid_t pid, double seconds, int* status, bool peek = false) {
    const double end = now_seconds() + seconds;
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        int r;
        for (;;) {
            const double left = end - now_seconds();
            r = poll(&p, 1, left <= 0 ? 0 : int(left * 1000.0) + 1);
            if (r > 0 || (r == 0 && left <= 0) || (r < 0 && errno != EINTR)) break;
        }
        close(fd);
        if (r >= 0) return has_ended(pid, status, peek);
    }
    double step = 0.001;
    while (!has_ended(pid, status, peek)) {
        const double left = end - now_seconds();
        if (left <= 0) return false;
        sleep_seconds(step < left ? step : left);
        if (step < 0.05) step *= 2;
    }
    return true;
}

void reap(pid_t pid, int* status) {
    while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
    }
}

// The process group of the running child in its own group, for the
// handlers below; 0 when there is none.
volatile sig_atomic_t running_group = 0;

// This process is ending by a signal: the child's group ends with it.
void pass_on_signal(int sig) {
    if (running_group > 0) kill(-pid_t(running_group), SIGTERM);
    signal(sig, SIG_DFL);
    raise(sig);
}

// While a child runs in a group of its own, the signals that would end this
// process end the group too (a terminal's interrupt no longer reaches it).
class group_guard {
public:
    explicit group_guard(pid_t group) {
        running_group = group;
        struct sigaction sa {};
        sa.sa_handler = pass_on_signal;
        sigemptyset(&sa.sa_mask);
        for (size_t k = 0; k < sizeof signals / sizeof signals[0]; k++) {
            sigaction(signals[k], nullptr, &saved[k]);
            // A signal this process ignores stays ignored.
            if (saved[k].sa_handler == SIG_DFL) sigaction(signals[k], &sa, nullptr);
        }
    }
    ~group_guard() {
        for (size_t k = 0; k < sizeof signals / sizeof signals[0]; k++)
            if (saved[k].sa_handler == SIG_DFL) sigaction(signals[k], &saved[k], nullptr);
        running_group = 0;
    }
    group_guard(const group_guard&) = delete;
    group_guard& operator=(const group_guard&) = delete;

private:
    static constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction saved[4];
};

child_status ended(int status) {
    child_status s;
    if (WIFEXITED(status)) {
        s.end = child_end::exited;
        s.code = WEXITSTATUS(status);
    } else {
        s.end = child_end::signalled;
        s.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return s;
}

}  // namespace

child_status run_child(const child_run& run) {
    std::fflush(stderr);
    std::fflush(stdout);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(run.program.c_str()));
    for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A bare name is looked up in PATH, as a shell looks it up.
    const bool bare = run.program.find('/') == std::string::npos;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!run.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (run.own_group) {
        // A group of its own (numbered by the child), reading no terminal.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    pid_t pid;
    const int rc = (bare ? posix_spawnp : posix_spawn)(&pid, run.program.c_str(), &actions, &attr, argv.data(),
                                                      environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return child_status{};
    std::optional<group_guard> guard;
    if (run.own_group) guard.emplace(pid);

    int status = 0;
    if (run.time_limit <= 0) {
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return ended(0);
        }
        return ended(status);
    }
    if (wait_for(pid, run.time_limit, &status)) return ended(status);
    if (run.own_group) {
        // The group by the leader's number, held while the leader is a
        // zombie; what the program started ends with it.
        kill(-pid, SIGTERM);
        wait_for(pid, 2.0, &status, true);
        kill(-pid, SIGKILL);
    } else {
        kill(pid, SIGTERM);
        if (!wait_for(pid, 2.0, &status)) kill(pid, SIGKILL);
    }
    reap(pid, &status);
    child_status s;
    s.end = child_end::timed_out;
    return s;
}

std::string child_failure(const std::string& name, const child_status& status, int time_limit) {
    const std::string who = "'" + name + "'";
    switch (status.end) {
    case child_end::exited:
        return status.code == 0 ? "" : who + " ended with status " + std::to_string(status.code) + ".";
    case child_end::signalled:
        return who + " was killed by signal " + std::to_string(status.code) + ".";
    case child_end::timed_out:
        return who + " did not finish within " + std::to_string(time_limit) + " s and was stopped.";
    case child_end::not_started:
        break;
    }
    return who + " could not be started.";
}
