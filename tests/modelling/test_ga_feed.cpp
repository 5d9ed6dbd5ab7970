// The genetic-algorithm feed: a sequence starts a feed, each structure
// becomes a frame with its 3D model, refusals leave the slot as it was, and
// the frame array grows past 100 frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <malloc.h>
#include <string>
#include <vector>

#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/build_fixtures.h"
#include "modelling/ga_feed.h"
#include "modelling/build3d/nucleotides.h"
#include "support/test_support.h"

namespace {

int feed_sequence(const std::string& text, int slot = 0) {
    my_update_info info;
    info.flag = 1;
    info.slot = slot;
    info.sequence = text;
    return update_bpl(info);
}

int feed_pairs(const std::string& text, int slot = 0) {
    my_update_info info;
    info.flag = 0;
    info.slot = slot;
    info.pairs = text;
    return update_bpl(info);
}

using changes_t = std::vector<std::pair<int, slot_change>>;

class GaFeed : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        interactive_mode_flag = 0;
        shown.record();
    }
    void TearDown() override {
        for (int s = 0; s < 2; s++) delete_model(s);
        interactive_mode_flag = 0;
        ga_input_flag = 0;
    }
    test_ui shown;
};

TEST_F(GaFeed, FedStructureGetsA3DModel) {
    ASSERT_EQ(feed_sequence("fed hairpin\nGGGCGAAAGCCCAA"), 1);
    EXPECT_EQ(nBPL[0], 0);
    EXPECT_EQ(Sequence[0], "GGGCGAAAGCCCAA");
    EXPECT_EQ(ga_frames_cap[0], 100);
    ASSERT_EQ(feed_pairs("list one\n1 11\n2 10\n3 9\n4 8"), 1);

    ASSERT_EQ(nBPL[0], 1);
    frame_t* f = &Model[0][0];
    EXPECT_STREQ(f->name, "fed hairpin");
    EXPECT_STREQ(f->label, "list one");
    EXPECT_EQ(f->has_2D, 1);
    EXPECT_EQ(stringA, "ModelA: 'fed hairpin'(BPL)");
    ASSERT_EQ(f->len, 14);
    for (int i = 1; i <= f->len; i++) {
        const float* c1 = atom_of(f, i, ROLE_C1);
        ASSERT_NE(c1, nullptr) << i;
        for (int k = 0; k < 3; k++) EXPECT_TRUE(std::isfinite(c1[k])) << i;
    }
    // The BPL load's build: every link of the chain closed.
    for (int i = 1; i < f->len; i++) EXPECT_LT(dist3(atom_of(f, i, ROLE_O3), atom_of(f, i + 1, ROLE_P)), 1.7f) << i;
    EXPECT_EQ(shown.changes, (changes_t{{0, slot_change::loaded}, {0, slot_change::frame_added}}));
    EXPECT_EQ(ga_input_flag, 0);  // raised for the frame browser in the interactive program only
}

// Each refused text gives its message and adds no frame; the slot and the
// feed stay as they were.
TEST_F(GaFeed, RefusalsLeaveTheSlotAsItWas) {
    ASSERT_EQ(feed_sequence("s\nGGGAAACCC"), 1);
    ASSERT_EQ(feed_pairs("ok\n1 9\n2 8"), 1);
    const frame_t* kept = Model[0];
    interactive_mode_flag = 1;
    shown.messages.clear();
    shown.changes.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(feed_sequence("bad\nGGC GCC"), 0);
    EXPECT_EQ(feed_pairs("odd\n1 9 2"), 0);
    EXPECT_EQ(feed_pairs("mixed\n1 9\n2 -8"), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.messages, std::vector<std::string>({"GA sequence text: invalid base ' ' at position 4.",
                                                        "BASEPAIR LIST 'odd': 3 numbers do not make pairs.",
                                                        "sign mismatch in BASEPAIR LIST!"}));
    EXPECT_TRUE(shown.changes.empty());
    EXPECT_EQ(Model[0], kept);
    EXPECT_EQ(nBPL[0], 1);
    EXPECT_STREQ(Model[0][0].label, "ok");
    EXPECT_EQ(Sequence[0], "GGGAAACCC");

    // A structure without a fed sequence, or after another load replaced it.
    shown.messages.clear();
    EXPECT_EQ(feed_pairs("x\n1 9", 1), 0);
    ASSERT_NE(load_bpl_text("gafeed", bpl_text("GGGAAACCC", {{1, 9}})), nullptr);
    interactive_mode_flag = 1;
    EXPECT_EQ(feed_pairs("x\n1 9"), 0);
    EXPECT_EQ(shown.messages, std::vector<std::string>(2, "No GA sequence has been fed for this model."));
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Heap bytes in use by the program.
size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // large blocks are mapped apart
#endif
}

// A feed that started a sequence and got no structure, then a BPL load into
// the same slot: each round frees what the feed made.
TEST_F(GaFeed, ReplacingAFeedFreesIt) {
    const std::string text = bpl_text("GGGAAACCC", {{1, 9}});
    size_t after_first = 0;
    for (int round = 0; round < 4; round++) {
        ASSERT_EQ(feed_sequence("s\nGGGAAACCC"), 1);
        ASSERT_NE(load_bpl_text("garound", text), nullptr);
        if (round == 0) after_first = heap_in_use();
    }
    // One frame of the feed's first room alone takes 280 KB.
    EXPECT_LT(heap_in_use(), after_first + 200 * 1024);
}

// A feed of a 40,431-letter sequence and 123 structures: refused at its
// sequence, at once and without building anything.
TEST_F(GaFeed, FeedPastItsBoundsIsRefusedAtOnce) {
    interactive_mode_flag = 1;
    const size_t heap_before = heap_in_use();
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(feed_sequence("long\n" + std::string(40431, 'A')), 0);
    for (int k = 0; k < 123; k++) EXPECT_EQ(feed_pairs("s\n1 40431\n2 40430"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_LT(heap_in_use(), heap_before + 200u * 1024 * 1024);
    ASSERT_EQ(shown.messages.size(), 124u);
    EXPECT_EQ(0u, shown.messages[0].find("GA sequence text: 40431 letters, more than the 1000 of a feed"));
    EXPECT_EQ(shown.messages[1], "No GA sequence has been fed for this model.");
    EXPECT_EQ(nBPL[0], 0);
}

// The 101st structure grows the array from 100 to 110 frames and the 100
// earlier frames keep their lists; the capacity belongs to the slot.
TEST_F(GaFeed, HundredAndFirstStructureGrowsTheArray) {
    ASSERT_EQ(feed_sequence("s\nGGGGAAAACCCC"), 1);
    ASSERT_EQ(feed_sequence("t\nGGAAACC", 1), 1);
    held_frame first;
    for (int k = 0; k < 101; k++) {
        const int inner = 1 + k % 3;  // 1..3 pairs
        std::string text = "list " + std::to_string(k) + "\n";
        for (int p = 0; p < inner; p++) text += std::to_string(1 + p) + " " + std::to_string(12 - p) + "\n";
        ASSERT_EQ(feed_pairs(text), 1) << k;
        if (k == 0) first = &Model[0][0];
        if (k == 99) {
            EXPECT_EQ(ga_frames_cap[0], 100);
            EXPECT_EQ(first.get(), &Model[0][0]);  // the room was enough so far
        }
    }
    EXPECT_EQ(nBPL[0], 101);
    EXPECT_EQ(ga_frames_cap[0], 110);
    EXPECT_EQ(ga_frames_cap[1], 100);
    EXPECT_EQ(Frame[0], 100);
    EXPECT_EQ(first.get(), nullptr);  // the frames moved into the larger array
    EXPECT_EQ(bpl_count, 101);
    for (int k = 0; k < 101; k++) {
        const frame_t& f = Model[0][k];
        EXPECT_EQ(std::string(f.label), "list " + std::to_string(k));
        ASSERT_EQ(f.npairs, 1 + k % 3) << k;
        EXPECT_EQ(f.pairs[f.npairs].base3, 12 - k % 3) << k;
        EXPECT_STREQ(f.name, "s");
        EXPECT_EQ(std::string(f.sequence.data(), 12), "GGGGAAAACCCC");
        EXPECT_EQ(f.has_2D, 1);
        EXPECT_EQ(f.has_3D, 1);
    }
    ASSERT_EQ(feed_pairs("one\n1 7", 1), 1);
    EXPECT_EQ(nBPL[1], 1);
}

}  // namespace
