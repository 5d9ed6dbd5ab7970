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
