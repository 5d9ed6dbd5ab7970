// Genetic-algorithm feed: sequence and pair-list texts, refusals that leave
// the slot as it was, and the growth of the frame array past 100 frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ga_reader.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"

namespace {

struct Messages {
    std::vector<std::string> text;
    Messages() {
        interactive_mode_flag = 1;
        hooks::message = [this](const std::string& t) { text.push_back(t); };
    }
    ~Messages() {
        interactive_mode_flag = 0;
        hooks::message = nullptr;
    }
};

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

class GaReader : public ::testing::Test {
protected:
    void SetUp() override { interactive_mode_flag = 0; }
    void TearDown() override {
        for (int s = 0; s < 2; s++) {
            delete_model(s);
            // A fed array that holds no frame yet.
            delete[] Model[s];
            Model[s] = nullptr;
        }
    }
};

// The name line, then the sequence upper-cased with T as U.
TEST_F(GaReader, SequenceText) {
    ASSERT_EQ(feed_sequence("hairpin one\r\nggcgAAAtgcc"), 1);
    EXPECT_EQ(nBPL[0], 0);
    EXPECT_EQ(ga_frames_cap[0], 100);
    const frame_t& f = Model[0][0];
    EXPECT_STREQ(f.name, "hairpin one");
    EXPECT_EQ(f.len, 11);
    EXPECT_EQ(nBases[0], 11);
    EXPECT_EQ(std::string(f.sequence.data(), 11), "GGCGAAAUGCC");
    EXPECT_EQ(f.sequence.size(), 11u + 52);

    // A blank or a line end after the name line is a letter, and no base.
    Messages m;
    EXPECT_EQ(feed_sequence("bad\nGGC GCC"), 0);
    EXPECT_EQ(feed_sequence("bad\nGGCGCC\n"), 0);
    EXPECT_EQ(feed_sequence("no sequence"), 0);
    ASSERT_EQ(m.text.size(), 3u);
    EXPECT_EQ(m.text[0], "GA sequence text: invalid base ' ' at position 4.");
    EXPECT_STREQ(Model[0][0].name, "hairpin one");  // the slot is as it was
}

// Secondary and tertiary pairs, any separators, sorted by 5' base, with the
// capacities of the BPL reader; the 2D drawing is laid out.
TEST_F(GaReader, PairListText) {
    ASSERT_EQ(feed_sequence("s\nGGGAAACCCUUGGGAAACCC"), 1);
    ASSERT_EQ(feed_pairs("list one\r\n12,18; 3 7\n1:9 -5 -15\n2;8\n11 19 13 17"), 1);
    ASSERT_EQ(nBPL[0], 1);
    const frame_t& f = Model[0][0];
    EXPECT_STREQ(f.label, "list one");  // CR LF is a line end
    EXPECT_EQ(f.npairs, 6);
    EXPECT_EQ(f.ntpairs, 1);
    EXPECT_EQ(f.npairs_saved, 6);
    EXPECT_EQ(f.pair_cap, 6 + 400);
    EXPECT_EQ(f.tpair_cap, 1 + 50);
    ASSERT_EQ(f.pairs.size(), 406u);
    ASSERT_EQ(f.pairs_saved.size(), 406u);
    const int want[6][2] = {{1, 9}, {2, 8}, {3, 7}, {11, 19}, {12, 18}, {13, 17}};
    for (int e = 1; e <= 6; e++) {
        EXPECT_EQ(f.pairs[e].base5, want[e - 1][0]) << e;
        EXPECT_EQ(f.pairs[e].base3, want[e - 1][1]) << e;
        EXPECT_EQ(f.pairs_saved[e].base5, want[e - 1][0]) << e;
    }
    EXPECT_EQ(f.tpairs[1].base5, 5);
    EXPECT_EQ(f.tpairs[1].base3, 15);
    EXPECT_EQ(f.has_2D, 1);
    EXPECT_GE(f.nstems, 2);
    EXPECT_EQ(f.xy.size(), 20u + 52);
    EXPECT_EQ(Frame[0], 0);
}

// Each refused list gives its message and adds no frame.
TEST_F(GaReader, RefusedListsAddNothing) {
    ASSERT_EQ(feed_sequence("s\nGGGAAACCC"), 1);
    ASSERT_EQ(feed_pairs("ok\n1 9\n2 8"), 1);
    struct bad_case {
        const char* text;
        const char* message;
    };
    const bad_case cases[] = {
        {"mixed\n1 9\n2 -8", "sign mismatch in BASEPAIR LIST!"},
        {"odd\n1 9 2", "BASEPAIR LIST 'odd': 3 numbers do not make pairs."},
        {"outside\n1 10", "BASEPAIR LIST 'outside': the pair 1 10 lies outside the sequence (1..9)."},
        {"twice\n1 9\n1 8", "BASEPAIR LIST 'twice': base 1 is already paired."},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.text);
        Messages m;
        testing::internal::CaptureStderr();
        EXPECT_EQ(feed_pairs(c.text), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m.text, std::vector<std::string>{c.message});
        if (std::string(c.text).compare(0, 5, "mixed") == 0) {
            EXPECT_EQ(err, "negcount=1,poscount=1\n");
        }
        EXPECT_EQ(nBPL[0], 1);
        EXPECT_STREQ(Model[0][0].label, "ok");
    }
    // A structure without a fed sequence.
    Messages m;
    EXPECT_EQ(feed_pairs("x\n1 9", 1), 0);
    EXPECT_EQ(m.text, std::vector<std::string>{"No GA sequence has been fed for this model."});
}

// The 101st structure grows the array from 100 to 110 frames and the 100
// earlier frames keep their lists; the capacity belongs to the slot.
TEST_F(GaReader, HundredAndFirstStructureGrowsTheArray) {
    ASSERT_EQ(feed_sequence("s\nGGGGAAAACCCC"), 1);
    ASSERT_EQ(feed_sequence("t\nGGAAACC", 1), 1);
    for (int k = 0; k < 101; k++) {
        const int inner = 1 + k % 3;  // 1..3 pairs
        std::string text = "list " + std::to_string(k) + "\n";
        for (int p = 0; p < inner; p++) text += std::to_string(1 + p) + " " + std::to_string(12 - p) + "\n";
        ASSERT_EQ(feed_pairs(text), 1) << k;
        if (k == 99) {
            EXPECT_EQ(ga_frames_cap[0], 100);
        }
    }
    EXPECT_EQ(nBPL[0], 101);
    EXPECT_EQ(ga_frames_cap[0], 110);
    EXPECT_EQ(ga_frames_cap[1], 100);
    EXPECT_EQ(Frame[0], 100);
    for (int k = 0; k < 101; k++) {
        const frame_t& f = Model[0][k];
        EXPECT_EQ(std::string(f.label), "list " + std::to_string(k));
        ASSERT_EQ(f.npairs, 1 + k % 3) << k;
        EXPECT_EQ(f.pairs[f.npairs].base3, 12 - k % 3) << k;
        EXPECT_STREQ(f.name, "s");
        EXPECT_EQ(std::string(f.sequence.data(), 12), "GGGGAAAACCCC");
        EXPECT_EQ(f.has_2D, 1);
    }
    ASSERT_EQ(feed_pairs("one\n1 7", 1), 1);
    EXPECT_EQ(nBPL[1], 1);
}

}  // namespace
