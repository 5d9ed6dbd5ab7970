// Reading a Tinker job's result back into the nucleotides of its frame.
#pragma once

#include <string>

#include "modelling/sstrand_run.h"
#include "modelling/tinker_job.h"

// Reads the job's result file `name` (in the job's folder) whole. A result
// holds the atoms of the job's own input file of its format (`own_ext`:
// ".tinker.pdb" for the PDB result, ".tinker.xyz" for the coordinate
// results), so one larger than twice that file and 4 KB more is not this
// job's: it is refused before it is read. False with the reason.
bool read_tinker_result(const tinker_job& job, const std::string& name, const char* own_ext, std::string* text,
                        std::string* why);

// Every read-back below reads the job's "<base>.tinker.pdb_2" (in Tinker
// naming) in the job's folder. The result belongs to the job only when it
// holds as many atoms as the job's own PDB file; it is converted to BIOSYM
// naming and checked whole (residues, atom counts and names) before
// anything changes: a missing, foreign, truncated or mismatched result gives
// the refinement's "... diverged!" message with the fault and leaves the
// frame as it was. Updated nucleotides get new local coordinates, so a
// later rebuild keeps them. Each returns 1 when the frame was updated.

// mode 0: the free nucleotides of the job's one segment (a single strand
// with its fixed neighbours); mode 1 with a branch (branch_stem != 0): the
// nucleotides strictly inside the branch stem's outermost pair; mode 1
// without: the whole chain 1..len.
int recover_local_segment(const tinker_job& job, int mode);

// Loop job over the span of strands[0].first .. strands[n-1].last (ends
// taken as absolute values): the nucleotides strictly inside each strand,
// and the end of every strand but the last, by atom name. Message "Loop
// refinement diverged!".
int recover_loop(const tinker_job& job, const color_segment_rec* strands, int nstrands);

// Subset or A+B job: one chain per segment (the selected subset's segments,
// or in the A+B form the frame and the job's second frame whole); every
// residue but the first and last of its segment. Message "Subset refinement
// diverged!".
int recover_subset(const tinker_job& job);

// All strands of the run from a job over their whole span: the free
// nucleotides of each strand, found by the serial of their P atom in the
// job's PDB file. Messages "SStrand refinement diverged!" and "Sstrand
// refinement diverged!".
int recover_stem_sstrands(const tinker_job& job, const sstrand_run& run);
int recover_subset_sstrands(const tinker_job& job, const sstrand_run& run);
