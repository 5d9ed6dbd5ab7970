// The batch mode: from a BPL file to PDB files, without a window.
#pragma once

#include <string>

// Runs the batch mode on the command line; returns the exit status (0 done,
// 1 the run could not do its job).
int do_standAlone_mode(int argc, char** argv);

extern int PDB_Type;  // output flavour: 0 tinker, 1 msi, 2 standard
int output_pdb_files();  // 1 when every file was written
void output_usage();
void output_topic(const std::string& topic);
