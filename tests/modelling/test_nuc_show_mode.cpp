// Which nucleotides each show mode draws with all atoms, on a hairpin of 20
// nucleotides with 6 pairs (2-19 .. 7-14), a compaction pair in its loop and
// a tertiary pair.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "modelling/nuc_show_mode.h"

namespace {

frame_t hairpin() {
    frame_t f;
    f.len = 20;
    f.nucs.assign(f.len + 52, nuc_rec{});
    f.pairs.assign(10, pair_rec{});
    f.tpairs.assign(5, pair_rec{});
    for (int k = 1; k <= 6; k++) {
        f.pairs[k].base5 = k + 1;
        f.pairs[k].base3 = 20 - k;
    }
    f.npairs = 6;
    return f;
}

std::set<int> shown(const frame_t& f) {
    std::set<int> s;
    for (int i = 1; i <= f.len; i++) {
        if (f.nucs[i].shown) s.insert(i);
    }
    return s;
}

std::set<int> range(int a, int b) {
    std::set<int> s;
    for (int i = a; i <= b; i++) s.insert(i);
    return s;
}

std::set<int> joined(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

TEST(NucShowMode, PlainHairpin) {
    const std::set<int> paired = joined(range(2, 7), range(14, 19));
    const std::set<int> single = joined(range(8, 13), {1, 20});
    const struct {
        int mode;
        std::set<int> expected;
    } cases[] = {{0, {}}, {1, range(1, 20)}, {2, paired}, {3, {}}, {4, single}};
    for (const auto& c : cases) {
        frame_t f = hairpin();
        testing::internal::CaptureStderr();
        set_nucShowMode(&f, c.mode);
        EXPECT_EQ("nbasepairs = 6, ntbasepair = 0\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(c.mode, f.nuc_show_mode);
        EXPECT_EQ(c.expected, shown(f)) << "mode " << c.mode;
    }
    EXPECT_EQ(8u, single.size());
}

TEST(NucShowMode, CompactionPairsAndTertiaryPairs) {
    frame_t f = hairpin();
    f.pairs[7] = {8, 13, 0, 1, 0, 0, 1, 0, 0};  // compaction: not a pair for modes 2 and 4
    f.npairs = 7;
    f.tpairs[1] = {1, 10, 0, 1, 1, 0, 0, 0, 0};  // counts whatever its flags
    f.ntpairs = 1;
    testing::internal::CaptureStderr();
    set_nucShowMode(&f, 2);
    EXPECT_EQ(joined(range(2, 7), range(14, 19)), shown(f));
    set_nucShowMode(&f, 3);
    EXPECT_EQ(std::set<int>({1, 10}), shown(f));
    set_nucShowMode(&f, 4);
    EXPECT_EQ(std::set<int>({8, 9, 11, 12, 13, 20}), shown(f));
    // Another mode is stored but leaves the flags as they are.
    set_nucShowMode(&f, 7);
    const std::string line = "nbasepairs = 7, ntbasepair = 1\n";
    EXPECT_EQ(line + line + line + line, testing::internal::GetCapturedStderr());
    EXPECT_EQ(7, f.nuc_show_mode);
    EXPECT_EQ(std::set<int>({8, 9, 11, 12, 13, 20}), shown(f));
    EXPECT_EQ(1, f.nucs[10].tpaired);
    EXPECT_EQ(0, f.nucs[10].paired);
}
