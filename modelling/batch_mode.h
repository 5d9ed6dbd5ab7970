// The batch mode: from a BPL file to PDB files, without a window.
#pragma once

#include <string>
#include <vector>

// Runs the batch mode on the command line; returns the exit status (0 done,
// 1 the run could not do its job).
int do_standAlone_mode(int argc, char** argv);

extern int PDB_Type;  // output flavour: 0 tinker, 1 msi, 2 standard
int output_pdb_files();  // 1 when every file was written
// Output base names of a run, "<bpl_name>_<label>" for each list. Lists
// whose names would be the same add their list number (1 first):
// "<bpl_name>_<label>_<n>", with "_<n>" repeated while another list has
// that name, so that no two outputs of a run share a name.
std::vector<std::string> output_bases(const std::string& bpl_name, const std::vector<std::string>& labels);
void output_usage();
// Shows the help topic ("overview" or a file of the help's Topics); 1 when
// shown, 0 after "No help topic '<topic>'." when there is none.
int output_topic(const std::string& topic);
