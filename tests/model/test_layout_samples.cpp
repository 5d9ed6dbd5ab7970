// The 2D layout of every sample BPL file, as given and compacted: finite
// rows, strand steps of 5.57 where loops are drawn on their own circles, no
// two bases closer than half a step. Writes an SVG picture of each layout
// into the test output folder.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/bpl_reader.h"
#include "model/build_2d.h"
#include "model/compaction.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "support/layout_svg.h"
#include "support/test_support.h"

namespace {

// 2.785, the least distance that layout_problems is asked to accept between two bases.
constexpr float HALF_STEP = 5.57f / 2;

// Returns bare file names, without the folder. A folder that cannot be opened gives an empty list,
// so a caller that needs samples has to check for that.
std::vector<std::string> sample_files() {
    std::vector<std::string> out;
    const std::string dir = source_dir() + "/samples/BPLfiles";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            // The size test comes first because n.size() - 4 is unsigned and would wrap for
            // shorter names such as "." and "..".
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bpl") == 0) out.push_back(n);
        }
        closedir(d);
    }
    // readdir gives no fixed order; sorting keeps the order of the runs and their messages stable.
    std::sort(out.begin(), out.end());
    return out;
}

// Steps (i, i+1) that lie on a loop circle of their own: hairpins and loops
// whose inner stems are plain, unstacked stems, entered normally.
std::vector<int> plain_loop_steps(const frame_t& f) {
    std::vector<int> steps;
    for (int s = 0; s <= f.nstems; s++) {
        const stem_t& S = f.stems[s];
        if (S.pk_partner || S.stack_inner || S.stack_link) continue;
        if (s == 0 && S.nincl == 1) continue;  // the straight tails
        bool plain = true;
        for (int k = 0; k < S.nincl; k++) {
            const stem_t& T = f.stems[S.incl[k]];
            // One pseudoknotted or stacked inner stem rules out the whole loop: its chord is a
            // group or link chord, where neighbouring bases need not be 5.57 apart.
            if (T.pk_partner || T.stack_link) plain = false;
        }
        if (!plain) continue;
        // The exterior loop runs between the end rows 0 and len + 1, the others between the two
        // bases of the stem's innermost pair.
        const int b1 = s == 0 ? 0 : f.pairs[S.last_pair].base5;
        const int b2 = s == 0 ? f.len + 1 : f.pairs[S.last_pair].base3;
        // Strictly between the bases of an inner stem's outermost pair. The pair itself stands on
        // the circle, so with an inner stem 6-19 the steps 5-6 and 19-20 are kept, while 6-7 and
        // 18-19 are dropped.
        auto inside = [&](int b) {
            for (int k = 0; k < S.nincl; k++) {
                const pair_rec& o = f.pairs[f.stems[S.incl[k]].first_pair];
                if (b > o.base5 && b < o.base3) return true;
            }
            return false;
        };
        for (int i = b1; i < b2; i++)
            if (!inside(i) && !inside(i + 1)) steps.push_back(i);
    }
    return steps;
}

void check_layout(const frame_t& f, const std::string& what) {
    const std::vector<std::string> problems = layout_problems(f, HALF_STEP);
    // Non-fatal, so one run reports every problem of a layout together with the list it belongs
    // to.
    for (const std::string& p : problems) ADD_FAILURE() << what << ": " << p;
    for (int i : plain_loop_steps(f))
        EXPECT_NEAR(base_distance(f, i, i + 1), 5.57f, 0.01f) << what << ": step " << i;
}

TEST(LayoutSamples, EverySampleListLaysOutCleanly) {
    const std::vector<std::string> files = sample_files();
    ASSERT_FALSE(files.empty());
    int lists = 0;
    for (const std::string& name : files) {
        bpl_contents bpl;
        ASSERT_EQ(read_BPL_file(source_dir() + "/samples/BPLfiles/" + name, &bpl), 1)
            << name << ": " << bpl.error;
        const std::string base = name.substr(0, name.size() - 4);
        for (const bpl_t& list : bpl.lists) {
            lists++;
            const std::string what = base + "/" + list.name;
            auto f = make_layout_frame(bpl.sequence, list.pairs, list.npairs);
            ASSERT_EQ(layout_2D(f.get()), 1) << what;
            check_layout(*f, what);
            EXPECT_TRUE(write_layout_svg(*f, output_dir() + "/layout_" + base + "_" + list.name +
                                                 ".svg", what));

            // Compaction changes the same frame in place, so the layout as given has to be checked
            // and drawn before this point. Afterwards only layout_problems is applied, not the
            // strand step lengths.
            ASSERT_EQ(compact_frame(f.get()), 1) << what;
            ASSERT_EQ(layout_2D(f.get()), 1) << what << " compacted";
            EXPECT_EQ(layout_problems(*f, HALF_STEP), std::vector<std::string>{}) << what << " compacted";
            EXPECT_TRUE(write_layout_svg(*f, output_dir() + "/layout_" + base + "_" + list.name +
                                                 "_compacted.svg", what + " compacted"));
        }
    }
    // Sample files that hold no pair list would otherwise let the test pass without a single
    // layout.
    EXPECT_GT(lists, 0);
}

TEST(LayoutSamples, BuildingASampleLaysOutEveryFrame) {
    for (const std::string& name : sample_files()) {
        bpl_contents bpl;
        ASSERT_EQ(read_BPL_file(source_dir() + "/samples/BPLfiles/" + name, &bpl), 1) << name;
        std::vector<frame_t> frames;
        ASSERT_EQ(build_BPL_frames(bpl, 0, &frames), 1) << name;
        for (const frame_t& f : frames) {
            EXPECT_EQ(f.has_2D, 1);
            EXPECT_EQ(layout_problems(f, HALF_STEP), std::vector<std::string>{}) << name;
        }
    }
}

// Nested multiloops of two to four branches over bases start..start+n-1.
void nested_loop(std::mt19937& rng, int start, int n, pair_list* p) {
    // Two to four branches, capped at one per 20 bases. Callers pass at least 40 bases, so the cap
    // never falls below two.
    const int branches = std::min(2 + static_cast<int>(rng() % 3), n / 20);
    int pos = start;
    // Sets aside 3 bases for each gap before a branch and 3 after the last one. Gaps are 1 to 3
    // long, so the branches cannot run past the range: n = 40 with two branches gives room 31,
    // size 15 and at most 2 * 15 + 6 = 36 bases used.
    const int room = n - 3 * (branches + 1);
    for (int b = 0; b < branches; b++) {
        pos += 1 + static_cast<int>(rng() % 3);
        const int size = room / branches;
        // Three to seven pairs, limited so that at least 5 bases stay inside the stem: size 15
        // allows at most 5 pairs.
        const int k = std::min(3 + static_cast<int>(rng() % 5), (size - 5) / 2);
        for (int j = 0; j < k; j++) p->push_back({pos + j, pos + size - 1 - j});
        // The recursion works on the bases enclosed by the innermost pair. Fewer than 40 are left
        // unpaired as a hairpin loop, which also ends the recursion.
        if (size - 2 * k >= 40) nested_loop(rng, pos + k, size - 2 * k, p);
        pos += size;
    }
}

// The radial drawing places every loop on its own circle; it does not move
// large branches apart, so only the loops themselves are checked here.
TEST(LayoutSamples, NestedMultiloopsOfAThousandBasesCloseEveryLoop) {
    for (unsigned seed : {1u, 2u, 3u}) {
        // The standard fixes the output of mt19937, and the plain remainders keep it portable, so
        // a seed names the same structure everywhere.
        std::mt19937 rng(seed);
        pair_list p;
        nested_loop(rng, 1, 1000, &p);
        auto f = make_layout_frame(1000, p);
        ASSERT_GT(f->nstems, 25) << seed;
        ASSERT_EQ(layout_2D(f.get()), 1) << seed;
        EXPECT_EQ(layout_problems(*f, 0.0f), std::vector<std::string>{}) << seed;
        const std::vector<int> steps = plain_loop_steps(*f);
        // The count keeps the step check below from passing on a nearly empty list.
        EXPECT_GT(steps.size(), 500u);
        for (int i : steps) EXPECT_NEAR(base_distance(*f, i, i + 1), 5.57f, 0.01f) << seed << " " << i;
        write_layout_svg(*f, output_dir() + "/layout_nested_" + std::to_string(seed) + ".svg");
    }
}

TEST(LayoutSamples, AFrameThatCannotBeLaidOutFailsTheBuild) {
    // Sixteen hairpins in the exterior loop need more chords than a loop holds.
    const std::string path = output_dir() + "/layout_sixteen_hairpins.bpl";
    {
        // The inner block closes the stream, so the file is complete on disk before it is read
        // back.
        std::ofstream out(path);
        out << ">sixteen\n" << std::string(2 + 8 * 16, 'G') << "\n$ all\n";
        // Hairpins 2-7, 10-15 and so on up to 122-127, within the 130 bases. Sixteen pair chords
        // and the 17 strand runs around them make 33.
        for (int k = 0; k < 16; k++) out << 2 + 8 * k << " " << 7 + 8 * k << "\n";
    }
    bpl_contents bpl;
    // The file itself is valid; the failure has to come from the layout during the build.
    ASSERT_EQ(read_BPL_file(path, &bpl), 1) << bpl.error;
    std::vector<frame_t> frames;
    testing::internal::CaptureStderr();
    EXPECT_EQ(build_BPL_frames(bpl, 0, &frames), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("more than 30 chords"), std::string::npos) << err;
    // The frame is still in the vector after the failed build, marked as having no 2D layout.
    EXPECT_EQ(frames[0].has_2D, 0);
}

}  // namespace
