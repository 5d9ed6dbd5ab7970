// The Tinker job record: a job that cannot run is refused whole before any
// file is written, with the reason; refinement jobs get a work folder of
// their process; the time limit comes from the environment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_pdb_writer.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

// Starts from a job that passes the check, then spoils one property at a time in a copy. Each copy
// must fail with its own reason and leave the folder untouched; the unspoiled job is written last,
// which shows the refusals came from the spoiling.
TEST(TinkerJob, JobThatCannotRunIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("jobcheck", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    job_dir d("tinker_job_check");
    TINKER_DIR = make_fake_tinker(d.path + "/tk");
    // The good job passes without this program, so the check asks only for what the job's run type
    // needs. The last case sets run_type to 1 and is then refused for lacking it.
    fs::remove(d.path + "/tk/bin/dynamic");
    const tinker_job good = job_here(f, "j", {seg(3, 7)});
    std::string why;
    ASSERT_TRUE(check_tinker_job(good, &why)) << why;
    struct Case {
        const char* name;
        std::function<void(tinker_job&)> spoil;
        std::string why;
    };
    // Each reason is a fragment looked up inside the full message. The chain has nine nucleotides,
    // so segment 5-10 is refused for running one past the end, and loop strand 3-12 for running
    // three past it.
    const Case cases[] = {
        {"name with a folder", [](tinker_job& j) { j.base = "a/b"; }, "'a/b' cannot name"},
        {"empty name", [](tinker_job& j) { j.base = ""; }, "cannot name"},
        {"missing folder", [](tinker_job& j) { j.folder = "gone"; }, "folder 'gone' does not exist"},
        {"no frame", [](tinker_job& j) { j.frame = nullptr; }, "no model"},
        {"no segment", [](tinker_job& j) { j.segments.clear(); }, "no segment"},
        {"segment outside", [](tinker_job& j) { j.segments = {seg(5, 10)}; }, "segment 5-10 lies outside"},
        {"nine groups", [](tinker_job& j) { j.groups.count = 9; }, "Belly group count > 8!"},
        {"empty group",
         [](tinker_job& j) {
             // First 4 and last 2 span no nucleotide. The message counts groups from 1, so entry 0
             // is reported as belly group 1.
             j.groups.count = 1;
             j.groups.groups[0].first = 4;
             j.groups.groups[0].last = 2;
         },
         "belly group 1 is empty"},
        {"unit", [](tinker_job& j) { j.ktypg = "ION"; }, "given in 'ION'"},
        {"loop strand outside", [](tinker_job& j) { j.loop_strands = {seg(3, 12)}; }, "loop strand 3-12"},
        {"gradient", [](tinker_job& j) { j.rms_grad = std::nanf(""); }, "RMS gradient"},
        {"time limit", [](tinker_job& j) { j.time_limit = 0; }, "time limit"},
        {"missing program", [](tinker_job& j) { j.run_type = 1; }, "no Tinker program '" + TINKER_DIR + "/bin/dynamic'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one case's damage from hiding the reason expected in the
        // next.
        tinker_job job = good;
        c.spoil(job);
        EXPECT_FALSE(check_tinker_job(job, &why));
        EXPECT_NE(std::string::npos, why.find(c.why)) << why;
        // The writer must refuse by itself, even when its caller has not run the check.
        EXPECT_EQ(0, mk_tinker_files(job));
        // The fake Tinker folder tk is the only entry put here beforehand, so another name is a
        // file left by a refused job.
        for (const auto& e : fs::directory_iterator("."))
            EXPECT_EQ("tk", e.path().filename().string()) << "written: " << e.path();
    }
    tinker_job job = good;
    ASSERT_EQ(1, mk_tinker_files(job));
    EXPECT_EQ(163, job.natoms);
    EXPECT_EQ(4, job.nions);
    for (const char* ext : {".tinker.pdb", ".tinker.xyz", ".tinker.key"}) EXPECT_TRUE(fs::exists(std::string("j") + ext));
    clear_slot0();
}

TEST(TinkerJob, RefinementJobsShareTheirProcesssWorkFolder) {
    job_dir d("tinker_job_folder");
    const tinker_job a = tinker_refine_job(nullptr, "a");
    ASSERT_EQ(0u, a.folder.find("tinker_work.")) << a.folder;
    EXPECT_TRUE(fs::is_directory(a.folder));
    // Jobs of one process share the folder, and their base names keep their files apart.
    EXPECT_EQ(a.folder, tinker_refine_job(nullptr, "b").folder);
    EXPECT_EQ(a.folder + "/a.tinker.key", tinker_job_file(a, ".tinker.key"));
    // With no folder set, the file name has no directory part and no leading slash.
    EXPECT_EQ("j.tinker.key", tinker_job_file(tinker_job_for(nullptr, "j"), ".tinker.key"));
    // Another directory gets a folder of its own.
    fs::create_directories("elsewhere");
    fs::current_path("elsewhere");
    const std::string other = tinker_work_folder();
    EXPECT_TRUE(fs::is_directory(other));
    // The parent directory still holds the first folder, so this also proves that the second name
    // differs from the first.
    EXPECT_FALSE(fs::exists("../" + other)) << other;
    // The folder names are relative, so a.folder resolves again only from the starting directory.
    fs::current_path("..");
    // A folder removed meanwhile is made again.
    fs::remove_all(a.folder);
    EXPECT_TRUE(fs::is_directory(tinker_work_folder()));
}

TEST(TinkerJob, TimeLimitFromTheEnvironment) {
    const char* saved = std::getenv("TINKER_TIME_LIMIT");
    // Copied before the loop, because setenv may invalidate the text that getenv returned.
    // Afterwards the pointer serves only to tell unset from empty.
    const std::string keep = saved ? saved : "";
    // Only a whole positive number counts: 7 is taken, while zero, trailing text as in 12s and an
    // empty value give the default of 3600.
    for (const auto& [value, want] : {std::pair<const char*, int>{"7", 7}, {"0", 3600}, {"12s", 3600}, {"", 3600}}) {
        setenv("TINKER_TIME_LIMIT", value, 1);
        EXPECT_EQ(want, tinker_time_limit()) << value;
    }
    if (saved) setenv("TINKER_TIME_LIMIT", keep.c_str(), 1);
    else unsetenv("TINKER_TIME_LIMIT");
    EXPECT_EQ(tinker_time_limit(), tinker_job_for(nullptr, "x").time_limit);
}

// A job file that cannot be written is reported with the system's reason.
TEST(TinkerJob, UnwritableJobFileNamesTheReason) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("jobwrite", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    job_dir d("tinker_job_write");
    const tinker_job job = job_here(f, "j", {seg(1, 9)});
    // Opening a directory for writing fails whatever the user's permissions, so the reason is the
    // same even for root.
    fs::create_directory("j.tinker.pdb");  // a folder in the file's place
    testing::internal::CaptureStderr();
    EXPECT_EQ(mk_pdb_file(job), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not open the file 'j.tinker.pdb': Is a directory.\n"), std::string::npos) << err;
    clear_slot0();
}
