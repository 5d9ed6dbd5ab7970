// The batch mode: from a BPL file to PDB files, without a window.
#pragma once

// Runs the batch mode on the command line; returns the exit status.
int do_standAlone_mode(int argc, char** argv);
