// Tinker programs as child processes with an argument vector.
#include "modelling/tinker_run.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

#include "model/dir_paths.h"

extern char** environ;

std::string tinker_program(const std::string& name) { return TINKER_DIR + "/bin/" + name; }

std::string tinker_command_text(const std::string& prog, const std::vector<std::string>& args) {
    std::string s = prog;
    for (const auto& a : args) s += " " + a;
    return s;
}

int run_tinker_program(const std::string& name, const std::vector<std::string>& args,
                       const char* trace) {
    const std::string prog = tinker_program(name);
    if (trace) {
        const std::string text = tinker_command_text(prog, args);
        std::fprintf(stderr, trace, text.c_str());
    }
    std::fflush(stderr);
    std::fflush(stdout);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(prog.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const int rc = posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        std::fprintf(stderr, "Cannot start '%s'.\n", prog.c_str());
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
