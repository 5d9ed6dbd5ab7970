// The Tinker job record: its names and folder, its check, and the writing of
// its input files.
#include "modelling/tinker_job.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/tinker_key_writer.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_run.h"
#include "modelling/tinker_xyz_writer.h"

// Each job carries its own frame pointer, so this binding feeds only tinker_bound_frame and
// atom_distance; binding another frame does not change a job already made.
static held_frame pmx;  // the frame the boxes bound; null once the store lets it go

frame_t* setup_utils_tinker(frame_t* frame) {
    pmx = frame;
    return frame;
}

frame_t* tinker_bound_frame() { return pmx; }

int tinker_time_limit() {
    const char* v = std::getenv("TINKER_TIME_LIMIT");
    if (v && *v) {
        char* end = nullptr;
        const long s = std::strtol(v, &end, 10);
        // The whole value must be a number: "600" gives 600, while "600s" stops at the 's' and
        // falls through to 3600. The upper bound also rejects a value that overflowed in strtol
        // and keeps the cast to int in range.
        if (*end == '\0' && s > 0 && s <= 1000000) return int(s);
    }
    return 3600;
}

namespace {

// The current work folder and the directory it was made in; emptied when a
// job failed in it, so that it stays as it is.
std::string work_folder;
// Kept beside the name because the name is relative: after a change of directory it would point
// somewhere else.
std::string work_made_in;

// At exit: the folder goes when the jobs left nothing in it.
void remove_empty_work_folder() {
    // rmdir refuses a folder that still holds files, so results left by a job survive the exit.
    if (!work_folder.empty()) rmdir(work_folder.c_str());
}

}  // namespace

std::string tinker_work_folder() {
    // A process that changes its directory gets a folder in the new one.
    char cwd[4096];
    const std::string here = getcwd(cwd, sizeof cwd) ? cwd : "";
    // The trailing "/." resolves only for a directory, so a folder deleted meanwhile, or a plain
    // file of that name, leads to a new folder.
    if (!work_folder.empty() && work_made_in == here && path_exists(work_folder + "/.")) return work_folder;
    // A function-local static registers the exit handler once, however many folders are made; the
    // handler reads whichever name is current at exit.
    static const bool cleanup = std::atexit(remove_empty_work_folder) == 0;
    (void)cleanup;
    // mkdtemp overwrites the X's in place, so the template has to be a writable array.
    char name[] = "tinker_work.XXXXXX";
    if (!mkdtemp(name)) {
        std::fprintf(stderr, "Cannot make a Tinker work folder: %s.\n", std::strerror(errno));
        work_folder.clear();
        return "";
    }
    work_folder = name;
    work_made_in = here;
    std::fprintf(stderr, "Tinker work folder: %s\n", work_folder.c_str());
    return work_folder;
}

bool tinker_tidy_jobs = false;

void end_tinker_job(const tinker_job& job, bool ok) {
    // A job whose folder was already given up no longer matches here, so its end cannot disturb
    // the folder now in use.
    if (job.folder.empty() || job.folder != work_folder) return;
    if (ok) {
        if (tinker_tidy_jobs) remove_tinker_job_files(job);
        return;
    }
    // Nothing to keep when the job wrote nothing.
    if (rmdir(work_folder.c_str()) != 0) std::fprintf(stderr, "Tinker work folder kept: %s\n", work_folder.c_str());
    // With the name cleared, the next tinker_work_folder call makes a fresh folder and the exit
    // handler leaves this one alone.
    work_folder.clear();
}

std::string tinker_job_path(const tinker_job& job, const std::string& name) {
    return job.folder.empty() || job.folder == "." ? name : job.folder + "/" + name;
}

std::string tinker_job_file(const tinker_job& job, const std::string& ext) { return tinker_job_path(job, job.base + ext); }

tinker_job tinker_job_for(frame_t* frame, const std::string& base) {
    tinker_job job;
    job.base = base;
    job.frame = frame;
    frame_t* a = current_frame(0);
    // Model A is added only if it is a different frame from the one written; otherwise second
    // stays null and tinker_job_chains goes by the segments.
    if (frame && frame->ab_model && frame == current_frame(1) && a && a != frame) job.second = a;
    job.tinker_dir = TINKER_DIR;
    job.time_limit = tinker_time_limit();
    return job;
}

tinker_job tinker_refine_job(frame_t* frame, const std::string& base) {
    tinker_job job = tinker_job_for(frame, base);
    job.folder = tinker_work_folder();
    return job;
}

std::vector<tinker_chain> tinker_job_chains(const tinker_job& job) {
    std::vector<tinker_chain> chains;
    if (!job.frame) return chains;
    if (job.second) {
        chains.push_back({job.frame, 1, job.frame->len});
        chains.push_back({job.second, 1, job.second->len});
    } else {
        // Segment chains come first and in order, one per segment: read_job_pdb in the key writer
        // takes every chain from number segments.size() on as context.
        for (const color_segment_rec& s : job.segments) chains.push_back({job.frame, s.first, s.last});
        // Fixed before any context run is appended, so runs are joined to segment chains but never
        // to each other.
        const size_t nseg = chains.size();
        for (const color_segment_rec& s : job.context) {
            // A run next to a segment continues its chain: the bond and the
            // phosphate between them are then in the file.
            size_t k = 0;
            while (k < nseg && chains[k].first != s.last + 1 && chains[k].last + 1 != s.first) k++;
            if (k == nseg) {
                chains.push_back({job.frame, s.first, s.last});
            } else if (chains[k].first == s.last + 1) {
                // Segment 10-20 with context 5-9 becomes chain 5-20; a context of 21-25 would take
                // the other branch and give 10-25.
                chains[k].first = s.first;
            } else {
                chains[k].last = s.last;
            }
        }
    }
    return chains;
}

namespace {

bool fail(std::string* why, const std::string& text) {
    *why = text;
    return false;
}

// Nucleotides are numbered from 1 and the array needs a slot at both ends: a frame of length 10
// must have entries 0 to 11.
bool frame_ok(const frame_t* f) { return f && f->len >= 1 && f->nucs.size() >= size_t(f->len) + 2; }

// The programs a job starts: pdbxyz for its XYZ file, then by run type.
std::vector<const char*> job_programs(const tinker_job& job) {
    std::vector<const char*> p = {"pdbxyz"};
    if (job.run_type >= 0 && job.run_type <= 2) {
        p.push_back("minimize");
        // Run type 2 needs no further program, since its last step is minimize again.
        if (job.run_type > 0) p.push_back("dynamic");
        p.push_back("xyzpdb");
    }
    return p;
}

}  // namespace

// The tests build on one another: the frames are verified before tinker_job_chains reads their
// lengths, and the chains before the loop test counts them. A caller that writes only the PDB or
// key file stops early through upto, so it needs neither run values nor installed programs.
bool check_tinker_job(const tinker_job& job, std::string* why, tinker_check upto) {
    if (!is_plain_file_name(job.base) || !is_plain_file_name(job.base + ".tinker.pdb_2"))
        return fail(why, "'" + job.base + "' cannot name a Tinker job's files.");
    if (job.folder.empty()) return fail(why, "no work folder can be made in the current directory.");
    if (!path_exists(job.folder + "/.")) return fail(why, "the job's folder '" + job.folder + "' does not exist.");
    if (!frame_ok(job.frame)) return fail(why, "there is no model to write.");
    if (job.second && !frame_ok(job.second)) return fail(why, "model A holds no model to write with it.");
    const std::vector<tinker_chain> chains = tinker_job_chains(job);
    if (chains.empty()) return fail(why, "the job has no segment.");
    if (chains.size() > 62) return fail(why, "the job has more segments than chain letters.");
    // Context runs are covered too, as they are already merged into these chains or appended to
    // them.
    for (const tinker_chain& c : chains)
        if (c.first < 1 || c.last > c.frame->len || c.first > c.last)
            return fail(why, "segment " + std::to_string(c.first) + "-" + std::to_string(c.last) +
                                 " lies outside the model.");
    if (upto == tinker_check::pdb) return true;
    if (job.ktypg != "RES" && job.ktypg != "ATOM") return fail(why, "belly groups are given in '" + job.ktypg + "'.");
    // Tested before the loop below, which uses the count to index the fixed groups array.
    if (job.groups.count < 0 || job.groups.count > MAX_BELLY_GROUPS) return fail(why, "Belly group count > 8!");
    for (int g = 0; g < job.groups.count; g++)
        if (job.groups.groups[g].first < 1 || job.groups.groups[g].first > job.groups.groups[g].last)
            return fail(why, "belly group " + std::to_string(g + 1) + " is empty.");
    if (!job.loop_strands.empty()) {
        if (job.loop_strands.size() > 20 || chains.size() != 1)
            return fail(why, "a loop job needs one span and 1 to 20 loop strands.");
        if (job.loop_type < 0 || job.loop_type > 3) return fail(why, "loop type " + std::to_string(job.loop_type) + ".");
        for (const color_segment_rec& s : job.loop_strands) {
            // The sign only marks a link, so the range is tested on absolute values: a strand 12
            // to -18 is checked as 12-18.
            const int a = std::abs(int(s.first)), b = std::abs(int(s.last));
            if (a < 1 || b > job.frame->len || a > b)
                return fail(why, "loop strand " + std::to_string(a) + "-" + std::to_string(b) +
                                     " lies outside the model.");
        }
    }
    if (upto == tinker_check::key) return true;
    // NaN compares false with <= 0, so it would pass without the isfinite test.
    if (!std::isfinite(job.rms_grad) || job.rms_grad <= 0) return fail(why, "the RMS gradient is not positive.");
    if (job.time_limit <= 0) return fail(why, "the time limit is not positive.");
    for (const char* p : job_programs(job)) {
        const std::string prog = job.tinker_dir + "/bin/" + p;
        if (access(prog.c_str(), X_OK) != 0)
            return fail(why, "no Tinker program '" + prog + "'.");
    }
    return true;
}

void remove_tinker_job_files(const tinker_job& job) {
    // The result of remove is ignored because a first run has no old files to delete.
    for (const char* ext : {".tinker.pdb", ".tinker.xyz", ".tinker.key"}) std::remove(tinker_job_file(job, ext).c_str());
    remove_tinker_results(job);
}

int mk_tinker_files(tinker_job& job) {
    std::string why;
    if (!check_tinker_job(job, &why)) {
        confirm_msg("Cannot run the Tinker job '" + job.base + "': " + why);
        return 0;
    }
    // Removal waits for the check, so a refused job keeps its earlier files.
    remove_tinker_job_files(job);
    // The order matters: the XYZ write stores natoms and nions in the job, and the key write reads
    // them along with the PDB file. The && stops at the first step that fails.
    return mk_pdb_file(job) && mk_tinker_xyz_file(job) && mk_tinker_key_file(job);
}

float atom_distance(int a, int b, int c, int d, int frame_index) {
    // Index 1 yields a frame only while the bound frame has ab_model set; any other index, or no
    // binding, leaves f null and gives -1.
    frame_t* f = frame_index == 0 ? pmx.get() : frame_index == 1 && pmx && pmx->ab_model ? current_frame(0) : nullptr;
    if (!f) return -1.0f;
    auto atom = [&](int n, int k) -> const float* {
        // The bound is the array size rather than len, so entry 0 and the one after the last
        // nucleotide are accepted if they hold atom k, which counts from 0.
        if (n < 0 || size_t(n) >= f->nucs.size() || k < 0 || k >= f->nucs[n].atom_count || k >= MAX_NUC_ATOMS)
            return nullptr;
        return f->nucs[n].atoms[k].pos;
    };
    const float* p = atom(a, b);
    const float* q = atom(c, d);
    if (!p || !q) return -1.0f;
    double s = 0;
    for (int k = 0; k < 3; k++) s += double(p[k] - q[k]) * double(p[k] - q[k]);
    return float(std::sqrt(s));
}
