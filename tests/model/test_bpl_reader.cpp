// BPL file reader: parsing, checks, what a load replaces and what survives a
// failure, the link into the working tree, and every sample file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "model/bpl_reader.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"
#include "support/test_support.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

const std::string forty = "GGGAAACCCUGGGAAACCCUGGGAAACCCUGGGAAACCCU";  // 40 letters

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

struct Parsed {
    int ok;
    bpl_contents bpl;
};

Parsed parse(const std::string& text) {
    Parsed p;
    p.ok = read_BPL_text(text, "t.bpl", &p.bpl);
    return p;
}

std::string write_fixture(const std::string& name, const std::string& text) {
    const std::string path = output_dir() + "/bplr_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Globals of the slots and the hooks are reset around every test.
class SlotTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        for (int s = 0; s < NSLOTS; s++) {
            delete_model(s);
            BPL[s].clear();
            BPL_description[s].clear();
            Sequence[s].clear();
            nBases[s] = 0;
            Frame[s] = 0;
        }
        seq_name.clear();
        stringA.clear();
        stringB.clear();
        interactive_mode_flag = 0;
        compacting_flag = 0;
        hooks::message = nullptr;
        hooks::question = nullptr;
        hooks::set_title = nullptr;
        hooks::set_graphics_mode = nullptr;
        hooks::rescale2D = nullptr;
        hooks::rescale3D = nullptr;
        hooks::init_BPLInfoDisplay = nullptr;
        hooks::set_mode_sensitivity = nullptr;
        hooks::build_3D = nullptr;
        hooks::frames_released = nullptr;
    }
};

struct PairLineCase {
    const char* line;
    pairs_t sec, ter;
};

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
        EXPECT_EQ(l.npairs_saved, l.npairs);
        EXPECT_EQ(l.ntpairs_saved, l.ntpairs);
        EXPECT_EQ(l.pairs_saved.size(), l.pairs.size());
        EXPECT_EQ(l.tpairs_saved.size(), l.tpairs.size());
    }
}

TEST(ReadBPL, PairsComeOutSortedByTheirFirstBase) {
    Parsed p = parse(">x\n" + forty + "\n$ L\n30 38\n-25 3\n1 9 2\n15 22\n-12 40\n");
    ASSERT_TRUE(p.ok) << p.bpl.error;
    const bpl_t& l = p.bpl.lists[0];
    EXPECT_EQ(secondary(l), (pairs_t{{1, 9}, {2, 8}, {15, 22}, {30, 38}}));
    EXPECT_EQ(tertiary(l), (pairs_t{{12, 40}, {25, 3}}));
    EXPECT_EQ(secondary(l).size() + 1, l.pairs_saved.size());
    EXPECT_EQ(l.pairs_saved[3].base5, 15);
}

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
    EXPECT_EQ(secondary(p.bpl.lists[0]), (pairs_t{{1, 40}}));
}

TEST(ReadBPL, LineEnds) {
    const std::vector<std::string> lines = {"# about", ">name", "ACGUACGUAC", "GUACGU", "$ one", "1 16 2", "-3 10",
                                            "$ two", "5 12"};
    std::string lf, crlf;
    for (const std::string& l : lines) {
        lf += l + "\n";
        crlf += l + "\r\n";
    }
    const std::string no_final = lf.substr(0, lf.size() - 1);
    for (const std::string& text : {lf, crlf, no_final}) {
        Parsed p = parse(text);
        ASSERT_TRUE(p.ok) << p.bpl.error;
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

TEST(ReadBPL, DescriptionBlock) {
    std::string text = "skipped before the first hash\n";
    for (int i = 1; i <= 70; i++) text += (i == 2 ? "$ not a list inside the block" : "# line " + std::to_string(i)) + "\n";
    text += ">x\nACGU\n$ L\n# a remark in a list is not description\n";
    Parsed p = parse(text);
    // A '$' line before '>' ends the search for the sequence marker.
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.bpl.error, "NO SEQUENCE MARKER ('>')!");

    text = "skipped\n";
    for (int i = 1; i <= 70; i++) text += (i == 2 ? "not starting with a hash" : "# line " + std::to_string(i)) + "\n";
    text += ">x\nACGU\n$ L\n# a remark in a list is not description\n";
    p = parse(text);
    ASSERT_TRUE(p.ok) << p.bpl.error;
    ASSERT_EQ(p.bpl.description.size(), 60u);
    EXPECT_EQ(p.bpl.description[0], "# line 1\n");
    EXPECT_EQ(p.bpl.description[1], "not starting with a hash\n");
    EXPECT_EQ(p.bpl.description[59], "# line 60\n");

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
         "File 't.bpl', line 4 (list 'L'): the pair 5-99999999999 lies outside the sequence (1..40)."},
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

TEST(ReadBPL, TooManyStemsInALoopIsRefused) {
    std::string text = ">many\n" + std::string(215, 'A') + "\n$ crowded\n";
    for (int h = 0; h < 21; h++) text += std::to_string(h * 10 + 1) + " " + std::to_string(h * 10 + 8) + " 2\n";
    Parsed p = parse(text);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.bpl.error, "File 't.bpl' (list 'crowded'): The exterior loop holds more than 20 stems.");
}

TEST_F(SlotTest, ThreeListsGiveThreeFrames) {
    const std::string path = write_fixture("three.bpl",
                                           "# three lists\n>tri\n" + forty + "\n$ one\n1 40 3\n-10 20\n$ two\n5 15\n$\n");
    compacting_flag = 1;
    ASSERT_EQ(load_BPL_path(0, path), 1);
    ASSERT_EQ(nBPL[0], 3);
    EXPECT_EQ(Frame[0], 0);
    EXPECT_EQ(BPL[0].size(), 3u);
    EXPECT_EQ(Sequence[0], forty);
    EXPECT_EQ(nBases[0], 40);
    EXPECT_EQ(seq_name, "tri");
    EXPECT_EQ(BPL_name[0], "bplr_three");
    EXPECT_EQ(BPL_source_type[0], 2);
    EXPECT_EQ(BPL_source_path[0], path);
    EXPECT_EQ(BPL_description[0], std::vector<std::string>({"# three lists\n"}));
    const char* labels[] = {"one", "two", ""};
    const int npairs[] = {3, 1, 0};
    for (int h = 0; h < 3; h++) {
        const frame_t& f = Model[0][h];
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
    EXPECT_EQ(Model[0][0].ntpairs, 1);
    EXPECT_EQ(Model[0][0].tpairs[1].base5, 10);
    EXPECT_EQ(Model[0][0].nstems, 1);
    // The open list: no stems, no inclusion tree, no stacking.
    EXPECT_EQ(Model[0][2].nstems, 0);
    EXPECT_EQ(Model[0][2].stems[0].nincl, 0);
    EXPECT_EQ(Model[0][2].stems[0].loop.npk, 0);
}

TEST_F(SlotTest, EachFrameIsBuiltAsTheCurrentFrameOfItsSlot) {
    const std::string path = write_fixture("built.bpl", ">b\n" + forty + "\n$ one\n1 40\n$ two\n$ three\n");
    std::vector<int> current;
    hooks::build_3D = [&](frame_t* f) {
        EXPECT_EQ(f, current_frame(0));
        EXPECT_EQ(f->has_2D, 1);
        current.push_back(Frame[0]);
        return 1;
    };
    ASSERT_EQ(load_BPL_path(0, path), 1);
    EXPECT_EQ(current, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(Frame[0], 0);

    // A frame that cannot be built leaves the slot empty.
    delete_model(0);
    int released = 0;
    hooks::frames_released = [&](const frame_t*, int n) { released += n; };
    hooks::build_3D = [&](frame_t* f) { return f->npairs == 0 ? 0 : 1; };
    EXPECT_EQ(load_BPL_path(0, path), 0);
    EXPECT_EQ(nBPL[0], 0);
    EXPECT_EQ(Model[0], nullptr);
    EXPECT_EQ(released, 3);
}

TEST_F(SlotTest, EmptySequenceNameIsNotTheLastFilesName) {
    ASSERT_EQ(load_BPL_path(0, write_fixture("named.bpl", ">first\nACGU\n$\n")), 1);
    ASSERT_EQ(load_BPL_path(1, write_fixture("unnamed.bpl", ">\nACGU\n$\n")), 1);
    EXPECT_EQ(seq_name, "");
    EXPECT_STREQ(Model[1][0].name, "");
    EXPECT_STREQ(Model[0][0].name, "first");
}

TEST_F(SlotTest, TracesTheSlotAndTheName) {
    const std::string path = write_fixture("trace.bpl", ">t\nACGU\n$\n");
    testing::internal::CaptureStderr();
    load_BPL_path(0, path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("lm = 0,interactive_mode_flag = 0\nbpl_file.selected = " + path + "\n", 0), 0u) << err;
}

// A good model in slot 0, then loads that must leave it alone.
TEST_F(SlotTest, WhatSurvivesARefusedLoad) {
    ASSERT_EQ(load_BPL_path(0, write_fixture("keep.bpl", "# kept\n>kept\n" + forty + "\n$ k\n1 40 4\n")), 1);
    const frame_t* model = Model[0];
    interactive_mode_flag = 1;
    std::vector<std::string> messages, questions;
    hooks::message = [&](const std::string& m) { messages.push_back(m); };
    int answer = 0;
    hooks::question = [&](const std::string& q) {
        questions.push_back(q);
        return answer;
    };

    const std::string missing = output_dir() + "/bplr_no_such_file.bpl";
    const std::vector<std::pair<std::string, std::string>> bad = {
        {write_fixture("nolist.bpl", "# new text\n>new\nACGU\n"), "NO BASEPAIR MARKER ('$')!"},
        {write_fixture("noseq.bpl", "# new text\nACGU\n$ L\n"), "NO SEQUENCE MARKER ('>')!"},
        {write_fixture("range.bpl", ">new\nACGU\n$ L\n1 5\n"), ""},
        {missing, "File '" + missing + "' non_existent!"},
        {output_dir(), "File '" + output_dir() + "' non_existent!"},
    };
    for (const auto& [path, text] : bad) {
        messages.clear();
        EXPECT_EQ(load_BPL_path(0, path, 2, path), 0) << path;
        ASSERT_EQ(messages.size(), 1u) << path;
        if (!text.empty()) { EXPECT_EQ(messages[0], text); }
    }
    EXPECT_TRUE(questions.empty());  // a refused file never asks

    // A good file, and the user keeps the model.
    messages.clear();
    const std::string good = write_fixture("other.bpl", "# other\n>other\nACGUACGU\n$ o\n1 8\n");
    EXPECT_EQ(load_BPL_path(0, good, 2, good), 0);
    EXPECT_EQ(questions, std::vector<std::string>({"Model A exists! Replace it?"}));

    EXPECT_EQ(Model[0], model);
    EXPECT_EQ(nBPL[0], 1);
    EXPECT_EQ(Sequence[0], forty);
    EXPECT_EQ(seq_name, "kept");
    EXPECT_EQ(BPL_description[0], std::vector<std::string>({"# kept\n"}));
    EXPECT_STREQ(BPL[0][0].name, "k");
    EXPECT_EQ(BPL_name[0], "bplr_keep");

    // Yes replaces it.
    answer = 1;
    EXPECT_EQ(load_BPL_path(0, good, 2, good), 1);
    EXPECT_EQ(Sequence[0], "ACGUACGU");
    EXPECT_STREQ(Model[0][0].label, "o");
    EXPECT_TRUE(messages.empty());
}

TEST_F(SlotTest, InteractiveLoadShowsTheSlot) {
    interactive_mode_flag = 1;
    std::vector<int> modes, browser, fits2D;
    std::string title_text;
    hooks::set_graphics_mode = [&](int m) { modes.push_back(m); };
    hooks::init_BPLInfoDisplay = [&](int s) { browser.push_back(s); };
    hooks::rescale2D = [&](int w, frame_t*) { fits2D.push_back(w); };
    hooks::set_title = [&](const std::string& t) { title_text = t; };
    std::vector<std::string> questions;
    hooks::question = [&](const std::string& q) {
        questions.push_back(q);
        return 1;
    };
    M3D_name[1] = "old.3dm";
    const std::string dir = output_dir() + "/bplr_tree";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/BPLfiles").c_str(), 0755);
    std::ofstream(dir + "/BPLfiles/two.lists.bpl") << ">two\nGGGAAACCC\n$ a\n1 9 3\n$ b\n";
    bpl_file.directory = dir;
    bpl_file.selected = "two.lists.bpl";
    loading_model = 1;
    load_BPL_file();
    ASSERT_EQ(nBPL[1], 2);
    EXPECT_EQ(BPL_source_type[1], 1);
    EXPECT_EQ(BPL_source_path[1], dir + "/BPLfiles/two.lists.bpl");
    EXPECT_EQ(BPL_name[1], "two");
    EXPECT_EQ(stringB, "ModelB: 'two'(BPL)");
    EXPECT_EQ(title_text, stringA + "            " + stringB + " ");
    EXPECT_EQ(M3D_name[1], "");
    EXPECT_EQ(modes, std::vector<int>({5}));
    EXPECT_EQ(browser, std::vector<int>({1}));
    EXPECT_EQ(fits2D, std::vector<int>({3, 3, 3, 3}));  // by mkpix, then by the loader, per frame

    load_BPL_file();
    EXPECT_EQ(questions, std::vector<std::string>({"Model B exists! Replace it?"}));
    loading_model = 0;
}

TEST_F(SlotTest, ExternalFileIsLinkedIntoTheWorkingTree) {
    interactive_mode_flag = 1;
    hooks::question = [](const std::string&) { return 1; };
    const std::string path = write_fixture("external.bpl", ">ext\nGGGAAACCC\n$\n1 9 3\n");
    const std::string target = "./Strandweave/BPLfiles/bplr_external.bpl";
    unlink(target.c_str());
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_BPL_path(0, path, 2, path), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ln " + path + " " + target + "\n"), std::string::npos) << err;
    struct stat a, b;
    ASSERT_EQ(stat(path.c_str(), &a), 0);
    ASSERT_EQ(stat(target.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    struct stat d;
    ASSERT_EQ(stat("./Strandweave/BPLfiles", &d), 0);
    EXPECT_TRUE(S_ISDIR(d.st_mode));
    EXPECT_EQ(d.st_mode & 0700, 0700u);

    // Loading it again leaves the link alone.
    ASSERT_EQ(load_BPL_path(0, path, 2, path), 1);
    ASSERT_EQ(stat(target.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);

    // The batch mode links nothing.
    unlink(target.c_str());
    interactive_mode_flag = 0;
    delete_model(0);
    ASSERT_EQ(load_BPL_path(0, path), 1);
    EXPECT_NE(stat(target.c_str(), &b), 0);
}

TEST_F(SlotTest, LinkAndFolderRefusals) {
    std::vector<std::string> messages;
    interactive_mode_flag = 1;
    hooks::message = [&](const std::string& m) { messages.push_back(m); };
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
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(linked, 0);
    EXPECT_EQ(err.rfind("Strandweave: ", 0), 0u) << err;
    EXPECT_EQ(messages, std::vector<std::string>({"Error in mk_dirs_BPLfiles()!"}));
}

TEST_F(SlotTest, CopyOfAnExternalFile) {
    const std::string path = write_fixture("copied.bpl", ">c\nACGU\n$\n");
    BPL_source_type[0] = 2;
    BPL_source_path[0] = path;
    const std::string target = "./Strandweave/BPLfiles/bplr_copied.bpl";
    unlink(target.c_str());
    EXPECT_EQ(save_BPLfile_copy(0), 1);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, ">c\nACGU\n$\n");
}

TEST_F(SlotTest, Dumps) {
    ASSERT_EQ(load_BPL_path(0, write_fixture("dump.bpl", ">d\nGGGGGAAAAACCCCC\n$ x\n1 15 2\n")), 1);
    testing::internal::CaptureStderr();
    output_BPL_lists(0);
    output_BPL_frames(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "GGGGGAAAAA\nCCCCC\n$\n1\t15\n2\t14\n"
              ">\nGGGGGAAAAA\nCCCCC\n$\n\t1\t15\n\t2\t14\n");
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

TEST_F(SlotTest, EverySampleLoads) {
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
        ASSERT_EQ(load_BPL_path(0, dir + "/" + n), 1) << n;
        EXPECT_GE(nBPL[0], 1) << n;
        for (int h = 0; h < nBPL[0]; h++) expect_tree_covers_every_stem_once(Model[0][h], n);
        delete_model(0);
    }
}

TEST_F(SlotTest, SampleStructures) {
    const std::string dir = source_dir() + "/samples/BPLfiles/";
    ASSERT_EQ(load_BPL_path(0, dir + "pseudoknot.bpl"), 1);
    {
        const frame_t& f = Model[0][0];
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
    delete_model(0);

    ASSERT_EQ(load_BPL_path(0, dir + "cloverleaf.bpl"), 1);
    EXPECT_EQ(Model[0][0].len, 76);
    EXPECT_EQ(Model[0][0].nstems, 4);
    EXPECT_EQ(Model[0][0].stems[1].nincl, 3);
    delete_model(0);

    ASSERT_EQ(load_BPL_path(0, dir + "interior_bulge.bpl"), 1);
    EXPECT_EQ(Model[0][0].nstems, 1);
    EXPECT_EQ(Model[0][0].stems[1].nregions, 3);
    delete_model(0);

    ASSERT_EQ(load_BPL_path(0, dir + "several_lists.bpl"), 1);
    EXPECT_EQ(nBPL[0], 3);
    EXPECT_EQ(Model[0][0].nstems, 2);
    EXPECT_EQ(Model[0][0].pairs[1].base5, 1);  // the list gives the second hairpin first
    EXPECT_EQ(Model[0][2].npairs, 0);
    delete_model(0);

    ASSERT_EQ(load_BPL_path(0, dir + "tertiary.bpl"), 1);
    EXPECT_EQ(Model[0][0].ntpairs, 4);
    EXPECT_EQ(Model[0][0].tpairs[1].base5, 15);
}

}  // namespace
