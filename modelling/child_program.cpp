// Child processes with an argument vector, a working folder and a time limit.
#include "modelling/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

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

// fork and exec with the child in a process group of its own, ended by
// SIGTERM when this process ends, reading /dev/null. A failure before the
// exec reaches the parent through a close-on-exec pipe. -1 when it did not
// start.
pid_t start_in_group(const child_run& run, char** argv, bool bare) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        close(report[0]);
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);  // the parent ended before the line above
        const int in = open("/dev/null", O_RDONLY);
        if (in > 0) {
            dup2(in, 0);
            close(in);
        }
        if (run.folder.empty() || chdir(run.folder.c_str()) == 0) {
            if (bare) execvp(argv[0], argv);
            else execv(argv[0], argv);
        }
        const int e = errno;
        ssize_t w;
        do w = write(report[1], &e, sizeof e);
        while (w < 0 && errno == EINTR);
        _exit(127);
    }
    close(report[1]);
    setpgid(pid, pid);  // as the child does: no kill of the group can come before it
    int e = 0;
    ssize_t n;
    while ((n = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n > 0) {
        reap(pid, nullptr);
        return -1;
    }
    return pid;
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
    // A bare name is looked up in PATH, as a shell looks it up.
    const bool bare = run.program.find('/') == std::string::npos;

    pid_t pid;
    if (run.own_group) {
        pid = start_in_group(run, argv.data(), bare);
        if (pid < 0) return child_status{};
    } else {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!run.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
        const int rc = (bare ? posix_spawnp : posix_spawn)(&pid, run.program.c_str(), &actions, nullptr,
                                                          argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return child_status{};
    }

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
