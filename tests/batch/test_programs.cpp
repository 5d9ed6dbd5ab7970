// The two programs as a user starts them: environment checks and the note.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {
std::string bin(const char* name) { return build_dir() + "/" + name; }
}  // namespace

TEST(Programs, MissingConfigurationVariableExitsOneNamingIt) {
    const char* vars[] = {"KEL_RNA_ROOT", "KEL_RNA_CONTEXT", "TINKER_DIR", "SAMPLE_DIR"};
    for (const char* prog : {"strandweave", "strandweave_batch"}) {
        for (const char* v : vars) {
            SCOPED_TRACE(std::string(prog) + " without " + v);
            std::string err;
            // The first -u belongs to env and drops just this variable; the others are inherited,
            // so they must be set for the message to name this one. The last -u asks the program
            // for usage, which must still fail.
            int rc = run_capture("env -u " + std::string(v) + " " + bin(prog) + " -u", nullptr, &err);
            EXPECT_EQ(1, rc);
            EXPECT_NE(std::string::npos, err.find(v)) << err;
        }
    }
}

TEST(Programs, BatchOnlyProgramWithoutArgumentsPrintsItsNote) {
    std::string out;
    // env -i also removes the four configuration variables, so exit code 0 requires the note to
    // come before their checks.
    int rc = run_capture("env -i " + bin("strandweave_batch"), &out, nullptr);
    EXPECT_EQ(0, rc);
    EXPECT_EQ("\n\n NOTE: INTERACTIVE STRANDWEAVE IS NOT DISTRIBUTED WITH FOLDBENCH. \n\n", out);
}

TEST(Programs, UsageComesFromTheHelpTree) {
    for (const char* prog : {"strandweave", "strandweave_batch"}) {
        std::string out;
        // Runs in the inherited environment, which must hold the configuration variables.
        EXPECT_EQ(0, run_capture(bin(prog) + " -u", &out, nullptr));
        EXPECT_NE(std::string::npos, out.find("-o tinker")) << prog;
    }
}
