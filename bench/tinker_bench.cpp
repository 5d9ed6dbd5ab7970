// Time of the batch mode's -global job (Tinker input files, one minimisation
// at RMS gradient 1.0, whole-chain read-back) with the Tinker installation of
// TINKER_DIR, by default the stand-in of platform/tinker: a 20-nucleotide
// hairpin and the 76-nucleotide cloverleaf sample.
//
// Usage: tinker_bench [BPL files...]
// Run from the repository, or with KEL_RNA_ROOT, KEL_RNA_CONTEXT, TINKER_DIR
// and SAMPLE_DIR set. The jobs run in a fresh folder under /tmp; the
// programs' own output goes to tinker_bench.log there.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modelling/bpl_load.h"
#include "model/dir_paths.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/embedding.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"

namespace fs = std::filesystem;

namespace {

// A 20-base hairpin: eight Watson-Crick pairs closed by a GAAA loop.
const char* const hairpin20 = ">hairpin20\nGGCAGCUCGAAAGAGCUGCC\n$stem8\n1 20 8\n";

// A variable that is set but empty counts as unset and gives the fallback.
std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Flattens the coordinates to x, y, z per atom, in nucleotide and then atom order, so that two
// snapshots of one model can be compared index by index.
std::vector<float> all_atoms(frame_t* f) {
    std::vector<float> v;
    for (int i = 1; i <= f->len; i++)
        for (int k = 0; k < f->nucs[i].atom_count; k++) v.insert(v.end(), f->nucs[i].atoms[k].pos, f->nucs[i].atoms[k].pos + 3);
    return v;
}

// Results of one model, times in seconds. A len of 0 marks a model that could not be loaded, and
// ok is set only when a result was read back.
struct row {
    std::string name;
    int len = 0, atoms = 0;
    double files = 0, minimise = 0, readback = 0, rmsd = 0;
    bool ok = false;
};

}  // namespace

int main(int argc, char** argv) {
    // Relative paths, here and in the arguments below, are made absolute before the change to the
    // work folder; afterwards they would resolve against that folder.
    const std::string root = fs::absolute(env_or("KEL_RNA_ROOT", "data")).string();
    REFNUCDIR = root + "/" + env_or("KEL_RNA_CONTEXT", "default") + "/residue.dir";
    TINKER_DIR = fs::absolute(env_or("TINKER_DIR", "platform/tinker")).string();
    SAMPLE_DIR = fs::absolute(env_or("SAMPLE_DIR", "samples")).string();
    interactive_mode_flag = 0;
    if (!load_ref_data() || !mk_pdb_conversion_table()) {
        std::fprintf(stderr, "tinker_bench: no reference data in %s\n", REFNUCDIR.c_str());
        return 1;
    }
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) files.push_back(fs::absolute(argv[i]).string());

    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/tinker_bench.XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("tinker_bench: mkdtemp");
        return 1;
    }
    const std::string work = tmpl;
    fs::current_path(work);
    // Done after the folder change, so the hairpin file lands in the work folder.
    if (files.empty()) {
        std::ofstream("hairpin20.bpl") << hairpin20;
        files = {work + "/hairpin20.bpl", SAMPLE_DIR + "/BPLfiles/cloverleaf.bpl"};
    }

    // The loaders and the programs trace on both streams: into the log.
    std::fflush(stdout);
    // Both streams are flushed before the descriptors move, or text still buffered would end up in
    // the log.
    std::fflush(stderr);
    const int log = open("tinker_bench.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Copies of the original descriptors, kept so that the table can go to the caller's output at
    // the end.
    const int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
    if (log < 0 || saved_out < 0 || saved_err < 0) return 1;
    // Redirecting the descriptors rather than the stdio streams also covers child processes, which
    // inherit them.
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);

    std::vector<row> rows;
    for (const std::string& path : files) {
        row r;
        r.name = fs::path(path).stem().string();
        delete_model(0);
        frame_t* f = load_BPL_path(0, path) && nBPL[0] > 0 ? &Model[0][0] : nullptr;
        if (!f) {
            // The row is kept with len 0, so the table still names the file.
            rows.push_back(r);
            continue;
        }
        r.len = f->len;
        // Copied before the job runs, as the starting point for the RMSD.
        const std::vector<float> built = all_atoms(f);
        // The steps of the -global job.
        tinker_job job = tinker_job_for(f, "bench_" + r.name);
        // A single segment from 1 to len, both ends included, makes the job cover the whole chain.
        // The ends are 16-bit, so len has to stay within 32,767.
        color_segment_rec seg{};
        seg.first = 1;
        seg.last = static_cast<std::int16_t>(f->len);
        job.segments = {seg};
        job.ktypg = "RES";
        job.groups = belly_group_list{};
        job.rms_grad = 1.0f;
        auto t0 = std::chrono::steady_clock::now();
        const bool files_ok = mk_tinker_files(job);
        r.files = seconds_since(t0);
        r.atoms = job.natoms + job.nions;
        // When the input files cannot be made, the other two times stay 0 and ok stays false.
        if (files_ok) {
            t0 = std::chrono::steady_clock::now();
            std::string why;
            const bool ran = run_tinker(job, &why);
            r.minimise = seconds_since(t0);
            t0 = std::chrono::steady_clock::now();
            // Read-back is tried only after a successful run, and only a return of 1 counts as
            // success.
            r.ok = ran && recover_local_segment(job, 1) == 1;
            r.readback = seconds_since(t0);
        }
        const std::vector<float> refined = all_atoms(f);
        double s = 0;
        // Runs over the length of the first snapshot, so it relies on the job leaving the atom
        // counts unchanged.
        for (size_t k = 0; k < built.size(); k++) s += double(built[k] - refined[k]) * double(built[k] - refined[k]);
        // The vectors hold three numbers per atom, hence the factor 3: two atoms each moved by 1
        // along x give s = 2 and size 6, so sqrt(3 * 2 / 6) = 1.
        r.rmsd = built.empty() ? 0 : std::sqrt(3.0 * s / double(built.size()));
        rows.push_back(r);
    }
    delete_model(0);

    // Flushed while the descriptors still point at the log, so that leftover trace text does not
    // appear above the table.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out, STDOUT_FILENO);
    dup2(saved_err, STDERR_FILENO);
    std::printf("-global minimisation with %s (work folder %s)\n", TINKER_DIR.c_str(), work.c_str());
    std::printf("%-12s %5s %7s %10s %14s %13s %10s %10s\n", "model", "nt", "atoms", "files (s)", "minimise (s)",
                "read-back (s)", "total (s)", "RMSD (A)");
    for (const row& r : rows) {
        if (!r.len) {
            std::printf("%-12s  cannot be loaded\n", r.name.c_str());
            continue;
        }
        std::printf("%-12s %5d %7d %10.3f %14.3f %13.3f %10.3f %10.3f%s\n", r.name.c_str(), r.len, r.atoms, r.files,
                    r.minimise, r.readback, r.files + r.minimise + r.readback, r.rmsd,
                    r.ok ? "" : "  (no result read back)");
    }
    // Models that failed show up only in the table; the exit status stays 0.
    return 0;
}
