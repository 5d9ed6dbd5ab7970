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
// Other run types run nothing. Returns 1 when the result file exists.
int run_tinker(const std::string& base, int type);

// Reads the refined coordinates of `result` (Tinker naming) back into the
// frame: mode 1 without a branch, the whole chain 1..len. Every nucleotide
// must receive exactly its atoms before any position is changed; otherwise
// "Refinement diverged!" (or a message naming the fault) and nothing
// changes. Returns 1 when the frame was updated.
int recover_local_segment(frame_t* frame, const std::string& result, const std::string& base,
                          int mode);
