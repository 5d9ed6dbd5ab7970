// CPU time of the batch program as a whole process against the cost of the
// file it writes: for synthetic structures of 100, 500, 1,500 and 3,000
// nucleotides, `strandweave_batch <file> -o std` against a bare process
// that reads the same atoms and writes the same file with the same integer
// number text (bare_pdb_writer). Prints the
// medians of paired runs and their ratio. With a folder of BPL files as
// `--corpus DIR` it also runs every file through the batch program and
// prints the files per second. With `--results FILE` the same is written
// to FILE, headed by the command, the date and the commit of the source
// tree the benchmark was built from.
//
//     batch_bench [--runs N] [--corpus DIR] [--results FILE] [lengths...]
//
// Run in an empty folder, with the batch program's four variables set
// (scripts/common.sh); the two programs are looked for beside this one.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/synthetic_bpl.h"
#include "model/file_io.h"

namespace {

struct usage {
    double cpu = 0, wall = 0;  // s
    int status = -1;
};

// Runs argv (a program name without '/' looked up in PATH) with standard
// error on /dev/null and standard output in *out, or on /dev/null; CPU of
// the child.
usage run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    usage u;
    int fd[2] = {-1, -1};
    if (out && pipe(fd) != 0) return u;
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (out) {
            close(fd[0]);
            if (dup2(fd[1], STDOUT_FILENO) < 0) _exit(127);
        } else if (!std::freopen("/dev/null", "w", stdout)) {
            _exit(127);
        }
        if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (out) {
        close(fd[1]);
        char buf[256];
        ssize_t n;
        while (pid > 0 && (n = read(fd[0], buf, sizeof buf)) > 0) out->append(buf, size_t(n));
        close(fd[0]);
    }
    int st = 0;
    rusage ru{};
    if (pid < 0 || wait4(pid, &st, 0, &ru) != pid) return u;
    u.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    u.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + 1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    u.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return u;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The short commit of the source tree (git, from an argument vector);
// "unknown" when it cannot be read.
std::string source_commit() {
    std::string out;
    if (run({"git", "-C", SW_SOURCE_DIR, "rev-parse", "--short", "HEAD"}, &out).status != 0) return "unknown";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out.empty() ? "unknown" : out;
}

// Prints a line and keeps it for the results file.
void report(std::string* kept, const char* format, ...) {
    char line[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    std::fputs(line, stdout);
    *kept += line;
}

std::string beside_me(const char* argv0, const char* name) {
    std::string me = argv0;
    const size_t slash = me.rfind('/');
    return (slash == std::string::npos ? std::string(".") : me.substr(0, slash)) + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::string corpus, results, command = "batch_bench", kept;
    std::vector<int> lengths;
    // The command as run, its folders and files by their last names.
    for (int i = 1; i < argc; i++) command += " " + std::filesystem::path(argv[i]).filename().string();
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--corpus") == 0 && i + 1 < argc) corpus = argv[++i];
        else if (std::strcmp(argv[i], "--results") == 0 && i + 1 < argc) results = argv[++i];
        else lengths.push_back(std::atoi(argv[i]));
    }
    if (lengths.empty()) lengths = {100, 500, 1500, 3000};
    const std::string batch = beside_me(argv[0], "strandweave_batch");
    const std::string bare = beside_me(argv[0], "bare_pdb_writer");

    report(&kept, "%8s %12s %12s %12s %8s\n", "length", "batch CPU ms", "bare CPU ms", "batch wall ms", "ratio");
    for (int len : lengths) {
        const std::string name = "bench" + std::to_string(len);
        std::ofstream(name + ".bpl") << bench::synthetic_bpl(len);
        const std::string pdb = name + "_bench.std.pdb";
        std::vector<double> b_cpu, b_wall, r_cpu;
        for (int r = 0; r < runs; r++) {
            const usage b = run({batch, name + ".bpl", "-o", "std"});
            if (b.status != 0) {
                std::fprintf(stderr, "batch_bench: %s failed on %d nucleotides\n", batch.c_str(), len);
                return 1;
            }
            const usage w = run({bare, pdb, "bare.pdb"});
            b_cpu.push_back(b.cpu);
            b_wall.push_back(b.wall);
            r_cpu.push_back(w.cpu);
        }
        std::string a, c;
        if (!read_file(pdb, &a) || !read_file("bare.pdb", &c) || a != c) {
            std::fprintf(stderr, "batch_bench: the bare file differs from the batch file at %d\n", len);
            return 1;
        }
        const double bc = median(b_cpu), rc = median(r_cpu);
        report(&kept, "%8d %12.1f %12.1f %12.1f %8.2f\n", len, 1e3 * bc, 1e3 * rc, 1e3 * median(b_wall),
               rc > 0 ? bc / rc : 0.0);
    }

    if (!corpus.empty()) {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(corpus))
            if (e.path().extension() == ".bpl") files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        double cpu = 0;
        int failed = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (const std::string& f : files) {
            const usage u = run({batch, f});
            cpu += u.cpu;
            if (u.status != 0) failed++;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        report(&kept, "\ncorpus: %zu files (%d refused) in %.2f s wall, %.2f s CPU: %.1f files/s\n", files.size(),
               failed, wall, cpu, wall > 0 ? double(files.size()) / wall : 0.0);
    }
    if (!results.empty()) {
        char date[32];
        const std::time_t now = std::time(nullptr);
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::gmtime(&now));
        const std::string text = "# " + command + "\n# date " + date + ", commit " + source_commit() + ", " +
                                 std::to_string(runs) + " runs a length\n\n" + kept;
        std::string err;
        if (!write_file_atomic(results, text, &err)) {
            std::fprintf(stderr, "batch_bench: cannot write %s: %s\n", results.c_str(), err.c_str());
            return 1;
        }
    }
    return 0;
}
