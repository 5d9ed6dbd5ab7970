// A Tinker job as one plain record: the frame and segments it writes, what
// its key file holds, how its programs run and the folder of its files. It
// is checked whole before anything is written, then handed to the writers,
// the run and the read-back.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"
#include "modelling/tinker_belly_groups.h"

struct tinker_job {
    // Files: <folder>/<base>.tinker.pdb, .tinker.xyz, .tinker.key and the
    // results the programs leave beside them.
    std::string folder = ".";  // the refinement jobs: the process's work folder
    std::string base;          // one path component

    frame_t* frame = nullptr;   // the frame written
    frame_t* second = nullptr;  // two-model form: model A's current frame, chain B
    // Chains of the PDB file, in order (nucleotides first..last of frame);
    // in the two-model form the two frames whole instead.
    std::vector<color_segment_rec> segments;
    // Fixed runs of nucleotides of the frame around what moves, so that
    // nothing is minimised into them: a run next to a segment continues
    // that segment's chain, any other is a chain of its own after the
    // segments' chains. No belly group reaches those chains and no read-back
    // takes a context nucleotide.
    std::vector<color_segment_rec> context;

    // Key file. Loop form when loop_strands is not empty (the loop's strands,
    // a negative end marking a pseudoknot link); otherwise the group form
    // when the unit is "ATOM" and there are more than two belly groups, else
    // the belly form with the frame's restraint cards.
    std::string ktypg = "RES";  // unit of the belly-group bounds: "RES" or "ATOM"
    belly_group_list groups;
    std::vector<color_segment_rec> loop_strands;
    int loop_type = 0;  // loop form: 0 hairpin, 1 to 3 other loops

    // Run: 0 minimise at rms_grad; 1 minimise, then dynamics; 2 as 1, then
    // minimise again; any other type runs no program.
    int run_type = 0;
    float rms_grad = 1.0f;  // kcal/mol/Å, run type 0
    std::string tinker_dir;  // the installation (bin/ and params/)
    int time_limit = 0;      // s, per program

    // Set by the XYZ write, read by the key write: the atoms pdbxyz wrote
    // and the counter ions appended after them.
    int natoms = 0;
    int nions = 0;
};

// A job of the frame named base, in the current directory, with the
// installation of TINKER_DIR, the time limit of tinker_time_limit and, when
// the frame is model B's current frame with ab_model set, model A's current
// frame as its second model. Its belly groups, their unit and its gradient
// are the record's defaults (none, "RES", 1.0): the caller sets its own.
tinker_job tinker_job_for(frame_t* frame, const std::string& base);
// The same job placed in the process's work folder (tinker_work_folder); an
// empty folder when that cannot be made (the check then refuses the job).
tinker_job tinker_refine_job(frame_t* frame, const std::string& base);

// Seconds a Tinker program may run: TINKER_TIME_LIMIT from the environment
// when it holds a positive number, else 3600.
int tinker_time_limit();

// The folder of this process's refinement jobs: "tinker_work.XXXXXX" made in
// the current directory on first use (its name on standard error), so that
// runs sharing a directory never read each other's files. Empty, after a
// line on standard error, when it cannot be made. It is removed at exit
// when the jobs left nothing in it.
std::string tinker_work_folder();

// After a refinement job in the work folder: one that succeeded removes its
// files by name when tinker_tidy_jobs is set (the batch mode sets it; the
// boxes show and remove their jobs' files themselves); one that failed
// leaves the folder as it is (its name on standard error: "Tinker work
// folder kept: %s") and later jobs get a new folder. Jobs in other folders
// are left alone.
extern bool tinker_tidy_jobs;
void end_tinker_job(const tinker_job& job, bool ok);

// Path of the file `name` in the job's folder, and of the job's file
// <base><ext>.
std::string tinker_job_path(const tinker_job& job, const std::string& name);
std::string tinker_job_file(const tinker_job& job, const std::string& ext);

// The chains a job's PDB file holds, in order: the segments (with the
// context runs next to them), then the other context runs.
struct tinker_chain {
    frame_t* frame;
    int first, last;
};
std::vector<tinker_chain> tinker_job_chains(const tinker_job& job);

// Checks the whole job before anything is written: its names, folder,
// frames and segments (all a PDB file needs), its belly groups and loop
// strands (a key file), its run values and that the installation has every
// program the job starts (a run). False with the reason.
enum class tinker_check { pdb, key, run };
bool check_tinker_job(const tinker_job& job, std::string* why, tinker_check upto = tinker_check::run);

// Removes the job's old files by their exact names, so that the new results
// get the names the run expects.
void remove_tinker_job_files(const tinker_job& job);

// The job's three input files: check, old files removed, then
// mk_pdb_file, mk_tinker_xyz_file and mk_tinker_key_file. Returns 1, or 0
// after a message (nothing is written when the check fails).
int mk_tinker_files(tinker_job& job);

// The frame the refinement boxes bound the writers to (null once the store
// frees it).
frame_t* setup_utils_tinker(frame_t* frame);
frame_t* tinker_bound_frame();

// Distance (Å) between atom b of nucleotide a and atom d of nucleotide c of
// the bound frame (frame_index 0) or, in the two-model form, of model A's
// current frame (1); -1 when an index is out of range.
float atom_distance(int a, int b, int c, int d, int frame_index);
