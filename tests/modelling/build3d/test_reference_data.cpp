// Reference nucleotides and templates: the build from the trinucleotide
// files, the binary stores, the load-once rule, and the geometry of the
// residue data in the repository.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "model/dir_paths.h"
#include "model/record_io.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string residue_dir() { return source_dir() + "/data/default/residue.dir"; }

// Holds the file as unsigned bytes, so sizes can be counted and stored records compared with
// image() byte for byte.
std::vector<std::uint8_t> bytes_of(const std::string& path) {
    const std::string s = read_file_text(path);
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// Serialises a record in memory with the same writer as the store. Two records are compared
// through their stored form, so padding in the struct plays no part.
std::vector<std::uint8_t> image(const nuc_rec& n) {
    byte_writer w;
    write_nuc_rec(w, n);
    return w.data();
}

// A private residue directory holding a copy of the repository's input files.
class RefData : public ::testing::Test {
protected:
    // The loader works on globals, so each test points REFNUCDIR at its own folder and saves what
    // it will overwrite. Test name and process id in the folder name keep tests that run in
    // parallel processes apart.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fresh_dir(std::string("refdata.") + info->name() + "." + std::to_string(getpid()));
        // Only the inputs: other processes build the reference files in the
        // repository's folder meanwhile.
        for (const auto& e : fs::directory_iterator(residue_dir())) {
            const std::string n = e.path().filename().string();
            // The length test must come first: for a name shorter than the suffix, n.size() -
            // s.size() wraps round to a huge position and compare() throws.
            const auto ends = [&](const std::string& s) {
                return n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0;
            };
            if (ends("_nuc.pdb") || ends("_biosym") || ends("_amber")) fs::copy_file(e.path(), dir_ / n);
        }
        saved_dir_ = REFNUCDIR;
        REFNUCDIR = dir_.string();
        // A flag of 1, left by an earlier test in the same process, would make load_ref_data
        // return without looking into the private folder. It is therefore cleared here and put
        // back in TearDown.
        saved_flag_ = phetrna_data_flag;
        phetrna_data_flag = 0;
        std::memcpy(saved_refnuc_, refnuc, sizeof saved_refnuc_);
    }
    void TearDown() override {
        REFNUCDIR = saved_dir_;
        phetrna_data_flag = saved_flag_;
        std::memcpy(refnuc, saved_refnuc_, sizeof saved_refnuc_);
        // Gives write permission back first, since a test may have made the folder read-only and
        // its entries could then not be removed.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    std::string saved_dir_;
    int saved_flag_ = 0;
    nuc_rec saved_refnuc_[NREFNUCS];
};

TEST_F(RefData, BuildWritesTheTwelveRecordsAndTheDump) {
    ASSERT_EQ(mk_ref_nucs(), 1);
    // File names come from ref_nuc_name in the index order of refnuc, so a record stored under
    // another form's name shows up in the name check below.
    for (int k = 0; k < NREFNUCS; k++) {
        const auto bytes = bytes_of(path(std::string(ref_nuc_name[k]) + ".refdata"));
        ASSERT_EQ(bytes.size(), 5204u) << ref_nuc_name[k];
        // The form name opens the record and ends in a zero byte, where this string constructor
        // stops; the binary data behind it is not compared.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), ref_nuc_name[k]);
    }
    const std::string dump = read_file_text(path("ref_nucs.ascii"));
    // rfind with position 0 can match at the very start and nowhere else, which makes this a test
    // of the dump's first characters.
    EXPECT_EQ(dump.rfind("\n0: adenine5 31\n \t0: O5' ", 0), 0u) << dump.substr(0, 60);
    EXPECT_NE(dump.find("\n11: uridine3 31\n "), std::string::npos);
    // Every record lists its C1' atom at the origin of its rel coordinates.
    int c1_lines = 0;
    std::istringstream lines(dump);
    for (std::string l; std::getline(lines, l);) {
        if (l.find(": C1' ") != std::string::npos) {
            EXPECT_NE(l.find("C1'    0.000    0.000    0.000"), std::string::npos) << l;
            c1_lines++;
        }
    }
    EXPECT_EQ(c1_lines, 12);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir_)) {
        // The dot after .refdata matters: finished files end in .refdata and do not match, while a
        // name with a further suffix does.
        EXPECT_EQ(e.path().filename().string().find(".refdata."), std::string::npos) << e.path();
    }
}

TEST_F(RefData, StoreThenReadIsByteIdentical) {
    ASSERT_EQ(mk_ref_nucs(), 1);
    ASSERT_EQ(read_ref_nucs(), 1);
    for (int k = 0; k < NREFNUCS; k++) {
        const std::string file = path(std::string(ref_nuc_name[k]) + ".refdata");
        const auto stored = bytes_of(file);
        // The record goes from file to memory and back to bytes. Equality shows that reading drops
        // or alters no stored field.
        EXPECT_EQ(image(refnuc[k]), stored) << ref_nuc_name[k];
        // Writing the record that was read gives the same file again.
        fs::remove(file);
        // The old file has just been removed, so the comparison below can pass only on bytes
        // written by this call.
        ASSERT_EQ(store_ref_nuc(refnuc[k]), 1);
        EXPECT_EQ(bytes_of(file), stored) << ref_nuc_name[k];
    }
    // Fields the build leaves zero are zero in the image.
    const nuc_rec& a = refnuc[1];
    EXPECT_EQ(a.shown, 0);
    EXPECT_EQ(a.axes[0][0], 0.0f);
    // The slot just past the last used atom must be empty, not filled with leftovers, or equal
    // records would give different files.
    EXPECT_EQ(a.atoms[a.atom_count].name[0], '\0');
}

TEST_F(RefData, TemplateFrameValues) {
    ASSERT_EQ(mk_ref_nucs(), 1);
    ASSERT_EQ(read_ref_bp_template(), 1);
    ASSERT_EQ(read_ref_b_template(), 1);
    // In four-byte floats 180 bytes are 45 values, or five blocks of 3x3, and 108 bytes are 27
    // values, or three such blocks.
    EXPECT_EQ(fs::file_size(path("ref_bp_template")), 180u);
    EXPECT_EQ(fs::file_size(path("ref_b_template")), 108u);
    // Rows are triad points, columns x, y, z in the frame of the first base. Its first point is
    // the origin, hence the row of zeros.
    const float want1[3][3] = {{0, 0, 0}, {-0.629f, -2.184f, 0.627f}, {-0.982f, 1.104f, -0.089f}};
    // The partner's first point lies sqrt(1.967² + 10.682²) = 10.86 Å from the origin, the C1'-C1'
    // distance of a pair. The z values are those of want1 with the sign changed, as a half turn
    // about an axis in the xy plane gives.
    const float want2[3][3] = {{1.967f, 10.682f, 0}, {2.157f, 12.946f, -0.627f}, {0.656f, 10.000f, 0.089f}};
    for (int q = 0; q < 3; q++) {
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(ref_bp_template.loc1[q][c], want1[q][c], 0.0015) << q << c;
            EXPECT_NEAR(ref_bp_template.loc2[q][c], want2[q][c], 0.0015) << q << c;
            EXPECT_NEAR(ref_b_template.loc[q][c], want1[q][c], 0.0015) << q << c;
            // Compared exactly, unlike the computed coordinates above: triad2 has to be taken over
            // from bp_template unchanged.
            EXPECT_EQ(ref_bp_template.triad2[q][c], bp_template.triad2[q][c]);
        }
    }
    // Little-endian floats in the order of the record: P0.x first.
    const auto raw = bytes_of(path("ref_bp_template"));
    float first;
    const std::uint8_t le[4] = {raw[0], raw[1], raw[2], raw[3]};
    // Putting the bytes together by hand gives the same value on a host of either byte order. The
    // top byte is widened to unsigned first, because shifting a promoted int of 128 or more by 24
    // would run into the sign bit.
    std::uint32_t u = le[0] | le[1] << 8 | le[2] << 16 | static_cast<std::uint32_t>(le[3]) << 24;
    // Copying the bits is the well-defined way to read an integer's pattern as a float; a pointer
    // cast would break the aliasing rules.
    std::memcpy(&first, &u, 4);
    EXPECT_EQ(first, 6.837f);
}

TEST_F(RefData, LoadOnceBuildsMissingFilesThenReadsNoMore) {
    // Guards the premise of the test: SetUp copies inputs alone, so whatever reference file
    // appears later was built by the load.
    ASSERT_FALSE(fs::exists(path("adenine.refdata")));
    ASSERT_EQ(load_ref_data(), 1);
    EXPECT_EQ(phetrna_data_flag, 1);
    EXPECT_TRUE(fs::exists(path("adenine.refdata")));
    EXPECT_TRUE(fs::exists(path("ref_b_template")));
    EXPECT_STREQ(refnuc[7].form_name, "guanine");
    EXPECT_NEAR(ref_bp_template.loc2[0][1], 10.682f, 0.002);

    // Files changed during the run are not read again.
    std::ofstream(path("guanine.refdata"), std::ios::trunc) << "x";
    // The guanine file now holds a single byte and could not be read as a record. Success here
    // means the set flag ended the call before any file was opened.
    ASSERT_EQ(load_ref_data(), 1);
    EXPECT_STREQ(refnuc[7].form_name, "guanine");

    // Only one missing file is enough to rebuild them all.
    phetrna_data_flag = 0;
    fs::remove(path("ref_bp_template"));
    ASSERT_EQ(load_ref_data(), 1);
    // This file was present but cut to one byte. Its full size shows that the missing pair
    // template led to a rewrite of the existing files too.
    EXPECT_EQ(fs::file_size(path("guanine.refdata")), 5204u);
}

TEST_F(RefData, DamagedFilesAreNamedAndNothingIsReplaced) {
    ASSERT_EQ(mk_ref_nucs(), 1);
    struct Case {
        const char* file;
        int (*reader)();
    };
    // uridine3 is the last of the twelve records, so eleven good ones are read before the failure.
    // Slot 0 must still keep its old content, which requires the reader to fill the table after
    // all files have passed.
    const Case cases[] = {{"uridine3.refdata", read_ref_nucs},
                          {"ref_bp_template", read_ref_bp_template},
                          {"ref_b_template", read_ref_b_template}};
    for (const Case& c : cases) {
        const std::string good = read_file_text(path(c.file));
        // Four bytes short is one float less than the record needs, enough for the size check to
        // refuse the file.
        std::ofstream(path(c.file), std::ios::trunc | std::ios::binary) << good.substr(0, good.size() - 4);
        // A marker no reference file contains: if a failing reader had copied anything into slot
        // 0, the marker would be gone.
        std::strcpy(refnuc[0].form_name, "sentinel");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.reader(), 0) << c.file;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path(c.file)), std::string::npos) << err;
        EXPECT_STREQ(refnuc[0].form_name, "sentinel");
        // Puts the good file back, so that the next case meets one damaged file and the error can
        // name no other.
        std::ofstream(path(c.file), std::ios::trunc | std::ios::binary) << good;
    }
    // Out-of-range atom indices in an otherwise well-sized record.
    auto bytes = bytes_of(path("adenine.refdata"));
    // A form holds at most 50 atoms, with indices 0 to 49, so 60 points outside the atom array.
    // The file keeps its proper size, which leaves the range check as the one thing that can
    // refuse it.
    bytes[4824] = 60;  // triad_atom[0]
    std::ofstream(path("adenine.refdata"), std::ios::trunc | std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read_ref_nucs(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("adenine.refdata"), std::string::npos);
    EXPECT_EQ(load_ref_data(), 0);  // files present but damaged: no silent rebuild
    // A failed load leaves the flag at 0, so a later call tries again instead of taking the table
    // as loaded.
    EXPECT_EQ(phetrna_data_flag, 0);
}

TEST_F(RefData, MissingInputIsNamedAndNothingWritten) {
    fs::remove(path("G_nuc.pdb"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(mk_ref_nucs(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path("G_nuc.pdb")), std::string::npos) << err;
    // adenine5 is first in the table and its own input is intact. Its absence shows that writing
    // starts only after every input has been read.
    EXPECT_FALSE(fs::exists(path("adenine5.refdata")));
    ::testing::internal::CaptureStderr();
    // With no reference files present the loader has to build them, and fails on the same missing
    // input.
    EXPECT_EQ(load_ref_data(), 0);
    ::testing::internal::GetCapturedStderr();
}

TEST_F(RefData, UnwritableFolderUsesTheBuildInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    // Read and execute permission let the inputs be listed and opened, while new files cannot be
    // created: the build succeeds and the store fails.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ::testing::internal::CaptureStderr();
    // A failed write is reported on stderr but does not fail the load, since the table and
    // templates are already complete in memory.
    EXPECT_EQ(load_ref_data(), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not written"), std::string::npos);
    EXPECT_STREQ(refnuc[11].form_name, "uridine3");
    EXPECT_NEAR(ref_b_template.loc[1][1], -2.184f, 0.002);
}

// The older tRNA set: five inner forms (a pseudouridine among them, letter
// P here) read into refnuc[0..4] in file order, with their triad edges.
TEST_F(RefData, PhetrnaSetReadsFiveRecordsWithTheirEdges) {
    // The standard records serve as raw material here: they are copied, relabelled where needed
    // and stored as the older set.
    ASSERT_EQ(mk_ref_nucs(), 1);
    ASSERT_EQ(read_ref_nucs(), 1);
    const fs::path trna = dir_ / "6tna.dir";
    fs::create_directory(trna);
    const std::string saved_trna = TRNADIR;
    TRNADIR = trna.string();
    // Indices into refnuc, which holds three forms per base in the order A, C, G, U, the inner
    // form in the middle. Guanine is 3 * 2 + 1 = 7. The order of the list is the file order
    // expected after reading.
    const int sources[NPHETRNA] = {1, 7, 10, 4, 10};  // adenine guanine uridine cytosine, uridine as psi
    for (int k = 0; k < NPHETRNA; k++) {
        nuc_rec n = refnuc[sources[k]];
        if (k == 4) {
            std::strcpy(n.form_name, "ps_uridine");
            n.base = 'P';
        }
        const auto bytes = image(n);
        std::ofstream(TRNADIR + phetrna_name[k], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const nuc_rec guanine = refnuc[7];
    // Slot 5 is the first one behind the five records to be read, so a reader that ran on would
    // change it.
    const nuc_rec untouched = refnuc[5];

    // A damaged fifth file: named, nothing replaced.
    const std::string psi = TRNADIR + phetrna_name[4];
    const std::string good = read_file_text(psi);
    std::ofstream(psi, std::ios::trunc | std::ios::binary) << good.substr(0, 100);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read_phetrna_data(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(psi), std::string::npos);
    // The first four files are good, and a reader copying as it went would already have put
    // guanine into slot 1. Adenine there shows that the table was left alone.
    EXPECT_STREQ(refnuc[1].form_name, "adenine");
    std::ofstream(psi, std::ios::trunc | std::ios::binary) << good;

    ASSERT_EQ(read_phetrna_data(), 1);
    const char* names[NPHETRNA] = {"adenine", "guanine", "uridine", "cytosine", "ps_uridine"};
    for (int k = 0; k < NPHETRNA; k++) EXPECT_STREQ(refnuc[k].form_name, names[k]);
    EXPECT_EQ(image(refnuc[5]), image(untouched));
    // The call leaves the load-once flag clear, so load_ref_data would still load the standard set
    // over these records.
    EXPECT_EQ(phetrna_data_flag, 0);
    // Edge t runs from triad atom t to t+1: C1'->C4', C4'->N9, N9->C1'.
    const nuc_rec& g = refnuc[1];
    // The edges close a triangle: for t = 2 the index (t + 1) % 3 goes back to 0, which gives
    // N9->C1'.
    for (int t = 0; t < 3; t++) {
        const float* a = guanine.atoms[guanine.triad_atom[t]].pos;
        const float* b = guanine.atoms[guanine.triad_atom[(t + 1) % 3]].pos;
        const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        EXPECT_NEAR(g.edge_len[t], l, 1e-4f) << t;
        // The length derived on reading must also agree with the distance already stored in the
        // record, two separate computations of one value.
        EXPECT_NEAR(g.edge_len[t], guanine.triad_dist[t], 1e-4f) << t;
        for (int c = 0; c < 3; c++) EXPECT_NEAR(g.edge_dir[t][c], d[c] / l, 1e-5f) << t << c;
    }
    TRNADIR = saved_trna;
}

// ---- the trinucleotide reader ----

std::string atom_line(int serial, const char* name, const char* res, int resnum, float x = 1, float y = 2,
                      float z = 3) {
    char buf[128];
    // The widths are minimums, so a long name is written whole and moves the rest to the right. A
    // normal line has 55 characters with its newline; the 12-letter name used below makes 63,
    // still within the buffer.
    std::snprintf(buf, sizeof buf, "ATOM  %5d %-4s %3s  %4d    %8.3f%8.3f%8.3f\n", serial, name, res, resnum, x, y,
                  z);
    return buf;
}

// A residue with the triad atoms and an extra atom; `first` is its P or O5'.
std::string residue(int& serial, const char* first, const char* res, int resnum) {
    // The serial runs on in the caller's variable, four per residue, so the next residues open at
    // 5 and 9. This matters because serial 1 itself starts a record; later residues must start
    // through their P atom.
    std::string s = atom_line(serial++, first, res, resnum);
    s += atom_line(serial++, "C4'", res, resnum, 1, 0, 0);
    s += atom_line(serial++, "C1'", res, resnum, 0, 0, 0);
    s += atom_line(serial++, "N9", res, resnum, 0, 1, 0.2f);
    return s;
}

struct Parsed {
    bool ok;
    std::vector<nuc_rec> recs;
    std::string error;
};

// The file name handed over is a label for messages; the text comes from the string stream.
Parsed parse(const std::string& text, char base = 'A') {
    std::istringstream in(text);
    Parsed p;
    p.ok = parse_ref_trinucleotide(in, "X_nuc.pdb", base, p.recs, p.error);
    return p;
}

TEST(RefTrinucleotide, FormsFromResidueNumbers) {
    struct Case {
        int nums[3];
        const char* forms[3];
    };
    // The residue number picks the form, not the place in the file: 1 gives the 5' form, 3 the 3'
    // form and any other number here the inner one. Thus 4, 2, 1 ends with adenine5 although that
    // residue stands last.
    const Case cases[] = {{{1, 2, 3}, {"adenine5", "adenine", "adenine3"}},
                          {{1, 7, 3}, {"adenine5", "adenine", "adenine3"}},
                          {{4, 2, 1}, {"adenine", "adenine", "adenine5"}}};
    for (const Case& c : cases) {
        int serial = 1;
        std::string text = residue(serial, "O5'", "A", c.nums[0]);
        text += residue(serial, "P", "A", c.nums[1]);
        text += residue(serial, "P", "A", c.nums[2]);
        const Parsed p = parse(text + "TER\n");
        ASSERT_TRUE(p.ok) << p.error;
        ASSERT_EQ(p.recs.size(), 3u);
        for (int k = 0; k < 3; k++) {
            EXPECT_STREQ(p.recs[k].form_name, c.forms[k]);
            EXPECT_EQ(p.recs[k].base, 'A');
            EXPECT_EQ(p.recs[k].atom_count, 4);
        }
    }
}

TEST(RefTrinucleotide, SerialOneStartsWithoutClosing) {
    // Serial 1 again after two atoms: the record is relabelled and keeps
    // collecting atoms; a P atom with another serial closes it.
    std::string text = atom_line(1, "O5'", "A", 1) + atom_line(2, "C1'", "A", 1) + atom_line(1, "C4'", "A", 2);
    text += atom_line(4, "P", "A", 3) + atom_line(5, "C1'", "A", 3);
    const Parsed p = parse(text + "TER\n");
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.recs.size(), 2u);
    // O5', C1' and the C4' with the repeated serial 1 all end up in the first record.
    EXPECT_EQ(p.recs[0].atom_count, 3);
    // The third atom carries residue number 2, so the label changes from the 5' form to the inner
    // one.
    EXPECT_STREQ(p.recs[0].form_name, "adenine");
    EXPECT_STREQ(p.recs[1].form_name, "adenine3");
    // The P that closes the old record is the first atom of the new one and must not be lost or
    // counted in the old.
    EXPECT_STREQ(p.recs[1].atoms[0].name, "P");

    // A file that opens with a P atom (serial not 1) makes no empty record.
    const Parsed q = parse(atom_line(7, "P", "A", 2) + atom_line(8, "C1'", "A", 2) + "TER\n");
    ASSERT_TRUE(q.ok) << q.error;
    // Closing on P while nothing has been collected must add no record: one residue with its two
    // atoms is all that comes out.
    ASSERT_EQ(q.recs.size(), 1u);
    EXPECT_EQ(q.recs[0].atom_count, 2);
}

TEST(RefTrinucleotide, LineEnds) {
    int serial = 1;
    std::string text = residue(serial, "O5'", "A", 1);
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Two variants: carriage returns on every line, and a final TER with no line end behind it.
    for (const std::string& t : {crlf + "TER\r\n", text + "TER"}) {
        const Parsed p = parse(t);
        ASSERT_TRUE(p.ok) << p.error;
        ASSERT_EQ(p.recs.size(), 1u);
        EXPECT_STREQ(p.recs[0].atoms[3].name, "N9");
        // The z coordinate is the last field of its line, where a carriage return would stick to
        // the number.
        EXPECT_FLOAT_EQ(p.recs[0].atoms[3].pos[2], 0.2f);
    }
}

TEST(RefTrinucleotide, MalformedInputIsRefusedWithItsLine) {
    int s = 1;
    std::string three = residue(s, "O5'", "A", 1);
    three += residue(s, "P", "A", 2);
    three += residue(s, "P", "A", 3);
    const std::string fourth = residue(s, "P", "A", 3);
    std::string many = atom_line(1, "O5'", "A", 1);
    for (int i = 2; i <= 51; i++) many += atom_line(i, "C2", "A", 1);
    struct Case {
        std::string text;
        char base;
        const char* message;
    };
    // Each text has one thing wrong, so the message is known in advance. The short atom line lacks
    // its z; the one with a B has a letter where the residue number is read, since fields are
    // split at blanks and no chain column is allowed for.
    const Case cases[] = {
        {three + fourth + "TER\n", 'A', "line 13: more than three residues"},
        {many + "TER\n", 'A', "line 51: more than 50 atoms in residue 1"},
        {atom_line(1, "O5'", "X", 1) + "TER\n", 'A', "line 1: residue 'X' is not A, C, G or U"},
        {atom_line(1, "O5'", "G", 1) + "TER\n", 'A', "line 1: residue 'G' in the file of A"},
        {three, 'A', "X_nuc.pdb: no TER line"},
        {atom_line(1, "O5'", "A", 1) + "ATOM 2 C5' A 1 1.0 2.0\nTER\n", 'A', "line 2: expected an atom line"},
        {atom_line(1, "O5'", "A", 1) + "ATOM 2 C5' A B 1 1.0 2.0 3.0\nTER\n", 'A', "line 2: expected"},
        {atom_line(2, "C5'", "A", 1) + "TER\n", 'A', "line 1: atom before the first residue"},
        {atom_line(1, "O5'", "A", 1) + atom_line(2, "VERYLONGNAME", "A", 1) + "TER\n", 'A',
         "line 2: atom name 'VERYLONGNAME' is longer than 7"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.text, c.base);
        EXPECT_FALSE(p.ok) << c.message;
        // The expected text is searched for inside the error, so the message may carry more around
        // it.
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
        EXPECT_NE(p.error.find("X_nuc.pdb"), std::string::npos) << p.error;
    }
}

TEST(RefTrinucleotide, FinishFindsTriadRingsAndRoles) {
    // N1 and N9 are both present, so the choice of the third triad atom has to come from the base
    // letter. The shuffled order makes sure that atoms are found by name and not by position.
    const char* names[] = {"P", "C1'", "C4'", "N1", "N9", "C2'", "C3'", "O4'", "C6", "C5", "C4", "N3", "C2"};
    nuc_rec n{};
    n.base = 'U';
    std::strcpy(n.form_name, "uridine");
    n.atom_count = 13;
    for (int a = 0; a < 13; a++) {
        std::strcpy(n.atoms[a].name, names[a]);
        // Made-up coordinates that keep the triad off a straight line: atoms 1, 2 and 3 lie at
        // (1,1,1), (2,4,2) and (3,2,0), so a frame can be built on them.
        n.atoms[a].pos[0] = static_cast<float>(a);
        n.atoms[a].pos[1] = static_cast<float>(a * a % 7);
        n.atoms[a].pos[2] = static_cast<float>(a % 3);
    }
    std::string err;
    ASSERT_TRUE(finish_ref_nuc(n, err)) << err;
    EXPECT_EQ(n.triad_atom[0], 1);
    EXPECT_EQ(n.triad_atom[1], 2);
    EXPECT_EQ(n.triad_atom[2], 3);  // N1 for a pyrimidine
    EXPECT_EQ(n.sugar_ring[4], 7);
    const short ring[6] = {10, 11, 12, 3, 8, 9};  // C4 N3 C2 N1 C6 C5
    for (int k = 0; k < 6; k++) EXPECT_EQ(n.base_ring[k], ring[k]) << k;
    // A pyrimidine ring fills six entries; the next one stays zero.
    EXPECT_EQ(n.base_ring[6], 0);
    EXPECT_EQ(n.role[ROLE_P], 0);
    EXPECT_EQ(n.role[13], 4);  // N9
    EXPECT_EQ(n.backbone[5], 6);  // C3'
    // Atom 1 is the C1', the origin of the local frame, so its local x is exactly zero.
    EXPECT_EQ(n.atoms[1].loc[0], 0.0f);

    n.base = 'G';  // a purine needs its N9
    // N9 becomes NX. The N1 is still there, so the call would succeed if a purine were allowed to
    // fall back on it.
    n.atoms[4].name[1] = 'X';
    EXPECT_FALSE(finish_ref_nuc(n, err));
    EXPECT_NE(err.find("no N9 atom"), std::string::npos) << err;
}

// ---- the residue data of the repository ----

struct V3 {
    double x, y, z;
};
// Moves a point k base pairs along the helix: 32.7 degrees about z and 2.81 Å up per step. Eleven
// steps make 359.7 degrees, almost a full turn, and rise 30.91 Å; k = 0 leaves the point in place.
V3 screw(V3 p, int k) {
    const double t = k * 32.7 * M_PI / 180;
    return {p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t), p.z + 2.81 * k};
}
// A half turn about the x axis, which takes a base onto its partner's place. Turning z round makes
// the second strand run the opposite way.
V3 dyad(V3 p) { return {p.x, -p.y, -p.z}; }
V3 v3(const float* f) { return {f[0], f[1], f[2]}; }
double dist(V3 a, V3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// Reads the repository's own file, not a private copy. Failures are recorded with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::vector<nuc_rec> parse_file(char base) {
    const std::string name = std::string(1, base) + "_nuc.pdb";
    std::ifstream in(residue_dir() + "/" + name);
    std::vector<nuc_rec> recs;
    std::string err;
    EXPECT_TRUE(parse_ref_trinucleotide(in, name, base, recs, err)) << err;
    for (nuc_rec& r : recs) EXPECT_TRUE(finish_ref_nuc(r, err)) << err;
    return recs;
}

TEST(ResidueData, TriadsOnTheBuiltInTriads) {
    for (char b : {'A', 'C', 'G', 'U'}) {
        const auto recs = parse_file(b);
        ASSERT_EQ(recs.size(), 3u);
        for (int r = 0; r < 3; r++) {
            for (int k = 0; k < 3; k++) {
                // The first residue sits on A_triad, the second on U_triad itself (r - 1 = 0
                // steps), and the third one step further on.
                const V3 want = r == 0 ? v3(A_triad.p[k]) : screw(v3(U_triad.p[k]), r - 1);
                const V3 got = v3(recs[r].atoms[recs[r].triad_atom[k]].pos);
                EXPECT_LT(dist(got, want), 0.01) << b << " residue " << r + 1 << " triad point " << k;
            }
        }
        // U_triad is one screw step after A_triad.
        for (int k = 0; k < 3; k++) EXPECT_LT(dist(screw(v3(A_triad.p[k]), 1), v3(U_triad.p[k])), 0.002);
    }
}

class Built : public RefData {
protected:
    void SetUp() override {
        // Has to come first: it redirects REFNUCDIR and clears the flag, without which the load
        // would work on the shared folder or do nothing.
        RefData::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so tests of this fixture can
        // rely on a filled table.
        ASSERT_EQ(load_ref_data(), 1);
    }
};

TEST_F(Built, AtomOrderOfTheForms) {
    for (int b = 0; b < 4; b++) {
        // Index 3 * b + f holds form f of base b: 5' end, inner, 3' end, with the bases in the
        // order A, C, G, U.
        const nuc_rec& five = refnuc[3 * b];
        const nuc_rec& inner = refnuc[3 * b + 1];
        const nuc_rec& three = refnuc[3 * b + 2];
        // Inner and 3'-end forms open with the phosphate; the 5'-end form
        // has none and carries the O5' hydrogen H5'.
        for (const nuc_rec* n : {&inner, &three}) {
            EXPECT_STREQ(n->atoms[0].name, "P");
            EXPECT_STREQ(n->atoms[1].name, "O1P");
            EXPECT_STREQ(n->atoms[2].name, "O2P");
        }
        EXPECT_EQ(atom_role("P"), 0);
        // The role of P is 0 and an unfilled role entry is 0 as well, so a form without phosphate
        // still yields an atom here, the first one. Code that needs the P has to compare the name.
        EXPECT_STRNE(five.atoms[five.role[ROLE_P]].name, "P");
        EXPECT_STREQ(five.atoms[five.role[27]].name, "H5'");
        // O3' at index 4 in the forms that can end a chain segment.
        EXPECT_STREQ(five.atoms[4].name, "O3'");
        EXPECT_STREQ(inner.atoms[4].name, "O3'");
        EXPECT_STREQ(three.atoms[three.atom_count - 1].name, "HO3'");
        EXPECT_EQ(three.atom_count, inner.atom_count + 1);
        // The 5' form loses P, O1P and O2P and gains H5': -3 + 1 = -2.
        EXPECT_EQ(five.atom_count, inner.atom_count - 2);
        for (const nuc_rec* n : {&five, &inner, &three}) {
            EXPECT_STREQ(n->atoms[n->triad_atom[0]].name, "C1'");
            EXPECT_STREQ(n->atoms[n->triad_atom[1]].name, "C4'");
            EXPECT_STREQ(n->atoms[n->triad_atom[2]].name, b == 0 || b == 2 ? "N9" : "N1");
            EXPECT_STREQ(n->atoms[n->backbone[4]].name, "O3'");
            EXPECT_STREQ(n->atoms[n->sugar_ring[4]].name, "O4'");
            // Every atom has a role, and each role entry names its atom.
            for (int a = 0; a < n->atom_count; a++) {
                const int r = atom_role(n->atoms[a].name);
                ASSERT_GE(r, 0) << n->atoms[a].name;
                // The way back from role to index also proves that no two atoms of a form share a
                // role, as the later one would have displaced the earlier.
                EXPECT_EQ(n->role[r], a);
            }
        }
    }
}

// Places a copy of a reference form on a triad.
nuc_rec placed(const nuc_rec& ref, const V3 triad[3]) {
    nuc_rec n = ref;
    for (int k = 0; k < 3; k++) {
        float* p = n.atoms[n.triad_atom[k]].pos;
        p[0] = static_cast<float>(triad[k].x), p[1] = static_cast<float>(triad[k].y), p[2] = static_cast<float>(triad[k].z);
    }
    // So far the three triad atoms alone have moved. This call brings the remaining atoms into
    // line with them, so it must follow the loop.
    xupdate_nuc(n);
    return n;
}

// Works for names with a leading digit too, such as 1H2', and no heavy atom name contains an H.
bool hydrogen(const char* name) { return std::strchr(name, 'H') != nullptr; }

TEST_F(Built, DuplexOfTenPairs) {
    const std::map<char, char> partner = {{'A', 'U'}, {'U', 'A'}, {'G', 'C'}, {'C', 'G'}};
    // Two duplexes that together hold every dinucleotide step.
    for (const std::string seq : {"AACAGAUCCG", "CCGCUGGUUA"}) {
        const int n = static_cast<int>(seq.size());
        std::vector<nuc_rec> s1, s2;  // s2[j] pairs with s1[j]
        for (int j = 0; j < n; j++) {
            V3 t1[3], t2[3];
            for (int k = 0; k < 3; k++) {
                t1[k] = screw(v3(A_triad.p[k]), j);
                // The dyad has to be applied before the screw. This puts the partner at the height
                // of pair j; the other order would reverse the climb and place it at step -j.
                t2[k] = screw(dyad(v3(A_triad.p[k])), j);
            }
            s1.push_back(placed(refnuc[ref_form_index(seq[j], j + 1, n)], t1));
            // Strand 2 runs 5' to 3' from the partner of the last base.
            s2.push_back(placed(refnuc[ref_form_index(partner.at(seq[j]), n - j, n)], t2));
        }
        auto atom = [](const nuc_rec& r, int role) { return v3(r.atoms[r.role[role]].pos); };
        // Stopping at n - 2 keeps both indices valid and also ensures that each residue asked for
        // its P has one: s1[j + 1] and s2[j] are not the 5' ends of their strands.
        for (int j = 0; j + 1 < n; j++) {
            const double l1 = dist(atom(s1[j], ROLE_O3), atom(s1[j + 1], ROLE_P));
            // Strand 2 runs the other way, so its O3' belongs to the residue with the higher index
            // and the P to the lower.
            const double l2 = dist(atom(s2[j + 1], ROLE_O3), atom(s2[j], ROLE_P));
            EXPECT_GE(l1, 1.55) << seq << " " << j;
            EXPECT_LE(l1, 1.65) << seq << " " << j;
            EXPECT_GE(l2, 1.55) << seq << " " << j;
            EXPECT_LE(l2, 1.65) << seq << " " << j;
        }
        // Watson-Crick donor-acceptor distances (roles: N1 12, N3 14, N2 15,
        // O2 16, N4 17, O4 18, N6 19, O6 21).
        const std::map<char, std::vector<std::pair<int, int>>> hb = {
            {'A', {{19, 18}, {12, 14}}}, {'U', {{18, 19}, {14, 12}}},
            {'G', {{21, 17}, {12, 14}, {15, 16}}}, {'C', {{17, 21}, {14, 12}, {16, 15}}}};
        for (int j = 0; j < n; j++) {
            // The first role belongs to the strand 1 base and the second to its partner, which is
            // why every pair is listed from both sides: A has N6-O4 and U has O4-N6.
            for (const auto& [a, b] : hb.at(seq[j])) {
                const double d = dist(atom(s1[j], a), atom(s2[j], b));
                EXPECT_GE(d, 2.6) << seq << " pair " << j + 1;
                EXPECT_LE(d, 3.4) << seq << " pair " << j + 1;
            }
        }
        // No heavy atoms of two residues closer than 2.5 Å unless bonded: the
        // O3'-P link, and the atom pairs two bonds apart across it (O3' with
        // the next O5', O1P, O2P; C3' with the next P).
        struct Res {
            // Points into s1 and s2, which must not grow while the list is in use.
            const nuc_rec* r;
            int strand, pos;
        };
        std::vector<Res> all;
        // The position counts along the chain, so strand 2 is numbered backwards: its pair index n
        // - 1 is position 0.
        for (int j = 0; j < n; j++) all.push_back({&s1[j], 0, j}), all.push_back({&s2[j], 1, n - 1 - j});
        // Not symmetric: a must come from the earlier residue of the link and b from the later
        // one.
        auto across_link = [](const char* a, const char* b) {
            const std::string x = a, y = b;
            return (x == "O3'" && (y == "P" || y == "O5'" || y == "O1P" || y == "O2P")) || (x == "C3'" && y == "P");
        };
        double closest = 99;
        for (size_t p = 0; p < all.size(); p++) {
            // Takes each of the 190 pairs among 20 residues once. Atoms within one residue are not
            // compared, since bonded neighbours there are closer than the limit.
            for (size_t q = p + 1; q < all.size(); q++) {
                const Res* a = &all[p];
                const Res* b = &all[q];
                // Puts the earlier residue of a strand first, the order that both the test for a
                // link and across_link depend on. Strand 2 enters the list in reverse, so its
                // pairs need the swap.
                if (a->strand == b->strand && b->pos < a->pos) std::swap(a, b);
                const bool linked = a->strand == b->strand && b->pos == a->pos + 1;
                for (int i = 0; i < a->r->atom_count; i++) {
                    const atom_rec& x = a->r->atoms[i];
                    if (hydrogen(x.name)) continue;
                    for (int k = 0; k < b->r->atom_count; k++) {
                        const atom_rec& y = b->r->atoms[k];
                        // The exception holds for directly linked residues alone; the same atom
                        // names in any other two residues still have to keep their distance.
                        if (hydrogen(y.name) || (linked && across_link(x.name, y.name))) continue;
                        const double d = dist(v3(x.pos), v3(y.pos));
                        closest = std::min(closest, d);
                        EXPECT_GE(d, 2.5) << seq << " " << x.name << "/" << y.name;
                    }
                }
            }
        }
        EXPECT_GT(closest, 2.5);
    }
}

// Second word of each line, up to the next blank (the residue template form).
std::vector<std::string> template_names(const std::string& file) {
    std::vector<std::string> names;
    std::istringstream in(read_file_text(residue_dir() + "/" + file));
    for (std::string l; std::getline(in, l);) {
        // Steps over the first word and the blanks on either side of it, so i ends at the start of
        // the atom name. A line thus needs two words with a blank after the second.
        size_t i = l.find_first_not_of(' ');
        i = l.find(' ', i);
        i = l.find_first_not_of(' ', i);
        const size_t e = l.find(' ', i);
        EXPECT_NE(e, std::string::npos) << file << ": no blank after the atom name";
        names.push_back(l.substr(i, e - i));
    }
    return names;
}

TEST_F(Built, ResidueTemplatesMatchTheReferenceForms) {
    // Template forms A5, A, A3, G5, G, G3, U5, U, U3, C5, C, C3.
    const char letters[4] = {'A', 'G', 'U', 'C'};
    // The template letters run A, G, U, C but refnuc runs A, C, G, U, so this gives the first
    // index of each base. G3 has b = 1 and f = 2 and is compared with refnuc[6 + 2], the 3' form
    // of guanine.
    const int ref_base[4] = {0, 6, 9, 3};
    const char* suffix[3] = {"5", "", "3"};
    const std::vector<std::pair<std::string, std::string>> hydrogen_table = {
        {"H5'", "H5T"}, {"HO2'", "2HO'"}, {"H2'", "1H2'"}, {"HO3'", "H3T"}};
    for (int b = 0; b < 4; b++) {
        for (int f = 0; f < 3; f++) {
            const std::string stem = std::string(1, letters[b]) + suffix[f];
            const auto biosym = template_names(stem + "_biosym");
            const auto amber = template_names(stem + "_amber");
            const nuc_rec& ref = refnuc[ref_base[b] + f];
            ASSERT_EQ(static_cast<int>(biosym.size()), ref.atom_count) << stem;
            // Names are compared position by position, so the order of atoms in the template has
            // to match as well.
            for (int a = 0; a < ref.atom_count; a++) EXPECT_EQ(biosym[a], ref.atoms[a].name) << stem;
            // Every name links to the other naming's list, hydrogens through
            // the hydrogen table, as the conversion table is built.
            ASSERT_EQ(amber.size(), biosym.size()) << stem;
            // Both directions are tried, as a name could be found one way while the other list
            // holds an atom with no counterpart.
            for (int naming = 0; naming < 2; naming++) {
                const auto& from = naming == 0 ? biosym : amber;
                const auto& to = naming == 0 ? amber : biosym;
                for (const std::string& name : from) {
                    std::string look = name;
                    if (name.find('H') != std::string::npos) {
                        for (const auto& [bio, amb] : hydrogen_table) {
                            // Reads the table from the side of the current naming: HO2' is looked
                            // up as 2HO' in the amber list, and 2HO' as HO2' in the biosym one. A
                            // hydrogen not in the table keeps its own name.
                            if ((naming == 0 ? bio : amb) == name) look = naming == 0 ? amb : bio;
                        }
                    }
                    EXPECT_NE(std::find(to.begin(), to.end(), look), to.end()) << stem << " " << name;
                }
            }
        }
    }
}

TEST(ResidueData, GeneratorRemakesTheCommittedFiles) {
    const std::string tool = build_dir() + "/make_residue_data";
    // The generator is a separate program that may not have been built, in which case the test is
    // skipped and not failed.
    if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "make_residue_data not built";
    const std::string out = output_dir() + "/residue_data." + std::to_string(getpid());
    // Files left by an earlier run under the same process id would be compared and counted too.
    fs::remove_all(out);
    std::string log;
    ASSERT_EQ(run_capture(tool + " " + out, nullptr, &log), 0) << log;
    int compared = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(read_file_text(e.path().string()), read_file_text(residue_dir() + "/" + name)) << name;
        compared++;
    }
    // Four trinucleotide files plus twelve forms in two namings: 4 + 12 * 2 = 28. Without the
    // count, an empty output folder would pass, because the loop would have nothing to compare.
    EXPECT_EQ(compared, 28);
    fs::remove_all(out);
}

}  // namespace
