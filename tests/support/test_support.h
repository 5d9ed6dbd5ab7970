// Paths and small helpers shared by the tests.
#pragma once

#include <string>

std::string source_dir();  // the repository
std::string output_dir();  // the test output folder (also the working directory)
std::string build_dir();   // where the programs are

// The folder <name> of the test output, emptied (made when missing); its path.
std::string fresh_dir(const std::string& name);

// Whole content of a file; empty when it cannot be read.
std::string read_file_text(const std::string& path);

// Copies the repository's four reference nucleotide files into the folder
// <name> of the test output and returns its path (empty on failure). Each
// file goes through a private name and a rename: test programs run in
// parallel and read the shared copy while another one writes it.
std::string reference_residue_copy(const std::string& name);

// Runs a command line through the shell (tests only) and returns its exit
// status; standard output and standard error are captured into the strings.
int run_capture(const std::string& cmd, std::string* out, std::string* err);

// True once process `pid` has ended (a zombie that only waits to be reaped
// counts as ended) within `seconds`.
bool process_ends_within(int pid, double seconds);
// The number in the file `path`, waiting up to 4 s for the file; 0 when
// there is none.
int pid_in_file(const std::string& path);

#include <utility>
#include <vector>

#include "model/ui_hooks.h"

// The program interface for one test: starts from the set installed when it
// first takes members over (that set comes back when it goes).
// record() keeps messages, questions (answered with `answer`) and slot
// changes instead of showing them; answer_questions() takes over the
// questions alone.
class test_ui {
public:
    test_ui();
    ~test_ui();
    test_ui(const test_ui&) = delete;
    test_ui& operator=(const test_ui&) = delete;

    test_ui& record();
    test_ui& answer_questions(int yes);
    // Runs as the interactive program (interactive_mode_flag 1) until the
    // set goes, so that messages reach the set instead of standard error.
    test_ui& interactive();

    int answer = 1;
    std::vector<std::string> messages, questions;
    std::vector<std::pair<int, slot_change>> changes;

private:
    program_ui take_over();  // the set to change
    program_ui saved_;
    bool taken_ = false;
    int saved_mode_ = -1;  // interactive_mode_flag before interactive()
};
