// The batch option -sstrand run as a process with the Tinker stand-in: only
// the free nucleotides between paired ones move (not the free tails), stale
// results and other files of the folder do not matter, and with -global the
// single strands run first, whatever the order on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string workdir(const std::string& name) { return fresh_dir("batch_sstrand_" + name); }

int run_batch(const std::string& dir, const std::string& args, std::string* err,
              const char* bpl = "stem_tails.bpl", const std::string& tinker_dir = "") {
    std::string cmd = "cd " + dir + " && ";
    if (!tinker_dir.empty()) cmd += "TINKER_DIR=" + tinker_dir + " ";
    cmd += build_dir() + "/strandweave_batch " + source_dir() + "/samples/BPLfiles/" + bpl + " " + args;
    return run_capture(cmd, nullptr, err);
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

// Residue number -> the coordinate columns of its ATOM lines.
std::map<int, std::vector<std::string>> residues_of(const std::string& path) {
    std::map<int, std::vector<std::string>> out;
    std::istringstream in(read_file_text(path));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0 && line.size() >= 54)
            out[std::stoi(line.substr(22, 4))].push_back(line.substr(30, 24));
    return out;
}

const char* const out_name = "/stem_tails_stem7.tinker.pdb";

}  // namespace

TEST(BatchSStrand, RefinesOnlyTheFreeNucleotidesBetweenPairs) {
    const std::string plain = workdir("plain");
    std::string err;
    ASSERT_EQ(0, run_batch(plain, "", &err)) << err;
    const auto built = residues_of(plain + out_name);
    ASSERT_EQ(26u, built.size());

    const std::string dir = workdir("refined");
    std::ofstream(dir + "/sstrand.tinker.pdb_2") << "stale\n";
    std::ofstream(dir + "/sstrand.notes") << "mine\n";
    std::ofstream(dir + "/loopy") << "mine\n";
    ASSERT_EQ(0, run_batch(dir, "-sstrand", &err)) << err;
    EXPECT_EQ(std::string::npos, err.find("diverged")) << err;
    EXPECT_TRUE(fs::exists(dir + "/sstrand.notes"));
    EXPECT_TRUE(fs::exists(dir + "/loopy"));
    // One job: the UUCG loop 12..15 between the fixed 11 and 16.
    EXPECT_NE(std::string::npos, err.find("Creating PDB file: sstrand.tinker.pdb")) << err;
    const auto refined = residues_of(dir + out_name);
    ASSERT_EQ(built.size(), refined.size());
    for (const auto& [r, coords] : built) {
        if (r >= 12 && r <= 15) {
            EXPECT_NE(coords, refined.at(r)) << r;
        } else {
            EXPECT_EQ(coords, refined.at(r)) << r;  // pairs and the free tails
        }
    }
}

TEST(BatchSStrand, SingleStrandsRunBeforeTheGlobalPass) {
    const std::string dir = workdir("both");
    std::string err;
    // The run removes its work folder: the installation keeps copies of the
    // key files.
    const std::string tk =
        make_copying_tinker(dir + "/tk", source_dir() + "/platform/tinker", dir + "/kept");
    ASSERT_EQ(0, run_batch(dir, "-global -sstrand", &err, "hairpin.bpl", tk)) << err;
    EXPECT_EQ(std::string::npos, err.find("diverged")) << err;
    const size_t strand_job = err.find("Creating PDB file: sstrand.tinker.pdb");
    const size_t global_job = err.find("Creating PDB file: hairpin_stem6.tinker.pdb");
    ASSERT_NE(std::string::npos, strand_job) << err;
    ASSERT_NE(std::string::npos, global_job) << err;
    EXPECT_LT(strand_job, global_job);
    // The whole-chain job keeps no belly group of the strand job: every atom
    // moves.
    EXPECT_NE(std::string::npos, err.find("Tinker work folder: tinker_work.")) << err;
    const std::string key = read_file_text(dir + "/kept/hairpin_stem6.tinker.key");
    EXPECT_NE(std::string::npos, key.find("PARAMETERS")) << key;
    EXPECT_EQ(std::string::npos, key.find("ACTIVE")) << key;
    EXPECT_NE(std::string::npos, read_file_text(dir + "/kept/sstrand.tinker.key").find("ACTIVE"));
}

TEST(BatchSStrand, OneJobPerStrandTertiaryPairsDoNotHold) {
    // A fake Tinker installation of canned results is enough to count the
    // jobs.
    const std::string dir = workdir("count");
    const std::string tk = make_fake_tinker(dir + "/tk");
    std::string err;
    ASSERT_EQ(0, run_batch(dir, "-sstrand", &err, "tertiary.bpl", tk)) << err;
    // The cloverleaf's strands 7-10, 13-22, 25-27, 31-39, 43-49, 53-61: the
    // tertiary partners inside them count as free; the 3' tail is left out.
    EXPECT_EQ(6, count_of(err, "Creating PDB file: sstrand.tinker.pdb")) << err;
    // A list without pairs has no strand (and no range to search).
    ASSERT_EQ(0, run_batch(dir, "-sstrand", &err, "several_lists.bpl", tk)) << err;
    EXPECT_EQ(3 + 1, count_of(err, "Creating PDB file: sstrand.tinker.pdb")) << err;
    EXPECT_NE(std::string::npos, err.find("\tseveral_lists_open.tinker.pdb")) << err;
}
