// The batch mode: from a BPL file to PDB files, without a window.
#pragma once

#include <string>
#include <vector>

// Runs the batch mode on the command line; returns the exit status (0 done,
// 1 the run could not do its job).
int do_standAlone_mode(int argc, char** argv);

// What a batch run is asked to do, read once from its command line and
// handed to the run.
struct batch_options {
    std::string file;      // the BPL file
    bool compact = false;  // -compact: every frame built compacted
    bool sstrand = false;  // -sstrand: single strands refined
    bool global = false;   // -global: the whole chain refined
    int flavour = 0;       // -o: 0 tinker, 1 msi, 2 std
};
// Reads a command line (argv[1] the BPL file, then its options); false
// after the message and the usage when the file is missing or not a plain
// file, or the output type is undefined.
bool parse_batch_options(int argc, char** argv, batch_options* out);
// The run: the BPL file into model A, refinement as asked, one PDB file per
// frame. Returns the exit status.
int run_batch(const batch_options& options);
// Writes the PDB file of every frame of model A in the flavour; 1 when every
// file was written.
int output_pdb_files(int flavour);
// Output base names of a run, "<bpl_name>_<label>" for each list. Lists
// whose names would be the same add their list number (1 first):
// "<bpl_name>_<label>_<n>", with "_<n>" repeated while another list has
// that name, so that no two outputs of a run share a name.
std::vector<std::string> output_bases(const std::string& bpl_name, const std::vector<std::string>& labels);
void output_usage();
// Shows the help topic ("overview" or a file of the help's Topics); 1 when
// shown, 0 after "No help topic '<topic>'." when there is none.
int output_topic(const std::string& topic);
