// Whole Tinker jobs with the stand-in of platform/tinker: a hairpin loop
// (loop key form) and a single strand (belly key form) are minimised and
// read back; the closing pair and everything outside stays where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct standin_dir : job_dir {
    explicit standin_dir(const std::string& name) : job_dir("tinker_jobs_" + name) {
        TINKER_DIR = source_dir() + "/platform/tinker";
    }
};

std::vector<std::vector<float>> positions(frame_t* f) {
    std::vector<std::vector<float>> v(size_t(f->len) + 1);
    for (int i = 1; i <= f->len; i++)
        for (int k = 0; k < f->nucs[i].atom_count; k++)
            v[size_t(i)].insert(v[size_t(i)].end(), f->nucs[i].atoms[k].pos, f->nucs[i].atoms[k].pos + 3);
    return v;
}

float largest_move(const std::vector<float>& a, const std::vector<float>& b) {
    float m = 0;
    for (size_t k = 0; k + 2 < a.size(); k += 3)
        m = std::max(m, std::hypot(a[k] - b[k], a[k + 1] - b[k + 1], a[k + 2] - b[k + 2]));
    return m;
}

// Coordinate columns of the ATOM lines of residue r in a PDB file.
std::vector<std::string> residue_coords(const std::string& path, int r) {
    std::vector<std::string> out;
    std::istringstream in(read_file_text(path));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0 && line.size() >= 54 && std::stoi(line.substr(22, 4)) == r)
            out.push_back(line.substr(30, 24));
    return out;
}

}  // namespace

TEST(TinkerJobs, LoopAndSingleStrandMoveOnlyTheirFreeNucleotides) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    // The GAAA loop 5..8 closed by the pair 4-9.
    frame_t* f = load_bpl_text("jobs", bpl_text("GGACGAAAGUCC", {{1, 12}, {2, 11}, {3, 10}, {4, 9}}));
    ASSERT_NE(nullptr, f);
    standin_dir d("hairpin");
    color_segment_rec span{};
    span.first = 4;
    span.last = 9;

    for (const char* name : {"loop_1", "sstrand"}) {
        SCOPED_TRACE(name);
        const std::string job_name = name;
        tinker_job job = job_here(f, job_name, {span});
        if (job_name == "loop_1") {
            job.loop_strands = {span};
            job.loop_type = 0;
        } else {
            // Residues 2..5 of the job's file: the free nucleotides.
            job.ktypg = "RES";
            job.groups.count = 1;
            job.groups.groups[0].first = 2;
            job.groups.groups[0].last = 5;
        }
        // A stale XYZ file of an earlier job is not taken for the new one.
        std::ofstream(job_name + ".tinker.xyz") << "     1  stale\n";
        ASSERT_EQ(1, mk_tinker_files(job));  // rebuilds the span's atoms first
        const auto before = positions(f);
        std::string why;
        ASSERT_EQ(1, run_tinker(job, &why)) << why;
        const int ok = job_name == "loop_1" ? recover_loop(job, &span, 1) : recover_local_segment(job, 0);
        ASSERT_EQ(1, ok);
        // The stand-in held the closing nucleotides, caps included.
        for (int r : {1, 6}) {
            const auto held = residue_coords(job_name + ".tinker.pdb", r);
            EXPECT_EQ(r == 1 ? 29u : 35u, held.size());  // C 31 - 3 + H5T, G 34 + H3T
            EXPECT_EQ(held, residue_coords(job_name + ".tinker.pdb_2", r)) << r;
        }
        const auto after = positions(f);
        for (int i : {1, 2, 3, 4, 9, 10, 11, 12}) EXPECT_EQ(before[size_t(i)], after[size_t(i)]) << i;
        float moved = 0;
        for (int i = 5; i <= 8; i++) {
            moved = std::max(moved, largest_move(before[size_t(i)], after[size_t(i)]));
        }
        EXPECT_GT(moved, 0.01f);
        // The built loop leaves gaps of several A between its phosphates;
        // minimised, the chain is whole from the fixed 5' nucleotide to the
        // fixed 3' one.
        for (int i = 4; i <= 8; i++) {
            const float* o3 = f->nucs[i].atoms[f->nucs[i].role[ROLE_O3]].pos;
            const float* p = f->nucs[i + 1].atoms[f->nucs[i + 1].role[ROLE_P]].pos;
            const float bond = std::hypot(o3[0] - p[0], o3[1] - p[1], o3[2] - p[2]);
            EXPECT_GT(bond, 1.45f) << i;
            EXPECT_LT(bond, 1.85f) << i;
        }
    }
    clear_slot0();
}

TEST(TinkerJobs, WholeChainMinimiseKeepsTheStemAndDynamicsKeepsTheChainWhole) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("jobs2", bpl_text("GGACGAAAGUCC", {{1, 12}, {2, 11}, {3, 10}, {4, 9}}));
    ASSERT_NE(nullptr, f);
    standin_dir d("whole");
    tinker_job job = job_here(f, "g", {seg(1, 12)});
    std::string why;

    // The -global job: every atom moves; the A-form stem stays within 1 A.
    ASSERT_EQ(1, mk_tinker_files(job));
    const auto before = positions(f);
    ASSERT_EQ(1, run_tinker(job, &why)) << why;
    ASSERT_EQ(1, recover_local_segment(job, 1));
    const auto after = positions(f);
    double s = 0;
    int n = 0;
    for (int i : {1, 2, 3, 4, 9, 10, 11, 12})
        for (size_t k = 0; k < before[size_t(i)].size(); k++, n++)
            s += double(before[size_t(i)][k] - after[size_t(i)][k]) * double(before[size_t(i)][k] - after[size_t(i)][k]);
    const double stem_rmsd = std::sqrt(3.0 * s / n);
    EXPECT_GT(stem_rmsd, 0.01);
    EXPECT_LT(stem_rmsd, 1.0);

    // Minimise, then one picosecond of dynamics (run type 1) on a smaller
    // model: the chain stays whole.
    clear_slot0();
    f = load_bpl_text("jobs3", bpl_text("GAAAC", {{1, 5}}));
    ASSERT_NE(nullptr, f);
    job = job_here(f, "d", {seg(1, 5)});
    job.run_type = 1;
    ASSERT_EQ(1, mk_tinker_files(job));
    ASSERT_EQ(1, run_tinker(job, &why)) << why;
    ASSERT_EQ(1, recover_local_segment(job, 1));
    for (int i = 1; i < 5; i++) {
        const float* o3 = f->nucs[i].atoms[f->nucs[i].role[ROLE_O3]].pos;
        const float* p = f->nucs[i + 1].atoms[f->nucs[i + 1].role[ROLE_P]].pos;
        const float bond = std::hypot(o3[0] - p[0], o3[1] - p[1], o3[2] - p[2]);
        EXPECT_GT(bond, 1.45f) << i;
        EXPECT_LT(bond, 1.8f) << i;
    }
    clear_slot0();
}

// A single strand is not minimised into the model around it: a nucleotide
// of the stem moved into the loop's space stays where it is, and the loop
// makes room for it.
TEST(TinkerJobs, SingleStrandMakesRoomForWhatIsAroundIt) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("jobs4", bpl_text("GGACGAAAGUCC", {{1, 12}, {2, 11}, {3, 10}, {4, 9}}));
    ASSERT_NE(nullptr, f);
    standin_dir d("room");
    // Nucleotide 1, which the strand's own chain 4..9 leaves out, moved so
    // that its C1' lies 1.5 A beside that of nucleotide 6.
    nuc_rec& intruder = f->nucs[1];
    const float* c1 = atom_of(f, 1, ROLE_C1);
    const float* target = atom_of(f, 6, ROLE_C1);
    float shift[3];
    for (int c = 0; c < 3; c++) shift[c] = target[c] + (c == 0 ? 1.5f : 0.0f) - c1[c];
    for (int a = 0; a < intruder.atom_count; a++)
        for (int c = 0; c < 3; c++) intruder.atoms[a].pos[c] += shift[c];
    const auto before = positions(f);
    auto heavy = [](const atom_rec& a) {
        const char* n = a.name;
        while (*n >= '0' && *n <= '9') n++;
        return *n != 'H';
    };
    auto heavy_nearest = [&] {
        float m = 1e9f;
        for (int j = 5; j <= 8; j++)
            for (int a = 0; a < f->nucs[j].atom_count; a++)
                for (int b = 0; b < intruder.atom_count; b++)
                    if (heavy(f->nucs[j].atoms[a]) && heavy(intruder.atoms[b]))
                        m = std::min(m, dist3(f->nucs[j].atoms[a].pos, intruder.atoms[b].pos));
        return m;
    };
    ASSERT_LT(heavy_nearest(), 1.0f);
    setup_rna_tinker(f);
    sstrand_run run;
    run.strands = {seg(4, 9)};
    ASSERT_EQ(1, minimize_current_sstrand(f, run));
    const auto after = positions(f);
    for (int i : {1, 2, 3, 4, 9, 10, 11, 12}) EXPECT_LT(largest_move(before[size_t(i)], after[size_t(i)]), 1e-4f) << i;
    EXPECT_GT(heavy_nearest(), 2.2f);
    clear_slot0();
}
