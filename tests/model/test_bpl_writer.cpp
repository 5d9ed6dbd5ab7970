// BPL export of a subset or a branch: the file's layout, the renumbered and
// negated pairs, the pseudoknot span and the refusals, each file read back
// by the BPL reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/bpl_reader.h"
#include "model/bpl_writer.h"
#include "model/build_2d.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

pairs_t pairs_of(const std::vector<pair_rec>& v, std::size_t from = 1) {
    pairs_t out;
    for (std::size_t k = from; k < v.size(); k++) out.emplace_back(v[k].base5, v[k].base3);
    return out;
}

class BplWriter : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        old_cwd_ = fs::current_path();
        fs::current_path(fresh_dir(std::string("bpl_writer/") + info->name()));
        interactive_mode_flag = 1;
        shown_.record();
    }
    void TearDown() override {
        delete_model(0);
        interactive_mode_flag = 0;
        fs::current_path(old_cwd_);
    }

    // The BPL text's first list as the only frame of slot A, built in 2D.
    frame_t* load(const std::string& text) {
        bpl_contents bpl;
        EXPECT_EQ(read_BPL_text(text, "t.bpl", &bpl), 1) << bpl.error;
        slot_record rec;
        EXPECT_EQ(build_BPL_frames(bpl, 0, &rec.frames), 1);
        rec.frames.resize(1);
        load_slot(0, std::move(rec));
        return current_frame(0);
    }

    // The stem whose outermost pair is (i, j); 0 when none.
    static int stem_of(const frame_t& f, int i, int j) {
        for (int s = 1; s <= f.nstems; s++) {
            const pair_rec& p = f.pairs[f.stems[s].first_pair];
            if (p.base5 == i && p.base3 == j) return s;
        }
        return 0;
    }

    bpl_contents read_back(const std::string& path) {
        bpl_contents back;
        EXPECT_EQ(read_BPL_file(path, &back), 1) << back.error;
        return back;
    }

    fs::path old_cwd_;
    test_ui shown_;
};

// 80 bases: a stem 12-69 of three pairs, a pair 20-30 and the tertiary pair
// 15-50; the subset is bases 11 to 70 with all of them.
const std::string eighty = std::string(20, 'G') + std::string(20, 'A') + std::string(20, 'C') + std::string(20, 'U');

TEST_F(BplWriter, SubsetFileHoldsSixtyLettersInGroupsAndRenumberedPairs) {
    frame_t* f = load(">sub\n" + eighty + "\n$ l\n12 69 3\n20 30\n-15 50\n");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->npairs, 4);
    ASSERT_EQ(f->ntpairs, 1);
    subset_rec& s = f->subset_list[0];
    s.nsegments = 1;
    s.segments[0].first = 11;
    s.segments[0].last = 70;
    s.npairs = 4;
    for (int k = 0; k < 4; k++) s.pairs[k] = k + 1;
    s.ntpairs = 1;
    s.tpairs[0] = 1;
    f->nsubsets = 1;
    f->cur_subset = 0;

    ASSERT_EQ(make_bpl_file(0), 1);
    const std::string path = "Strandweave/BPLfiles/sub_11_70";
    EXPECT_EQ(shown_.messages.back(), "New BPL file is '" + path + "'");
    const std::string letters = eighty.substr(10, 60);
    std::string grouped;
    for (int g = 0; g < 6; g++) grouped += letters.substr(10 * g, 10) + (g < 5 ? " " : "");
    EXPECT_EQ(read_file_text(path), "# Subset 11 to 70 of sub\n> sub\n" + grouped +
                                        "\n\n$ List1\n2\t59\n3\t58\n4\t57\n10\t20\n-5\t-40\n");

    const bpl_contents back = read_back(path);
    EXPECT_EQ(back.seq_name, "sub");
    EXPECT_EQ(back.sequence, letters);
    EXPECT_EQ(back.description, std::vector<std::string>{"# Subset 11 to 70 of sub\n"});
    ASSERT_EQ(back.lists.size(), 1u);
    EXPECT_STREQ(back.lists[0].name, "List1");
    EXPECT_EQ(pairs_of(back.lists[0].pairs), (pairs_t{{2, 59}, {3, 58}, {4, 57}, {10, 20}}));
    EXPECT_EQ(pairs_of(back.lists[0].tpairs), (pairs_t{{5, 40}}));
}

// A branch exports its range renumbered from 1 with the secondary pairs
// inside it, the list's last pair included, compaction pairs left out.
TEST_F(BplWriter, BranchFileHoldsThePairsOfItsRange) {
    const std::string fifty = std::string(25, 'G') + std::string(25, 'C');
    frame_t* f = load(">br\n" + fifty + "\n$ l\n5 40 3\n15 25 2\n42 50\n");
    ASSERT_NE(f, nullptr);
    f->pairs[5].compact = 1;  // (16, 24), as a compaction marks its pairs
    f->branch_stem = stem_of(*f, 5, 40);
    ASSERT_GT(f->branch_stem, 0);
    ASSERT_EQ(make_bpl_file(0), 1);
    const std::string path = "br_branch" + std::to_string(f->branch_stem);
    EXPECT_EQ(shown_.messages.back(), "New BPL file is '" + path + "'");
    const bpl_contents back = read_back(path);
    EXPECT_EQ(back.description, std::vector<std::string>{"# Branch 5 to 40 of br\n"});
    EXPECT_EQ(back.sequence, fifty.substr(4, 36));
    EXPECT_EQ(pairs_of(back.lists[0].pairs), (pairs_t{{1, 36}, {2, 35}, {3, 34}, {11, 21}}));
    EXPECT_EQ(back.lists[0].tpairs.size(), 1u);  // entry 0 alone: no tertiary pair

    // The last pair of the list is a branch of its own.
    f->branch_stem = stem_of(*f, 42, 50);
    ASSERT_EQ(make_bpl_file(0), 1);
    const bpl_contents last = read_back("br_branch" + std::to_string(f->branch_stem));
    EXPECT_EQ(last.sequence, fifty.substr(41, 9));
    EXPECT_EQ(pairs_of(last.lists[0].pairs), (pairs_t{{1, 9}}));
}

// Either stem of a pseudoknot exports the span of both: 2 to 33.
TEST_F(BplWriter, PseudoknotBranchSpansBothStems) {
    std::string text;
    ASSERT_TRUE(read_file(source_dir() + "/samples/BPLfiles/pseudoknot.bpl", &text));
    frame_t* f = load(text);
    ASSERT_NE(f, nullptr);
    const int first = stem_of(*f, 2, 20), second = stem_of(*f, 9, 33);
    ASSERT_GT(first, 0);
    ASSERT_EQ(f->stems[first].pk_partner, second);
    for (int b : {first, second}) {
        f->branch_stem = b;
        ASSERT_EQ(make_bpl_file(0), 1) << b;
        const bpl_contents back = read_back("pseudoknot_branch" + std::to_string(b));
        EXPECT_EQ(back.description, std::vector<std::string>{"# Branch 2 to 33 of pseudoknot\n"}) << b;
        EXPECT_EQ(back.sequence.size(), 32u);
        pairs_t want;
        for (int k = 0; k < 5; k++) want.emplace_back(1 + k, 19 - k);
        for (int k = 0; k < 6; k++) want.emplace_back(8 + k, 32 - k);
        EXPECT_EQ(pairs_of(back.lists[0].pairs), want) << b;
    }
}

TEST_F(BplWriter, RefusalsWriteNothing) {
    frame_t* f = load(">sub\n" + eighty + "\n$ l\n12 69 3\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(make_bpl_file(0), 0);
    EXPECT_EQ(shown_.messages.back(), "Sorry. BPL files only\nfor Branches and Subsets.");
    subset_rec& s = f->subset_list[0];
    s.nsegments = 2;
    s.segments[0] = {11, 20, {}, {}, {}};
    s.segments[1] = {30, 40, {}, {}, {}};
    f->nsubsets = 1;
    f->cur_subset = 0;
    EXPECT_EQ(make_bpl_file(0), 0);
    EXPECT_EQ(shown_.messages.back(), "Subset has 2 segments.\nOnly one allowed.");
    // One segment whose member pair reaches outside it.
    s.nsegments = 1;
    s.npairs = 1;
    s.pairs[0] = 1;  // (12, 69)
    EXPECT_EQ(make_bpl_file(0), 0);
    EXPECT_EQ(shown_.messages.back(), "The pair 12-69 lies outside bases 11 to 20.");
    EXPECT_FALSE(fs::exists("Strandweave"));
    EXPECT_TRUE(fs::is_empty("."));
}

}  // namespace
