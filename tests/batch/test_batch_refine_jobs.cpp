// Tinker jobs of batch runs, with fake Tinker installations: runs that
// share a folder each refine with their own files, and a refinement whose
// program fails, is killed, hangs past the time limit or leaves no result
// is reported, exits 1 and leaves the unrefined model files named.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string bpl(const std::string& name) { return source_dir() + "/samples/BPLfiles/" + name + ".bpl"; }

// residue number -> x, y, z of each ATOM line, in file order.
using coords_t = std::map<int, std::vector<std::vector<float>>>;

coords_t residues_of(const std::string& path) {
    coords_t out;
    std::istringstream in(read_file_text(path));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0 && line.size() >= 54)
            out[std::stoi(line.substr(22, 4))].push_back(
                {std::stof(line.substr(30, 8)), std::stof(line.substr(38, 8)), std::stof(line.substr(46, 8))});
    return out;
}

// The model as built without refinement (in a folder of the test: the tests
// run at the same time).
coords_t built(const std::string& name, const std::string& out) {
    const std::string dir =
        fresh_dir("batch_jobs_plain_" + name + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string err;
    EXPECT_EQ(0, run_capture("cd " + dir + " && " + build_dir() + "/strandweave_batch " + bpl(name), nullptr, &err))
        << err;
    return residues_of(dir + "/" + out);
}

// Residues in `moved` are 1 Å further along x than in `before` (the fake's
// canned result), all others the same.
void expect_shifted(const coords_t& before, const coords_t& after, int first, int last) {
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [r, atoms] : before) {
        const auto& now = after.at(r);
        ASSERT_EQ(atoms.size(), now.size()) << r;
        const float dx = r >= first && r <= last ? 1.0f : 0.0f;
        for (size_t k = 0; k < atoms.size(); k++) {
            EXPECT_NEAR(atoms[k][0] + dx, now[k][0], 2e-3) << "residue " << r;
            EXPECT_NEAR(atoms[k][1], now[k][1], 2e-3) << "residue " << r;
        }
    }
}

struct batch_result {
    int rc;
    std::string err;
};

// Runs the batch program once per argument line, all at the same time in
// one folder, with the Tinker installation tk.
std::vector<batch_result> run_together(const std::string& dir, const std::string& tk,
                                       const std::vector<std::string>& lines, const std::string& env = "") {
    std::string cmd = "cd " + dir + " && { ";
    for (size_t i = 0; i < lines.size(); i++)
        cmd += "(TINKER_DIR=" + tk + " " + env + " " + build_dir() + "/strandweave_batch " + lines[i] + " > out." +
               std::to_string(i) + " 2> err." + std::to_string(i) + "; echo $? > rc." + std::to_string(i) + ") & ";
    cmd += "wait; }";
    std::string err;
    EXPECT_EQ(0, run_capture(cmd, nullptr, &err)) << err;
    std::vector<batch_result> out;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string n = std::to_string(i);
        out.push_back({std::stoi("0" + read_file_text(dir + "/rc." + n)), read_file_text(dir + "/err." + n)});
    }
    return out;
}

// The folders named tinker_work.* in dir.
std::set<std::string> work_folders(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("tinker_work.", 0) == 0) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TEST(BatchRefineJobs, TwoMoleculesInOneFolderEachGetTheirOwnSingleStrands) {
    const coords_t tails = built("stem_tails", "stem_tails_stem7.tinker.pdb");
    const coords_t hairpin = built("hairpin", "hairpin_stem6.tinker.pdb");
    const std::string dir = fresh_dir("batch_jobs_two");
    // The minimisations overlap: each takes a while.
    const std::string tk = make_fake_tinker(dir + "/tk", {}, 0.3);
    const auto runs = run_together(dir, tk, {bpl("stem_tails") + " -sstrand", bpl("hairpin") + " -sstrand"});
    for (const auto& r : runs) {
        EXPECT_EQ(0, r.rc) << r.err;
        EXPECT_EQ(std::string::npos, r.err.find("diverged")) << r.err;
    }
    // The strands 12..15 and 7..10, each moved by its own canned result.
    expect_shifted(tails, residues_of(dir + "/stem_tails_stem7.tinker.pdb"), 12, 15);
    expect_shifted(hairpin, residues_of(dir + "/hairpin_stem6.tinker.pdb"), 7, 10);
}

TEST(BatchRefineJobs, ParallelGlobalRunsOfOneInputAllRefine) {
    const coords_t hairpin = built("hairpin", "hairpin_stem6.tinker.pdb");
    const std::string dir = fresh_dir("batch_jobs_global");
    const std::string tk = make_fake_tinker(dir + "/tk", {}, 0.3);
    const auto runs = run_together(dir, tk, std::vector<std::string>(6, bpl("hairpin") + " -global"));
    std::set<std::string> folders;
    for (const auto& r : runs) {
        EXPECT_EQ(0, r.rc) << r.err;
        EXPECT_EQ(std::string::npos, r.err.find("diverged")) << r.err;
        EXPECT_EQ(std::string::npos, r.err.find("Refinement failed")) << r.err;
        const size_t at = r.err.find("Tinker work folder: ");
        ASSERT_NE(std::string::npos, at) << r.err;
        folders.insert(r.err.substr(at, r.err.find('\n', at) - at));
    }
    EXPECT_EQ(6u, folders.size());
    // Whichever run wrote it last, the output is a refined model.
    expect_shifted(hairpin, residues_of(dir + "/hairpin_stem6.tinker.pdb"), 1, 16);
}

TEST(BatchRefineJobs, FailedRefinementIsReportedAndExitsOne) {
    const coords_t hairpin = built("hairpin", "hairpin_stem6.tinker.pdb");
    struct Case {
        const char* name;
        std::string option, program;
        fake_run run;
        std::string why;
    };
    const Case cases[] = {
        {"status", "-global", "minimize", fake_run::fails, "minimize' ended with status 3."},
        {"signal", "-global", "minimize", fake_run::killed, "minimize' was killed by signal 9."},
        {"hang", "-global", "minimize", fake_run::hangs, "minimize' did not finish within 1 s and was stopped."},
        {"no_result", "-global", "minimize", fake_run::no_result,
         "minimize left no file 'hairpin_stem6.tinker.xyz_2'."},
        {"conversion", "-global", "pdbxyz", fake_run::fails, "pdbxyz' ended with status 3."},
        {"strand", "-sstrand", "minimize", fake_run::fails, "minimize' ended with status 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_dir(std::string("batch_jobs_fail_") + c.name);
        const std::string tk = make_fake_tinker(dir + "/tk", {{c.program, c.run}});
        const auto t0 = std::chrono::steady_clock::now();
        const auto r = run_together(dir, tk, {bpl("hairpin") + " " + c.option}, "TINKER_TIME_LIMIT=1")[0];
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
        EXPECT_EQ(1, r.rc) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.why)) << r.err;
        EXPECT_NE(std::string::npos,
                  r.err.find("\nRefinement failed: these files hold models that are unrefined, or refined only in "
                             "part:\n\thairpin_stem6.tinker.pdb\n"))
            << r.err;
        // The model file is written, unrefined; the failed job's folder stays
        // with its files, named where its failure is reported.
        expect_shifted(hairpin, residues_of(dir + "/hairpin_stem6.tinker.pdb"), 0, -1);
        const auto kept = work_folders(dir);
        ASSERT_EQ(1u, kept.size());
        const std::string folder = *kept.begin();
        EXPECT_NE(std::string::npos, r.err.find("Tinker work folder kept: " + folder + "\n")) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(" in '" + folder + "': ")) << r.err;
        const std::string job = c.option == "-global" ? "hairpin_stem6" : "sstrand";
        EXPECT_TRUE(fs::exists(dir + "/" + folder + "/" + job + ".tinker.pdb")) << folder;
    }
}
