// Time per nucleotide of full-atom models of synthetic structures: the BPL
// load (reader, 2D layout, 3D build) and the 3D build alone (embedding,
// helix sub-method, centre of mass, spline, show mode).
//
// Usage: model_bench [lengths...]   (default 100 1000 1500 3000)
// Run from the repository, or with KEL_RNA_ROOT and KEL_RNA_CONTEXT set.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_setup.h"
#include "bench/synthetic_bpl.h"
#include "modelling/bpl_load.h"
#include "model/dir_paths.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/frame_build.h"
#include "modelling/build3d/reference_data.h"

using bench::synthetic_bpl;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::load_reference_data("model_bench")) return 1;
    std::vector<int> lengths;
    for (int i = 1; i < argc; i++) lengths.push_back(std::atoi(argv[i]));
    if (lengths.empty()) lengths = {100, 1000, 1500, 3000};

    // The loaders trace on standard error; keep the table readable.
    std::fflush(stderr);
    if (!std::freopen("/dev/null", "w", stderr)) return 1;

    std::printf("%8s %8s %12s %14s %12s %14s\n", "length", "pairs", "load (s)", "load/nt (us)", "3D (s)",
                "3D/nt (us)");
    for (int len : lengths) {
        if (len < 20) continue;
        const std::string path = "model_bench_" + std::to_string(len) + ".bpl";
        std::ofstream(path) << synthetic_bpl(len);

        delete_model(0);
        auto t0 = std::chrono::steady_clock::now();
        const int ok = load_BPL_path(0, path);
        frame_t* f = ok && nBPL[0] > 0 ? &Model[0][0] : nullptr;
        // A loader that leaves the drawing unlaid is completed here.
        if (f && f->xy[1][0] == 0.0f && f->xy[1][1] == 0.0f && f->xy[2][1] == 0.0f) {
            if (!layout_2D(f) || !build_full_atom_model(f)) f = nullptr;
        }
        const double load = seconds_since(t0);
        if (!f) {
            std::printf("%8d  build failed\n", len);
            std::remove(path.c_str());
            continue;
        }
        const int reps = len <= 200 ? 20 : 3;
        t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < reps; r++) build_full_atom_model(f);
        const double build = seconds_since(t0) / reps;
        std::printf("%8d %8d %12.4f %14.2f %12.4f %14.2f\n", len, f->npairs, load, 1e6 * load / len, build,
                    1e6 * build / len);
        std::fflush(stdout);
        delete_model(0);
        std::remove(path.c_str());
    }
    return 0;
}
