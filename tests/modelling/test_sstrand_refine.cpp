// Single-strand refinement runs: which strands a stem, the whole molecule or
// a subset gives, the scripted Step, Skip, Quit and Automatic answers with
// the colours and texts they leave, the batch answer and a failed job, and
// the global context (one strand at a time or all at once), with a fake
// Tinker installation of canned results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/sstrand_global_refine.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_readback.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using strands_t = std::vector<std::pair<int, int>>;

frame_t* sample(const char* name) {
    return load_bpl_path(source_dir() + "/samples/BPLfiles/" + name + ".bpl");
}

strands_t strand_list(const sstrand_run& run) {
    strands_t v;
    for (const color_segment_rec& s : run.strands) v.push_back({s.first, s.last});
    return v;
}

void spit_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

char colour_letter(const color_segment_rec& s) {
    const int r = s.red.value, g = s.green.value, b = s.blue.value;
    if (r == 255 && g == 255 && b == 255) return 'W';
    if (r == 0 && g == 255 && b == 0) return 'G';
    if (r == 255 && g == 0 && b == 0) return 'R';
    if (r == 255 && g == 255 && b == 0) return 'Y';
    return '?';
}

std::string colours(const sstrand_run& run) {
    std::string s;
    for (const color_segment_rec& strand : run.strands) s += colour_letter(strand);
    return s;
}

// A private working folder and a fake Tinker installation; the hooks record
// redraws and texts.
class SStrandRefine : public testing::Test {
protected:
    std::unique_ptr<job_dir> work;
    sstrand_run run;  // the run the tests hand to the flows
    std::vector<std::string> redraws, texts;
    std::deque<char> answers;  // 's' step, 'k' skip, 'q' quit, 'a' automatic
    int waits = 0;

    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        ASSERT_TRUE(load_name_tables());  // the Tinker PDB writer's atom names
        work = std::make_unique<job_dir>(std::string("sstrand_refine_") +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        TINKER_DIR = make_fake_tinker(work->path + "/tk");
        watch_model_B([this] { redraws.push_back(colours(run)); }, &texts);
    }
    void TearDown() override {
        install_ui(program_ui{});
        work.reset();
        clear_slot0();
    }
    // Answers each pause from the script, as the box's buttons would.
    void script(const std::string& s) {
        answers.assign(s.begin(), s.end());
        sstrand_stepper().set_wait([this](const std::function<bool()>& answered) {
            waits++;
            frame_t* f = rna_tinker_frame();
            ASSERT_FALSE(answered());
            ASSERT_FALSE(answers.empty());
            const char a = answers.front();
            answers.pop_front();
            if (a == 's') f->ss_step = 1;
            if (a == 'k') f->ss_skip = 1;
            if (a == 'q') f->ss_quit = 1;
            if (a == 'a') f->ss_movie = 0;
            EXPECT_TRUE(answered());
        });
    }
};

}  // namespace

TEST_F(SStrandRefine, StrandsOfStemsAndMolecule) {
    struct { const char* sample; int stem; strands_t want; } const cases[] = {
        // The free tails 1-4 and 23-26 are not strands.
        {"stem_tails", 0, {{11, 16}}},
        // Tertiary partners (15, 18, 19, 48, 54, 55, 56, 58) are not free;
        // 65-66 are paired neighbours (no strand); 25..27 holds one free
        // base; the 3' tail ACCA is left out.
        {"tertiary", 0, {{7, 10}, {13, 15}, {15, 18}, {19, 22}, {25, 27}, {31, 39}, {43, 48}, {56, 58}, {58, 61}}},
        // A first pseudoknot stem reaches to its partner's 3' end; the
        // second stem covers its own span only.
        {"pseudoknot", 1, {{6, 9}, {14, 16}, {20, 28}}},
        {"pseudoknot", 2, {{14, 16}, {20, 28}}},
        {"cloverleaf", 3, {{31, 39}}},
    };
    for (const auto& c : cases) {
        frame_t* f = sample(c.sample);
        ASSERT_NE(nullptr, f) << c.sample;
        setup_rna_tinker(f);
        run.current = 0;
        minimize_stem_sstrands_lc(run, c.stem);
        EXPECT_EQ(c.want, strand_list(run)) << c.sample << " stem " << c.stem;
        EXPECT_EQ(std::string(c.want.size(), 'Y'), colours(run)) << c.sample;
        EXPECT_EQ(int(c.want.size()), run.refined);
    }
}

TEST_F(SStrandRefine, SubsetStrandEndsAfterTheSegment) {
    frame_t* f = sample("stem_tails");
    ASSERT_NE(nullptr, f);
    setup_rna_tinker(f);
    f->nsubsets = 1;
    subset_rec& s = f->subset_list[0];
    s.nsegments = 2;
    s.segments[0].first = 3;  // free 3, 4 (tail); 12, 13 open at the end
    s.segments[0].last = 13;
    s.segments[1].first = 16;  // 16..22 paired: no strand
    s.segments[1].last = 22;
    f->cur_subset = 0;
    minimize_subset_sstrands_lc(run);
    EXPECT_EQ((strands_t{{2, 5}, {11, 14}}), strand_list(run));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ("SStrand Refinement\n\n2 of 2 refined", texts.back());
}

TEST_F(SStrandRefine, StepSkipQuitColoursAndTexts) {
    frame_t* f = sample("several_lists");  // list "both": strands 6-11, 16-21, 24-29
    ASSERT_NE(nullptr, f);
    setup_rna_tinker(f);
    f->ss_movie = 1;
    script("skq");
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ((strands_t{{6, 11}, {16, 21}, {24, 29}}), strand_list(run));
    // Green waits, red while refined (the run redraws too), yellow once
    // refined (after the spline refit); a skipped strand turns back to white;
    // Quit stops at once.
    EXPECT_EQ((std::vector<std::string>{"GWW", "RWW", "RWW", "YWW", "YGW", "YWG"}), redraws);
    EXPECT_EQ("YWG", colours(run));
    const std::vector<std::string> want_texts = {
        "SStrand Refinement\n\nCurrent sstrand is\n#1 of 3", "SStrand Refinement\n\nRefining sstrand\n#1 of 3",
        "SStrand Refinement\n\nCurrent sstrand is\n#2 of 3", "SStrand Refinement\n\nCurrent sstrand is\n#3 of 3"};
    EXPECT_EQ(want_texts, texts);
    EXPECT_EQ(1, run.refined);
    EXPECT_EQ(2, run.current);
    EXPECT_EQ(1, f->ss_quit);  // left raised for the box
    EXPECT_EQ(0, f->ss_step + f->ss_skip);

    // The next Start resumes at the strand quit at.
    f->ss_quit = 0;
    redraws.clear();
    texts.clear();
    script("s");
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ((std::vector<std::string>{"WWG", "WWR", "WWR", "WWY", "WWY"}), redraws);
    EXPECT_EQ("SStrand Refinement\n\n1 of 3 sstrands\nrefined", texts.back());
}

TEST_F(SStrandRefine, AutomaticAndBatchDoNotWait) {
    frame_t* f = sample("several_lists");
    ASSERT_NE(nullptr, f);
    // Automatic during the first wait: no further waits.
    setup_rna_tinker(f);
    f->ss_movie = 1;
    script("a");
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ(1, waits);
    EXPECT_EQ("YYY", colours(run));
    EXPECT_EQ(3, run.refined);

    // Without a wait (batch) every pause answers Step.
    sstrand_stepper().set_wait(nullptr);
    redraws.clear();
    run.current = 0;
    f->ss_movie = 1;
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ((std::vector<std::string>{"GWW", "RWW", "RWW", "YWW", "YGW", "YRW", "YRW", "YYW", "YYG", "YYR", "YYR",
                                        "YYY", "YYY"}),
              redraws);
    EXPECT_EQ("SStrand Refinement\n\n3 of 3 sstrands\nrefined", texts.back());
}

TEST_F(SStrandRefine, FrameFreedDuringAWaitEndsTheRun) {
    frame_t* f = sample("several_lists");
    ASSERT_NE(nullptr, f);
    setup_rna_tinker(f);
    f->ss_movie = 1;
    // The box's Quit deletes the model while the run waits.
    sstrand_stepper().set_wait([](const std::function<bool()>& answered) {
        sstrand_stepper().request_quit();
        clear_slot0();
        EXPECT_TRUE(answered());
    });
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ(nullptr, rna_tinker_frame());
    EXPECT_EQ((std::vector<std::string>{"GWW"}), redraws);
}

// The jobs run in the process's work folder: the files of the current
// directory, a stale result under the job's name among them, are neither
// read nor removed, and each strand reads back its own result.
TEST_F(SStrandRefine, JobsRunInTheWorkFolder) {
    frame_t* f = sample("several_lists");
    ASSERT_NE(nullptr, f);
    for (const char* name : {"sstrand.notes", "sstrand.tinker.pdb_2", "sstrand.tinker.xyz_2", "loop_1.tinker.pdb"})
        spit_file(name, "old\n");
    const auto before = triads_of(f);
    setup_rna_tinker(f);
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ(3, run.refined);
    for (const char* name : {"sstrand.notes", "sstrand.tinker.pdb_2", "sstrand.tinker.xyz_2", "loop_1.tinker.pdb"})
        EXPECT_EQ("old\n", read_file_text(name)) << name;
    const std::string folder = tinker_work_folder();
    ASSERT_EQ(0u, folder.find("tinker_work.")) << folder;
    EXPECT_TRUE(fs::exists(folder + "/sstrand.tinker.key"));
    // The canned results moved the free nucleotides 1 A along x.
    const auto after = triads_of(f);
    for (int i : {7, 10, 17, 20, 25, 28}) EXPECT_NEAR(before[size_t(9 * i)] + 1.0f, after[size_t(9 * i)], 2e-3) << i;
    for (int i : {6, 11, 16, 21, 24, 29}) EXPECT_NEAR(before[size_t(9 * i)], after[size_t(9 * i)], 2e-3) << i;
}

// A strand whose job fails keeps its coordinates, turns back to white and
// is not counted; the run goes on with the next strand.
TEST_F(SStrandRefine, FailedJobLeavesItsStrandWhite) {
    frame_t* f = sample("several_lists");
    ASSERT_NE(nullptr, f);
    TINKER_DIR = make_fake_tinker(work->path + "/tk_fails", {{"minimize", fake_run::fails}});
    const auto before = triads_of(f);
    setup_rna_tinker(f);
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ("WWW", colours(run));
    EXPECT_EQ(0, run.refined);
    EXPECT_EQ(3, run.failed);
    EXPECT_EQ("SStrand Refinement\n\n0 of 3 sstrands\nrefined", texts.back());
    const auto after = triads_of(f);
    for (size_t k = 0; k < before.size(); k++) ASSERT_NEAR(before[k], after[k], 1e-4f) << k;
}

TEST_F(SStrandRefine, MoreThan400StrandsAreRefused) {
    // 805 nucleotides, every odd one paired: 402 strands of one free base.
    auto f = std::make_unique<frame_t>();
    f->len = 805;
    f->nucs.resize(size_t(f->len) + 52);
    f->stems.resize(1);
    for (int i = 1; i <= f->len; i++) f->nucs[size_t(i)].paired = i % 2;
    setup_rna_tinker(f.get());
    EXPECT_EQ(0, find_range_sstrands(run, 1, f->len));
    EXPECT_EQ(0, run.count());
    minimize_stem_sstrands_lc(run, 0);
    EXPECT_EQ(0, run.count());
    EXPECT_TRUE(redraws.empty());
    // 400 fit.
    EXPECT_EQ(1, find_range_sstrands(run, 1, 801));
    EXPECT_EQ(400, run.count());
    EXPECT_EQ(799, run.strands[399].first);
    EXPECT_EQ(801, run.strands[399].last);
    setup_rna_tinker(nullptr);
}

// Global context, one strand at a time: each job writes the whole chain with
// the strand alone as the belly group in atom serials (from its first free
// P atom to the atom before the fixed P after it), and the strands are read
// back by serial. The fixed nucleotides never move.
TEST_F(SStrandRefine, GlobalContextOneAtATime) {
    frame_t* f = sample("several_lists");
    ASSERT_NE(nullptr, f);
    const auto before = triads_of(f);
    setup_rna_tinker(f);
    run.ktypg = "ATOM";  // as the box sets it for the global context
    testing::internal::CaptureStderr();
    minimize_stem_sstrands_gc_smode(run, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ((strands_t{{6, 11}, {16, 21}, {24, 29}}), strand_list(run));
    EXPECT_EQ("YYY", colours(run));
    EXPECT_EQ(3, run.refined);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ("INITIALIZING\nPLEASE WAIT", texts.front());
    EXPECT_EQ("GC SStrand Refine\n\nDoing sstrand #3 of 3\n(One-at-a-time Mode)", texts[texts.size() - 2]);
    EXPECT_EQ("GC SStrand Refine\n\n3 of 3 refined.", texts.back());
    // The last job: strand 24-29, its PDB file the whole chain 1..len.
    const std::string folder = tinker_work_folder();
    const nuc_rec& n25 = f->nucs[25];
    const nuc_rec& n29 = f->nucs[29];
    const int start = n25.atoms[n25.role[0]].serial, end = n29.atoms[n29.role[0]].serial - 1;
    EXPECT_NE(err.find("pbg->start=" + std::to_string(start) + ",pbg->end=" + std::to_string(end) + "\n"),
              std::string::npos)
        << err;
    const std::string key = read_file_text(folder + "/stem_gc.tinker.key");
    EXPECT_NE(key.find("ACTIVE\t-" + std::to_string(start) + " " + std::to_string(end) + "\n"), std::string::npos)
        << key;
    EXPECT_EQ(1, f->nucs[1].atoms[0].serial);  // the whole chain is written
    const auto after = triads_of(f);
    for (int i : {7, 10, 17, 20, 25, 28}) EXPECT_GT(after[size_t(9 * i)] - before[size_t(9 * i)], 0.5f) << i;
    for (int i : {1, 6, 11, 16, 21, 24, 29}) EXPECT_NEAR(before[size_t(9 * i)], after[size_t(9 * i)], 2e-3) << i;
}

// All strands at once: one job with one group per strand (the group form of
// the key file for more than two); more than eight strands are refused.
TEST_F(SStrandRefine, GlobalContextSimultaneous) {
    frame_t* f = sample("several_lists");
    ASSERT_NE(nullptr, f);
    const auto before = triads_of(f);
    setup_rna_tinker(f);
    run.ktypg = "ATOM";  // as the box sets it for the global context
    testing::internal::CaptureStderr();
    minimize_stem_sstrands_gc_pmode(run, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("YYY", colours(run));
    EXPECT_EQ((std::vector<std::string>{"INITIALIZING\nPLEASE WAIT", "Doing GC SStrand\nRefinement\n(Simultaneous Mode)",
                                        "GC SStrand Refine\nFinished"}),
              texts);
    EXPECT_EQ("RRR", redraws.front());
    const std::string key = read_file_text(tinker_work_folder() + "/stem_gc.tinker.key");
    EXPECT_NE(key.find("GROUP 3"), std::string::npos) << key;
    const auto after = triads_of(f);
    for (int i : {7, 17, 28}) EXPECT_NEAR(before[size_t(9 * i)] + 1.0f, after[size_t(9 * i)], 2e-3) << i;
    for (int i : {6, 11, 16, 29}) EXPECT_NEAR(before[size_t(9 * i)], after[size_t(9 * i)], 2e-3) << i;

    tinker_job job = tinker_refine_job(f, "many");
    run.strands.assign(9, color_segment_rec{});
    test_ui m;
    m.record().interactive();
    EXPECT_EQ(0, define_all_bellygroups(job, run));
    EXPECT_EQ(std::vector<std::string>{"Belly group count > 8!"}, m.messages);
}

// A strand's job holds the nucleotides around it fixed: its chain runs on
// to the fixed nucleotides' other neighbours, every nucleotide near a free
// one is written as fixed context, only the free nucleotides and their
// counter ions are active, and the read-back takes only the free ones.
TEST_F(SStrandRefine, StrandJobHoldsItsSurroundingsFixed) {
    frame_t* f = sample("cloverleaf");
    ASSERT_NE(nullptr, f);
    setup_rna_tinker(f);
    run.strands = {seg(31, 39)};  // the anticodon loop 32..38
    const auto context = sstrand_context(f, 31, 39);
    std::vector<bool> held(size_t(f->len) + 2, false);
    int prev = 0;
    for (const color_segment_rec& r : context) {
        ASSERT_LE(r.first, r.last);
        EXPECT_GT(r.first, prev + 1);  // sorted, never touching
        EXPECT_TRUE(r.last < 31 || r.first > 39) << r.first << "-" << r.last;
        for (int n = r.first; n <= r.last; n++) held[size_t(n)] = true;
        prev = r.last;
    }
    EXPECT_TRUE(held[30] && held[40]);
    EXPECT_FALSE(held[1] && held[76]);  // not the whole molecule
    for (int n = 1; n <= f->len; n++) {
        if (n >= 31 && n <= 39) continue;
        float nearest = 1e9f;
        for (int j = 32; j <= 38; j++)
            for (int a = 0; a < f->nucs[n].atom_count; a++)
                for (int b = 0; b < f->nucs[j].atom_count; b++)
                    nearest = std::min(nearest, dist3(f->nucs[n].atoms[a].pos, f->nucs[j].atoms[b].pos));
        if (nearest <= SSTRAND_CONTEXT_RADIUS) EXPECT_TRUE(held[size_t(n)]) << n << " at " << nearest;
    }

    const auto before = triads_of(f);
    ASSERT_EQ(1, minimize_current_sstrand(f, run));
    const std::string folder = tinker_work_folder();
    // Chain A: 30..40; the other context runs follow as chains of their own.
    std::set<std::pair<char, int>> residues;
    std::set<int> free_serials;
    for (int n = 32; n <= 38; n++)
        for (int a = 0; a < f->nucs[n].atom_count; a++) free_serials.insert(f->nucs[n].atoms[a].serial);
    int atoms = 0;
    std::istringstream pdb(read_file_text(folder + "/sstrand.tinker.pdb"));
    for (std::string line; std::getline(pdb, line);)
        if (line.compare(0, 4, "ATOM") == 0) {
            residues.insert({line[21], std::stoi(line.substr(22, 4))});
            atoms++;
        }
    std::set<char> chains;
    for (const auto& r : residues) chains.insert(r.first);
    EXPECT_EQ(11, std::count_if(residues.begin(), residues.end(), [](const auto& r) { return r.first == 'A'; }));
    // The runs holding 30 and 40 continue chain A.
    EXPECT_EQ(context.size() - 1, chains.size());
    // Active: the free nucleotides' atoms, then one ion for each of them.
    std::set<int> active_atoms;
    int active_ions = 0;
    std::istringstream key(read_file_text(folder + "/sstrand.tinker.key"));
    for (std::string line; std::getline(key, line);) {
        int lo, hi;
        if (std::sscanf(line.c_str(), "ACTIVE -%d %d", &lo, &hi) != 2) continue;
        for (int s = lo; s <= hi; s++) (s <= atoms ? active_atoms.insert(s), 0 : active_ions++);
    }
    EXPECT_EQ(free_serials, active_atoms);
    EXPECT_EQ(7, active_ions);
    // The canned result moved every atom 1 A along x: only the free
    // nucleotides take it.
    const auto after = triads_of(f);
    for (int i = 1; i <= f->len; i++)
        EXPECT_NEAR(before[size_t(9 * i)] + (i >= 32 && i <= 38 ? 1.0f : 0.0f), after[size_t(9 * i)], 2e-3) << i;
}
