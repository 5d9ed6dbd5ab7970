// The loop helpers of the belly groups in atom serials: a loop's strands as
// belly groups, the stems between loop strands carried rigidly with the
// strand ends, the frames of loop nucleotides rebuilt, and the colouring of
// refined segments. (The global-context runs are tested with the other
// single-strand runs.)
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/matrix4.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/refine_stepping.h"
#include "modelling/sstrand_global_refine.h"
#include "modelling/tinker_belly_groups.h"
#include "modelling/tinker_pdb_writer.h"
#include "support/test_support.h"

namespace {

frame_t* sample(const char* name) {
    return load_bpl_path(source_dir() + "/samples/BPLfiles/" + name + ".bpl");
}

int serial(frame_t* f, int n, int role) {
    const nuc_rec& nu = f->nucs[size_t(n)];
    return nu.atoms[nu.role[role]].serial;
}

class LoopHelpers : public testing::Test {
protected:
    std::unique_ptr<job_dir> work;
    frame_t* f = nullptr;
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        ASSERT_TRUE(load_name_tables());
        work = std::make_unique<job_dir>(std::string("loop_helpers_") +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        f = sample("several_lists");
        ASSERT_NE(nullptr, f);
    }
    void TearDown() override {
        work.reset();
        clear_slot0();
    }
};

}  // namespace

// Strand 0 starts at its first free P, the others at the atom before the O5'
// of their first nucleotide (the next one for a pseudoknot end); every
// strand ends at an O3' (the last one before its fixed end).
TEST_F(LoopHelpers, LoopStrandsBecomeBellyGroupsInSerials) {
    ASSERT_EQ(1, mk_pdb_file(job_here(f, "loop", {seg(1, f->len)})));
    const color_segment_rec strands[3] = {seg(6, 11), seg(-16, 21), seg(24, 29)};
    tinker_job job;
    job.frame = f;
    ASSERT_EQ(1, define_loop_bellygroups(job, strands, 3));
    EXPECT_EQ("ATOM", job.ktypg);
    const belly_group_list& bg = job.groups;
    ASSERT_EQ(3, bg.count);
    EXPECT_STREQ("group 1", bg.groups[0].name);
    EXPECT_EQ(serial(f, 7, ROLE_P), bg.groups[0].first);
    EXPECT_EQ(serial(f, 11, ROLE_O3), bg.groups[0].last);
    EXPECT_EQ(serial(f, 17, ROLE_O5) - 1, bg.groups[1].first);
    EXPECT_EQ(serial(f, 21, ROLE_O3), bg.groups[1].last);
    EXPECT_EQ(serial(f, 24, ROLE_O5) - 1, bg.groups[2].first);
    EXPECT_EQ(serial(f, 28, ROLE_O3), bg.groups[2].last);

    test_ui m;
    m.record().interactive();
    const color_segment_rec many[9] = {};
    EXPECT_EQ(0, define_loop_bellygroups(job, many, 9));
    EXPECT_EQ(std::vector<std::string>{"Belly group count > 8!"}, m.messages);
    EXPECT_EQ(3, job.groups.count);  // unchanged
}

// The nucleotides between two strands (r+1..e) follow r when it turns.
TEST_F(LoopHelpers, StemsBetweenStrandsFollowTheStrandEnd) {
    const color_segment_rec strands[2] = {seg(6, 11), seg(16, 21)};
    define_truncation_relative_coords(f, strands, 2);
    const float d_before = dist3(f->basepos(0, 11), f->basepos(2, 14));
    float far_before[3];
    std::memcpy(far_before, f->basepos(0, 16), sizeof far_before);
    // Nucleotide 11 turns about its C1' by 40 degrees.
    const mat4 R = m4_rotate(40.0f, 0.3f, 1.0f, 0.2f);
    float o[3];
    std::memcpy(o, f->basepos(0, 11), sizeof o);
    for (int k = 1; k < 3; k++) {
        float* p = f->basepos(k, 11);
        float d[3], q[3];
        for (int c = 0; c < 3; c++) d[c] = p[c] - o[c];
        m4_apply(R, d, q);
        for (int c = 0; c < 3; c++) p[c] = o[c] + q[c];
    }
    update_nuc(f, 11);
    update_truncation_coordinates(f, strands, 2);
    EXPECT_NEAR(d_before, dist3(f->basepos(0, 11), f->basepos(2, 14)), 1e-3f);  // rigid with 11
    EXPECT_GT(dist3(far_before, f->basepos(0, 16)), 1.0f);  // carried round
    // A pseudoknot end leaves the gap alone.
    const color_segment_rec pk[2] = {seg(6, -11), seg(16, 21)};
    const std::vector<float> before = triads_of(f);
    update_truncation_coordinates(f, pk, 2);
    EXPECT_EQ(before, triads_of(f));
}

TEST_F(LoopHelpers, LoopFramesAndSegmentColours) {
    // Atoms moved from outside get their local coordinates back.
    nuc_rec& n = f->nucs[8];
    for (int a = 0; a < n.atom_count; a++) n.atoms[a].pos[0] += 2.0f;
    const color_segment_rec strands[1] = {seg(7, 9)};
    update_loop_Vframes(f, strands, 1);
    const nuc_rec copy = n;
    update_nuc(f, 8);
    for (int a = 0; a < n.atom_count; a++) EXPECT_NEAR(copy.atoms[a].pos[0], n.atoms[a].pos[0], 1e-3f) << a;

    color_refine_segment(f, 3, 9, redvecs, 0);
    ASSERT_EQ(1, f->npicked_segments);
    EXPECT_EQ(3, f->picked_segments[0].first);
    EXPECT_EQ(255, f->picked_segments[0].red.value);
    EXPECT_EQ(0, f->picked_segments[0].green.value);

    do_refine_segment_coloring(f, {seg(1, 4), seg(6, 9), seg(12, 15)}, 1, greenvecs);
    ASSERT_EQ(2, f->npicked_segments);
    EXPECT_EQ(255, f->picked_segments[0].green.value);  // yellow
    EXPECT_EQ(255, f->picked_segments[0].red.value);
    EXPECT_EQ(0, f->picked_segments[1].red.value);  // green
    EXPECT_EQ(6, f->picked_segments[1].first);
}
