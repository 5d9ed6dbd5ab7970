// Child programs: how they ended (status, signal, time limit, not started),
// their working folder and an argument vector that no shell reads.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "modelling/child_program.h"
#include "support/test_support.h"

namespace fs = std::filesystem;


TEST(ChildProgram, EndsAndTheirMessages) {
    const std::string dir = fresh_dir("child_program");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int limit;
        child_end end;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"success", {"-c", "exit 0"}, 0, child_end::exited, 0, ""},
        {"status", {"-c", "exit 4"}, 5, child_end::exited, 4, "'sh' ended with status 4."},
        {"signal", {"-c", "kill -9 $$"}, 5, child_end::signalled, 9, "'sh' was killed by signal 9."},
        {"time limit", {"-c", "exec sleep 30"}, 1, child_end::timed_out, 0,
         "'sh' did not finish within 1 s and was stopped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child_run run;
        run.program = "/bin/sh";
        run.args = c.args;
        run.time_limit = c.limit;
        const auto t0 = std::chrono::steady_clock::now();
        const child_status st = run_child(run);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
        EXPECT_EQ(c.end, st.end);
        EXPECT_EQ(c.code, st.code);
        EXPECT_EQ(c.end == child_end::exited && c.code == 0, st.ok());
        EXPECT_EQ(c.message, child_failure("sh", st, c.limit));
    }
    child_run missing;
    missing.program = dir + "/none";
    const child_status st = run_child(missing);
    EXPECT_EQ(child_end::not_started, st.end);
    EXPECT_EQ("'none' could not be started.", child_failure("none", st, 0));
}

TEST(ChildProgram, RunsInItsFolderWithItsArgumentsAsGiven) {
    const std::string dir = fresh_dir("child_folder");
    fs::create_directories(dir + "/work");
    child_run run;
    run.program = "/bin/sh";
    run.args = {"-c", "printf '%s|' \"$@\" > args; pwd > where", "sh", "a b;echo x", "$HOME", "*"};
    run.folder = dir + "/work";
    ASSERT_TRUE(run_child(run).ok());
    EXPECT_EQ("a b;echo x|$HOME|*|", read_file_text(dir + "/work/args"));
    EXPECT_EQ(fs::canonical(dir + "/work").string() + "\n", read_file_text(dir + "/work/where"));
    EXPECT_EQ("/bin/sh -c x", command_text("/bin/sh", {"-c", "x"}));
    // A folder that is not there: the child does not start.
    run.folder = dir + "/gone";
    EXPECT_EQ(child_end::not_started, run_child(run).end);
}

// In a group of its own a program's own children end with it at the time
// limit, and the program ends when a signal ends the process that started it.
TEST(ChildProgram, OwnGroupEndsWhatTheProgramStarted) {
    const std::string dir = fresh_dir("child_group");
    child_run run;
    run.program = "/bin/sh";
    run.args = {"-c", "sleep 60 & echo $! > child; read line; wait"};
    run.folder = dir;
    run.time_limit = 1;
    run.own_group = true;
    const child_status st = run_child(run);
    EXPECT_EQ(child_end::timed_out, st.end);
    const int child = pid_in_file(dir + "/child");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(process_ends_within(child, 2.0)) << "pid " << child;

    // Without the group the program's child outlives it.
    run.own_group = false;
    fs::remove(dir + "/child");
    run.args = {"-c", "sleep 60 & echo $! > child; exec sleep 60"};
    EXPECT_EQ(child_end::timed_out, run_child(run).end);
    const int stray = pid_in_file(dir + "/child");
    ASSERT_GT(stray, 0);
    EXPECT_FALSE(process_ends_within(stray, 0.5));
    kill(stray, SIGKILL);

    // The starter is interrupted while the program runs.
    fs::remove(dir + "/child");
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        child_run r;
        r.program = "/bin/sh";
        r.args = {"-c", "echo $$ > child; exec sleep 60"};
        r.folder = dir;
        r.own_group = true;
        run_child(r);
        _exit(0);
    }
    const int program = pid_in_file(dir + "/child");
    ASSERT_GT(program, 0);
    kill(starter, SIGINT);
    int how = 0;
    waitpid(starter, &how, 0);
    EXPECT_TRUE(WIFSIGNALED(how) && WTERMSIG(how) == SIGINT) << how;
    EXPECT_TRUE(process_ends_within(program, 2.0)) << "pid " << program;
}
