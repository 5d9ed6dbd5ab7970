// Genetic-algorithm input texts: the sequence text and the pair-list text,
// and the lists refused with the frame left as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ga_reader.h"
#include "model/model_store.h"
#include "support/test_support.h"

namespace {

// A frame of the sequence's length with its defaults.
std::unique_ptr<frame_t> frame_of_len(int len) {
    auto f = std::make_unique<frame_t>();
    init_model(f.get());
    f->len = len;
    return f;
}

// The name line, then the sequence upper-cased with T as U.
TEST(GaReader, SequenceText) {
    ga_sequence seq;
    std::string why;
    ASSERT_EQ(parse_ga_sequence("hairpin one\r\nggcgAAAtgcc", &seq, &why), 1);
    EXPECT_EQ(seq.name, "hairpin one");
    EXPECT_EQ(seq.letters, "GGCGAAAUGCC");

    // A blank or a line end after the name line is a letter, and no base.
    EXPECT_EQ(parse_ga_sequence("bad\nGGC GCC", &seq, &why), 0);
    EXPECT_EQ(why, "GA sequence text: invalid base ' ' at position 4.");
    EXPECT_EQ(parse_ga_sequence("bad\nGGCGCC\n", &seq, &why), 0);
    EXPECT_EQ(parse_ga_sequence("no sequence", &seq, &why), 0);
    EXPECT_EQ(why, "GA sequence text: no sequence after the name line.");
}

// A feed's room for its first 100 structures holds the nucleotides of one
// load at most: 1,000 letters; it holds at most 500 structures and 100,000
// nucleotides in all.
TEST(GaReader, FeedBounds) {
    ga_sequence seq;
    std::string why;
    EXPECT_EQ(parse_ga_sequence("s\n" + std::string(1000, 'G'), &seq, &why), 1);
    EXPECT_EQ(parse_ga_sequence("s\n" + std::string(40431, 'G'), &seq, &why), 0);
    EXPECT_EQ(why, "GA sequence text: 40431 letters, more than the 1000 of a feed: its room for 100 structures "
                   "may hold 100000 nucleotides in all.");
    struct room_case {
        int frames;
        long long len;
        const char* refusal;  // null: room for one more
    };
    const room_case cases[] = {
        {0, 1000, nullptr},
        {99, 1000, nullptr},
        {100, 1000, "GA structure 101: 101 structures of 1000 nucleotides, more than the 100000 nucleotides "
                    "(structures x sequence length) one feed may model."},
        {499, 200, nullptr},
        {499, 201, "GA structure 500: 500 structures of 201 nucleotides, more than the 100000 nucleotides "
                   "(structures x sequence length) one feed may model."},
        {500, 7, "GA structure 501: a feed holds at most 500 structures."},
    };
    for (const room_case& c : cases) {
        SCOPED_TRACE(c.frames);
        why.clear();
        EXPECT_EQ(ga_room_for_structure(c.frames, c.len, &why), c.refusal ? 0 : 1);
        EXPECT_EQ(why, c.refusal ? c.refusal : "");
    }
}

// Secondary and tertiary pairs, any separators, sorted by 5' base, with the
// capacities of the BPL reader.
TEST(GaReader, PairListText) {
    auto f = frame_of_len(20);
    ASSERT_EQ(load_ga_bpl("list one\r\n12,18; 3 7\n1:9 -5 -15\n2;8\n11 19 13 17", f.get()), 1);
    EXPECT_STREQ(f->label, "list one");  // CR LF is a line end
    EXPECT_EQ(f->npairs, 6);
    EXPECT_EQ(f->ntpairs, 1);
    EXPECT_EQ(f->npairs_saved, 6);
    EXPECT_EQ(f->pair_cap, 6 + 400);
    EXPECT_EQ(f->tpair_cap, 1 + 50);
    ASSERT_EQ(f->pairs.size(), 406u);
    ASSERT_EQ(f->pairs_saved.size(), 406u);
    const int want[6][2] = {{1, 9}, {2, 8}, {3, 7}, {11, 19}, {12, 18}, {13, 17}};
    for (int e = 1; e <= 6; e++) {
        EXPECT_EQ(f->pairs[e].base5, want[e - 1][0]) << e;
        EXPECT_EQ(f->pairs[e].base3, want[e - 1][1]) << e;
        EXPECT_EQ(f->pairs_saved[e].base5, want[e - 1][0]) << e;
    }
    EXPECT_EQ(f->tpairs[1].base5, 5);
    EXPECT_EQ(f->tpairs[1].base3, 15);
}

// Each refused list gives its message and leaves the frame as it was.
TEST(GaReader, RefusedListsChangeNothing) {
    auto f = frame_of_len(9);
    ASSERT_EQ(load_ga_bpl("ok\n1 9\n2 8", f.get()), 1);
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
    interactive_mode_flag = 1;
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.text);
        test_ui shown;
        shown.record();
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_ga_bpl(c.text, f.get()), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown.messages, std::vector<std::string>{c.message});
        if (std::string(c.text).compare(0, 5, "mixed") == 0) {
            EXPECT_EQ(err, "negcount=1,poscount=1\n");
        }
        EXPECT_EQ(f->npairs, 2);
        EXPECT_STREQ(f->label, "ok");
    }
    interactive_mode_flag = 0;
}

}  // namespace
