// Reading Tinker results back: each read-back kind moves exactly the free
// nucleotides of its job, keeps the refinement through a rebuild, and
// changes nothing when the result is missing, truncated or does not fit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_xyz_writer.h"
#include "support/fake_tinker.h"
#include "modelling/tinker_readback.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What the stand-in's xyzpdb leaves for a job: the job's atoms in order
// (here moved 1 Å along x), TER after each chain, the ions, END. `drop`
// lines are cut from the end of the atoms (a truncated result).
std::string result_of(const std::string& job_pdb, size_t drop = 0) {
    std::vector<std::string> lines;
    std::istringstream in(job_pdb);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    lines.resize(lines.size() - std::min(drop, lines.size()));
    std::string out;
    for (size_t k = 0; k < lines.size(); k++) {
        char x[16];
        std::snprintf(x, sizeof x, "%8.3f", std::stof(lines[k].substr(30, 8)) + 1.0f);
        out += lines[k].substr(0, 30) + x + lines[k].substr(38) + "\n";
        if (k + 1 == lines.size() || lines[k + 1][21] != lines[k][21]) out += "TER\n";
    }
    return out + "HETATM99999  Na+  NA     1       0.000   0.000   0.000\nEND\n";
}

using snapshot_t = std::vector<std::vector<float>>;

snapshot_t snapshot(frame_t* f) {
    snapshot_t v(size_t(f->len) + 1);
    for (int i = 1; i <= f->len; i++)
        for (int k = 0; k < f->nucs[i].atom_count; k++)
            v[size_t(i)].insert(v[size_t(i)].end(), f->nucs[i].atoms[k].pos, f->nucs[i].atoms[k].pos + 3);
    return v;
}

// Nucleotides in `moved` are 1 Å further along x, all others unchanged.
void expect_moved(const snapshot_t& before, const snapshot_t& after, const std::set<int>& moved) {
    for (size_t i = 1; i < before.size(); i++) {
        SCOPED_TRACE("nucleotide " + std::to_string(i));
        ASSERT_EQ(before[i].size(), after[i].size());
        const bool m = moved.count(int(i)) > 0;
        for (size_t k = 0; k < before[i].size(); k++) {
            if (m) EXPECT_NEAR(before[i][k] + (k % 3 == 0 ? 1.0f : 0.0f), after[i][k], 2e-3) << k;
            else EXPECT_EQ(before[i][k], after[i][k]) << k;
        }
    }
}

struct workdir : job_dir {
    explicit workdir(const std::string& name) : job_dir("tinker_rb_" + name) {}
};

}  // namespace

TEST(TinkerReadback, EachKindMovesOnlyItsFreeNucleotides) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    // Hairpin: stem 1-11 .. 4-8 closes the loop 5-7.
    frame_t* f = load_bpl_text("rbk", bpl_text("GGGGAAACCCC", {{1, 11}, {2, 10}, {3, 9}, {4, 8}}));
    ASSERT_NE(nullptr, f);
    workdir w("kinds");
    const color_segment_rec loop_span = seg(4, 8);
    tinker_job job;
    struct Case {
        const char* name;
        std::vector<color_segment_rec> job;  // the job's segments
        std::function<int()> read;
        std::set<int> moved;
    };
    const Case cases[] = {
        {"single strand", {seg(4, 8)}, [&] { return recover_local_segment(job, 0); }, {5, 6, 7}},
        {"branch", {seg(1, 11)},
         [&] {
             f->branch_stem = 1;
             const int r = recover_local_segment(job, 1);
             f->branch_stem = 0;
             return r;
         },
         {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"whole chain", {seg(1, 11)}, [&] { return recover_local_segment(job, 1); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"loop", {loop_span}, [&] { return recover_loop(job, &loop_span, 1); }, {5, 6, 7}},
        {"subset", {seg(2, 4), seg(6, 9)},
         [&] {
             f->cur_subset = 0;
             f->subset_list[0].nsegments = 2;
             f->subset_list[0].segments[0] = seg(2, 4);
             f->subset_list[0].segments[1] = seg(6, 9);
             const int r = recover_subset(job);
             f->cur_subset = -1;
             return r;
         },
         {3, 7, 8}},
        {"strands by serial", {seg(1, 11)},
         [&] {
             sstrand_run run;
             run.strands = {seg(4, 8)};
             return recover_stem_sstrands(job, run);
         },
         {5, 6, 7}},
        // Serials run on across the chains of the job.
        {"subset strands by serial", {seg(2, 4), seg(6, 9)},
         [&] {
             sstrand_run run;
             run.strands = {seg(2, 4), seg(6, 9)};
             return recover_subset_sstrands(job, run);
         },
         {3, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("j.tinker.pdb_2");
        job = job_here(f, "j", c.job);
        ASSERT_EQ(1, mk_pdb_file(job));
        const std::string job_pdb = read_file_text("j.tinker.pdb");
        const snapshot_t before = snapshot(f);
        // Missing, then truncated by the last atom: nothing changes.
        EXPECT_EQ(0, c.read());
        EXPECT_EQ(before, snapshot(f));
        spit("j.tinker.pdb_2", result_of(job_pdb, 1));
        EXPECT_EQ(0, c.read());
        EXPECT_EQ(before, snapshot(f));
        spit("j.tinker.pdb_2", result_of(job_pdb));
        ASSERT_EQ(1, c.read());
        const snapshot_t after = snapshot(f);
        expect_moved(before, after, c.moved);
        // Local coordinates follow: the next rebuild keeps the refinement.
        update_all_nucs(f);
        const snapshot_t rebuilt = snapshot(f);
        for (size_t i = 1; i < after.size(); i++)
            for (size_t k = 0; k < after[i].size(); k++) ASSERT_NEAR(after[i][k], rebuilt[i][k], 1e-3) << i;
    }
    clear_slot0();
}

TEST(TinkerReadback, ResultThatDoesNotFitChangesNothing) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("rbm", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    workdir w("misfit");
    const color_segment_rec span = seg(3, 7);
    ASSERT_EQ(1, mk_pdb_file(job_here(f, "other", {seg(3, 6)})));
    const std::string other = result_of(read_file_text("other.tinker.pdb"));
    const tinker_job job = job_here(f, "j", {span});
    ASSERT_EQ(1, mk_pdb_file(job));
    const std::string good = result_of(read_file_text("j.tinker.pdb"));
    const snapshot_t before = snapshot(f);
    sstrand_run run;
    run.strands = {span};

    // The result of another job (one residue short), and a result whose
    // residue has another base than the model.
    spit("j.tinker.pdb_2", other);
    EXPECT_EQ(0, recover_local_segment(job, 0));
    EXPECT_EQ(0, recover_loop(job, &span, 1));
    EXPECT_EQ(before, snapshot(f));
    std::string wrong = good;
    for (size_t p = wrong.find("  A A   3"); p != std::string::npos; p = wrong.find("  A A   3", p)) wrong[p + 2] = 'G';
    spit("j.tinker.pdb_2", wrong);
    EXPECT_EQ(0, recover_local_segment(job, 0));
    EXPECT_EQ(before, snapshot(f));

    // A result larger than one of this job can be (a sparse 3 GB file) is
    // refused at once, before it is read.
    {
        test_ui shown;
        shown.record().interactive();
        spit("j.tinker.pdb_2", good);
        fs::resize_file("j.tinker.pdb_2", 3ull << 30);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(0, recover_local_segment(job, 0));
        EXPECT_EQ(0, recover_subset_sstrands(job, run));
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
        EXPECT_EQ(before, snapshot(f));
        ASSERT_EQ(2u, shown.messages.size());
        const std::string limit = std::to_string(2 * read_file_text("j.tinker.pdb").size() + 4096);
        EXPECT_EQ("Refinement diverged!\nThe file 'j.tinker.pdb_2' holds 3221225472 bytes, more than the " + limit +
                      " a result of this job can: it is not this job's result.",
                  shown.messages[0]);
    }

    // Strands by serial: a strand whose serials are not of this job.
    spit("j.tinker.pdb_2", good);
    f->nucs[5].atoms[f->nucs[5].role[ROLE_P]].serial += 7;
    EXPECT_EQ(0, recover_stem_sstrands(job, run));
    EXPECT_EQ(before, snapshot(f));
    // A job of two chains is no single strand's.
    tinker_job two = job;
    two.segments = {seg(3, 4), seg(5, 7)};
    EXPECT_EQ(0, recover_local_segment(two, 0));
    EXPECT_EQ(before, snapshot(f));
    clear_slot0();
}

TEST(TinkerReadback, TwoModelJobReadsBothChainsBack) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* a = load_bpl_text("rbab", bpl_text("GGAAACC", {{1, 7}, {2, 6}}));
    ASSERT_NE(nullptr, a);
    frame_t* b = new_slot_frames(1, 1);
    ASSERT_NE(nullptr, b);
    copy_model(b, a);
    b->ab_model = 1;
    workdir w("ab");
    tinker_job job = job_here(b, "ab", {});
    ASSERT_EQ(a, job.second);
    ASSERT_EQ(1, mk_pdb_file(job));  // chain A model B, chain B model A
    const std::string pdb = read_file_text("ab.tinker.pdb");
    EXPECT_NE(std::string::npos, pdb.find("  G B   1"));
    // Counter ions at the phosphates of both chains (a pdbxyz that writes
    // only the count line is enough).
    job.tinker_dir = make_fake_tinker(w.path + "/tk");
    ASSERT_EQ(1, mk_tinker_xyz_file(job));
    EXPECT_EQ(12, job.nions);
    const snapshot_t before_a = snapshot(a), before_b = snapshot(b);
    spit("ab.tinker.pdb_2", result_of(pdb));
    ASSERT_EQ(1, recover_subset(job));
    expect_moved(before_b, snapshot(b), {2, 3, 4, 5, 6});
    expect_moved(before_a, snapshot(a), {2, 3, 4, 5, 6});
    delete_model(1);
    clear_slot0();
}
