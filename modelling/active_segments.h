// Refinement with active segments (belly groups): only chosen nucleotide
// ranges of the working copy move while Tinker minimises it or runs
// dynamics, the rest of the molecule held fixed. The ranges become the
// belly-group list of the job's key file; the job writes the current
// branch, the whole chain or the selected subset, and runs again and again
// from its last result.
#pragma once

#include <string>

#include "model/frame.h"
#include "modelling/sstrand_run.h"
#include "modelling/tinker_job.h"

constexpr int MAX_ACTIVE_SEGMENTS = 245;  // room of the frame's list

// The single strands for ALL SINGLE STRANDS into the run's strands:
// pairing markers recomputed; over the branch range of the frame's
// branch_stem (the first to the last paired nucleotide without a branch),
// or at subset level over each segment of the selected subset, the maximal
// runs of nucleotides in no secondary pair (a tertiary pair does not
// count), each with its fixed neighbours. "n = %d\n" on standard error
// after each range. Returns the number found; 0 also after the overflow
// message.
int my_find_sstrands(sstrand_run& run, frame_t* frame);

// The chain the job writes without a subset: with a current branch from
// the 5' to the 3' base of the branch stem's outermost pair, else 1..len.
color_segment_rec active_job_range(const frame_t* frame);

// Why the frame's active segments cannot make a job ("No active segment
// defined!", "Belly group count > 8!"), or empty.
std::string active_segments_fault(const frame_t* frame);

// The frame's active segments into the job's belly groups and their unit,
// named "group 0", ...: with a selected subset in atom serials of the
// frame's last Tinker PDB file ("ATOM": from the P atom of the first
// nucleotide to the atom before the P atom of the one after the last), else
// in residues of the job's chain ("RES", residue 1 the chain's first
// nucleotide). Then output_belly_groups. Returns 1, or 0 after the fault's
// message (the job's groups unchanged).
int mk_bg_list(const frame_t* frame, tinker_job& job);

// The job's groups on standard error: "\nACTIVE NUCS: KTYPG = %s\n",
// "bg_list.ngroups = %d\n", then per group "%d: start=%d,end=%d\n" and its
// numbers, 16 to a line.
void output_belly_groups(const tinker_job& job);

// The job of a run on the working copy: "<base>" in the refinement work
// folder, the selected subset's segments or active_job_range (in the joint
// A+B form both models whole), run type `type`.
tinker_job active_segment_job(frame_t* copy, const std::string& base, int type);

// The first preparation: the job's PDB file (which numbers the atoms), the
// belly groups from those numbers, then its XYZ and key files. Returns 1,
// or 0 after a message.
int prepare_active_segment_job(tinker_job& job);

// One run of the job from its last coordinates (the first preparation's,
// then each run's result), run type 0 at the gradient rms_grad (kcal/mol/Å),
// and the read-back into the copy: by subset (also the joint A+B form) or
// over the written chain. Returns 1 when the copy was updated, 0 after a
// message.
int run_active_segment_job(tinker_job& job, int type, float rms_grad);
