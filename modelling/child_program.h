// Outside programs as child processes: an argument vector, a working folder
// of their own, a time limit, and how they ended.
#pragma once

#include <string>
#include <vector>

struct child_run {
    std::string program;            // path of the program; a name without '/' is looked up in PATH
    std::vector<std::string> args;  // arguments after the program name
    std::string folder;             // the child's working folder; empty: ours
    int time_limit = 0;             // seconds; 0 waits as long as it runs
    // In a process group of its own, with no terminal input: at the time
    // limit the whole group is stopped, so nothing that the program started
    // outlives it; so it is when a signal (an interrupt from the terminal)
    // ends this process meanwhile.
    bool own_group = false;
};

enum class child_end { exited, signalled, timed_out, not_started };

struct child_status {
    child_end end = child_end::not_started;
    int code = 0;  // exit status, or the signal that ended it
    bool ok() const { return end == child_end::exited && code == 0; }
};

// Starts the program (never through a shell) and waits for it. A child
// still running at the time limit is stopped (SIGTERM, then SIGKILL; with
// own_group every process of its group) and reaped.
child_status run_child(const child_run& run);

// The command text of a run: the program and its arguments separated by
// blanks (for trace lines only).
std::string command_text(const std::string& program, const std::vector<std::string>& args);

// Why a run failed, naming the program: "'<name>' ended with status 2.",
// "... was killed by signal 9.", "... did not finish within 60 s and was
// stopped.", "... could not be started." Empty when it succeeded.
std::string child_failure(const std::string& name, const child_status& status, int time_limit);
