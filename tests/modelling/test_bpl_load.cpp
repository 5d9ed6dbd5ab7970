// The BPL slot load as one transaction: what a load puts into the slot and
// its tables, the one report to the program, the link of an external file
// made after the swap, and a file failing at each stage (read, check, 2D
// layout, 3D build, No to the question) leaving the slot, the globals and the
// working tree as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "modelling/build3d/reference_data.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using changes_t = std::vector<std::pair<int, slot_change>>;

const std::string forty = "GGGAAACCCUGGGAAACCCUGGGAAACCCUGGGAAACCCU";  // 40 letters

class BplLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        old_cwd = fs::current_path();
        dir = fresh_dir(std::string("bpl_load/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::current_path(dir);
        for (int s = 0; s < NSLOTS; s++) delete_model(s);
        stringA.clear();
        stringB.clear();
        interactive_mode_flag = 1;
        shown.record();
    }
    void TearDown() override {
        interactive_mode_flag = 0;
        // The lists and names of a slot outlive its frames: a later test of
        // slot B would name its files after them.
        for (int s = 0; s < NSLOTS; s++) reset_slot(s);
        fs::current_path(old_cwd);
    }
    // A file of the test's folder, by its full path.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    }
    int load(int slot, const std::string& path) {
        testing::internal::CaptureStderr();
        const int r = load_BPL_path(slot, path, 2, path);
        testing::internal::GetCapturedStderr();
        return r;
    }
    fs::path old_cwd;
    std::string dir;
    test_ui shown;
};

TEST_F(BplLoad, ThreeListsFillTheSlotAndItsTables) {
    const std::string path = write("three.lists.bpl",
                                   "# three lists\n>tri\n" + forty + "\n$ one\n1 40 3\n-10 20\n$ two\n5 15\n$\n");
    M3D_name[0] = "old.3dm";
    ASSERT_EQ(load(0, path), 1);
    ASSERT_EQ(nBPL[0], 3);
    EXPECT_EQ(Frame[0], 0);
    EXPECT_EQ(BPL[0].size(), 3u);
    EXPECT_EQ(Sequence[0], forty);
    EXPECT_EQ(nBases[0], 40);
    EXPECT_EQ(seq_name, "tri");
    EXPECT_EQ(BPL_name[0], "three");
    EXPECT_EQ(BPL_source_type[0], 2);
    EXPECT_EQ(BPL_source_path[0], path);
    EXPECT_EQ(BPL_description[0], std::vector<std::string>({"# three lists\n"}));
    EXPECT_EQ(M3D_name[0], "");
    EXPECT_EQ(stringA, "ModelA: 'three'(BPL)");
    EXPECT_EQ(title, stringA + "            " + stringB + " ");
    EXPECT_EQ(model_source[0], slot_source::bpl);
    for (int h = 0; h < 3; h++) {
        EXPECT_EQ(Model[0][h].has_2D, 1) << h;
        EXPECT_EQ(Model[0][h].has_3D, 1) << h;
    }
    EXPECT_STREQ(Model[0][1].label, "two");
    // The program is told once, after the swap.
    EXPECT_EQ(shown.changes, (changes_t{{0, slot_change::loaded}}));
    EXPECT_TRUE(shown.questions.empty());

    // An external file is linked into the working tree after the swap;
    // loading it again (after Yes) leaves the link alone.
    const std::string target = "./Strandweave/BPLfiles/three.lists.bpl";
    struct stat from, to;
    ASSERT_EQ(stat(path.c_str(), &from), 0);
    ASSERT_EQ(stat(target.c_str(), &to), 0);
    EXPECT_EQ(from.st_ino, to.st_ino);
    ASSERT_EQ(load(0, path), 1);
    EXPECT_EQ(shown.questions, std::vector<std::string>{"Model A exists! Replace it?"});
    ASSERT_EQ(stat(target.c_str(), &to), 0);
    EXPECT_EQ(from.st_ino, to.st_ino);

    // The batch mode links nothing.
    interactive_mode_flag = 0;
    fs::remove(target);
    ASSERT_EQ(load(1, path), 1);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(BplLoad, TracesTheSlotAndTheName) {
    const std::string path = write("trace.bpl", ">t\nACGU\n$\n");
    testing::internal::CaptureStderr();
    load_BPL_path(1, path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("lm = 1,interactive_mode_flag = 1\nbpl_file.selected = " + path + "\n", 0), 0u) << err;
}

TEST_F(BplLoad, ListedFileOfASlotB) {
    fs::create_directories(dir + "/tree/BPLfiles");
    std::ofstream(dir + "/tree/BPLfiles/two.lists.bpl") << ">two\nGGGAAACCC\n$ a\n1 9 3\n$ b\n";
    bpl_file.directory = dir + "/tree";
    bpl_file.selected = "two.lists.bpl";
    loading_model = 1;
    testing::internal::CaptureStderr();
    load_BPL_file();
    testing::internal::GetCapturedStderr();
    loading_model = 0;
    ASSERT_EQ(nBPL[1], 2);
    EXPECT_EQ(BPL_source_type[1], 1);
    EXPECT_EQ(BPL_source_path[1], dir + "/tree/BPLfiles/two.lists.bpl");
    EXPECT_EQ(BPL_name[1], "two");
    EXPECT_EQ(stringB, "ModelB: 'two'(BPL)");
    EXPECT_EQ(shown.changes, (changes_t{{1, slot_change::loaded}}));
    EXPECT_FALSE(fs::exists("Strandweave"));  // a listed file is not linked
}

// A good model in slot A, then files that fail at each stage of the load.
TEST_F(BplLoad, AFailureAtAnyStageLeavesEverythingAsItWas) {
    ASSERT_EQ(load(0, write("kept.bpl", "# kept\n>kept\n" + forty + "\n$ k\n1 40 4\n")), 1);
    fs::remove_all("Strandweave");
    const frame_t* model = Model[0];
    const std::string kept_title = stringA, kept_whole_title = title;
    shown.changes.clear();

    struct stage {
        const char* what;
        std::string text;  // empty: no file
        int answer;
        std::string message;
    };
    const stage stages[] = {
        {"read: no file", "", 1, "non_existent!"},
        {"read: no list", "# new text\n>new\nACGU\n", 1, "NO BASEPAIR MARKER ('$')!"},
        {"check: a pair outside the sequence", "# new text\n>new\nACGUACGU\n$ L\n1 12\n", 1,
         "the pair 1-12 lies outside the sequence (1..8)."},
        // The 2D build cannot fail for a file the reader accepts (crossing
        // stems it cannot place are kept as tertiary pairs): a failure of
        // the build is the 3D stage below.
        {"3D build", "# new text\n>new\nGGGAAACCC\n$ L\n1 9 3\n", 1, "reference"},
        {"no to the question", "# new text\n>new\nGGGAAACCC\n$ L\n1 9 3\n", 0, ""},
    };
    for (const stage& s : stages) {
        SCOPED_TRACE(s.what);
        const std::string path = s.text.empty() ? dir + "/absent.bpl" : write("new.bpl", s.text);
        shown.messages.clear();
        shown.questions.clear();
        shown.answer = s.answer;
        const bool build_fails = std::string(s.what) == "3D build";
        // The 3D build fails when the reference nucleotides cannot be read.
        const std::string refnucdir = REFNUCDIR;
        if (build_fails) {
            REFNUCDIR = dir + "/no_residues";
            phetrna_data_flag = 0;
        }
        const int loaded = load(0, path);
        if (build_fails) {
            REFNUCDIR = refnucdir;
            phetrna_data_flag = 1;
        }
        EXPECT_EQ(loaded, 0);
        if (!s.message.empty()) {
            ASSERT_FALSE(shown.messages.empty());
            EXPECT_NE(shown.messages[0].find(s.message), std::string::npos) << shown.messages[0];
        } else {
            EXPECT_TRUE(shown.messages.empty());
        }
        // Only a file read, checked and built whole leads to the question.
        EXPECT_EQ(shown.questions.size(), s.answer == 0 ? 1u : 0u);

        EXPECT_EQ(Model[0], model);
        EXPECT_EQ(nBPL[0], 1);
        EXPECT_STREQ(Model[0][0].label, "k");
        EXPECT_EQ(Model[0][0].has_3D, 1);
        EXPECT_EQ(Sequence[0], forty);
        EXPECT_EQ(nBases[0], 40);
        EXPECT_EQ(seq_name, "kept");
        ASSERT_EQ(BPL[0].size(), 1u);
        EXPECT_STREQ(BPL[0][0].name, "k");
        EXPECT_EQ(BPL_name[0], "kept");
        EXPECT_EQ(BPL_source_path[0], dir + "/kept.bpl");
        EXPECT_EQ(BPL_description[0], std::vector<std::string>({"# kept\n"}));
        EXPECT_EQ(stringA, kept_title);
        EXPECT_EQ(title, kept_whole_title);
        EXPECT_TRUE(shown.changes.empty());
        EXPECT_FALSE(fs::exists("Strandweave"));  // nothing linked into the working tree
    }
}

}  // namespace

// A pseudoknot whose second stem fills its partner's hairpin loop (no base at
// either join) cannot be docked within reach: the load keeps the partner,
// the stem of fewer pairs, as tertiary pairs, says so once, and builds the
// rest. One of no base at both joins that docks is loaded whole, its joins
// closed. A pair closing one or two bases is kept as a tertiary pair the
// same way; its stem keeps the rest. So is a crossing stem of a single pair.
TEST_F(BplLoad, PairsTheBuildCannotPlaceAreKeptAsTertiaryPairs) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<int, int>> pairs, tertiary;
        std::vector<std::string> messages;
    } const cases[] = {
        {"filled loop", "# filled loop\n>f\nGGCGGACUCGCCAAAAAAAGAGUCCAAA\n$ pk\n1 12 3\n4 25 6\n",
         {{4, 25}, {5, 24}, {6, 23}, {7, 22}, {8, 21}, {9, 20}},
         {{1, 12}, {2, 11}, {3, 10}},
         {"pairs 1-12 (3 pairs) kept as tertiary contacts: pseudoknot not placed"}},
        {"one-base hairpin", "# one base\n>h\nAAGGGCAGCCCAA\n$ h\n3 11 3\n6 8 1\n",
         {{3, 11}, {4, 10}, {5, 9}},
         {{6, 8}},
         {"pairs 6-8 (1 pair) kept as tertiary contacts: hairpin loop too short"}},
        // Nor do two bases reach across their pair.
        {"two-base hairpin", "# two bases\n>h\nAAGGGCAAGCCCAA\n$ h\n3 12 4\n",
         {{3, 12}, {4, 11}, {5, 10}},
         {{6, 9}},
         {"pairs 6-9 (1 pair) kept as tertiary contacts: hairpin loop too short"}},
        // Docked on the partner's 5' strand, its join closed.
        {"docks", "# docks\n>d\nGCGGGACCCCGCAAAAAGGUCAAA\n$ pk\n1 12 4\n5 21 4\n",
         {{1, 12}, {2, 11}, {3, 10}, {4, 9}, {5, 21}, {6, 20}, {7, 19}, {8, 18}},
         {},
         {}},
        // A crossing stem of one pair has no helix to dock: kept as a
        // tertiary pair, as two pairs are built.
        {"lone crossing pair", "# lone\n>l\nGGGGGAAAAAAAAAGAAAAAAAAAAUCCCCCAAAAACAAA\n$ pk\n1 30 5\n15 36 1\n",
         {{1, 30}, {2, 29}, {3, 28}, {4, 27}, {5, 26}},
         {{15, 36}},
         {"pairs 15-36 (1 pair) kept as tertiary contacts: lone crossing pair"}},
        {"two crossing pairs", "# two\n>t\nGGGGGAAAAAAAAGGAAAAAAAAAAUCCCCCAAAACCAAA\n$ pk\n1 30 5\n14 37 2\n",
         {{1, 30}, {2, 29}, {3, 28}, {4, 27}, {5, 26}, {14, 37}, {15, 36}},
         {},
         {}},
        {"lone pair before its partner", "# first\n>p\nAGAAAAAAAAGGGGAAAAUAAAAAACCCCAAAAAA\n$ pk\n2 19 1\n11 29 4\n",
         {{11, 29}, {12, 28}, {13, 27}, {14, 26}},
         {{2, 19}},
         {"pairs 2-19 (1 pair) kept as tertiary contacts: lone crossing pair"}},
        {"two lone pairs", "# both\n>b\nGAAAGAAAACAAAACAAAAA\n$ pk\n1 10 1\n5 15 1\n",
         {{1, 10}},
         {{5, 15}},
         {"pairs 5-15 (1 pair) kept as tertiary contacts: lone crossing pair"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.messages.clear();
        ASSERT_EQ(load(0, write("pk.bpl", c.text)), 1);
        const frame_t& f = Model[0][0];
        std::vector<std::pair<int, int>> pairs, tertiary;
        for (int k = 1; k <= f.npairs; k++) pairs.push_back({f.pairs[k].base5, f.pairs[k].base3});
        for (int k = 1; k <= f.ntpairs; k++) tertiary.push_back({f.tpairs[k].base5, f.tpairs[k].base3});
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(tertiary, c.tertiary);
        EXPECT_EQ(shown.messages, c.messages);
        EXPECT_EQ(f.has_2D, 1);
        EXPECT_EQ(f.has_3D, 1);
    }
}
