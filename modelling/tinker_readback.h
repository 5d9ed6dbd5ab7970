// Tinker runs of a job and reading their results back into a frame.
#pragma once

#include <string>

#include "model/frame.h"

// RMS-gradient criterion of minimisations of run type 0.
extern float rms_grad;

// Runs the job "<base>": type 0 minimize at rms_grad; 1 minimize, then one
// picosecond of dynamic (result "<base>.tinker.001"); 2 as 1, then minimize
// again (result: that final minimisation). The result is copied to
// "<base>.tinker.xyz" and converted to "<base>.tinker.pdb_2" with xyzpdb.
// Old results of the job (.tinker.xyz_2, _3, .001, .pdb_2) are removed
// first, so the new ones get those names. Other run types run nothing.
// Returns 1 when the result file exists.
int run_tinker(const std::string& base, int type);

// Removes the files a Tinker job "<base>" writes and reads back, by their
// exact names, so that its results get the names the read-back expects.
void remove_tinker_job_files(const std::string& base);

// Coordinate file given to the last run and its result file.
extern std::string xyz_in_file;
extern std::string xyz_out_file;

// Copies the last result over the last input, minimises it at 0.5 and
// converts the new result to PDB. Returns 1 when the new result exists.
int restart_tinker();

// Single strands of the current refinement: first is the fixed nucleotide
// before the free ones, last the fixed one after them.
constexpr int MAX_SSTRANDS = 400;
extern color_segment_rec sstrand[MAX_SSTRANDS];
extern int nsstrands;
extern int current_sstrand;

// Every read-back below reads `result` (the job's "<base>.tinker.pdb_2", in
// Tinker naming) through the Tinker converter and checks the whole result
// (residues, atom counts and names) before it changes anything: a missing,
// truncated or mismatched result gives the refinement's "... diverged!"
// message (or one naming the fault) and leaves the frame as it was. Updated
// nucleotides get new local coordinates, so a later rebuild keeps them.
// Each returns 1 when the frame was updated.

// mode 0: the free nucleotides of sstrand[current_sstrand]; mode 1 with a
// branch (branch_stem != 0): the nucleotides strictly inside the branch
// stem's outermost pair; mode 1 without: the whole chain 1..len.
int recover_local_segment(frame_t* frame, const std::string& result, const std::string& base,
                          int mode);

// Loop job over the span of strands[0].first .. strands[n-1].last (ends
// taken as absolute values): the nucleotides strictly inside each strand,
// and the end of every strand but the last, by atom name. Message "Loop
// refinement diverged!".
int recover_loop(frame_t* frame, const std::string& result, const std::string& base,
                 const color_segment_rec* strands, int nstrands);

// Subset or A+B job: one chain per segment (the selected subset's segments,
// or in the A+B form the frame and model A's current frame whole); every
// residue but the first and last of its segment. Message "Subset refinement
// diverged!".
int recover_subset(frame_t* frame, const std::string& result, const std::string& base);

// All strands of sstrand from a job over their whole span, on the frame
// bound by setup_utils_tinker: the free nucleotides of each strand, found by
// the serial of their P atom in the job's PDB file. Messages "SStrand
// refinement diverged!" and "Sstrand refinement diverged!".
int recover_stem_sstrands(const std::string& result, const std::string& base);
int recover_subset_sstrands(const std::string& result, const std::string& base);
