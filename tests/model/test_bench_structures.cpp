// The benchmarks' structure generators make base-pair lists that the BPL
// reader accepts, at every length and seed.
#include <gtest/gtest.h>

#include <string>

#include "bench/random_structure.h"
#include "bench/synthetic_bpl.h"
#include "model/bpl_reader.h"

namespace {

std::string bpl_of(int len, const std::vector<std::pair<int, int>>& pairs) {
    std::string t = ">r\n" + std::string(size_t(len), 'G') + "\n$r\n";
    for (const auto& p : pairs) t += std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
    return t;
}

}  // namespace

TEST(BenchStructures, EveryGeneratedListIsValid) {
    for (int len = 12; len <= 3200; len += len < 120 ? 1 : 331) {
        for (unsigned seed : {1u, 7u}) {
            bpl_contents bpl;
            ASSERT_EQ(1, read_BPL_text(bpl_of(len, bench::random_pairs(len, seed + unsigned(len))), "r.bpl", &bpl))
                << len << " seed " << seed << ": " << bpl.error;
        }
        bpl_contents syn;
        ASSERT_EQ(1, read_BPL_text(bench::synthetic_bpl(len), "s.bpl", &syn)) << len << ": " << syn.error;
    }
    // The sizes the layout benchmark runs, with its default seed.
    for (int len : {100, 1000, 3000}) {
        bpl_contents bpl;
        EXPECT_EQ(1, read_BPL_text(bpl_of(len, bench::random_pairs(len, 1u + unsigned(len))), "r.bpl", &bpl))
            << bpl.error;
    }
}
