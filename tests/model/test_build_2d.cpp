// The frames of a BPL file's lists and their 2D build: what each frame
// takes from the file, the trees and stems of the samples, and a frame whose
// layout fails.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/bpl_reader.h"
#include "model/build_2d.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "support/test_support.h"

namespace {

const std::string forty = "GGGAAACCCUGGGAAACCCUGGGAAACCCUGGGAAACCCU";  // 40 letters

// The frames of a BPL text, each with its 2D part.
std::vector<frame_t> frames_of(const std::string& text, int compacted = 0) {
    bpl_contents bpl;
    EXPECT_EQ(read_BPL_text(text, "t.bpl", &bpl), 1) << bpl.error;
    std::vector<frame_t> frames;
    EXPECT_EQ(build_BPL_frames(bpl, compacted, &frames), 1);
    return frames;
}

std::vector<frame_t> frames_of_sample(const std::string& name) {
    bpl_contents bpl;
    EXPECT_EQ(read_BPL_file(source_dir() + "/samples/BPLfiles/" + name, &bpl), 1) << bpl.error;
    std::vector<frame_t> frames;
    EXPECT_EQ(build_BPL_frames(bpl, 0, &frames), 1) << name;
    return frames;
}

TEST(Build2D, ThreeListsGiveThreeFrames) {
    const std::vector<frame_t> frames =
        frames_of("# three lists\n>tri\n" + forty + "\n$ one\n1 40 3\n-10 20\n$ two\n5 15\n$\n", 1);
    ASSERT_EQ(frames.size(), 3u);
    const char* labels[] = {"one", "two", ""};
    const int npairs[] = {3, 1, 0};
    for (int h = 0; h < 3; h++) {
        const frame_t& f = frames[h];
        EXPECT_STREQ(f.label, labels[h]);
        EXPECT_STREQ(f.name, "tri");
        EXPECT_EQ(f.len, 40);
        EXPECT_EQ(f.len_orig, 40);
        EXPECT_EQ(std::string(f.sequence.data()), forty);
        EXPECT_EQ(f.sequence.size(), 92u);
        EXPECT_EQ(f.sequence_orig, f.sequence);
        EXPECT_EQ(f.xy.size(), 92u);
        EXPECT_GE(f.npairs, npairs[h]);  // compaction adds pairs; the saved list is the file's
        EXPECT_EQ(f.npairs_saved, npairs[h]);
        EXPECT_EQ(f.pair_cap, npairs[h] + 400);
        EXPECT_EQ(static_cast<int>(f.pairs.size()), f.pair_cap);
        EXPECT_EQ(f.tpair_cap, f.ntpairs + 50);
        EXPECT_EQ(f.pairs[0].base3, 41);
        EXPECT_EQ(f.has_2D, 1);
        EXPECT_EQ(f.compacted, 1);
        EXPECT_EQ(f.view3d.rot[0], 1.0f);
        EXPECT_EQ(f.view2d.rot[15], 1.0f);
    }
    EXPECT_EQ(frames[0].ntpairs, 1);
    EXPECT_EQ(frames[0].tpairs[1].base5, 10);
    EXPECT_EQ(frames[0].nstems, 1);
    // The open list: no stems, no inclusion tree, no stacking.
    EXPECT_EQ(frames[2].nstems, 0);
    EXPECT_EQ(frames[2].stems[0].nincl, 0);
    EXPECT_EQ(frames[2].stems[0].loop.npk, 0);
}

TEST(Build2D, EmptySequenceNameGivesAnEmptyFrameName) {
    const std::vector<frame_t> frames = frames_of(">\nACGU\n$\n");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_STREQ(frames[0].name, "");
}

// A frame whose stems do not fit its loop's inner-stem list (the reader
// refuses such a file, so the contents are made here): the 2D build fails and
// the frame is not marked laid out.
TEST(Build2D, AFrameWhoseLayoutFailsIsNotMarkedLaidOut) {
    test_ui shown;
    shown.record();
    interactive_mode_flag = 1;
    std::string seq, pairs;
    for (int h = 0; h < 21; h++) {
        seq += "GAAAC";
        pairs += std::to_string(5 * h + 1) + " " + std::to_string(5 * h + 5) + "\n";
    }
    bpl_contents bpl;
    ASSERT_EQ(read_BPL_text(">many\n" + seq + "\n$ L\n1 5\n", "many.bpl", &bpl), 1) << bpl.error;
    bpl_t& list = bpl.lists[0];
    for (int h = 1; h < 21; h++) {
        pair_rec p{};
        p.base5 = 5 * h + 1;
        p.base3 = 5 * h + 5;
        list.pairs.push_back(p);
    }
    list.pairs_saved = list.pairs;
    list.npairs = list.npairs_saved = 21;
    std::vector<frame_t> frames;
    EXPECT_EQ(build_BPL_frames(bpl, 0, &frames), 0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].has_2D, 0);
    EXPECT_EQ(mkpix(&frames[0]), 0);
    EXPECT_EQ(frames[0].has_2D, 0);
    ASSERT_FALSE(shown.messages.empty());
    EXPECT_EQ(shown.messages[0], "The exterior loop holds more than 20 stems.");
    interactive_mode_flag = 0;
}

// Each stem 1..nstems is an inner stem of exactly one loop (the partner in
// entry 0 of a second pseudoknot stem is not counted).
void expect_tree_covers_every_stem_once(const frame_t& f, const std::string& what) {
    std::vector<int> seen(static_cast<size_t>(f.nstems) + 1, 0);
    for (int s = 0; s <= f.nstems; s++) {
        const stem_t& st = f.stems[s];
        for (int e = st.pk_second ? 1 : 0; e < st.nincl; e++) seen[st.incl[e]]++;
    }
    for (int s = 1; s <= f.nstems; s++) EXPECT_EQ(seen[s], 1) << what << " stem " << s;
}

TEST(Build2D, EverySampleIsLaidOut) {
    const std::string dir = source_dir() + "/samples/BPLfiles";
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bpl") == 0) names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    EXPECT_GE(names.size(), 7u);
    for (const std::string& n : names) {
        const std::vector<frame_t> frames = frames_of_sample(n);
        EXPECT_GE(frames.size(), 1u) << n;
        for (const frame_t& f : frames) {
            EXPECT_EQ(f.has_2D, 1) << n;
            expect_tree_covers_every_stem_once(f, n);
        }
    }
}

TEST(Build2D, SampleStructures) {
    {
        const std::vector<frame_t> frames = frames_of_sample("pseudoknot.bpl");
        ASSERT_EQ(frames.size(), 1u);
        const frame_t& f = frames[0];
        ASSERT_EQ(f.nstems, 2);
        EXPECT_EQ(f.stems[1].pk_partner, 2);
        EXPECT_EQ(f.stems[1].pk_second, 0);
        EXPECT_EQ(f.stems[2].pk_partner, 1);
        EXPECT_EQ(f.stems[2].pk_second, 1);
        EXPECT_EQ(f.stems[1].pk_ext_fwd, 9 - 6 - 1);
        EXPECT_EQ(f.stems[2].pk_ext_bwd, 28 - 20 - 1);
        EXPECT_EQ(f.stems[1].stack_inner, 2);
        EXPECT_EQ(f.stems[0].loop.npk, 1);
    }
    {
        const std::vector<frame_t> frames = frames_of_sample("cloverleaf.bpl");
        EXPECT_EQ(frames[0].len, 76);
        EXPECT_EQ(frames[0].nstems, 4);
        EXPECT_EQ(frames[0].stems[1].nincl, 3);
    }
    {
        const std::vector<frame_t> frames = frames_of_sample("interior_bulge.bpl");
        EXPECT_EQ(frames[0].nstems, 1);
        EXPECT_EQ(frames[0].stems[1].nregions, 3);
    }
    {
        const std::vector<frame_t> frames = frames_of_sample("several_lists.bpl");
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].nstems, 2);
        EXPECT_EQ(frames[0].pairs[1].base5, 1);  // the list gives the second hairpin first
        EXPECT_EQ(frames[2].npairs, 0);
    }
    {
        const std::vector<frame_t> frames = frames_of_sample("tertiary.bpl");
        EXPECT_EQ(frames[0].ntpairs, 4);
        EXPECT_EQ(frames[0].tpairs[1].base5, 15);
    }
}

}  // namespace
