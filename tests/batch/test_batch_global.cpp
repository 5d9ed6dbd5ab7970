// The batch option -global run as a process with the Tinker stand-in: every
// frame is minimised and read back in the run's work folder, which the run
// removes; files of the current directory (a stale result under the job's
// name among them) do not spoil it and stay.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string workdir(const std::string& name) { return fresh_dir("batch_global_" + name); }

int run_batch(const std::string& dir, const std::string& args, std::string* err,
              const std::string& tinker_dir = "") {
    std::string cmd = "cd " + dir + " && ";
    if (!tinker_dir.empty()) cmd += "TINKER_DIR=" + tinker_dir + " ";
    cmd += build_dir() + "/strandweave_batch " + source_dir() + "/samples/BPLfiles/hairpin.bpl " + args;
    return run_capture(cmd, nullptr, err);
}

// serial -> x, y, z of the ATOM lines of a PDB file.
std::map<int, std::vector<float>> atoms_of(const std::string& path) {
    std::map<int, std::vector<float>> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "ATOM") != 0 || line.size() < 54) continue;
        out[std::stoi(line.substr(6, 5))] = {std::stof(line.substr(30, 8)), std::stof(line.substr(38, 8)),
                                             std::stof(line.substr(46, 8))};
    }
    return out;
}

float rmsd(const std::map<int, std::vector<float>>& a, const std::map<int, std::vector<float>>& b) {
    double s = 0;
    for (const auto& [k, p] : a) {
        const auto& q = b.at(k);
        for (int c = 0; c < 3; c++) s += (p[c] - q[c]) * (p[c] - q[c]);
    }
    return float(std::sqrt(s / double(a.size())));
}

const char* const out_name = "hairpin_stem6.tinker.pdb";

}  // namespace

TEST(BatchGlobal, MinimisesEveryFrameAndWritesTheRefinedModel) {
    const std::string plain = workdir("plain");
    std::string err;
    ASSERT_EQ(0, run_batch(plain, "", &err)) << err;
    const auto built = atoms_of(plain + "/" + out_name);
    ASSERT_FALSE(built.empty());

    const std::string dir = workdir("refined");
    // Left over from an earlier job: a stale result under the job's result
    // name, and a file that only shares the prefix.
    std::ofstream(dir + "/hairpin_stem6.tinker.xyz_2") << "garbage\n";
    std::ofstream(dir + "/hairpin_stem6.notes") << "mine\n";
    // The run removes its work folder: the installation keeps a copy of the
    // result.
    const std::string tk =
        make_copying_tinker(dir + "/tk", source_dir() + "/platform/tinker", dir + "/kept");
    ASSERT_EQ(0, run_batch(dir, "-global", &err, tk)) << err;
    EXPECT_EQ(std::string::npos, err.find("diverged")) << err;
    EXPECT_NE(std::string::npos, err.find("command = ")) << err;
    EXPECT_TRUE(fs::exists(dir + "/hairpin_stem6.notes"));
    EXPECT_EQ("garbage\n", read_file_text(dir + "/hairpin_stem6.tinker.xyz_2"));
    // The job succeeded: its work folder is gone.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(0u, e.path().filename().string().rfind("tinker_work.", 0)) << e.path();
    EXPECT_NE(std::string::npos, err.find("\thairpin_stem6.tinker.pdb\n")) << err;

    const auto refined = atoms_of(dir + "/" + out_name);
    ASSERT_EQ(built.size(), refined.size());
    const float moved = rmsd(built, refined);
    EXPECT_GT(moved, 0.05f);  // it was refined
    EXPECT_LT(moved, 2.0f);   // and stayed the same fold
    // The written model is the read-back result, atom for atom.
    const auto result = atoms_of(dir + "/kept/hairpin_stem6.tinker.pdb_2");
    for (const auto& [k, p] : refined) {
        ASSERT_TRUE(result.count(k)) << k;
        for (int c = 0; c < 3; c++) EXPECT_NEAR(p[c], result.at(k)[c], 2e-3) << k;
    }

    const std::string script = dir + "/read.py";
    std::ofstream(script) << "import sys, gemmi\ns = gemmi.read_structure(sys.argv[1])\n"
                             "print(s[0].count_atom_sites())\n";
    std::string out;
    ASSERT_EQ(0, run_capture("/usr/bin/python3 " + script + " " + dir + "/" + out_name, &out, &err)) << err;
    EXPECT_EQ(std::to_string(refined.size()) + "\n", out);
}
