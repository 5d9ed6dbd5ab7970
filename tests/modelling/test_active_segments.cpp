// Active-segment refinement: the single strands that ALL SINGLE STRANDS
// takes, the belly groups made of the active segments (residues of the
// written chain, or atom serials with a subset), the refusals, the trace,
// and runs that continue from the last result (fake Tinker).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/active_segments.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace {

using ranges_t = std::vector<std::pair<int, int>>;

ranges_t strand_list(const sstrand_run& run) {
    ranges_t v;
    for (const color_segment_rec& s : run.strands) v.push_back({s.first, s.last});
    return v;
}

void set_segments(frame_t* f, const ranges_t& r) {
    f->nbelly_groups = int(r.size());
    for (size_t i = 0; i < r.size(); i++) f->bg_segments[i] = seg(r[i].first, r[i].second);
}

void select_subset(frame_t* f, const ranges_t& r) {
    f->level = 2;
    f->nsubsets = 1;
    f->cur_subset = 0;
    f->subset_list[0].nsegments = int(r.size());
    for (size_t i = 0; i < r.size(); i++) f->subset_list[0].segments[i] = seg(r[i].first, r[i].second);
}

// The stem whose outermost pair starts at 5' base b.
int stem_at(const frame_t* f, int b) {
    for (int s = 1; s <= f->nstems; s++)
        if (f->pairs[f->stems[s].first_pair].base5 == b) return s;
    return -1;
}

class ActiveSegments : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        ASSERT_TRUE(load_name_tables());
        ui.record();
    }
    void TearDown() override { clear_slot0(); }
    test_ui ui;
};

}  // namespace

TEST_F(ActiveSegments, AllSingleStrandsOfTheMoleculeBranchOrSubset) {
    // Two hairpins (stems 1-16 and 21-32) with the tertiary pair 8-26
    // between their loops, and free tails 33-36 that are no strand.
    const std::string text = ">two\nGGGAGCUUCGGCUCCCAAAAGCGCGAAAGCGCAAAA\n$ both\n21 32 4\n1 16 6\n-8 26\n";
    const struct {
        const char* name;
        int branch_5;  // the branch stem's 5' base, 0 none
        ranges_t subset;
        ranges_t strands;
    } cases[] = {
        // Nucleotides 8 and 26 pair only tertiarily: still single-stranded.
        {"molecule", 0, {}, {{6, 11}, {16, 21}, {24, 29}}},
        {"branch of the second hairpin", 21, {}, {{24, 29}}},
        // A strand open at a segment's end is closed by the next nucleotide.
        {"subset segment 1..19", 0, {{1, 19}}, {{6, 11}, {16, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame_t* f = load_bpl_text("strands", text);
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(1, f->ntpairs);
        if (c.branch_5) {
            f->level = 1;
            f->branch_stem = stem_at(f, c.branch_5);
            ASSERT_GT(f->branch_stem, 0);
        }
        if (!c.subset.empty()) select_subset(f, c.subset);
        sstrand_run run;
        EXPECT_EQ(int(c.strands.size()), my_find_sstrands(run, f));
        EXPECT_EQ(c.strands, strand_list(run));
    }
}

TEST_F(ActiveSegments, StrandsOnlyOutsideThePairsGiveNone) {
    // Unpaired nucleotides only before the first and after the last pair.
    frame_t* f = load_bpl_text("tails", bpl_text("AAAAGGGGAAAACCCCAAAA", {{5, 16}, {6, 15}, {7, 14}, {8, 13}}));
    ASSERT_NE(nullptr, f);
    sstrand_run run;
    EXPECT_EQ(1, my_find_sstrands(run, f));  // the hairpin loop alone
    EXPECT_EQ((ranges_t{{8, 13}}), strand_list(run));
    // No pair at all: no nucleotide lies between paired ones.
    frame_t* g = load_bpl_text("open", bpl_text("AAAAGGGGCCCCAAAA", {}));
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(0, my_find_sstrands(run, g));
}

TEST_F(ActiveSegments, BellyGroupsInResiduesOfTheWrittenChain) {
    // A stem 10-30 in a longer chain: at branch level its chain is written
    // from nucleotide 10, which becomes residue 1.
    std::vector<std::pair<int, int>> pairs;
    for (int k = 0; k < 4; k++) pairs.push_back({10 + k, 30 - k});
    frame_t* f = load_bpl_text("branch", bpl_text(std::string(9, 'A') + "GGGG" + std::string(13, 'A') + "CCCC" +
                                                      std::string(5, 'A'),
                                                  pairs));
    ASSERT_NE(nullptr, f);
    set_segments(f, {{12, 15}, {20, 22}});
    tinker_job job;
    job.ktypg = "ATOM";
    ASSERT_EQ(1, mk_bg_list(f, job));
    EXPECT_EQ("RES", job.ktypg);
    const belly_group_list& bg = job.groups;
    ASSERT_EQ(2, bg.count);
    EXPECT_STREQ("group 0", bg.groups[0].name);
    EXPECT_EQ(12, bg.groups[0].first);  // no branch: the whole chain
    EXPECT_EQ(15, bg.groups[0].last);

    f->level = 1;
    f->branch_stem = stem_at(f, 10);
    ASSERT_GT(f->branch_stem, 0);
    EXPECT_EQ(10, active_job_range(f).first);
    EXPECT_EQ(30, active_job_range(f).last);
    ASSERT_EQ(1, mk_bg_list(f, job));
    EXPECT_STREQ("group 1", bg.groups[1].name);
    EXPECT_EQ(3, bg.groups[0].first);
    EXPECT_EQ(6, bg.groups[0].last);
    EXPECT_EQ(11, bg.groups[1].first);
    EXPECT_EQ(13, bg.groups[1].last);
}

TEST_F(ActiveSegments, WithASubsetTheGroupsAreAtomSerialsOfTheJobsFile) {
    frame_t* f = load_bpl_text("subset", TWO_HAIRPINS_BPL);
    ASSERT_NE(nullptr, f);
    job_dir work("active_segments_serials");
    select_subset(f, {{1, 16}, {21, 32}});
    set_segments(f, {{6, 11}, {24, 29}});
    tinker_job job = active_segment_job(f, "list1_subset", 0);
    ASSERT_EQ(2u, job.segments.size());  // the subset's segments are written
    ASSERT_EQ(1, mk_pdb_file(job));
    ASSERT_EQ(1, mk_bg_list(f, job));
    EXPECT_EQ("ATOM", job.ktypg);
    auto serial = [&](int n, int role) { return f->nucs[n].atoms[f->nucs[n].role[role]].serial; };
    const belly_group_list& bg = job.groups;
    EXPECT_EQ(serial(6, ROLE_P), bg.groups[0].first);
    EXPECT_EQ(serial(12, ROLE_P) - 1, bg.groups[0].last);
    EXPECT_EQ(serial(24, ROLE_P), bg.groups[1].first);
    EXPECT_EQ(serial(30, ROLE_P) - 1, bg.groups[1].last);
    EXPECT_GT(bg.groups[1].first, bg.groups[0].last);
}

TEST_F(ActiveSegments, NoSegmentOrMoreThanAKeyFileTakesIsRefused) {
    frame_t* f = load_bpl_text("refused", TWO_HAIRPINS_BPL);
    ASSERT_NE(nullptr, f);
    ui.interactive();  // messages reach the recording
    tinker_job job;
    job.groups.count = 1;
    job.groups.groups[0].first = 7;
    const struct {
        ranges_t segments;
        const char* message;
    } cases[] = {
        {{}, "No active segment defined!"},
        {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}}, "Belly group count > 8!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ui.messages.clear();
        set_segments(f, c.segments);
        EXPECT_EQ(c.message, active_segments_fault(f));
        EXPECT_EQ(0, mk_bg_list(f, job));
        EXPECT_EQ(std::vector<std::string>{c.message}, ui.messages);
        EXPECT_EQ(1, job.groups.count);  // unchanged
        EXPECT_EQ(7, job.groups.groups[0].first);
    }
    set_segments(f, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}});
    EXPECT_EQ("", active_segments_fault(f));
}

TEST_F(ActiveSegments, TheTraceListsEachGroupsNumbersSixteenToALine) {
    frame_t* f = load_bpl_text("trace", TWO_HAIRPINS_BPL);
    ASSERT_NE(nullptr, f);
    set_segments(f, {{1, 17}, {20, 21}});
    testing::internal::CaptureStderr();
    tinker_job job;
    ASSERT_EQ(1, mk_bg_list(f, job));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("\nACTIVE NUCS: KTYPG = RES\nbg_list.ngroups = 2\n"
              "0: start=1,end=17\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 \n17 \n"
              "1: start=20,end=21\n20 21 \n",
              err);
}

TEST_F(ActiveSegments, ARepeatedRunStartsFromTheLastResult) {
    frame_t* f = load_bpl_text("repeat", TWO_HAIRPINS_BPL);
    ASSERT_NE(nullptr, f);
    job_dir work("active_segments_repeat");
    TINKER_DIR = make_fake_tinker(work.path + "/tk");
    // A minimiser that marks its result, so that each run's input shows
    // which runs came before it.
    {
        std::ofstream(work.path + "/tk/bin/minimize")
            << "#!/bin/sh\nprintf 'minimize|%s\\n' \"$1\" >> log\nb=\"${1%.*}\"\no=\"$b.xyz_2\"\n"
               "cp \"$1\" \"$o\"\necho '# minimised' >> \"$o\"\n";
    }
    set_segments(f, {{7, 10}});
    tinker_job job = active_segment_job(f, "list1", 0);
    ASSERT_EQ(1, prepare_active_segment_job(job));
    const std::vector<float> before = triads_of(f);
    for (int run = 1; run <= 2; run++) {
        SCOPED_TRACE(run);
        ASSERT_EQ(1, run_active_segment_job(job, 0, 1.0f));
        // The result became the input of the next run; its names are the same.
        const std::string xyz = read_file_text(tinker_job_file(job, ".tinker.xyz"));
        size_t marks = 0;
        for (size_t p = xyz.find("# minimised"); p != std::string::npos; p = xyz.find("# minimised", p + 1)) marks++;
        EXPECT_EQ(size_t(run), marks);
        EXPECT_FALSE(read_file_text(tinker_job_file(job, ".tinker.pdb_2")).empty());
    }
    std::string log = read_file_text(job.folder + "/log");
    EXPECT_NE(std::string::npos, log.find("minimize|list1.tinker.xyz\nxyzpdb"));
    // The whole chain was read back: every nucleotide 1 Å along x.
    EXPECT_NEAR(before[8 * 9] + 1.0f, f->basepos(0, 8)[0], 1e-3f);
}
