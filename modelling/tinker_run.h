// Running a Tinker job's programs: the programs of its run type in the job's
// folder, each with an argument vector and the job's time limit, and the
// conversion of the result to PDB.
#pragma once

#include <string>
#include <vector>

#include "modelling/tinker_job.h"

// Coordinate file given to the last run and its result file (names in the
// last job's folder).
extern std::string xyz_in_file;
extern std::string xyz_out_file;

// The job's parameter file: <tinker_dir>/params/amber99.prm.
std::string tinker_params(const tinker_job& job);

// Starts <tinker_dir>/bin/<name> with the argument vector in the job's
// folder and waits at most the job's time limit. When `trace` is given,
// standard error first gets it with the command text in place of %s (for
// example "command = %s\n"). True when the program ended with status 0;
// otherwise false with the failure in *why.
bool run_tinker_program(const tinker_job& job, const std::string& name, const std::vector<std::string>& args,
                        const char* trace, std::string* why);

// Runs the job by its run type: 0 minimize at its rms_grad; 1 minimize,
// then one picosecond of dynamic (result "<base>.tinker.001"); 2 as 1, then
// minimize again (result: that final minimisation). The result is copied
// to "<base>.tinker.xyz" and converted to "<base>.tinker.pdb_2" with
// xyzpdb. Old results of the job are removed first, so the new ones get
// those names. Other run types run nothing and give 0 without a message.
// Returns 1 when every program ended well and the converted result exists;
// otherwise 0 with the failure in *why (a program that failed, was stopped
// at the time limit or left no result).
int run_tinker(const tinker_job& job, std::string* why);

// Removes the results a run of the job leaves (.tinker.xyz_2, _3, .001,
// .pdb_2), by their exact names.
void remove_tinker_results(const tinker_job& job);

// Copies the last result over the last input, minimises it at 0.5 and
// converts the new result to PDB, in the last job's folder. Returns 1 when
// the new result exists.
int restart_tinker();
