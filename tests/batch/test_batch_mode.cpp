// The batch mode run as a process: options, output files, messages and exit
// status of both programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bench/synthetic_bpl.h"
#include "model/file_io.h"
#include "modelling/batch_mode.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string bin(const char* name) { return build_dir() + "/" + name; }
std::string sample(const char* name) { return source_dir() + "/samples/BPLfiles/" + name; }

// A fresh working directory per case.
std::string workdir(const std::string& name) { return fresh_dir("batch_" + name); }

// The shell splits args, so one string can carry a file name and several options. The cd makes
// relative input names and the written models resolve inside dir. Standard output is not captured;
// err may be null when a case does not look at the messages.
int run_in(const std::string& dir, const std::string& args, std::string* err,
           const char* prog = "strandweave_batch") {
    return run_capture("cd " + dir + " && " + bin(prog) + " " + args, nullptr, err);
}

// Returns bare file names, so that the lists of two different folders can be compared with each
// other.
std::vector<std::string> pdb_files(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".pdb") out.push_back(e.path().filename().string());
    // directory_iterator gives entries in no specified order; without the sort, comparisons with
    // literal lists would depend on the file system.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(BatchMode, ArgumentTable) {
    struct Case {
        const char* name;
        std::string args;
        int status;
        // Compared as a whole with the sorted result of pdb_files, so names must be listed in
        // sorted order. An empty list asserts that the run wrote no model at all.
        std::vector<std::string> files;
        const char* stderr_has;
    };
    const std::string sl = sample("several_lists.bpl");
    // The table pins how arguments are read. The first one is taken as the input file even if it
    // looks like an option. For repeated -o the last type counts, and no file of the earlier type
    // may appear, yet an unknown type fails the run even when a valid -o follows it.
    const std::vector<Case> cases = {
        {"plain", sl, 0,
         {"several_lists_both.tinker.pdb", "several_lists_first.tinker.pdb",
          "several_lists_open.tinker.pdb"},
         "'strandweave' stand-alone output files:\n\tseveral_lists_both.tinker.pdb\n"
         "\tseveral_lists_first.tinker.pdb\n\tseveral_lists_open.tinker.pdb\n"},
        {"msi", sample("hairpin.bpl") + " -o msi", 0, {"hairpin_stem6.msi.pdb"}, "\thairpin_stem6.msi.pdb"},
        {"std", sample("hairpin.bpl") + " -o std", 0, {"hairpin_stem6.std.pdb"}, "\thairpin_stem6.std.pdb"},
        {"later_o_wins", sample("hairpin.bpl") + " -o msi -o std", 0, {"hairpin_stem6.std.pdb"}, ""},
        {"bad_type", sample("hairpin.bpl") + " -o pdb -o std", 1, {}, "Output file type is undefined!\n"},
        {"o_last", sample("hairpin.bpl") + " -o", 1, {}, "Output file type is undefined!\n"},
        {"option_first", "-compact " + sample("hairpin.bpl"), 1, {},
         "BPL_File '-compact' does not exist!\n"},
        {"missing_file", "no_such.bpl", 1, {}, "BPL_File 'no_such.bpl' does not exist!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own folder: models left by an earlier case would otherwise show up
        // in the exact file list below.
        const std::string dir = workdir(c.name);
        std::string err;
        EXPECT_EQ(c.status, run_in(dir, c.args, &err)) << err;
        EXPECT_EQ(c.files, pdb_files(dir));
        EXPECT_NE(std::string::npos, err.find(c.stderr_has)) << err;
    }
}

TEST(BatchMode, HelpOptionsNeverReadPastTheArguments) {
    const std::string dir = workdir("help");
    std::string out;
    // Standard input comes from /dev/null so that a read from it would meet end of file at once
    // instead of waiting for a terminal.
    EXPECT_EQ(0, run_capture("cd " + dir + " && " + bin("strandweave_batch") + " -h overview </dev/null",
                             &out, nullptr));
    EXPECT_NE(std::string::npos, out.find("STRANDWEAVE")) << out;
    // Here -h is the last argument, with no topic after it; the run has to end with status 1.
    EXPECT_EQ(1, run_in(dir, "-h", nullptr));
    // A topic that does not exist, or is no topic name, shows nothing and
    // fails the run.
    for (const char* topic : {"nosuchtopic", "../../etc/passwd"}) {
        std::string err;
        // The string still holds the overview text from the first call. It is emptied so that the
        // check for no output speaks of this topic's run alone.
        out.clear();
        EXPECT_EQ(1, run_capture("cd " + dir + " && " + bin("strandweave_batch") + " -h " + topic, &out, &err));
        EXPECT_EQ("", out);
        // The whole of standard error is compared, not a part of it, so any further message would
        // fail the case. The topic is quoted back exactly as it was typed.
        EXPECT_EQ("No help topic '" + std::string(topic) + "'.\n", err);
    }
}

TEST(BatchMode, BothProgramsWriteTheSameFiles) {
    const std::string a = workdir("prog_a"), b = workdir("prog_b");
    ASSERT_EQ(0, run_in(a, sample("cloverleaf.bpl") + " -o std", nullptr, "strandweave"));
    ASSERT_EQ(0, run_in(b, sample("cloverleaf.bpl") + " -o std", nullptr, "strandweave_batch"));
    ASSERT_EQ(pdb_files(a), pdb_files(b));
    // Two empty lists would be equal too, and the loop below would then compare nothing.
    ASSERT_FALSE(pdb_files(a).empty());
    for (const auto& f : pdb_files(a)) EXPECT_EQ(read_file_text(a + "/" + f), read_file_text(b + "/" + f)) << f;
}

TEST(BatchMode, RunsWithoutDisplayOnTheFourVariablesAlone) {
    const std::string dir = workdir("env_i");
    const std::string src = source_dir();
    // env -i drops everything inherited, DISPLAY and PATH included, so the program is started by
    // its path and sees just the variables named here.
    const std::string cmd = "cd " + dir + " && env -i KEL_RNA_ROOT=" + src + "/data KEL_RNA_CONTEXT=default TINKER_DIR=" +
                            src + "/platform/tinker SAMPLE_DIR=" + src + "/samples " + bin("strandweave") + " " +
                            sample("pseudoknot.bpl");
    std::string err;
    EXPECT_EQ(0, run_capture(cmd, nullptr, &err)) << err;
    EXPECT_EQ(1u, pdb_files(dir).size());
}

TEST(BatchMode, BadListLabelIsRefusedAsAFileName) {
    const std::string dir = workdir("bad_label");
    {
        // The inner block closes the stream, which puts the text on disk before the program reads
        // it. The label after the $ holds a path separator and would become part of the output
        // name. The list itself is sound: 1 12 4 pairs bases 1-4 with 9-12 and leaves the four A's
        // as the loop.
        std::ofstream f(dir + "/evil.bpl");
        f << ">evil\nGGGGAAAACCCC\n$ ../up\n1 12 4\n";
    }
    std::string err;
    EXPECT_EQ(1, run_in(dir, "evil.bpl", &err));
    EXPECT_TRUE(pdb_files(dir).empty());
    EXPECT_FALSE(fs::exists(output_dir() + "/evil_...tinker.pdb"));
    EXPECT_NE(std::string::npos, err.find("Cannot use")) << err;
}

// What a new user gets: files that a PDB reader opens.
TEST(BatchMode, GemmiReadsEveryWrittenSample) {
    // Checked before any model is built: a machine without gemmi skips the case rather than
    // failing it.
    if (run_capture("/usr/bin/python3 -c 'import gemmi'", nullptr, nullptr) != 0) GTEST_SKIP() << "no gemmi";
    // Prints: sequence of the first chain, all coordinates finite, C1' and P present.
    const std::string script = output_dir() + "/gemmi_check.py";
    {
        std::ofstream py(script);
        py << "import gemmi, sys, math\n"
              "st = gemmi.read_structure(sys.argv[1])\n"
              "ch = st[0][0]\n"
              "seq = ''.join(r.name.strip() for r in ch)\n"
              "ok = all(math.isfinite(a.pos.x) for r in ch for a in r)\n"
              "names = set(a.name for r in ch for a in r)\n"
              "print(seq, ok, bool(names & {\"C1'\", 'C1*'}), 'P' in names)\n";
    }
    for (const char* s : {"hairpin", "stem_tails", "interior_bulge", "cloverleaf", "pseudoknot",
                          "several_lists", "tertiary"}) {
        SCOPED_TRACE(s);
        // A folder per sample keeps pdb_files below to the models of that sample.
        const std::string dir = workdir(std::string("gemmi_") + s);
        ASSERT_EQ(0, run_in(dir, sample((std::string(s) + ".bpl").c_str()) + " -o std", nullptr));
        for (const auto& f : pdb_files(dir)) {
            std::string out;
            ASSERT_EQ(0, run_capture("/usr/bin/python3 " + script + " " + dir + "/" + f, &out, nullptr));
            // The three flags stand for the coordinate check, C1' in either spelling, and P. The
            // sequence printed in front of them is not compared.
            EXPECT_NE(std::string::npos, out.find(" True True True")) << f << ": " << out;
        }
    }
}

// A model of more than 99,999 atoms: the decimal flavours refuse it before
// anything is built; the standard flavour writes hybrid-36 serials and
// residue numbers, which gemmi reads back as the same numbers.
TEST(BatchMode, LargeModelsRefusedEarlyOrWrittenInHybrid36) {
    const std::string dir = workdir("large");
    // The stream is a temporary, closed at the end of this statement, so the runs below find the
    // complete file.
    std::ofstream(dir + "/big.bpl") << bench::synthetic_bpl(3400);
    for (const char* t : {"tinker", "msi"}) {
        SCOPED_TRACE(t);
        std::string err;
        EXPECT_EQ(1, run_in(dir, std::string("big.bpl -o ") + t, &err));
        EXPECT_TRUE(pdb_files(dir).empty());
        EXPECT_NE(std::string::npos, err.find("Use -o std")) << err;
        // This message announces the writing of a model; its absence shows that the refusal came
        // first.
        EXPECT_EQ(std::string::npos, err.find("Creating PDB file")) << err;
    }
    std::string err;
    EXPECT_EQ(1, run_in(dir, "big.bpl -o std -global", &err));
    EXPECT_NE(std::string::npos, err.find("-global refines the whole chain through it.")) << err;
    // This run comes before the gemmi check, so the refusals and the successful write are tested
    // even where the read-back is skipped.
    ASSERT_EQ(0, run_in(dir, "big.bpl -o std", &err)) << err;
    if (run_capture("/usr/bin/python3 -c 'import gemmi'", nullptr, nullptr) != 0) GTEST_SKIP() << "no gemmi";
    const std::string script = output_dir() + "/gemmi_large.py";
    {
        std::ofstream py(script);
        py << "import gemmi, sys\n"
              "st = gemmi.read_structure(sys.argv[1])\n"
              "serials = [a.serial for ch in st[0] for r in ch for a in r]\n"
              "nums = [r.seqid.num for ch in st[0] for r in ch]\n"
              "print(len(serials), serials == list(range(1, len(serials) + 1)),\n"
              "      [ch.name for ch in st[0]], nums[-1], nums[3399])\n";
    }
    std::string out;
    ASSERT_EQ(0, run_capture("/usr/bin/python3 " + script + " " + dir + "/big_bench.std.pdb", &out, nullptr));
    const std::string text = read_file_text(dir + "/big_bench.std.pdb");
    // The expected atom count is taken from the file itself: all lines, less one TER and 2 * 3399
    // = 6798 CONECT lines. An additional record of another kind would therefore break the
    // comparison with gemmi's count.
    const size_t atoms = size_t(std::count(text.begin(), text.end(), '\n')) - 1 - 2 * 3399;  // TER, CONECT
    // True means that the serials run 1, 2, 3 and so on without a gap. Index 3399 counts residues
    // over both chains, so number 3400 there shows numbering from 1, and the last residue has
    // 6799.
    EXPECT_EQ(std::to_string(atoms) + " True ['A', 'I'] 6799 3400\n", out);
    // Guards the input size: a smaller model would fit the five decimal serial columns and leave
    // the hybrid-36 path untested.
    EXPECT_GT(atoms, 100000u);
}

// Calls output_bases directly, without running a program. The number added to a repeated label is
// the list's position, not a count of repeats: in L, M, L the last becomes x_L_3. A label that
// occurs once keeps its plain name, so in L, L, L_2 the third list owns x_L_2 and the second has
// to move on to x_L_2_2.
TEST(BatchMode, CollidingListNamesAreNumbered) {
    struct Case {
        const char* what;
        std::vector<std::string> labels, names;
    };
    const Case cases[] = {
        {"distinct", {"a", "b"}, {"x_a", "x_b"}},
        {"same label", {"L", "M", "L"}, {"x_L_1", "x_M", "x_L_3"}},
        {"no labels", {"", "", ""}, {"x__1", "x__2", "x__3"}},
        {"numbered name taken by a label", {"L", "L", "L_2"}, {"x_L_1", "x_L_2_2", "x_L_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(output_bases("x", c.labels), c.names);
    }
}

// Two lists with one label and a V letter (built and written as a U): every
// list gets a file of its own, in the default flavour.
TEST(BatchMode, EveryListGetsItsOwnFile) {
    const std::string dir = workdir("same_labels");
    {
        std::ofstream f(dir + "/twice.bpl");
        // Both lists use one sequence but differ in pairs: 1 9 3 pairs 1-9, 2-8 and 3-7, while 1 9
        // 2 stops after 2-8. The V is base 5, in the unpaired middle of both.
        f << ">twice\nGGGAVACCC\n$ L\n1 9 3\n$ L\n1 9 2\n";
    }
    std::string err;
    ASSERT_EQ(0, run_in(dir, "twice.bpl", &err)) << err;
    EXPECT_EQ(pdb_files(dir), (std::vector<std::string>{"twice_L_1.tinker.pdb", "twice_L_2.tinker.pdb"}));
    std::string one, two;
    ASSERT_TRUE(read_file(dir + "/twice_L_1.tinker.pdb", &one));
    ASSERT_TRUE(read_file(dir + "/twice_L_2.tinker.pdb", &two));
    // The pairs differ, so the models must too; equal files would mean that one list's model was
    // written under both names.
    EXPECT_NE(one, two);
    // Matches the fixed columns of an atom line: residue name U, chain A, residue number 5, the
    // place of the V in the input.
    EXPECT_NE(one.find("  U A   5"), std::string::npos);
}
