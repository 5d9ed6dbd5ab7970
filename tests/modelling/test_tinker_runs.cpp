// Tinker runs and files: argument vectors of the programs in the job's
// folder (a fake installation whose programs record their arguments), a
// failed, killed, hung or silent program failing the run, counter ions,
// key-file cards and the whole-chain read-back, which changes nothing unless
// the result is whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tinker_key_writer.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"
#include "modelling/tinker_xyz_writer.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Replaces the whole file. Binary mode keeps line ends and byte counts exact, and the stream
// closes on return, so a program started next reads the full text.
void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A working folder with a fake Tinker installation "tk" whose programs log
// their arguments; the job "<base>" runs there with a time limit of 10 s.
struct fake_tinker : job_dir {
    // The map names the programs that misbehave and how; with an empty map the whole installation
    // works. The base class comes first because the installation is built under its path.
    explicit fake_tinker(const std::string& name, const std::map<std::string, fake_run>& runs = {})
        : job_dir("tinker_" + name) {
        TINKER_DIR = make_fake_tinker(path + "/tk", runs);
    }
    // Sets what a run needs and leaves model and segments out, so it suits run_tinker. Tests that
    // write PDB or key files start from job_here instead.
    tinker_job job(const std::string& base, int type = 0) const {
        tinker_job j;
        j.base = base;
        j.run_type = type;
        j.tinker_dir = TINKER_DIR;
        j.time_limit = 10;
        return j;
    }
};

}  // namespace

// Follows the file names from program to program: each step must be given the file the step before
// it wrote, and the last coordinates must replace the input.
TEST(TinkerRun, MinimiseRunsArgumentVectorsAndCopiesResult) {
    fake_tinker t("run0");
    const std::string base = "a b;echo x";  // blanks and shell signs stay inside one argument
    spit(base + ".tinker.xyz", "     1\n     1  P   0.0 0.0 0.0  1\n");
    spit(base + ".tinker.pdb", "ATOM      1  P     G A   1       0.000   0.000   0.000\n");
    tinker_job job = t.job(base);
    std::string why;
    EXPECT_EQ(1, run_tinker(job, &why)) << why;
    // The log has one line per call, with the program and its arguments separated by bars. A base
    // name split at its blank or semicolon would show up as extra fields.
    EXPECT_EQ("minimize|a b;echo x.tinker.xyz|1.000000\nxyzpdb|a b;echo x.tinker.xyz_2\n", read_file_text("log"));
    EXPECT_EQ(read_file_text(base + ".tinker.xyz_2"), read_file_text(base + ".tinker.xyz"));
    EXPECT_TRUE(fs::exists(base + ".tinker.pdb_2"));

    // The gradient limit is passed with six decimals, so 0.1f becomes 0.100000. The log was
    // removed first, so position 0 belongs to this run.
    job.rms_grad = 0.1f;
    fs::remove("log");
    run_tinker(job, &why);
    EXPECT_EQ(0u, read_file_text("log").find("minimize|a b;echo x.tinker.xyz|0.100000\n"));

    // Minimise, dynamics, minimise: the result is the final minimisation.
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        fs::remove("log");
        // The runs before have replaced the input, so it is written afresh. The fake programs hand
        // their input on, which is why the same text is expected back at the end.
        spit(base + ".tinker.xyz", "xyz\n");
        EXPECT_EQ(1, run_tinker(t.job(base, type), &why)) << why;
        // Type 1 goes from xyz to xyz_2 to 001, and 001 is converted. Type 2 minimises 001 once
        // more, which gives xyz_3 because xyz_2 is already taken. The gradient is written 1.0
        // here, not 1.000000 as in type 0, and the log is compared as exact text.
        std::string want =
            "minimize|a b;echo x.tinker.xyz|1.0\ndynamic|a b;echo x.tinker.xyz_2|1000|1.0|1.0|300|1\n";
        if (type == 2) want += "minimize|a b;echo x.tinker.001|1.0\nxyzpdb|a b;echo x.tinker.xyz_3\n";
        else want += "xyzpdb|a b;echo x.tinker.001\n";
        EXPECT_EQ(want, read_file_text("log"));
        EXPECT_EQ("xyz\n", read_file_text(base + ".tinker.xyz"));  // the result, copied over the input
    }

    // Other run types run nothing.
    fs::remove("log");
    // With the log removed beforehand, its absence shows that no program was started, not merely
    // that the run returned 0.
    EXPECT_EQ(0, run_tinker(t.job(base, 7), &why));
    EXPECT_FALSE(fs::exists("log"));
}

// A result larger than one of the job can be (here a sparse 3 GB file) is
// refused at once, before it is read, and replaces none of the job's files.
TEST(TinkerRun, ResultTooLargeForTheJobReplacesNothing) {
    fake_tinker t("oversized");
    // Replaces the fake minimize. The script cuts the last extension from its argument, so
    // j.tinker.xyz gives j.tinker.xyz_2, and stretches that file to 3 GB without writing data.
    // Writing over the existing file keeps its permission to execute.
    std::ofstream(TINKER_DIR + "/bin/minimize") << "#!/bin/sh\nb=\"${1%.*}\"\n: > \"$b.xyz_2\"\n"
                                                    "truncate -s 3G \"$b.xyz_2\"\n";
    const std::string xyz = "     1\n     1  P   0.0 0.0 0.0  1\n";
    spit("j.tinker.xyz", xyz);
    spit("j.tinker.pdb", "ATOM      1  P     G A   1       0.000   0.000   0.000\n");
    std::string why;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(0, run_tinker(t.job("j"), &why));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    // The limit follows from the input: twice its size plus 4096. The 34 bytes here allow 4164,
    // and 3 GB is 3 * 1024 * 1024 * 1024 = 3221225472.
    EXPECT_EQ("Tinker job 'j': The file 'j.tinker.xyz_2' holds 3221225472 bytes, more than the " +
                  std::to_string(2 * xyz.size() + 4096) + " a result of this job can: it is not this job's result.",
              why);
    EXPECT_EQ(xyz, read_file_text("j.tinker.xyz"));
    EXPECT_FALSE(fs::exists("j.tinker.pdb_2"));  // xyzpdb did not run
}

TEST(TinkerRun, ProgramsRunInTheJobsFolder) {
    fake_tinker t("folder");
    fs::create_directories("work");
    spit("work/j.tinker.xyz", "     1\n");
    spit("work/j.tinker.pdb", "ATOM      1  P     G A   1       0.000   0.000   0.000\n");
    tinker_job job = t.job("j");
    // The programs start inside this folder, so their arguments are bare file names without
    // "work/", and relative output such as the log lands there.
    job.folder = "work";
    std::string why;
    ASSERT_EQ(1, run_tinker(job, &why)) << why;
    EXPECT_EQ("minimize|j.tinker.xyz|1.000000\nxyzpdb|j.tinker.xyz_2\n", read_file_text("work/log"));
    EXPECT_TRUE(fs::exists("work/j.tinker.pdb_2"));
    // A log here would mean that a program had run in the caller's folder.
    EXPECT_FALSE(fs::exists("log"));
}

TEST(TinkerRun, RestartMinimisesTheLastResultAndConvertsTheNewOne) {
    fake_tinker t("restart");
    // These two names are globals that outlive a run and are all restart_tinker has to go by,
    // since it takes no job. An earlier test in the same process may have set them, so they are
    // emptied to get the state before a first run.
    xyz_in_file.clear();
    xyz_out_file.clear();
    EXPECT_EQ(0, restart_tinker());  // no run yet
    EXPECT_FALSE(fs::exists("log"));
    spit("r.tinker.xyz", "in\n");
    spit("r.tinker.pdb", "");
    std::string why;
    ASSERT_EQ(1, run_tinker(t.job("r"), &why)) << why;
    EXPECT_EQ("r.tinker.xyz", xyz_in_file);
    EXPECT_EQ("r.tinker.xyz_2", xyz_out_file);
    // Gives the last result a text of its own, so that it can be told from the "in" of the first
    // input.
    spit("r.tinker.xyz_2", "refined\n");
    fs::remove("log");
    ASSERT_EQ(1, restart_tinker());
    // The restart uses a gradient of 0.5. Its output is xyz_3 because the result of the first run
    // still occupies xyz_2.
    EXPECT_EQ("minimize|r.tinker.xyz|0.5\nxyzpdb|r.tinker.xyz_3\n", read_file_text("log"));
    // The earlier result has taken the place of the original input, under the name that minimize
    // is given.
    EXPECT_EQ("refined\n", read_file_text("r.tinker.xyz"));
    // The global moves on to the newest result.
    EXPECT_EQ("r.tinker.xyz_3", xyz_out_file);
}

TEST(TinkerRun, StaleResultsOfTheJobDoNotShiftTheNewOnes) {
    fake_tinker t("stale");
    spit("s.tinker.xyz", "new\n");
    spit("s.tinker.pdb", "");
    // Tinker gives new output the next free number. If xyz_2 and xyz_3 were left in place,
    // minimize would write xyz_4 and the run would go on with the stale xyz_2.
    for (const char* ext : {".tinker.xyz_2", ".tinker.xyz_3", ".tinker.001", ".tinker.pdb_2"})
        spit(std::string("s") + ext, "stale\n");
    std::string why;
    ASSERT_EQ(1, run_tinker(t.job("s"), &why)) << why;
    EXPECT_EQ("minimize|s.tinker.xyz|1.000000\nxyzpdb|s.tinker.xyz_2\n", read_file_text("log"));
    EXPECT_EQ("new\n", read_file_text("s.tinker.xyz"));
    // The job's PDB file is empty, so an empty result is the new one; a leftover would read
    // "stale".
    EXPECT_EQ("", read_file_text("s.tinker.pdb_2"));
}

// A program that fails, is killed, hangs past the time limit or leaves no
// result fails the run at that program: nothing after it runs, the input is
// kept, and the reason names the program.
TEST(TinkerRun, FailedProgramFailsTheRun) {
    struct Case {
        const char* name;
        std::string program;
        fake_run run;
        int type;
        // The field why is a part of the message, while log is the complete list of calls and so
        // also shows that nothing ran after the failing program.
        std::string why, log;
    };
    // A failing program still logs its call, so its own line ends the expected log. The dynamics
    // case needs run type 1, and its minimisation succeeds first.
    const Case cases[] = {
        {"status", "minimize", fake_run::fails, 0, "ended with status 3.", "minimize|j.tinker.xyz|1.000000\n"},
        {"signal", "minimize", fake_run::killed, 0, "was killed by signal 9.", "minimize|j.tinker.xyz|1.000000\n"},
        {"time", "minimize", fake_run::hangs, 0, "did not finish within 1 s and was stopped.",
         "minimize|j.tinker.xyz|1.000000\n"},
        {"no result", "minimize", fake_run::no_result, 0, "minimize left no file 'j.tinker.xyz_2'.",
         "minimize|j.tinker.xyz|1.000000\n"},
        {"dynamics", "dynamic", fake_run::fails, 1, "ended with status 3.",
         "minimize|j.tinker.xyz|1.0\ndynamic|j.tinker.xyz_2|1000|1.0|1.0|300|1\n"},
        {"conversion", "xyzpdb", fake_run::no_result, 0, "xyzpdb left no file 'j.tinker.pdb_2'.",
         "minimize|j.tinker.xyz|1.000000\nxyzpdb|j.tinker.xyz_2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One program misbehaves per case and the others work, so the failure can be placed. Each
        // case gets a folder of its own and therefore a fresh log.
        fake_tinker t(std::string("fail_") + c.name, {{c.program, c.run}});
        spit("j.tinker.xyz", "     1\n");
        spit("j.tinker.pdb", "");
        tinker_job job = t.job("j", c.type);
        // One second keeps the hanging case short. The bound of 10 s below is wide enough for a
        // slow machine and still shows that the limit took effect.
        job.time_limit = 1;
        std::string why;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(0, run_tinker(job, &why));
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
        EXPECT_NE(std::string::npos, why.find(c.why)) << why;
        // The message must begin with the job's name; the reason from the table may stand anywhere
        // after it.
        EXPECT_EQ(0u, why.find("Tinker job 'j': ")) << why;
        EXPECT_EQ(c.log, read_file_text("log"));
        EXPECT_EQ("     1\n", read_file_text("j.tinker.xyz"));
        EXPECT_FALSE(fs::exists("j.tinker.pdb_2"));
    }
    // At the time limit what the program started ends with it.
    fake_tinker t("fail_child", {{"minimize", fake_run::hangs_with_child}});
    spit("j.tinker.xyz", "     1\n");
    tinker_job job = t.job("j");
    job.time_limit = 1;
    std::string why;
    EXPECT_EQ(0, run_tinker(job, &why));
    EXPECT_NE(std::string::npos, why.find("did not finish within 1 s")) << why;
    const int child = pid_in_file("child");
    // A positive process id proves that the child was started; without it the next check would say
    // nothing.
    ASSERT_GT(child, 0);
    // A stopped process may take a moment to disappear, so up to two seconds are allowed.
    EXPECT_TRUE(process_ends_within(child, 2.0)) << "pid " << child;
}

// The first nucleotide of each segment gets no ion. Segments 1..4 and 7..9 therefore give 3 + 2 =
// 5 ions, at 2, 3, 4, 8 and 9.
TEST(TinkerFiles, CounterIonsOnePerPhosphate) {
    ASSERT_TRUE(ensure_reference_data());
    frame_t* f = load_bpl_text("ions", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    color_segment_rec segs[2]{};
    segs[0].first = 1;
    segs[0].last = 4;
    segs[1].first = 7;
    segs[1].last = 9;
    std::string xyz;
    // The last argument is the number of atoms before the ions, so numbering starts at 101.
    EXPECT_EQ(5, my_add_counter_ions(&xyz, f->nucs, segs, 2, 100));
    std::istringstream in(xyz);
    std::string line;
    const int nucs_with_ion[] = {2, 3, 4, 8, 9};
    for (int k = 0; k < 5; k++) {
        ASSERT_TRUE(std::getline(in, line));
        int num;
        char name[8];
        float x[3];
        int type;
        ASSERT_EQ(6, std::sscanf(line.c_str(), "%d%7s%f%f%f%d", &num, name, &x[0], &x[1], &x[2], &type));
        EXPECT_EQ(101 + k, num);
        EXPECT_STREQ("Na+", name);
        EXPECT_EQ(2004, type);
        // The line has fixed columns: 6 for the number, 2 blanks, 3 for the name, three
        // coordinates of 12 and 6 for the type make 53.
        EXPECT_EQ(53u, line.size());
        const nuc_rec& n = f->nucs[nucs_with_ion[k]];
        const float* p = n.atoms[n.role[ROLE_P]].pos;
        const float* o1 = n.atoms[n.role[ROLE_O1P]].pos;
        const float* o2 = n.atoms[n.role[ROLE_O2P]].pos;
        // The ion lies on the line from P through the midpoint of O1P and O2P, at 2.5 times the
        // midpoint's distance. With the midpoint 0.8 A from P, the ion is 2.0 A away.
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(p[c] + 2.5f * (0.5f * (o1[c] + o2[c]) - p[c]), x[c], 1e-5);
    }
    clear_slot0();
}

TEST(TinkerFiles, BellyKeyFileActivatesResiduesAndTheirIons) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("belly", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    fake_tinker t("key");
    // Residues 1..5 of the job 3..7: G capped (32 lines), A A A (33 each),
    // C capped (32); 163 atoms, ions 164..167 at the phosphates of 2..5.
    tinker_job job = job_here(f, "k", {seg(3, 7)});
    ASSERT_EQ(1, mk_pdb_file(job));
    // Set by hand, since no XYZ file is made in this test. The ion numbers in the cards start
    // after natoms.
    job.natoms = 163;
    job.nions = 4;
    job.ktypg = "RES";
    const std::string head = "PARAMETERS\t" + TINKER_DIR + "/params/amber99.prm\n\nPRINTOUT 100\n";
    struct Case {
        // Residue numbers within the job, not the model: residue 2 of the job 3..7 is nucleotide
        // 4.
        int first, last;
        std::string cards;
    };
    // The ion of residue r is atom 163 + r - 1, so residues 2 and 3 bring 164 and 165. Residues
    // get a card apiece, while their ions share one range. The range 1..9 is cut to the five
    // residues and four ions that exist.
    const Case cases[] = {
        {2, 2, "ACTIVE\t-33 65\nACTIVE\t-164 164\n"},
        {2, 3, "ACTIVE\t-33 65\nACTIVE\t-66 98\nACTIVE\t-164 165\n"},
        {1, 1, "ACTIVE\t-1 32\n"},  // the first residue has no ion
        {1, 9, "ACTIVE\t-1 32\nACTIVE\t-33 65\nACTIVE\t-66 98\nACTIVE\t-99 131\nACTIVE\t-132 163\n"
               "ACTIVE\t-164 167\n"},  // no ions beyond the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.last);
        // The same job is used for all cases, so this also checks that the key file is replaced
        // and not appended to.
        job.groups.count = 1;
        job.groups.groups[0].first = c.first;
        job.groups.groups[0].last = c.last;
        ASSERT_EQ(1, mk_tinker_key_file(job));
        EXPECT_EQ(head + c.cards, read_file_text("k.tinker.key"));
    }
    // Without groups the file has no ACTIVE or INACTIVE card, and Tinker then lets all atoms move.
    job.groups.count = 0;
    ASSERT_EQ(1, mk_tinker_key_file(job));
    EXPECT_EQ(head, read_file_text("k.tinker.key"));
    clear_slot0();
}

// A held ion that sits on a moving atom moves too; held ions elsewhere stay.
TEST(TinkerFiles, BellyKeyFileFreesAHeldIonOnAMovingAtom) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("belly_ion", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    fake_tinker t("key_ion");
    tinker_job job = job_here(f, "k", {seg(3, 7)});  // as above: 163 atoms, ions 164..167
    ASSERT_EQ(1, mk_pdb_file(job));
    job.natoms = 163;
    job.nions = 4;
    job.ktypg = "RES";
    job.groups.count = 1;
    job.groups.groups[0].first = 2;
    job.groups.groups[0].last = 4;
    // Ion 4, of the held residue 5's phosphate, on the O3' of residue 4.
    const float* o3 = atom_of(f, 6, ROLE_O3);
    ASSERT_NE(nullptr, o3);
    std::string xyz = "   167\n";
    // The chain atoms all sit at the origin, so the file holds no real geometry for them; the
    // place of ion 4 is taken from the model's coordinates.
    for (int k = 1; k <= 163; k++) xyz += std::to_string(k) + "  C  0.0 0.0 0.0  1\n";
    char line[128];
    for (int k = 1; k <= 4; k++) {
        const float far[3] = {100.0f, 100.0f, 100.0f};
        const float* p = k == 4 ? o3 : far;
        // Ion 4 is put 0.5 A from the O3' atom. The other three are near (100, 100, 100), so
        // contact cannot be what frees them.
        std::snprintf(line, sizeof line, "%6d  Na+%12.6f%12.6f%12.6f  2004\n", 163 + k, p[0] + 0.5f, p[1], p[2]);
        xyz += line;
    }
    std::ofstream("k.tinker.xyz") << xyz;
    ASSERT_EQ(1, mk_tinker_key_file(job));
    // Ions 164..166 are active because they belong to residues 2..4. Ion 167 belongs to held
    // residue 5 and gets a card of its own because of the contact.
    EXPECT_EQ("PARAMETERS\t" + TINKER_DIR + "/params/amber99.prm\n\nPRINTOUT 100\n"
              "ACTIVE\t-33 65\nACTIVE\t-66 98\nACTIVE\t-99 131\nACTIVE\t-164 166\nACTIVE\t-167 167\n",
              read_file_text("k.tinker.key"));
    clear_slot0();
}

TEST(TinkerFiles, XyzAtomLookupByTruncatedHundredths) {
    nuc_rec n{};
    n.atom_count = 2;
    n.role[ROLE_P] = 0;
    // Only the P atom is given a serial. The second atom keeps 0, yet its line is still found by
    // position.
    n.atoms[0].serial = 3;
    const std::string xyz = "     5\n 1 A 0 0 0\n 2 A 0 0 0\n 3 P 1.234 -2.005 3.0\n 4 O 4.0 5.0 6.0\n 5 A 0 0 0\n";
    const float hit[3] = {1.2349f, -2.001f, 3.009f};
    // Differs from the hit in y alone: -1.999 is cut to -199, while the file's -2.005 gives -200.
    // A difference of 0.006 is thus enough to miss, since the comparison has no tolerance around
    // the cut.
    const float miss[3] = {1.2349f, -1.999f, 3.0f};
    const float second[3] = {4.0f, 5.0f, 6.0f};
    EXPECT_EQ(3, get_xyz_atom_no(xyz, hit, n, 2));
    EXPECT_EQ(4, get_xyz_atom_no(xyz, second, n, 2));
    EXPECT_EQ(-1, get_xyz_atom_no(xyz, miss, n, 2));
}

TEST(TinkerReadback, WholeChainTakesResultOnlyWhenComplete) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("rb", bpl_text("GGAAACC", {{1, 7}, {2, 6}}));
    ASSERT_NE(nullptr, f);
    job_dir d("tinker_readback");
    // The segment covers the whole chain, so the end nucleotides are part of the result as well.
    const tinker_job job = job_here(f, "rb", {seg(1, f->len)});
    ASSERT_EQ(1, mk_pdb_file(job));
    const std::string pdb = read_file_text("rb.tinker.pdb");
    // The "refined" result: every atom 1 A further along x.
    std::string moved, line;
    std::istringstream in(pdb);
    int nlines = 0;
    while (std::getline(in, line)) {
        char x[16];
        // The number is written back in its eight columns, so the columns after it keep their
        // places for the reader.
        std::snprintf(x, sizeof x, "%8.3f", std::stof(line.substr(30, 8)) + 1.0f);
        moved += line.substr(0, 30) + x + line.substr(38) + "\n";
        nlines++;
    }
    // Puts the coordinates of the model in one flat list in x, y, z order, so an index divisible
    // by 3 is an x value.
    auto snapshot = [&]() {
        std::vector<float> v;
        for (int i = 1; i <= f->len; i++)
            for (int k = 0; k < f->nucs[i].atom_count; k++)
                v.insert(v.end(), f->nucs[i].atoms[k].pos, f->nucs[i].atoms[k].pos + 3);
        return v;
    };
    const std::vector<float> before = snapshot();

    // Missing and truncated results change nothing.
    EXPECT_EQ(0, recover_local_segment(job, 1));
    EXPECT_EQ(before, snapshot());
    // Cuts three lines of 55 bytes, so the file ends cleanly after a complete line and only the
    // number of atoms is wrong.
    spit("rb.tinker.pdb_2", moved.substr(0, moved.size() - 3 * 55));
    EXPECT_EQ(0, recover_local_segment(job, 1));
    EXPECT_EQ(before, snapshot());

    spit("rb.tinker.pdb_2", moved);
    ASSERT_EQ(1, recover_local_segment(job, 1));
    const std::vector<float> after = snapshot();
    ASSERT_EQ(before.size(), after.size());
    // Coordinates pass through text with three decimals, so they cannot come back exactly; 0.002
    // leaves room for that rounding.
    for (size_t k = 0; k < after.size(); k++)
        EXPECT_NEAR(before[k] + (k % 3 == 0 ? 1.0f : 0.0f), after[k], 2e-3) << k;
    // The triads follow, so a rebuild keeps the refined atoms.
    update_all_nucs(f);
    const std::vector<float> rebuilt = snapshot();
    for (size_t k = 0; k < after.size(); k++) EXPECT_NEAR(after[k], rebuilt[k], 1e-3) << k;
    // No work file is left behind by the read-back.
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find("biosym")) << e.path();
    clear_slot0();
}

TEST(TinkerFiles, RestraintCardsUseJobSerialsAndOrderedBounds) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("rs", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    fake_tinker t("restraints");
    // The job leaves out nucleotides 1 and 7 to 9 on purpose: the cases below that reach for them
    // must give no card.
    const tinker_job job = job_here(f, "rs", {seg(2, 6)});
    ASSERT_EQ(1, mk_pdb_file(job));
    auto serial = [&](int n, int role) { return f->nucs[n].atoms[f->nucs[n].role[role]].serial; };
    // Finds atoms by exact name for the base atoms of the hydrogen bond and returns -1 if there is
    // none.
    auto named = [&](int n, const char* name) {
        for (int a = 0; a < f->nucs[n].atom_count; a++)
            if (std::strcmp(f->nucs[n].atoms[a].name, name) == 0) return f->nucs[n].atoms[a].serial;
        return -1;
    };
    struct Case {
        const char* dihedral;
        std::string card;
    };
    char want[160];
    // The bounds are 10 percent either side of the target. For -65 the factor 1.1 gives the lower
    // one, -71.5, and 0.9 the upper one, -58.5; a fixed order of factors would swap them.
    std::snprintf(want, sizeof want, "RESTRAIN-TORSION %d %d %d %d %f %f %f\n", serial(3, ROLE_P),
                  serial(3, ROLE_O5), serial(3, ROLE_C5), serial(3, ROLE_C4), 10.0, 1.1f * -65.0f, 0.9f * -65.0f);
    char want2[160];
    // Zeta runs over two nucleotides, C3' and O3' of 4 and then P and O5' of 5. For +70 the
    // factors change places: 63 to 77.
    std::snprintf(want2, sizeof want2, "RESTRAIN-TORSION %d %d %d %d %f %f %f\n", serial(4, ROLE_C3),
                  serial(4, ROLE_O3), serial(5, ROLE_P), serial(5, ROLE_O5), 10.0, 0.9f * 70.0f, 1.1f * 70.0f);
    // The text is nucleotide, angle name and degrees, separated by colons. Blanks around the name
    // and capital letters are accepted.
    const Case cases[] = {
        {"3:beta:-65.0", want},   // negative value: bounds still (min, max)
        {"4: Zeta :70.0", want2},
        {"6:epsilon:10.0", ""},   // needs nucleotide 7, outside the job
        {"2:alpha:10.0", ""},     // needs nucleotide 1, outside the job
        {"3:chi:10.0", ""},       // no such angle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dihedral);
        // The whole record is cleared, so nothing from the case before can affect this one.
        std::memset(&f->dihedrals[0], 0, sizeof f->dihedrals[0]);
        std::snprintf(f->dihedrals[0].text, sizeof f->dihedrals[0].text, "%s", c.dihedral);
        std::string key;
        // A restraint that cannot be built returns 0 and adds no text, so no partial card reaches
        // the key file.
        EXPECT_EQ(c.card.empty() ? 0 : 1, mk_dhc_cards(job, 0, &key));
        EXPECT_EQ(c.card, key);
    }
    ASSERT_GT(named(3, "N1"), 0);
    // Lower-case names and a blank after the colon must still match the model's N1 and N6.
    std::snprintf(f->hbonds[0].text, sizeof f->hbonds[0].text, "%s", "3:n1-5: n6");
    std::string key;
    ASSERT_EQ(1, mk_hbc_cards(job, 0, &key));
    char hb[128];
    // The distance window is fixed at 2.9 to 3.1; the restraint text holds no distance.
    std::snprintf(hb, sizeof hb, "RESTRAIN-DISTANCE %d %d %f %f %f\n", named(3, "N1"), named(5, "N6"), 10.0, 2.9, 3.1);
    EXPECT_EQ(hb, key);
    std::snprintf(f->hbonds[0].text, sizeof f->hbonds[0].text, "%s", "3:N1-8:N3");  // 8 is not in the job
    // Emptied so that the check below sees what this call alone writes.
    key.clear();
    EXPECT_EQ(0, mk_hbc_cards(job, 0, &key));
    EXPECT_EQ("", key);
    clear_slot0();
}
