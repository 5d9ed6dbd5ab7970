// Tinker runs of a job.
#include "modelling/tinker_run.h"

#include <cstdio>

#include "model/file_io.h"
#include "model/ui_hooks.h"
#include "modelling/child_program.h"
#include "modelling/tinker_readback.h"

std::string xyz_in_file;
std::string xyz_out_file;

namespace {

tinker_job last_job;  // the folder, names and installation restart_tinker works in

// Copies the job's result `from` over its file `to`; a result too large to
// be this job's replaces nothing.
bool copy_result(const tinker_job& job, const std::string& from, const std::string& to, std::string* why) {
    std::string text, err;
    if (!read_tinker_result(job, from, ".tinker.xyz", &text, why)) return false;
    if (write_file_atomic(tinker_job_path(job, to), text, &err)) return true;
    *why = "Cannot copy '" + from + "' to '" + to + "': " + err;
    return false;
}

// Tinker's next free version of a file name: name, name_2, name_3, ...
std::string next_version(const tinker_job& job, const std::string& name) {
    if (!path_exists(tinker_job_path(job, name))) return name;
    for (int v = 2;; v++) {
        const std::string n = name + "_" + std::to_string(v);
        if (!path_exists(tinker_job_path(job, n))) return n;
    }
}

bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// "Tinker job '<base>': ", with the job's folder when it has one of its own.
std::string job_label(const tinker_job& job) {
    const bool here = job.folder.empty() || job.folder == ".";
    return "Tinker job '" + job.base + "'" + (here ? "" : " in '" + job.folder + "'") + ": ";
}

}  // namespace

std::string tinker_params(const tinker_job& job) { return job.tinker_dir + "/params/amber99.prm"; }

bool run_tinker_program(const tinker_job& job, const std::string& name, const std::vector<std::string>& args,
                        const char* trace, std::string* why) {
    child_run run;
    run.program = job.tinker_dir + "/bin/" + name;
    run.args = args;
    run.folder = job.folder;
    run.time_limit = job.time_limit;
    run.own_group = true;
    if (trace) std::fprintf(stderr, trace, command_text(run.program, args).c_str());
    const child_status st = run_child(run);
    if (st.ok()) return true;
    return fail(why, job_label(job) + child_failure(run.program, st, run.time_limit));
}

void remove_tinker_results(const tinker_job& job) {
    for (const char* ext : {".tinker.xyz_2", ".tinker.xyz_3", ".tinker.001", ".tinker.pdb_2"})
        std::remove(tinker_job_file(job, ext).c_str());
}

int run_tinker(const tinker_job& job, std::string* why) {
    if (job.run_type < 0 || job.run_type > 2) return fail(why, "");
    const std::string in = job.base + ".tinker.xyz";
    const std::string min_out = job.base + ".tinker.xyz_2";
    const std::string dyn_out = job.base + ".tinker.001";
    const std::vector<std::string> dyn_args = {min_out, "1000", "1.0", "1.0", "300", "1"};
    // Tinker writes the next free version of each file: stale results of
    // this job would shift the new ones to other names.
    remove_tinker_results(job);
    // Only the folder, names and installation are kept: the frames may go.
    last_job = job;
    last_job.frame = last_job.second = nullptr;
    auto left = [&](const std::string& name, const char* program) {
        return path_exists(tinker_job_path(job, name)) ||
               fail(why, job_label(job) + program + " left no file '" + name + "'.");
    };
    std::string out;
    if (job.run_type == 0) {
        char grad[32];
        std::snprintf(grad, sizeof grad, "%f", job.rms_grad);
        xyz_in_file = in;
        if (!run_tinker_program(job, "minimize", {in, grad}, "command = %s\n", why) || !left(min_out, "minimize"))
            return 0;
        out = min_out;
    } else {
        const bool twice = job.run_type == 2;
        xyz_in_file = in;
        if (!run_tinker_program(job, "minimize", {in, "1.0"}, twice ? "command2.0 = %s\n" : "command1.0 = %s\n", why) ||
            !left(min_out, "minimize"))
            return 0;
        xyz_in_file = min_out;
        if (!run_tinker_program(job, "dynamic", dyn_args, twice ? "command2.1 = %s\n" : "command1.1 = %s\n", why) ||
            !left(dyn_out, "dynamic"))
            return 0;
        out = dyn_out;
        if (twice) {
            // The final minimisation is the result: the next version of the
            // coordinate file, after the first minimisation's.
            out = next_version(job, in);
            xyz_in_file = dyn_out;
            if (!run_tinker_program(job, "minimize", {dyn_out, "1.0"}, "command2.2 = %s\n", why) ||
                !left(out, "minimize"))
                return 0;
        }
    }
    xyz_out_file = out;
    std::fprintf(stderr, "command = cp %s %s\n", out.c_str(), in.c_str());
    std::string not_copied;
    if (!copy_result(job, out, in, &not_copied)) return fail(why, "Tinker job '" + job.base + "': " + not_copied);
    const std::string pdb_out = job.base + ".tinker.pdb_2";
    if (!run_tinker_program(job, "xyzpdb", {out}, "xyz to pdb command is %s\n", why) || !left(pdb_out, "xyzpdb"))
        return 0;
    slot_changed(1, slot_change::frames_changed);
    return 1;
}

int restart_tinker() {
    const tinker_job& job = last_job;
    if (xyz_in_file.empty() || xyz_out_file.empty() || !path_exists(tinker_job_path(job, xyz_out_file))) return 0;
    std::string not_copied;
    if (xyz_in_file != xyz_out_file && !copy_result(job, xyz_out_file, xyz_in_file, &not_copied)) return 0;
    // minimize writes the next free version of its input; that new file,
    // not the previous result, is the one to convert.
    const std::string out = next_version(job, xyz_in_file);
    if (!run_tinker_program(job, "minimize", {xyz_in_file, "0.5"}, nullptr, nullptr) ||
        !path_exists(tinker_job_path(job, out)))
        return 0;
    xyz_out_file = out;
    return run_tinker_program(job, "xyzpdb", {out}, nullptr, nullptr) ? 1 : 0;
}
