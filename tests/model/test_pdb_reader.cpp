// PDB field readers, one chain read into residues, residue-to-nucleotide
// matching, the sequence comparison, a write-convert-read round trip and the
// PDB store of the working tree.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "pdb_fixtures.h"
#include "support/test_support.h"

namespace {

// Reads PDB columns, groups ATOM lines into residues, fits residues to reference nucleotides,
// compares sequences, and files PDB files in a store by link or copy. read_pdb_chain turns text
// into residues and fill_nuc_from_residue then moves one residue's positions into a nucleotide
// that already holds the right form; the round trip puts the writer and the converter in front of
// these two. The store tests depend on the current directory and on the globals pdbfile_type and
// BPL_source_*, so each runs in a temporary folder, and the fixture clears the source entries and
// returns to the old directory.
TEST(PdbFields, TableOfFieldReaders) {
    //                1         2         3         4         5
    //       123456789012345678901234567890123456789012345678901234
    const std::string full = "ATOM  12345 1H5' RGUxB1234A   -12.345 100.250   0.001";
    const std::string plain = "ATOM     17  C1'   G A   3       1.500  -2.250   3.125";
    const std::string shrt = "ATOM      5  P     C";  // ends at column 20
    // The first line fills columns 21 and 27 with x and A, which must not leak into the residue
    // name, chain or number: 1234, not 1234A. RGU gives G because R in column 18 is no base letter
    // and column 19 comes next. The short line lacks the later columns and gives number 0 and a
    // blank chain.
    const struct {
        const std::string* line;
        int atom_no, res_no;
        char chain;
        const char *atom, *res;
        char base;
    } cases[] = {
        {&full, 12345, 1234, 'B', "1H5'", "RGU", 'G'},
        {&plain, 17, 3, 'A', "C1'", "G", 'G'},
        {&shrt, 5, 0, ' ', "P", "C", 'C'},
    };
    for (const auto& c : cases) {
        const std::string& l = *c.line;
        EXPECT_EQ(get_atom_no(l), c.atom_no) << l;
        EXPECT_EQ(get_res_no(l), c.res_no) << l;
        EXPECT_EQ(get_chain(l), c.chain) << l;
        EXPECT_EQ(get_atom_name(l), c.atom) << l;
        EXPECT_EQ(get_residue_name(l), c.res) << l;
        EXPECT_EQ(get_base_char(l), c.base) << l;
    }
    float xyz[3];
    get_pdb_coords(full, xyz);
    EXPECT_FLOAT_EQ(xyz[0], -12.345f);
    EXPECT_FLOAT_EQ(xyz[1], 100.25f);
    EXPECT_FLOAT_EQ(xyz[2], 0.001f);
    // pdb_field is shared and still shows the columns of the line read before, so these checks
    // come before the short line is read. The length is passed because the field is compared as a
    // fixed number of columns.
    EXPECT_EQ(std::string(pdb_field[7].text, 1), "A");  // insertion code column 27
    EXPECT_EQ(std::string(pdb_field[0].text, 4), "ATOM");
    EXPECT_STREQ(pdb_field[10].description, "Z orthogonal coordinate");
    get_pdb_coords(shrt, xyz);  // blank fields read as 0
    EXPECT_EQ(xyz[0], 0.0f);
    EXPECT_TRUE(pdb_coords_checked(plain, xyz));
    // The checked reader refuses the blank fields that get_pdb_coords has just taken as 0, so
    // missing coordinates cannot pass as an atom at the origin.
    EXPECT_FALSE(pdb_coords_checked(shrt, xyz));
    std::string bad = plain;
    // Offset 30 is column 31, where x starts. Replacing exactly eight characters leaves y and z in
    // their columns.
    bad.replace(30, 8, "     nan");
    EXPECT_FALSE(pdb_coords_checked(bad, xyz));
    bad.replace(30, 8, "  1.2.3 ");
    EXPECT_FALSE(pdb_coords_checked(bad, xyz));
    // Eight columns hold numbers no model holds.
    bad.replace(30, 8, "-9223372");
    EXPECT_FALSE(pdb_coords_checked(bad, xyz));
    // Large but still accepted: the limit lies between 999999 and the 9223372 refused above.
    bad.replace(30, 8, " 999999.");
    EXPECT_TRUE(pdb_coords_checked(bad, xyz));
    // Base letters by column order 18, 19, 20; none gives 0.
    EXPECT_EQ(get_base_char("ATOM      1  P    URA A   1"), 'U');
    // Neither D nor T is a base letter here, so no column gives a match.
    EXPECT_EQ(get_base_char("ATOM      1  P     DT A   1"), 0);
    EXPECT_FALSE(is_atom_record("HETATM    1"));
    EXPECT_TRUE(is_atom_record("ATOM"));
}

// The name needs its own leading blank, as none is added. Only x can be chosen, and passing NAN
// prints "nan" in its column for the refusal test.
std::string line(int serial, const char* name, const char* res, char chain, int res_no, float x = 1) {
    char buf[100];
    std::snprintf(buf, sizeof buf, "ATOM  %5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f\n", serial, name, res,
                  chain, res_no, x, 2.0f, 3.0f);
    return buf;
}

TEST(PdbChain, ResiduesByNumberChangeOnly) {
    // Residue 5 twice in a row is one residue; 5 after 6 starts another one.
    const std::string text = "HEADER x\n" + line(1, " P", "  G", 'A', 5) + line(2, " C1'", "  G", 'A', 5) +
                             "TER\n" + line(3, " P", "  C", 'A', 6) + line(4, " P", "  A", 'A', 5);
    pdb_chain_text chain;
    std::string err;
    ASSERT_TRUE(read_pdb_chain(text, "t.pdb", &chain, &err)) << err;
    // The numbers run 5, 5, 6, 5. Each change starts a residue, so the last 5 is not merged with
    // the first, and the TER in between does not stop the reading.
    ASSERT_EQ(chain.residues.size(), 3u);
    EXPECT_EQ(chain.residues[0].atoms.size(), 2u);
    EXPECT_EQ(chain.residues[0].line_no, 2);
    EXPECT_EQ(chain.residues[1].base, 'C');
    EXPECT_EQ(chain.residues[2].res_no, 5);
    EXPECT_EQ(chain.chain, 'A');
}

TEST(PdbChain, Refusals) {
    std::string many;
    // The same atom name 51 times: the reader stops at the count, and repeated names are a matter
    // for fill_nuc_from_residue.
    for (int k = 1; k <= 51; k++) many += line(k, " C1'", "  G", 'A', 1);
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"two chains", line(1, " P", "  G", 'A', 1) + line(2, " P", "  G", 'B', 2),
         "PDB file not acceptable.\nNumber of chains > 1.\nFile 't.pdb', line 2."},
        {"no base letter", line(1, " P", "  G", 'A', 1) + line(2, " P", "  T", 'A', 2),
         "Residue 2 'T' is not one of A, C, G, U.\nFile 't.pdb', line 2."},
        {"more than 50 atoms", many, "more than 50 atoms.\nFile 't.pdb', line 51."},
        {"no atom records", "HETATM    1 Na+\n", "No ATOM records in 't.pdb'"},
        {"bad coordinates", line(1, " P", "  G", 'A', 1, NAN), "not numbers.\nFile 't.pdb', line 1."},
    };
    for (const auto& c : cases) {
        pdb_chain_text chain;
        // A marker that no case would produce, so a refused read that wrote to the output would
        // show.
        chain.chain = 'Z';
        std::string err;
        EXPECT_FALSE(read_pdb_chain(c.text, "t.pdb", &chain, &err)) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(chain.chain, 'Z') << c.what;  // the output is left alone
    }
}

// A residue of the fixture form G (inner) with given names.
pdb_residue residue_of(const std::vector<std::string>& names) {
    pdb_residue r{4, 'G', 10, {}, "G"};
    for (size_t a = 0; a < names.size(); a++)
        r.atoms.push_back({names[a], {float(a), 0.5f, -1.0f}, int(a) + 1, 10 + int(a)});
    return r;
}

TEST(PdbChain, ResidueAtomsMatchTheForm) {
    // References come in threes per base in the order A, C, G, U, and within a base as 5', inner,
    // 3'. Inner G is 2 * 3 + 1 = 7.
    const nuc_rec ref = fixture_refs()[7];  // guanine
    std::vector<std::string> names = fixture_atom_names('G', 1);
    std::reverse(names.begin(), names.end());  // any order
    nuc_rec nuc = ref;
    std::string err;
    ASSERT_TRUE(fill_nuc_from_residue(&nuc, residue_of(names), 2, "r.pdb", &err)) << err;
    for (size_t a = 0; a < names.size(); a++) {
        int idx = 0;
        while (std::string(nuc.atoms[idx].name) != names[a]) idx++;
        // x holds the atom's place in the reversed input, so this fails if atoms are matched by
        // order and not by name.
        EXPECT_EQ(nuc.atoms[idx].pos[0], float(a)) << names[a];
    }
    // The four names a reader takes as others.
    std::vector<std::string> alt = fixture_atom_names('G', 1);
    for (std::string& n : alt) n = n == "HO2'" ? "2HO'" : n == "H2'" ? "1H2'" : n;
    nuc = ref;
    EXPECT_TRUE(fill_nuc_from_residue(&nuc, residue_of(alt), 2, "r.pdb", &err)) << err;
    EXPECT_EQ(pdb_reader_atom_name("HO2"), "HO2'");
    EXPECT_EQ(pdb_reader_atom_name("HO3"), "HO3'");

    std::vector<std::string> starred = fixture_atom_names('G', 1), dup = starred, extra = starred,
                             missing = starred;
    starred[4] = "C5*";  // the writer's form: not a BIOSYM name
    // Overwrites one name with its neighbour, so the number of atoms stays right and only a check
    // for repeats can catch it.
    dup[4] = dup[5];
    // HO3' belongs to the 3' form, which the inner form in ref is not.
    extra.push_back("HO3'");
    missing.pop_back();
    const struct {
        const char* what;
        std::vector<std::string> names;
        const char* message;
    } cases[] = {
        {"'*' name", starred, "read_pdb error: nuc=G,atom_no=5,aname=C5*,nname=C5*,nuc_cnt=2\nFile 'r.pdb', line 14."},
        {"an atom twice", dup, "twice in residue 4"},
        {"an atom the form lacks", extra, "aname=HO3'"},
        {"an atom missing", missing, "lacks atoms of guanine: O3'.\nFile 'r.pdb', line 10."},
    };
    for (const auto& c : cases) {
        nuc = ref;
        EXPECT_FALSE(fill_nuc_from_residue(&nuc, residue_of(c.names), 2, "r.pdb", &err)) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        // Compares the whole record, so positions copied before the bad atom was met would show
        // too.
        EXPECT_EQ(std::memcmp(&nuc, &ref, sizeof nuc), 0) << c.what;  // untouched
    }
}

TEST(PdbChain, SamePrimarySequence) {
    frame_t f;
    make_fixture_frame(&f, "GAC");
    pdb_chain_text chain;
    for (char b : std::string("GAC")) chain.residues.push_back({1, b, 1, {}, std::string(1, b)});
    message_capture cap;
    EXPECT_EQ(same_primary_sequence(chain, &f), 1);
    chain.residues[1].base = 'U';
    EXPECT_EQ(same_primary_sequence(chain, &f), 0);
    ASSERT_EQ(cap.messages.size(), 1u);
    // The message counts residues from 0, so residue 1 is the second one. The model's base comes
    // first, then the chain's. A single message also shows that the equal comparison before it
    // said nothing.
    EXPECT_EQ(cap.messages[0], ":Unequal bases (A U) at residue 1");
}

// A model written as a standard file, converted and read back gives the
// model's atoms back to 0.001 Å (the file's three decimals).
TEST(PdbChain, WriteConvertReadRoundTrip) {
    frame_t f;
    make_fixture_frame(&f, "GACUUAG");
    const std::string path = output_dir() + "/roundtrip.std.pdb";
    const color_segment_rec all{1, 7, {}, {}, {}};
    ASSERT_EQ(mk_biosym_pdb_file(path, &f, &all, 1, 2), 1);
    std::string biosym;
    testing::internal::CaptureStderr();
    // This step is needed because the writer uses names such as C1*, which fill_nuc_from_residue
    // refuses; the conversion brings back the BIOSYM names.
    ASSERT_EQ(pdb_file_to_biosym_text(PDB_STANDARD, path, fixture_refs().data(), &biosym), 1);
    testing::internal::GetCapturedStderr();
    pdb_chain_text chain;
    std::string err;
    ASSERT_TRUE(read_pdb_chain(biosym, path, &chain, &err)) << err;
    ASSERT_EQ(chain.residues.size(), 7u);
    for (int k = 1; k <= 7; k++) {
        const char want = f.sequence[k - 1];
        EXPECT_EQ(chain.residues[k - 1].base, want);
        const int b = static_cast<int>(std::string("ACGU").find(want));
        // Picks the form by place in the chain. G at k = 1 gives 2 * 3 + 0 = 6, A at k = 2 gives
        // 1, and G at k = 7 gives 8. A wrong form would be refused for missing or extra atoms.
        nuc_rec nuc = fixture_refs()[b * 3 + (k == 1 ? 0 : k == 7 ? 2 : 1)];
        ASSERT_TRUE(fill_nuc_from_residue(&nuc, chain.residues[k - 1], k, path, &err)) << err;
        for (int a = 0; a < nuc.atom_count; a++)
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(nuc.atoms[a].pos[c], f.nucs[k].atoms[a].pos[c], 0.001)
                    << k << " " << nuc.atoms[a].name;
    }
}

// The PDB store in a working tree of its own.
class PdbStore : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        old = cwd;
        std::string tmpl = output_dir() + "/store.XXXXXX";
        // mkdtemp replaces the X characters in the string itself, so dir may be taken from it only
        // afterwards.
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
        // The store's paths start with "./", so the current directory decides where the store is
        // made.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // Later tests in the same process may use relative paths and need the old directory back.
        EXPECT_EQ(chdir(old.c_str()), 0);
        BPL_source_type[0] = 0;
        BPL_source_path[0].clear();
    }
    std::string old, dir;
};

TEST_F(PdbStore, LinkPointsAtTheAbsoluteSource) {
    pdbfile_type = PDB_STANDARD;
    mkdir("elsewhere", 0755);
    write_text("elsewhere/model.pdb", "ATOM\n");
    // Type 2 marks an external file; with type 1 the store refuses, as the next test shows.
    BPL_source_type[0] = 2;
    BPL_source_path[0] = "elsewhere/model.pdb";  // typed relative to the current directory
    save_PDBfile_link(0);
    EXPECT_EQ(pdb_dir_path(), "./Strandweave/PDBfiles/standard");
    // readlink adds no terminating zero. The zeroed buffer and the size less one make sure that
    // the string ends.
    char target[PATH_MAX] = {};
    ASSERT_GT(readlink("Strandweave/PDBfiles/standard/model.pdb", target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), dir + "/elsewhere/model.pdb");
    // The link stays valid from another current directory.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(read_file_text(dir + "/Strandweave/PDBfiles/standard/model.pdb"), "ATOM\n");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // A second link of the same name replaces the first.
    save_PDBfile_link(0);
    EXPECT_EQ(read_file_text("Strandweave/PDBfiles/standard/model.pdb"), "ATOM\n");
    struct stat st;
    ASSERT_EQ(stat("Strandweave/PDBfiles", &st), 0);
    // Only the owner's bits are compared, because the umask may take away those of group and
    // others.
    EXPECT_EQ(st.st_mode & 0700, 0700u);
}

TEST_F(PdbStore, CopyAndRefusals) {
    message_capture cap;
    pdbfile_type = PDB_TINKER;
    BPL_source_type[0] = 1;
    save_PDBfile_link(0);
    save_PDBfile_copy(0);
    ASSERT_EQ(cap.messages.size(), 2u);
    EXPECT_EQ(cap.messages[0], "The Model A PDBfile is not EXTERNAL.");
    write_text("x.pdb", "ATOM 1\n");
    BPL_source_type[0] = 2;
    BPL_source_path[0] = dir + "/x.pdb";
    save_PDBfile_copy(0);
    EXPECT_EQ(read_file_text("Strandweave/PDBfiles/tinker/x.pdb"), "ATOM 1\n");
    // A file where a folder of the store belongs: the folder cannot be made.
    pdbfile_type = PDB_AMBER;
    // An empty file takes the folder's name. The source is still the valid x.pdb, so the failure
    // can only come from the folder.
    write_text("Strandweave/PDBfiles/amber", "");
    testing::internal::CaptureStderr();
    save_PDBfile_copy(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("./Strandweave/PDBfiles/amber:"),
              std::string::npos);
    EXPECT_EQ(cap.messages.back(), "Error in mk_dirs_PDBfiles()!");
}

// A typed outside file is hard-linked under its base name into a folder of
// the store; a missing file or a path without a file name is refused.
TEST_F(PdbStore, TypedFileIsHardLinkedIntoTheEntryFolder) {
    message_capture cap;
    const std::string folder = mk_pdb_entry_folder("mine");
    ASSERT_EQ(folder, "./Strandweave/PDBfiles/mine");
    mkdir("elsewhere", 0755);
    write_text("elsewhere/model.pdb", "ATOM\n");
    ASSERT_EQ(link_pdbFile("elsewhere/model.pdb", folder), 1);
    struct stat a, b;
    ASSERT_EQ(stat("elsewhere/model.pdb", &a), 0);
    ASSERT_EQ(stat("Strandweave/PDBfiles/mine/model.pdb", &b), 0);
    // The same inode number means that both paths lead to one file and nothing was copied.
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_TRUE(cap.messages.empty());
    // The second path ends in a slash, which leaves an empty base name to store under.
    const std::pair<const char*, const char*> refused[] = {
        {"elsewhere/none.pdb", "File 'elsewhere/none.pdb' NON-EXISTENT!"},
        {"elsewhere/", "Cannot store 'elsewhere/': no file name."},
    };
    for (const auto& [typed, message] : refused) {
        EXPECT_EQ(link_pdbFile(typed, folder), 0) << typed;
        EXPECT_EQ(cap.messages.back(), message);
    }
    // The same name again: the first link is kept and the failure said.
    EXPECT_EQ(link_pdbFile("elsewhere/model.pdb", folder), 0);
    EXPECT_NE(cap.messages.back().find("Cannot link './Strandweave/PDBfiles/mine/model.pdb'"), std::string::npos);
}

}  // namespace
