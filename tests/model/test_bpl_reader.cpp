// BPL file reader: parsing and checks; the links and copies of external
// files in the working tree; the dumps.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "model/bpl_dumps.h"
#include "model/bpl_file_links.h"
#include "model/bpl_reader.h"
#include "model/build_2d.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "support/test_support.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

// The length matters: expected messages name the range 1..40, and cases use 41 as the first base
// outside it.
const std::string forty = "GGGAAACCCUGGGAAACCCUGGGAAACCCUGGGAAACCCU";  // 40 letters

// Pairs are stored from index 1 to npairs, and entry 0 is not a pair.
pairs_t secondary(const bpl_t& l) {
    pairs_t r;
    for (int e = 1; e <= l.npairs; e++) r.emplace_back(l.pairs[e].base5, l.pairs[e].base3);
    return r;
}

pairs_t tertiary(const bpl_t& l) {
    pairs_t r;
    for (int e = 1; e <= l.ntpairs; e++) r.emplace_back(l.tpairs[e].base5, l.tpairs[e].base3);
    return r;
}

// The contents are kept when reading fails too, since the error text is in them.
struct Parsed {
    int ok;
    bpl_contents bpl;
};

// The file name given here is the one that appears in the expected error messages.
Parsed parse(const std::string& text) {
    Parsed p;
    p.ok = read_BPL_text(text, "t.bpl", &p.bpl);
    return p;
}

// The stream is a temporary, closed at the end of its statement, so the file is complete when the
// path is returned.
std::string write_fixture(const std::string& name, const std::string& text) {
    const std::string path = output_dir() + "/bplr_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The slots and their tables are emptied around every test.
class SlotTest : public testing::Test {
protected:
    // The slots are global, so they are also emptied before a test, in case an earlier one outside
    // this class left a model loaded.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        for (int s = 0; s < NSLOTS; s++) {
            delete_model(s);
            BPL_source_type[s] = 0;
            BPL_source_path[s].clear();
        }
        interactive_mode_flag = 0;
    }
};

struct PairLineCase {
    const char* line;
    pairs_t sec, ter;
};

// A third number is the stack length, walking inwards: "5 20 3" gives 5-20, 6-19 and 7-18. Without
// it one pair is made; zero or less makes none. A secondary pair needs its first base below its
// second, so "20 5" and "7 7" give nothing. A minus sign on either number makes the pair tertiary;
// the sign is dropped and the order kept, so "-30 -5" gives 30-5.
TEST(ReadBPL, PairLines) {
    const std::vector<PairLineCase> cases = {
        {"5 20 3", {{5, 20}, {6, 19}, {7, 18}}, {}},
        {"5 20", {{5, 20}}, {}},
        {"5 20 0", {}, {}},
        {"5 20 -2", {}, {}},
        {"20 5", {}, {}},
        {"7 7", {}, {}},
        {"-5 30", {}, {{5, 30}}},
        {"-30 -5", {}, {{30, 5}}},
        {"-5 30 2", {}, {{5, 30}, {6, 29}}},
        {"5\t20 2 and a remark", {{5, 20}, {6, 19}}, {}},
        {"   12   30  ", {{12, 30}}, {}},
        {"5", {}, {}},
        {"", {}, {}},
        {"# 5 20", {}, {}},
        {"pair 5 20", {}, {}},
    };
    for (const PairLineCase& c : cases) {
        Parsed p = parse(">x\n" + forty + "\n$ L\n" + c.line + "\n");
        ASSERT_TRUE(p.ok) << c.line << ": " << p.bpl.error;
        ASSERT_EQ(p.bpl.lists.size(), 1u);
        const bpl_t& l = p.bpl.lists[0];
        EXPECT_EQ(secondary(l), c.sec) << c.line;
        EXPECT_EQ(tertiary(l), c.ter) << c.line;
        // The saved lists must start out the same size as the working ones, both in count and in
        // storage.
        EXPECT_EQ(l.npairs_saved, l.npairs);
        EXPECT_EQ(l.ntpairs_saved, l.ntpairs);
        EXPECT_EQ(l.pairs_saved.size(), l.pairs.size());
        EXPECT_EQ(l.tpairs_saved.size(), l.tpairs.size());
    }
}

// "1 9 2" expands to 1-9 and 2-8 before sorting. Secondary and tertiary pairs are sorted apart,
// and 25-3 keeps its order although its second base is lower.
TEST(ReadBPL, PairsComeOutSortedByTheirFirstBase) {
    Parsed p = parse(">x\n" + forty + "\n$ L\n30 38\n-25 3\n1 9 2\n15 22\n-12 40\n");
    ASSERT_TRUE(p.ok) << p.bpl.error;
    const bpl_t& l = p.bpl.lists[0];
    EXPECT_EQ(secondary(l), (pairs_t{{1, 9}, {2, 8}, {15, 22}, {30, 38}}));
    EXPECT_EQ(tertiary(l), (pairs_t{{12, 40}, {25, 3}}));
    // One entry more than there are pairs, because index 0 is unused. The third pair, 15-22, is
    // therefore at index 3.
    EXPECT_EQ(secondary(l).size() + 1, l.pairs_saved.size());
    EXPECT_EQ(l.pairs_saved[3].base5, 15);
}

// Letters are raised to upper case, T becomes U and blanks are dropped, so "acg tgc" and "v  U"
// join to ACGUGCVU. The sequence name is the first word after '>', and a missing name is not an
// error.
TEST(ReadBPL, SequenceLettersAndName) {
    Parsed p = parse("> seqname more words\nacg tgc\n\tv  U\n$\n");
    ASSERT_TRUE(p.ok) << p.bpl.error;
    EXPECT_EQ(p.bpl.sequence, "ACGUGCVU");
    EXPECT_EQ(p.bpl.seq_name, "seqname");
    ASSERT_EQ(p.bpl.lists.size(), 1u);
    EXPECT_STREQ(p.bpl.lists[0].name, "");

    Parsed q = parse(">\nACGU\n$ a_list_name_that_runs_well_past_thirty_five\n");
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(q.bpl.seq_name, "");
    // List names are cut to 35 characters.
    EXPECT_STREQ(q.bpl.lists[0].name, "a_list_name_that_runs_well_past_thi");

    // A long sequence line is read whole.
    const std::string long_seq(250, 'G');
    Parsed r = parse(">long\n" + long_seq + "\n$\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bpl.sequence, long_seq);
}

TEST(ReadBPL, LongLinesAreReadWhole) {
    // Numbers past column 99 of a comment line are not a pair of their own.
    const std::string remark = "# " + std::string(110, '-') + " 12 30";
    Parsed p = parse(">x\n" + forty + "\n$ L\n1 40\n" + remark + "\n");
    ASSERT_TRUE(p.ok) << p.bpl.error;
    // If the remark were split, its tail "12 30" would show up here as a second pair.
    EXPECT_EQ(secondary(p.bpl.lists[0]), (pairs_t{{1, 40}}));
}

// The same content must parse alike with LF ends, CRLF ends and no newline after the last line.
// The sequence is spread over two lines to check that they are joined.
TEST(ReadBPL, LineEnds) {
    const std::vector<std::string> lines = {"# about", ">name", "ACGUACGUAC", "GUACGU", "$ one", "1 16 2", "-3 10",
                                            "$ two", "5 12"};
    std::string lf, crlf;
    for (const std::string& l : lines) {
        lf += l + "\n";
        crlf += l + "\r\n";
    }
    // Drops the last newline, so the final pair "5 12" ends at the end of the text.
    const std::string no_final = lf.substr(0, lf.size() - 1);
    for (const std::string& text : {lf, crlf, no_final}) {
        Parsed p = parse(text);
        ASSERT_TRUE(p.ok) << p.bpl.error;
        // Description lines are stored with a single '\n', also when the file had "\r\n".
        EXPECT_EQ(p.bpl.description, std::vector<std::string>({"# about\n"}));
        EXPECT_EQ(p.bpl.seq_name, "name");
        EXPECT_EQ(p.bpl.sequence, "ACGUACGUACGUACGU");
        ASSERT_EQ(p.bpl.lists.size(), 2u);
        EXPECT_STREQ(p.bpl.lists[0].name, "one");
        EXPECT_EQ(secondary(p.bpl.lists[0]), (pairs_t{{1, 16}, {2, 15}}));
        EXPECT_EQ(tertiary(p.bpl.lists[0]), (pairs_t{{3, 10}}));
        EXPECT_EQ(secondary(p.bpl.lists[1]), (pairs_t{{5, 12}}));
    }
}

// The description starts at the first '#' line and then takes lines of any kind up to '>', so the
// text before it is left out. It holds at most 60 lines, and the rest of the 70 are dropped
// without an error.
TEST(ReadBPL, DescriptionBlock) {
    std::string text = "skipped before the first hash\n";
    for (int i = 1; i <= 70; i++) text += (i == 2 ? "$ not a list inside the block" : "# line " + std::to_string(i)) + "\n";
    text += ">x\nACGU\n$ L\n# a remark in a list is not description\n";
    Parsed p = parse(text);
    // A '$' line before '>' ends the search for the sequence marker.
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.bpl.error, "NO SEQUENCE MARKER ('>')!");

    text = "skipped\n";
    // The same block with its second line no longer starting with '$', so the search goes on and
    // finds the sequence.
    for (int i = 1; i <= 70; i++) text += (i == 2 ? "not starting with a hash" : "# line " + std::to_string(i)) + "\n";
    text += ">x\nACGU\n$ L\n# a remark in a list is not description\n";
    p = parse(text);
    ASSERT_TRUE(p.ok) << p.bpl.error;
    ASSERT_EQ(p.bpl.description.size(), 60u);
    EXPECT_EQ(p.bpl.description[0], "# line 1\n");
    EXPECT_EQ(p.bpl.description[1], "not starting with a hash\n");
    EXPECT_EQ(p.bpl.description[59], "# line 60\n");

    // With no '#' line before '>', the description stays empty: the remark comes after the list
    // marker.
    p = parse(">x\nACGU\n$ L\n# remark\n");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.bpl.description.empty());
}

struct FailCase {
    const char* what;
    std::string text;
    std::string error;
};

TEST(ReadBPL, RefusedFilesSayWhy) {
    const std::string head = ">x\n" + forty + "\n";
    const std::vector<FailCase> cases = {
        {"no sequence marker", "# only\nACGU\n", "NO SEQUENCE MARKER ('>')!"},
        {"list before the sequence", "$ L\n>x\nACGU\n", "NO SEQUENCE MARKER ('>')!"},
        {"no list", head, "NO BASEPAIR MARKER ('$')!"},
        {"empty sequence", ">x\n\n$ L\n", "File 't.bpl', line 1: the sequence after '>' is empty."},
        {"invalid letter", ">x\nACGU\nAGX\n$\n", "File 't.bpl', line 3: Invalid base 'X' at position 7."},
        {"control character", ">x\nAC\x01U\n$\n", "File 't.bpl', line 2: Invalid base (code 1) at position 3."},
        {"pair past the end", head + "$ L\n1 20\n5 41\n",
         "File 't.bpl', line 5 (list 'L'): the pair 5-41 lies outside the sequence (1..40)."},
        {"stack run past the end", head + "$ A\n$ B\n38 40 4\n",
         "File 't.bpl', line 5 (list 'B'): base 39 is paired with itself."},
        {"base zero", head + "$ L\n0 12\n", "File 't.bpl', line 4 (list 'L'): the pair 0-12 lies outside the sequence (1..40)."},
        {"tertiary pair outside", head + "$ L\n-5 99\n",
         "File 't.bpl', line 4 (list 'L'): the pair 5-99 lies outside the sequence (1..40)."},
        {"huge number", head + "$ L\n5 99999999999\n",
         "File 't.bpl', line 4 (list 'L'): the number 99999999999 lies outside the integer range."},
        {"most negative number", head + "$ L\n-9223372036854775808 5\n",
         "File 't.bpl', line 4 (list 'L'): the number -9223372036854775808 lies outside the integer range."},
        {"huge stack length", head + "$ L\n1 40 2147483648\n",
         "File 't.bpl', line 4 (list 'L'): the number 2147483648 lies outside the integer range."},
        {"base in two pairs", head + "$ L\n1 20\n3 30\n5 20\n",
         "File 't.bpl', line 6 (list 'L'): base 20 is already paired (line 4)."},
        {"stack run folding back", head + "$ L\n5 10 4\n", "File 't.bpl', line 4 (list 'L'): base 8 is already paired (line 4)."},
    };
    for (const FailCase& c : cases) {
        Parsed p = parse(c.text);
        EXPECT_FALSE(p.ok) << c.what;
        EXPECT_EQ(p.bpl.error, c.error) << c.what;
    }
    // The same base in two tertiary pairs, or in a secondary and a tertiary
    // pair, is a base triple and stays.
    Parsed p = parse(head + "$ L\n1 20\n-20 30\n-20 35\n");
    EXPECT_TRUE(p.ok) << p.bpl.error;
}

// Every list becomes a frame of its own, however few bytes it takes: the
// number of lists and the nucleotides over all of them are bounded before
// anything is built.
TEST(ReadBPL, ListBoundsAreCheckedFirst) {
    std::string many = ">x\nGGGAAACCC\n";
    // Both bounds are exceeded here, as 20000 lists of 9 letters are 180000 nucleotides; the
    // message shows that the number of lists is checked first.
    for (int k = 0; k < 20000; k++) many += "$\n";
    Parsed p = parse(many);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.bpl.error, "File 't.bpl': 20000 base-pair lists, more than the 500 one file may hold.");
    EXPECT_TRUE(p.bpl.lists.empty());

    std::string long_lists = ">x\n" + std::string(1001, 'A') + "\n";
    // The number of lists is allowed, but 100 x 1001 = 100100 nucleotides is just over the limit.
    for (int k = 0; k < 100; k++) long_lists += "$\n";
    p = parse(long_lists);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.bpl.error, "File 't.bpl': 100 base-pair lists of 1001 nucleotides, more than the 100000 "
                           "nucleotides (lists x sequence length) one load may model.");

    // Exactly at both limits, 500 lists and 500 x 200 = 100000 nucleotides, which must still be
    // accepted.
    std::string at_bounds = ">x\n" + std::string(200, 'A') + "\n";
    for (int k = 0; k < 500; k++) at_bounds += "$\n";
    p = parse(at_bounds);
    EXPECT_TRUE(p.ok) << p.bpl.error;
    EXPECT_EQ(p.bpl.lists.size(), 500u);
}

// Builds 21 separate stems of two pairs, 1-8 and 2-7, then 11-18 and 12-17, up to 201-208. None
// encloses another, so all of them lie on the exterior loop and exceed its limit by one. The
// message names the list but no line, as no single pair is at fault.
TEST(ReadBPL, TooManyStemsInALoopIsRefused) {
    std::string text = ">many\n" + std::string(215, 'A') + "\n$ crowded\n";
    for (int h = 0; h < 21; h++) text += std::to_string(h * 10 + 1) + " " + std::to_string(h * 10 + 8) + " 2\n";
    Parsed p = parse(text);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.bpl.error, "File 't.bpl' (list 'crowded'): The exterior loop holds more than 20 stems.");
}

// Source type 1 is refused with a message before any folder is touched, and type 2 gets as far as
// the folder set-up. The folder is relative to the working directory, so the test moves into a
// directory of its own where a plain file has the folder's name.
TEST_F(SlotTest, LinkAndFolderRefusals) {
    test_ui shown;
    shown.record();
    std::vector<std::string>& messages = shown.messages;
    interactive_mode_flag = 1;
    BPL_source_type[0] = 1;
    BPL_source_type[1] = 1;
    EXPECT_EQ(save_BPLfile_link(0), 0);
    EXPECT_EQ(save_BPLfile_copy(1), 0);
    EXPECT_EQ(messages, std::vector<std::string>({"The Model A BPLfile is not EXTERNAL.",
                                                  "The Model B BPLfile is not EXTERNAL."}));

    // A file where the folder should be.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string dir = output_dir() + "/bplr_blocked";
    // The result is not checked, because the directory may remain from an earlier run; the chdir
    // below fails if it is not there.
    mkdir(dir.c_str(), 0755);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ofstream("Strandweave") << "not a folder";
    messages.clear();
    BPL_source_type[0] = 2;
    BPL_source_path[0] = "/somewhere/x.bpl";
    testing::internal::CaptureStderr();
    const int made = mk_dirs_BPLfiles();
    const int linked = save_BPLfile_link(0);
    const std::string err = testing::internal::GetCapturedStderr();
    // The working directory is restored before the results are checked, so a failed check does not
    // leave later tests in the wrong place.
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(linked, 0);
    EXPECT_EQ(err.rfind("Strandweave: ", 0), 0u) << err;
    // Two calls fail, yet one message is expected in total.
    EXPECT_EQ(messages, std::vector<std::string>({"Error in mk_dirs_BPLfiles()!"}));
}

TEST_F(SlotTest, CopyOfAnExternalFile) {
    const std::string path = write_fixture("copied.bpl", ">c\nACGU\n$\n");
    BPL_source_type[0] = 2;
    BPL_source_path[0] = path;
    const std::string target = "./Strandweave/BPLfiles/bplr_copied.bpl";
    // Removes a copy left by an earlier run, which would otherwise let the test pass without
    // anything being copied. The copy keeps the source's file name.
    unlink(target.c_str());
    EXPECT_EQ(save_BPLfile_copy(0), 1);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, ">c\nACGU\n$\n");
}

// Both dumps break the sequence after ten letters and list the run "1 15 2" as 1-15 and 2-14. The
// dump of the frames differs by the '>' line in front and a tab before each pair. It comes from
// the built frames, while the other dump comes from the slot's lists, so the record needs both.
TEST_F(SlotTest, Dumps) {
    bpl_contents bpl;
    ASSERT_EQ(read_BPL_text(">d\nGGGGGAAAAACCCCC\n$ x\n1 15 2\n", "dump.bpl", &bpl), 1);
    slot_record rec;
    ASSERT_EQ(build_BPL_frames(bpl, 0, &rec.frames), 1);
    rec.tables.sequence = bpl.sequence;
    rec.tables.lists = bpl.lists;
    load_slot(0, std::move(rec));
    testing::internal::CaptureStderr();
    output_BPL_lists(0);
    output_BPL_frames(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "GGGGGAAAAA\nCCCCC\n$\n1\t15\n2\t14\n"
              ">\nGGGGGAAAAA\nCCCCC\n$\n\t1\t15\n\t2\t14\n");
}

}  // namespace
