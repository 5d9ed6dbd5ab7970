// A fuzz target runs one input through one reader of the program. The same
// target links either libFuzzer or the mutation driver of the test command;
// it aborts (through fuzz_fault or a sanitizer) on an input that is handled
// wrongly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Well-formed inputs of the target's reader, made by the program itself:
// the mutations start from them.
std::vector<std::string> fuzz_seeds();

// Once per process: a private scratch folder as the working directory, the
// reference data and atom-name tables, a batch interface whose messages are
// counted and whose questions are answered yes.
void fuzz_setup();
// Writes the bytes as the file `name` of the scratch folder; returns its
// path relative to the working directory.
std::string fuzz_file(const std::string& name, const std::uint8_t* data, std::size_t size);
// The number of messages given since the last call.
int fuzz_messages();
// Where fuzz_fault writes (the mutation driver silences standard error,
// which the readers' trace lines would flood).
extern int fuzz_report_fd;
// Reports a wrongly handled input and aborts.
[[noreturn]] void fuzz_fault(const std::string& what);
// A refused input gave a message (else fuzz_fault).
void fuzz_expect_message(const char* reader);
// Every frame of a loaded slot holds what the writers and views can take:
// atom counts, role indices and finite coordinates within range.
void fuzz_check_slot(int slot, const char* reader);
// A refused load left the slot as it was: still empty.
void fuzz_expect_empty(int slot, const char* reader);
