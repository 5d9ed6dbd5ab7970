// Child processes with an argument vector, a working folder and a time limit.
#include "modelling/child_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>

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

// Non-blocking wait: true once the child has ended (status filled).
bool reaped(pid_t pid, int* status) {
    for (;;) {
        const pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) return true;
        if (r == 0) return false;
        if (errno != EINTR) return true;  // no such child any more
    }
}

// Waits up to `seconds` for the child, polling at growing intervals.
bool wait_for(pid_t pid, double seconds, int* status) {
    const double end = now_seconds() + seconds;
    double step = 0.001;
    while (!reaped(pid, status)) {
        const double left = end - now_seconds();
        if (left <= 0) return false;
        sleep_seconds(step < left ? step : left);
        if (step < 0.05) step *= 2;
    }
    return true;
}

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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!run.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
    pid_t pid;
    // A bare name is looked up in PATH, as a shell looks it up.
    const bool bare = run.program.find('/') == std::string::npos;
    const int rc = (bare ? posix_spawnp : posix_spawn)(&pid, run.program.c_str(), &actions, nullptr, argv.data(),
                                                      environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return child_status{};

    int status = 0;
    if (run.time_limit <= 0) {
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return ended(0);
        }
        return ended(status);
    }
    if (wait_for(pid, run.time_limit, &status)) return ended(status);
    kill(pid, SIGTERM);
    if (!wait_for(pid, 2.0, &status)) {
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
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
