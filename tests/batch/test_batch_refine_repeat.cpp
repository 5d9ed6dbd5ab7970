// Refinement is reproducible: -sstrand and -global of the tRNA sample give
// the same files byte for byte when run again, and so they do beside another
// refinement with both runs held to one processor.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

const char* const out_name = "/cloverleaf_cloverleaf.tinker.pdb";

std::string batch_line(const std::string& dir, const std::string& option) {
    return "cd " + dir + " && " + build_dir() + "/strandweave_batch " + source_dir() +
           "/samples/BPLfiles/cloverleaf.bpl " + option + " 2> err";
}

}  // namespace

TEST(BatchRefineRepeat, SameJobSameFilesAloneAndBesideAnother) {
    const std::string strand1 = fresh_dir("repeat_sstrand_1"), global1 = fresh_dir("repeat_global_1");
    const std::string strand2 = fresh_dir("repeat_sstrand_2"), global2 = fresh_dir("repeat_global_2");
    std::string out, err;
    ASSERT_EQ(0, run_capture(batch_line(strand1, "-sstrand"), &out, &err)) << read_file_text(strand1 + "/err");
    ASSERT_EQ(0, run_capture(batch_line(global1, "-global"), &out, &err)) << read_file_text(global1 + "/err");
    // Both again at the same time, on one processor.
    const std::string both = "taskset -c 0 sh -c '(" + batch_line(strand2, "-sstrand") + "; echo $? > " + strand2 +
                             "/rc) & (" + batch_line(global2, "-global") + "; echo $? > " + global2 + "/rc) & wait'";
    ASSERT_EQ(0, run_capture(both, &out, &err)) << err;
    for (const std::string& dir : {strand2, global2})
        ASSERT_EQ("0\n", read_file_text(dir + "/rc")) << read_file_text(dir + "/err");

    const std::string plain = fresh_dir("repeat_plain");
    ASSERT_EQ(0, run_capture(batch_line(plain, ""), &out, &err));
    for (const auto& [first, second] : {std::pair{strand1, strand2}, std::pair{global1, global2}}) {
        const std::string a = read_file_text(first + out_name), b = read_file_text(second + out_name);
        ASSERT_FALSE(a.empty()) << first;
        EXPECT_NE(read_file_text(plain + out_name), a) << first << ": refined";
        EXPECT_TRUE(a == b) << first << " and " << second << " differ";
    }
}
