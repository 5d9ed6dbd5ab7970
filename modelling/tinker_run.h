// Starting the Tinker programs of TINKER_DIR/bin.
#pragma once

#include <string>
#include <vector>

// Path of a Tinker program: TINKER_DIR/bin/<name>.
std::string tinker_program(const std::string& name);

// The command text of a run: the program path and its arguments separated
// by blanks (for the trace lines only; nothing is run through a shell).
std::string tinker_command_text(const std::string& prog, const std::vector<std::string>& args);

// Starts TINKER_DIR/bin/<name> with the argument vector in the current
// directory and waits for it. When `trace` is given, standard error first
// gets the line trace with the command text in place of %s (for example
// "command = %s\n"). Returns the exit status, or -1 when the program could
// not be started or did not end normally.
int run_tinker_program(const std::string& name, const std::vector<std::string>& args,
                       const char* trace = nullptr);
