// Tecto assemblies: pairing words, TPL files, the build of the sample
// square, refusals that keep the old assembly, tecto model files (layout,
// round trip, damaged files), the tecto PDB file read by gemmi and the
// pairing-word updates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/pdb_writer.h"
#include "model/record_io.h"
#include "model/ui_hooks.h"
#include "modelling/alignment.h"
#include "modelling/model_file_load.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_model_files.h"
#include "modelling/tecto_pdb.h"
#include "modelling/tecto_refine.h"
#include "model/dir_paths.h"
#include "model/pdb_reader.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kSampleTPL = source_dir() + "/samples/TPLfiles";

using changes_t = std::vector<std::pair<int, slot_change>>;
// A load into slot C, index 2, is reported once, however many monomers it brings.
const changes_t loaded_C = {{2, slot_change::loaded}};

// The messages and slot changes reported.
struct Messages {
    // The two references below are bound to members of shown, so shown has to be declared before
    // them.
    test_ui shown;
    std::vector<std::string>& text = shown.messages;
    changes_t& changes = shown.changes;
    // The flag is raised for the lifetime of the object. While it is up, refusals are collected in
    // text; without such an object in scope the tests read them from stderr.
    Messages() {
        interactive_mode_flag = 1;
        shown.record();
    }
    ~Messages() { interactive_mode_flag = 0; }
};

// C1' distance of the template pair.
float template_c1_distance() {
    // Row 0 is the partner's C1' in the frame of the first base. Its length is the distance
    // sought, which takes the first base's C1' to lie at the origin.
    float Q[3][3];
    EXPECT_TRUE(bp_template_partner(Q));
    return std::sqrt(Q[0][0] * Q[0][0] + Q[0][1] * Q[0][1] + Q[0][2] * Q[0][2]);
}

// The arguments follow the order of a pairing word a:b-c:d, monomer then nucleotide, both counted
// from 1, within slot C.
float c1_distance(int a, int b, int c, int d) {
    return dist3(Model[2][a].basepos(0, b), Model[2][c].basepos(0, d));
}

// Flattens the atoms of monomers 1..mono_count into one list, which lets a test compare the whole
// assembly exactly before and after a call. Frame 0 and the end records 0 and len + 1 are left
// out.
std::vector<float> all_atoms() {
    std::vector<float> v;
    for (int k = 1; k <= mono_count; k++) {
        frame_t& f = Model[2][k];
        for (int i = 1; i <= f.len; i++) {
            for (int a = 0; a < f.nucs[i].atom_count; a++) v.insert(v.end(), f.nucs[i].atoms[a].pos, f.nucs[i].atoms[a].pos + 3);
        }
    }
    return v;
}

// A TPL tree of the running test's own (tests run in parallel):
// <dir>/TPLfiles/<name> and the sample monomer in <dir>/3DModels.
std::string tpl_tree() {
    // gtest returns null when no test is running, hence the fallback name.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = output_dir() + "/tecto_tree_" + (t ? t->name() : "none");
    fs::create_directories(dir + "/TPLfiles");
    fs::create_directories(dir + "/3DModels");
    // The folder may remain from an earlier run, and a test may ask for the tree several times, so
    // an existing copy is replaced.
    fs::copy_file(source_dir() + "/samples/3DModels/kiss_hairpin.3dm", dir + "/3DModels/kiss_hairpin.3dm",
                  fs::copy_options::overwrite_existing);
    return dir + "/TPLfiles";
}

// Returns the folder, which the load call needs beside the full path. The stream is a temporary
// that closes at the end of its statement, so the file is complete before it is loaded; binary
// mode keeps the line ends as given.
std::string write_tpl(const std::string& name, const std::string& text) {
    const std::string dir = tpl_tree();
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
    return dir;
}

// Slot C and mono_count are separate globals describing one assembly, so the teardown resets both.
// The interactive flag starts at 0 and is raised where a test creates a Messages object.
class Tecto : public ::testing::Test {
protected:
    void SetUp() override {
        interactive_mode_flag = 0;
        ASSERT_TRUE(ensure_reference_data());
    }
    void TearDown() override {
        delete_model(2);
        mono_count = 0;
    }
    // The sample square in slot C.
    void build_sample() {
        // The last two arguments are the display and apply choices; 0, 1 builds the assembly. An
        // ASSERT failing here leaves build_sample but not the test that called it.
        ASSERT_EQ(load_TPL_path(kSampleTPL + "/kiss_square.tpl", kSampleTPL, "kiss_square.tpl", 0, 1), 1);
        ASSERT_EQ(mono_count, 4);
    }
};

TEST(PairingWords, DecodeTable) {
    struct word_case {
        const char* text;
        int ok, no_align, a, b, c, d;
    };
    // A word a:b-c:d joins nucleotide b of monomer a to nucleotide d of monomer c, so 1:5-2:17
    // gives 1, 5, 2, 17. A leading star sets no_align and leaves the numbers as they are. Zeros
    // are accepted by the decoder, with or without the star.
    const word_case cases[] = {
        {"1:5-2:17", 1, 0, 1, 5, 2, 17},
        {"*1:5-2:17", 1, 1, 1, 5, 2, 17},
        {"12:100-3:4", 1, 0, 12, 100, 3, 4},
        {"*0:0-0:0", 1, 1, 0, 0, 0, 0},
        {"0:0-0:0", 1, 0, 0, 0, 0, 0},
        {"1:5:2:17", 0, 0, 0, 0, 0, 0},   // no '-'
        {"15-2:17", 0, 0, 0, 0, 0, 0},    // no first ':'
        {"1:5-217", 0, 0, 0, 0, 0, 0},    // no second ':'
        {"1:x-2:17", 0, 0, 0, 0, 0, 0},   // not a number
        {"1:5-2:", 0, 0, 0, 0, 0, 0},     // empty d
        {"", 0, 0, 0, 0, 0, 0},
    };
    for (const word_case& c : cases) {
        SCOPED_TRACE(c.text);
        pairing_word w{};
        // The marker -7 cannot come from the words in the table, so finding it after a refusal
        // shows that the output was not written.
        w.mono_a = -7;
        std::string why;
        ASSERT_EQ(decode_pairing_word(c.text, &w, &why), c.ok) << why;
        if (!c.ok) {
            EXPECT_NE(why.find(c.text), std::string::npos) << why;
            EXPECT_EQ(w.mono_a, -7);  // untouched
            continue;
        }
        EXPECT_EQ(w.no_align, c.no_align);
        EXPECT_EQ(w.mono_a, c.a);
        EXPECT_EQ(w.nuc_b, c.b);
        EXPECT_EQ(w.mono_c, c.c);
        EXPECT_EQ(w.nuc_d, c.d);
    }
}

// Only MONO lines count, in order; LF, CRLF and no final newline read alike.
TEST(TplReader, MonoLinesAmongComments) {
    const std::string body =
        "tecto of two\n"
        "MONO 7 one.3dm 3 *0:0-0:0 *0:0-0:0\n"
        "# MONO in a comment is no monomer\n"
        "MONO 9 two.3dm 3 1:7-2:12 0:0-0:0\n";
    std::string crlf;
    for (char ch : body) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // The third text is the body without its last character, the final newline, so its last MONO
    // line ends with the text.
    for (const std::string& text : {body, crlf, body.substr(0, body.size() - 1)}) {
        tpl_contents tpl;
        ASSERT_EQ(read_TPL_text(text, "two.tpl", &tpl), 1) << tpl.error;
        // Entry 0 is unused, so two monomers make a list of three. The ids 7 and 9 are kept as
        // written and do not set the position in the list.
        ASSERT_EQ(tpl.monos.size(), 3u);
        EXPECT_EQ(tpl.monos[1].id, 7);
        EXPECT_STREQ(tpl.monos[1].file, "one.3dm");
        EXPECT_EQ(tpl.monos[1].word1.no_align, 1);
        EXPECT_EQ(tpl.monos[2].id, 9);
        EXPECT_STREQ(tpl.monos[2].file, "two.3dm");
        EXPECT_EQ(tpl.monos[2].group, 3);
        EXPECT_EQ(tpl.monos[2].word1.mono_a, 1);
        EXPECT_EQ(tpl.monos[2].word1.nuc_d, 12);
        // Lines are counted from 1 over the whole text, skipped ones included, so that an error
        // can name the line an editor shows.
        EXPECT_EQ(tpl.line_of[2], 4);
    }
}

TEST(TplReader, BadLinesNameFileAndLine) {
    struct bad_case {
        const char* line;
        const char* says;
    };
    // The long file name has 22 characters, while a record of the saved tecto file gives the name
    // 20 bytes with its NUL. A name with a folder part is refused with the same message.
    const bad_case cases[] = {
        {"MONO 1 a.3dm 1 *0:0-0:0", "two pairing words"},
        {"MONO x a.3dm 1 *0:0-0:0 *0:0-0:0", "id 'x'"},
        {"MONO 1 ../a.3dm 1 *0:0-0:0 *0:0-0:0", "not a plain name"},
        {"MONO 1 a_name_of_twenty_chars 1 *0:0-0:0 *0:0-0:0", "not a plain name"},
        {"MONO 1 a.3dm g *0:0-0:0 *0:0-0:0", "group id 'g'"},
        {"MONO 1 a.3dm 1 1:5:2:17 *0:0-0:0", "lacks a separator"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.line);
        tpl_contents tpl;
        EXPECT_EQ(read_TPL_text(std::string("# head\n") + c.line + "\n", "bad.tpl", &tpl), 0);
        EXPECT_NE(tpl.error.find("TPL file 'bad.tpl', line 2: "), std::string::npos) << tpl.error;
        EXPECT_NE(tpl.error.find(c.says), std::string::npos) << tpl.error;
    }
    tpl_contents tpl;
    // Text without a MONO line is an error too; it concerns the whole file, so the message gives
    // no line number.
    EXPECT_EQ(read_TPL_text("no monomers\n", "none.tpl", &tpl), 0);
    EXPECT_EQ(tpl.error, "TPL file 'none.tpl' holds no MONO line.");
}

// The sample square: 2 on 1 and 4 on 3 by their loops, then the group 3-4
// onto 2 by the tails; every pairing keeps the template's C1'-C1' distance
// at the end, and the monomers do not interpenetrate.
TEST_F(Tecto, SampleSquareIsPaired) {
    // Created before the build, so that the report of the load itself is recorded.
    Messages m;
    build_sample();
    EXPECT_TRUE(m.text.empty());
    // Four monomers take five frames, since entry 0 of the slot is unused; the current frame is
    // then the first monomer.
    EXPECT_EQ(nBPL[2], 5);
    EXPECT_EQ(Frame[2], 1);
    // This distance is the yardstick for each pairing made: an aligned pair must have its C1'
    // atoms as far apart as in the template.
    const float d = template_c1_distance();
    EXPECT_NEAR(c1_distance(1, 6, 2, 8), d, 1e-3f);
    EXPECT_NEAR(c1_distance(3, 6, 4, 8), d, 1e-3f);  // 4 moved with 3
    EXPECT_NEAR(c1_distance(2, 24, 3, 10), d, 1e-3f);
    EXPECT_GT(c1_distance(1, 1, 3, 1), 5.0f);  // 3 no longer where 1 is
    // No chain runs through another: no heavy atoms of two monomers closer
    // than 1.5 A (the paired bases' hydrogen bonds are near 2.9 A).
    EXPECT_EQ(0, interchain_contacts(1.5f));
    // The monomers were paired before slot C changed: one report, the load.
    EXPECT_EQ(m.changes, loaded_C);

    // DISPLAY reads and checks the file and changes nothing.
    const std::vector<float> before = all_atoms();
    // The address is kept as well as the atoms: an unchanged pointer shows that the slot's array
    // was not replaced by an equal one.
    frame_t* const array = Model[2];
    // With display 1 and apply 0 the call still returns 1, but the list of changes must not grow.
    EXPECT_EQ(load_TPL_path(kSampleTPL + "/kiss_square.tpl", kSampleTPL, "kiss_square.tpl", 1, 0), 1);
    EXPECT_EQ(m.changes, loaded_C);
    EXPECT_EQ(Model[2], array);
    EXPECT_EQ(all_atoms(), before);
}

// A group is a run of consecutive records with one group id: monomers 3
// and 4 (group 1) move together, monomer 1 (group 1 too, but not next to
// them) stays.
TEST_F(Tecto, GroupsAreRunsOfConsecutiveRecords) {
    std::vector<float> m1, m3;
    // The two passes differ in the star alone. With it monomer 3 is not aligned, which gives the
    // reference positions; without it nucleotide 6 of monomer 3 is brought to pair with nucleotide
    // 13 of monomer 2.
    for (const char* word : {"*2:13-3:6", "2:13-3:6"}) {
        const std::string dir = write_tpl("runs.tpl", std::string("MONO 1 kiss_hairpin.3dm 1 *0:0-0:0 *0:0-0:0\n"
                                                                  "MONO 2 kiss_hairpin.3dm 2 1:7-2:12 *0:0-0:0\n"
                                                                  "MONO 3 kiss_hairpin.3dm 1 *0:0-0:0 ") +
                                                          word + "\nMONO 4 kiss_hairpin.3dm 1 *0:0-0:0 *0:0-0:0\n");
        ASSERT_EQ(load_TPL_path(dir + "/runs.tpl", dir, "runs.tpl", 0, 1), 1);
        ASSERT_EQ(mono_count, 4);
        // An empty m1 marks the first pass, which stores the reference triads and skips the
        // comparisons.
        if (m1.empty()) {
            m1 = triads_of(&Model[2][1]);
            m3 = triads_of(&Model[2][3]);
            continue;
        }
        EXPECT_EQ(triads_of(&Model[2][1]), m1);
        EXPECT_NE(triads_of(&Model[2][3]), m3);
        // Monomers 3 and 4 come from one file and neither is placed by the words of record 4, so
        // they coincide from the start. Equal positions at nucleotides 1 and 18 show that monomer
        // 4 made the same move as monomer 3.
        EXPECT_NEAR(c1_distance(3, 1, 4, 1), 0.0f, 1e-3f);  // 4 went with 3
        EXPECT_NEAR(c1_distance(3, 18, 4, 18), 0.0f, 1e-3f);
    }
    // After the second pass the pairing that moved the group must hold at the template's distance.
    EXPECT_NEAR(c1_distance(2, 13, 3, 6), template_c1_distance(), 1e-3f);
}

// Every refusal leaves the old assembly as it was.
TEST_F(Tecto, RefusedFilesKeepTheOldAssembly) {
    build_sample();
    // A refusal must keep the same array, not a rebuilt copy of it, so the pointer is compared
    // along with the atoms.
    frame_t* const array = Model[2];
    const std::vector<float> before = all_atoms();
    struct bad_case {
        const char* what;
        std::string text;
        const char* says;
    };
    // A valid first record, so that each fault lies in the second one and is met after some of the
    // file has been read. The count is then 2 and the monomer has 24 nucleotides, which gives the
    // ranges 1..2 and 1..24 in the messages.
    const std::string one = "MONO 1 kiss_hairpin.3dm 1 *0:0-0:0 *0:0-0:0\n";
    const bad_case cases[] = {
        {"missing monomer", one + "MONO 2 absent.3dm 1 1:7-2:12 *0:0-0:0\n", "could not open"},
        {"monomer beyond the count", one + "MONO 2 kiss_hairpin.3dm 1 3:7-2:12 *0:0-0:0\n",
         "names monomer 3, expected 1..2"},
        {"second word beyond the count", one + "MONO 2 kiss_hairpin.3dm 1 *0:0-0:0 1:7-5:1\n",
         "second pairing word of monomer 2 names monomer 5"},
        {"nucleotide beyond the monomer", one + "MONO 2 kiss_hairpin.3dm 1 1:25-2:12 *0:0-0:0\n",
         "nucleotide 25 of monomer 1, expected 1..24"},
        {"missing separator", one + "MONO 2 kiss_hairpin.3dm 1 1:7-2.12 *0:0-0:0\n", "lacks a separator"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = write_tpl("bad.tpl", c.text);
        Messages m;
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_TPL_path(dir + "/bad.tpl", dir, "bad.tpl", 0, 1), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        // The refusal may arrive on stderr or as a message, so both are joined before the search.
        std::string all = err;
        for (const std::string& t : m.text) all += t + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
        EXPECT_EQ(Model[2], array);
        EXPECT_EQ(mono_count, 4);
        EXPECT_EQ(all_atoms(), before);
        EXPECT_TRUE(m.changes.empty());
    }
    // No Messages object is in scope here, so the flag is down and the refusal is read from
    // stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_TPL_path(kSampleTPL + "/none.tpl", kSampleTPL, "none.tpl", 0, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The TPL file none.tpl nonexistent!\n");
    EXPECT_EQ(Model[2], array);
}

// The saved file is the header, the four records and the four 3DM bodies;
// loading it gives back the same table and the same atoms.
TEST_F(Tecto, SaveThenLoadGivesTheSameAssembly) {
    build_sample();
    ASSERT_EQ(save_tecto_array("square"), 1);
    const std::string path = std::string(TECTO_MODELS_DIR) + "/square";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t bodies = 0;
    for (int k = 1; k <= 4; k++) bodies += model_file_size(Model[2][k]);
    // The layout is a header of 56 bytes, one record of 68 bytes for each monomer and then the
    // bodies, so with four monomers the first body begins at 56 + 272 = 328.
    ASSERT_EQ(bytes.size(), 56 + 4 * 68 + bodies);
    // Puts four bytes together with the lowest first, so the check of the file does not depend on
    // the byte order of the machine.
    auto i32 = [&](size_t at) { return int(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24); };
    // Built from a pointer, the string ends at the first NUL, which leaves the name without the
    // padding of its field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "square");
    EXPECT_EQ(i32(52), 4);
    for (int k = 1; k <= 4; k++) {
        // Monomers count from 1 while the records begin right after the header: monomer 1 is at
        // 56, monomer 2 at 124 and monomer 4 at 260.
        const size_t r = 56 + 68 * (k - 1);
        EXPECT_EQ(i32(r), k);                                                          // id
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[r + 4])), "kiss_hairpin.3dm");
        EXPECT_EQ(i32(r + 24), k <= 2 ? 1 : 2);                                        // group
        // In the file a word holds its star flag, then both monomer numbers, then both
        // nucleotides, unlike the a:b-c:d order of the text. The first word starts at r + 28 and
        // the second 20 bytes later at r + 48, which puts its mono_a at r + 52 and its nuc_d at r
        // + 64.
        EXPECT_EQ(bytes[r + 28], mono[k].word1.no_align);
        EXPECT_EQ(i32(r + 32), mono[k].word1.mono_a);
        EXPECT_EQ(i32(r + 36), mono[k].word1.mono_c);
        EXPECT_EQ(i32(r + 40), mono[k].word1.nuc_b);
        EXPECT_EQ(i32(r + 44), mono[k].word1.nuc_d);
        EXPECT_EQ(i32(r + 52), mono[k].word2.mono_a);
        EXPECT_EQ(i32(r + 64), mono[k].word2.nuc_d);
    }
    // The first body begins with the first monomer's frame record.
    EXPECT_EQ(i32(56 + 4 * 68 + 220), Model[2][1].len);

    const std::vector<float> atoms = all_atoms();
    // The records are copied before the assembly is deleted, because the load fills the same
    // global table.
    std::vector<mono_rec> table(mono + 1, mono + 5);
    // Slot and count are emptied so that the checks after the load cannot be met by what was left
    // in memory.
    delete_model(2);
    mono_count = 0;
    Messages m;
    ASSERT_EQ(load_TECTO_path(TECTO_MODELS_DIR, "square"), 1) << (m.text.empty() ? "" : m.text[0]);
    ASSERT_EQ(mono_count, 4);
    EXPECT_EQ(nBPL[2], 5);
    // The four records are compared as raw bytes, which covers the ids, file names, groups and
    // both words at once.
    EXPECT_EQ(std::memcmp(table.data(), mono + 1, 4 * sizeof(mono_rec)), 0);
    EXPECT_STREQ(tecto_hdr.name, "square");
    const std::vector<float> again = all_atoms();
    ASSERT_EQ(again.size(), atoms.size());
    for (size_t i = 0; i < atoms.size(); i++) ASSERT_NEAR(again[i], atoms[i], 1e-4f) << i;
    EXPECT_EQ(m.changes, loaded_C);
}

// Damaged tecto files are refused whole, with the old assembly kept.
TEST_F(Tecto, DamagedFilesAreRefused) {
    build_sample();
    ASSERT_EQ(save_tecto_array("good"), 1);
    // Each damaged file is this good one with a single alteration, so the message expected for it
    // can be traced to that change.
    const std::string good = read_file_text(std::string(TECTO_MODELS_DIR) + "/good");
    frame_t* const array = Model[2];
    // Rewrites the monomer count at offset 52, lowest byte first, and leaves the rest of the file
    // alone.
    auto with_count = [&](int n) {
        std::string s = good;
        for (int b = 0; b < 4; b++) s[52 + b] = static_cast<char>((n >> (8 * b)) & 0xff);
        return s;
    };
    struct damage {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string unterminated = good;
    // Record 2 starts at 124 and its file name at 128. Filling the 20 bytes 128..147 leaves no NUL
    // in the field.
    for (int b = 0; b < 20; b++) unterminated[56 + 68 + 4 + b] = 'x';
    // A NaN x of nucleotide 1's first atom in monomer 2's body.
    std::string nan_atom = good;
    {
        const frame_t& m1 = Model[2][1];
        const frame_t& m2 = Model[2][2];
        // Monomer 2's body follows the header, the four records and the whole body of monomer 1.
        const size_t body2 = 56 + 4 * 68 + model_file_size(m1);
        // The nucleotide records are found by counting back from the end of the body: len + 2
        // records of 5204 bytes, for 0..len + 1, are followed by len + 1 entries of 20 bytes.
        const size_t nucs = body2 + model_file_size(m2) - (m2.len + 2) * 5204 - (m2.len + 1) * 20;
        const float nan = NAN;
        // One record further on is nucleotide 1, and the x of its first atom lies 24 + 8 = 32
        // bytes into that record.
        std::memcpy(&nan_atom[nucs + 5204 + 24 + 8], &nan, 4);
    }
    std::string name_line_end = good, file_line_end = good;
    // One newline goes into the assembly name at the start of the file, the other into the file
    // name of record 2, at 128 + 3 = 131.
    name_line_end[2] = '\n';
    file_line_end[56 + 68 + 4 + 3] = '\n';
    // The says texts also pin down where the reader stops. With a count of 5 the records end at
    // 396 and not 328, so the reading of monomer 1 starts 68 bytes too late. Cutting 100 bytes off
    // the end is noticed in monomer 4, whose body is the last.
    const damage cases[] = {
        {"file name without its end", unterminated, "monomer 2: the 3DM file name is not NUL-terminated"},
        {"line end in the name", name_line_end, "the assembly name holds control characters"},
        {"line end in a file name", file_line_end, "monomer 2: the 3DM file name holds control characters"},
        {"NaN atom", nan_atom, "monomer 2: nucleotide 1: a number that is not finite"},
        {"short header", good.substr(0, 40), "truncated in the header"},
        {"count 0", with_count(0), "monomer count is 0"},
        {"count 500", with_count(500), "monomer count is 500"},
        {"count 5 of 4", with_count(5), "monomer 1: "},  // the fifth record eats the first body
        {"cut in a body", good.substr(0, good.size() - 100), "monomer 4"},
        {"a byte too many", good + "x", "1 bytes after the last monomer"},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::ofstream(std::string(TECTO_MODELS_DIR) + "/damaged", std::ios::binary) << d.bytes;
        Messages m;
        EXPECT_EQ(load_TECTO_path(TECTO_MODELS_DIR, "damaged"), 0);
        // A refused file gives exactly one message, with the path and the reason in it.
        ASSERT_EQ(m.text.size(), 1u);
        EXPECT_NE(m.text[0].find("Bad TECTO model file './Strandweave/Tecto3DModels/damaged'"), std::string::npos)
            << m.text[0];
        EXPECT_NE(m.text[0].find(d.says), std::string::npos) << m.text[0];
        EXPECT_EQ(Model[2], array);
        EXPECT_EQ(mono_count, 4);
        // The header in memory still names the assembly saved before, so a refused file must not
        // overwrite it even when its own header was readable.
        EXPECT_STREQ(tecto_hdr.name, "good");
        EXPECT_TRUE(m.changes.empty());
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_TECTO_path(TECTO_MODELS_DIR, "absent"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The TECTO model file absent nonexistent!\n");
    EXPECT_EQ(Model[2], array);
}

// The three menu choices write one content; gemmi reads every monomer as a
// chain of residues 1..len with the atoms of the frames.
TEST_F(Tecto, PdbFileReadByGemmi) {
    build_sample();
    // Each choice writes a file under its own name, and the texts must be equal byte for byte.
    for (int choice = 0; choice < 3; choice++) ASSERT_EQ(make_pdbFileModelCDEF(choice), 1);
    const std::string text = read_file_text("TECTO.tinker.pdb");
    EXPECT_TRUE(read_file_text("TECTO.msi.pdb") == text);
    EXPECT_TRUE(read_file_text("TECTO.std.pdb") == text);
    int ter = 0, serial = 0;
    std::istringstream lines(text);
    // Serial numbers run on from 1 through all four chains, and a TER line does not use one up. A
    // line that is neither ATOM nor TER fails the test, so the file has no header and no END line.
    for (std::string l; std::getline(lines, l);) {
        if (l == "TER") ter++;
        else if (l.compare(0, 4, "ATOM") == 0) EXPECT_EQ(std::stoi(l.substr(6, 5)), ++serial);
        else ADD_FAILURE() << l;
    }
    EXPECT_EQ(ter, 4);

    std::string dump, err;
    ASSERT_TRUE(gemmi_atom_lines("TECTO.std.pdb", &dump, &err)) << err;
    std::string want;
    // Monomers 1 to 4 become chains A to D, in the order of the table.
    for (int k = 1; k <= 4; k++) want += frame_atom_lines(Model[2][k], char('A' + k - 1));
    // Compared as a condition and not with EXPECT_EQ, so that a failure prints the first 400
    // characters and not two whole atom lists.
    EXPECT_TRUE(dump == want) << dump.substr(0, 400);
}

// The Tinker input of the whole assembly: the tecto PDB file in the Tinker
// choice, pdbxyz run on it, and one Na+ per O2P line appended to its XYZ
// file, whose first line gives the new total.
TEST_F(Tecto, WholeAssemblyTinkerInputGetsItsIons) {
    build_sample();
    job_dir work("tecto_refine");
    // A fake program folder takes the place of Tinker, so the test needs no installation; what it
    // checks is the command issued and the lines added to the XYZ file.
    TINKER_DIR = make_fake_tinker(work.path + "/tk");
    testing::internal::CaptureStderr();
    ASSERT_EQ(refineGlobal3DmodelCDEF(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    int atoms = 0, ions = 0;
    // p and o1p keep the latest P and O1P read. The ion position therefore relies on both standing
    // before the O2P of the same nucleotide in the file.
    float p[3] = {}, o1p[3] = {}, first_ion[3] = {};
    std::istringstream pdb(read_file_text("TECTO.tinker.pdb"));
    for (std::string l; std::getline(pdb, l);) {
        if (l.compare(0, 4, "ATOM") != 0) continue;
        atoms++;
        const std::string name = get_atom_name(l);
        if (name == "P") get_pdb_coords(l, p);
        if (name == "O1P") get_pdb_coords(l, o1p);
        // Each O2P line is counted, but the position is worked out for the first one alone; the
        // increment comes after the comparison, so the test holds just once.
        if (name == "O2P" && ions++ == 0) {
            float o2p[3];
            get_pdb_coords(l, o2p);
            counter_ion_position(p, o1p, o2p, first_ion);
        }
    }
    ASSERT_GT(ions, 0);
    // The command line is echoed to stderr, which shows that pdbxyz was given the file of the
    // Tinker choice and the parameter file.
    EXPECT_NE(err.find(TINKER_DIR + "/bin/pdbxyz TECTO.tinker.pdb " + TINKER_DIR + "/params/amber99.prm\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("ion_cnt = " + std::to_string(ions) + "\n"), std::string::npos) << err;
    std::istringstream xyz(read_file_text("TECTO.tinker.xyz"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(xyz, l);) lines.push_back(l);
    // One heading line, one line for each atom and one for each ion.
    ASSERT_EQ(lines.size(), size_t(1 + atoms + ions));
    char head[16];
    // The heading has to give the total with the ions, not the count of atoms that came from the
    // PDB file.
    std::snprintf(head, sizeof head, "%6d", atoms + ions);
    EXPECT_EQ(lines[0], head);
    char ion[128];
    std::snprintf(ion, sizeof ion, "%6d%5s%12.6f%12.6f%12.6f  2004", atoms + 1, "Na+", first_ion[0], first_ion[1],
                  first_ion[2]);
    EXPECT_EQ(lines[size_t(atoms + 1)], ion);
}

// The file-list entry reads the descriptor and lowers both flags; the
// folder maker refuses a name that is not one path component.
TEST_F(Tecto, FileListEntryAndFolders) {
    // load_TPL_file takes no arguments: the file comes from the tpl_file descriptor and the action
    // from the two global flags, so all of them are set beforehand.
    tpl_file.status = 1;
    tpl_file.directory = kSampleTPL;
    tpl_file.selected = "kiss_square.tpl";
    TPL_display_flag = 0;
    TPL_apply_flag = 1;
    load_TPL_file();
    EXPECT_EQ(mono_count, 4);
    // Both flags must be down again after the call, so that one choice in the list leads to one
    // load.
    EXPECT_EQ(TPL_apply_flag, 0);
    EXPECT_EQ(TPL_display_flag, 0);

    // The folder is made below ./Strandweave, and the name with a parent step is refused with 0.
    EXPECT_EQ(mk_dirs("TPLfiles"), 1);
    EXPECT_TRUE(fs::is_directory("./Strandweave/TPLfiles"));
    EXPECT_EQ(mk_dirs("../TPLfiles"), 0);
    EXPECT_EQ(mk_dirs_Tecto3DModels(), 1);
    EXPECT_TRUE(fs::is_directory(TECTO_MODELS_DIR));
}

// The updates work on the global table directly, so no model is loaded; mono_count is set by hand
// and put back to 0 at the end.
TEST(TectoWords, UpdatesShiftThePairingWords) {
    mono_count = 2;
    // Sets just the nucleotide numbers of both words. The monomer numbers and the star flags keep
    // what they held.
    auto set = [](int k, int b1, int d1, int b2, int d2) {
        mono[k].word1.nuc_b = b1;
        mono[k].word1.nuc_d = d1;
        mono[k].word2.nuc_b = b2;
        mono[k].word2.nuc_d = d2;
    };
    struct update_case {
        const char* what;
        // The lambdas in the table capture nothing, which lets them convert to plain function
        // pointers.
        void (*run)();
        int want[2][4];  // per monomer: word1 b, d, word2 b, d
    };
    // Lengthening stem 1 by one pair moves word1 from 7, 12 to 9, 13: b by two, d by one. A change
    // of stem 2 moves b alone. The inter group update shifts both numbers of word2 by two, 20, 8
    // to 22, 10. The tail update changes the d of word2 by its argument, up for 1 and down for -1.
    // Monomer 1 keeps 0, 5 throughout, as b = 0 marks its word2 as unused.
    const update_case cases[] = {
        {"stem 1 longer", [] { update_MONOintra_group_array(1, 1); }, {{9, 13, 0, 5}, {9, 13, 20, 8}}},
        {"stem 2 shorter", [] { update_MONOintra_group_array(2, -1); }, {{6, 12, 0, 5}, {6, 12, 20, 8}}},
        {"inter longer", [] { update_MONOinter_group_array(1); }, {{7, 12, 0, 5}, {7, 12, 22, 10}}},
        {"tail shorter", [] { update_interGroup_array(1); }, {{7, 12, 0, 5}, {7, 12, 20, 9}}},
        {"tail longer", [] { update_interGroup_array(-1); }, {{7, 12, 0, 5}, {7, 12, 20, 7}}},
    };
    // The updates change the table in place, so each case first restores the starting numbers and
    // its result does not depend on the cases before it.
    for (const update_case& c : cases) {
        SCOPED_TRACE(c.what);
        set(1, 7, 12, 0, 5);   // word2 not in use (b = 0)
        set(2, 7, 12, 20, 8);
        c.run();
        for (int k = 1; k <= 2; k++) {
            const mono_rec& m = mono[k];
            EXPECT_EQ(m.word1.nuc_b, c.want[k - 1][0]) << k;
            EXPECT_EQ(m.word1.nuc_d, c.want[k - 1][1]) << k;
            EXPECT_EQ(m.word2.nuc_b, c.want[k - 1][2]) << k;
            EXPECT_EQ(m.word2.nuc_d, c.want[k - 1][3]) << k;
        }
    }
    mono_count = 0;
}

}  // namespace
