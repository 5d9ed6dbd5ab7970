// Atom-name maps, the conversion table from residue templates, and the
// tinker, standard and AMBER converters on small two-residue files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "model/file_io.h"
#include "model/dir_paths.h"
#include "model/pdb_convert.h"
#include "model/pdb_reader.h"
#include "pdb_fixtures.h"
#include "support/test_support.h"

namespace {

// Renames atoms and residues, builds the table that links two atom namings of a residue form, and
// converts whole PDB texts to BIOSYM names. The converter inputs are made here: input_text renames
// the reference atoms for one flavour and gives them coordinates computed from their place,
// convert runs the conversion, converted_atoms parses the output, and expect_residue checks it
// residue by residue through a shared cursor. The table tests work on the global residue array and
// on REFNUCDIR, which their fixture points at a folder of its own and then sets back.
TEST(PdbNames, FlavourMapsAndHydrogens) {
    // H2' gets a leading 1 in tinker and AMBER names but not in standard ones. 1H4 becomes H41 in
    // AMBER only, its digit moving from front to back, and C1' is the same in all three.
    const struct {
        const char* biosym;
        const char *tinker, *standard, *amber;
    } cases[] = {
        {"H2'", "1H2'", "H2'", "1H2'"}, {"HO2'", "2HO'", "2HO'", "2HO'"},
        {"H5'", "H5T", "H5T", "H5T"},   {"HO3'", "H3T", "H3T", "H3T"},
        {"1H4", "1H4", "1H4", "H41"},   {"2H2", "2H2", "2H2", "H22"},
        {"1H6", "1H6", "1H6", "H61"},   {"C1'", "C1'", "C1'", "C1'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get_new_name_tinker(c.biosym), c.tinker) << c.biosym;
        EXPECT_EQ(get_new_name_standard(c.biosym), c.standard) << c.biosym;
        EXPECT_EQ(get_new_name_amber(c.biosym), c.amber) << c.biosym;
    }
    // Naming 0 turns H5' into H5T and naming 1 turns it back. A name already in the wanted form
    // (H5T with 0) and one that has no other form (H8) must come out unchanged.
    const struct {
        const char* in;
        int naming;
        const char* out;
    } renames[] = {{"H5'", 0, "H5T"}, {"H5T", 1, "H5'"}, {"H5T", 0, "H5T"},
                   {"H2'", 0, "1H2'"}, {"1H2'", 1, "H2'"}, {"H8", 0, "H8"}};
    for (const auto& r : renames) {
        // rename_hydrogen edits the string in place, so it works on a copy and the table row stays
        // usable in the failure text.
        std::string n = r.in;
        rename_hydrogen(&n, r.naming);
        EXPECT_EQ(n, r.out) << r.in << " naming " << r.naming;
    }
    // The hydrogen may stand behind a digit: 2HO' counts as one although its first character is 2.
    EXPECT_EQ(hydrogen_test("2HO'"), 1);
    EXPECT_EQ(hydrogen_test("O2'"), 0);
    std::string a = "C1*", r3 = "GUA", r1 = "G";
    standardize_atom_name(&a);
    standardize_residue_name(&r3);
    standardize_residue_name(&r1);
    EXPECT_EQ(a, "C1'");
    // Only the last letter is kept, so GUA gives A and not G; a one-letter name stays as it is.
    EXPECT_EQ(r3, "A");
    EXPECT_EQ(r1, "G");
}

class ConversionTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's templates,
        // which matters because one test rewrites and deletes A_amber.
        dir = output_dir() + "/templates." + std::to_string(getpid());
        mkdir(dir.c_str(), 0755);
        // The templates are written anew for each test, so an edit made by an earlier one does not
        // carry over.
        write_fixture_templates(dir);
        saved = REFNUCDIR;
        REFNUCDIR = dir;
    }
    // Runs even when an ASSERT ends the test body early, so REFNUCDIR never keeps pointing at the
    // test folder.
    void TearDown() override { REFNUCDIR = saved; }
    std::string dir, saved;
};

// Walks one atom list up to the entry with an empty name, which ends it, and gives the place of
// the name or -1 when it is not there.
int index_of(int form, int naming, const char* name) {
    for (int a = 0; residue[form][naming][a].name[0]; a++)
        if (std::strcmp(residue[form][naming][a].name, name) == 0) return a;
    return -1;
}

TEST_F(ConversionTable, LinksBothNamings) {
    ASSERT_EQ(mk_pdb_conversion_table(), 1);
    // Form 0 is A5: its BIOSYM H5' is the AMBER H5T and back.
    const int b = index_of(0, 0, "H5'"), a = index_of(0, 1, "H5T");
    // A failed search gives -1, which would read before the start of the list, so the test stops
    // here.
    ASSERT_GE(b, 0);
    EXPECT_EQ(residue[0][0][b].index, a);
    EXPECT_EQ(residue[0][1][a].index, b);
    // Form 11 is C3: every atom links to itself through the other list.
    int n = 0;
    for (; residue[11][0][n].name[0]; n++) {
        // The index of an entry is a place in the other naming's list; following it there and back
        // must return to n.
        const int other = residue[11][0][n].index;
        EXPECT_EQ(residue[11][1][other].index, n);
    }
    // After the loop n is the length of the list. Without this check an empty or shortened list
    // would pass, as the loop would test little or nothing.
    EXPECT_EQ(n, static_cast<int>(fixture_atom_names('C', 2).size()));
}

TEST_F(ConversionTable, RefusesBadTemplatesAndKeepsTheForm) {
    // Builds form 1 from good templates first, so that the refusals below have a finished form
    // they could damage.
    ASSERT_EQ(residue_conversion(1), 1);
    const std::string good = read_file_text(dir + "/A_amber");
    // The short template drops the last line: rfind starts before the final line end and so finds
    // the one before it. For "a\nb\n" it finds place 1 and keeps "a\n". The next two rows swap
    // only the first line, and the last row doubles the atom list to pass the limit.
    const struct {
        const char* what;
        std::string amber;
        const char* message;
    } cases[] = {
        {"one atom short", good.substr(0, good.rfind('\n', good.size() - 2) + 1), "Atom counts"},
        {"unknown name", "ATOM XX\n" + good.substr(good.find('\n') + 1), "conversion error: rno=1,l=0"},
        {"tab is no separator", "ATOM\tP\n" + good.substr(good.find('\n') + 1), "no atom name"},
        {"too many atoms", good + good, "more than 59 atoms"},
    };
    for (const auto& c : cases) {
        write_text(dir + "/A_amber", c.amber);
        testing::internal::CaptureStderr();
        EXPECT_EQ(residue_conversion(1), 0) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(index_of(1, 0, "P"), 0) << c.what;  // the form as built before
    }
    // Leading blanks, several blanks and further words are all fine.
    write_text(dir + "/A_amber", "   7   P   x y\n" + good.substr(good.find('\n') + 1));
    // The name is the second blank-separated word, here P after 7. That is also why a tab in place
    // of the blank was refused: it leaves a single word. Success here shows that the refusals did
    // not block a later build.
    EXPECT_EQ(residue_conversion(1), 1);
    std::remove((dir + "/A_amber").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(residue_conversion(1), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("A_amber"), std::string::npos);
}

// Input files of the fixture forms, one line per atom in a given naming.
struct input_residue {
    char base;
    int end;  // 0 5', 1 inner, 2 3'
    // Goes into columns 18 to 20 as given, right-aligned if shorter.
    std::string res_name;
    char chain;
    // Need not start at 1, because the converter numbers residues itself: 7 and 8 come out as 1
    // and 2.
    int res_no;
};

// Residue 1, atom 3, y gives 10 + 1.5 + 0.125 = 11.625. The steps are multiples of 1/8, so three
// decimals hold them exactly, and x differs for any two atoms of one residue.
float coord(int res, int atom, int c) { return 10.0f * res + 0.5f * atom + 0.125f * c; }

std::string input_line(int serial, const std::string& name, const std::string& res, char chain,
                       int res_no, const float xyz[3]) {
    char buf[100];
    // Short names start in column 14, while names of four characters or with a leading digit start
    // in column 13: P is written as " P", 1H4 and 2HO' without the blank.
    const std::string col13 = (name.size() < 4 && !(name[0] >= '0' && name[0] <= '9')) ? " " + name : name;
    std::snprintf(buf, sizeof buf, "ATOM  %5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00\n",
                  serial, col13.c_str(), res.c_str(), chain, res_no, xyz[0], xyz[1], xyz[2]);
    return buf;
}

// Atoms of the residue in the flavour's naming, each at coord(k, atom index
// in the reference form); `star` writes final quotes as '*'.
std::string input_text(const std::vector<input_residue>& res, int flavour, bool star,
                       int* serial) {
    std::string text;
    for (size_t k = 0; k < res.size(); k++) {
        const std::vector<std::string> names = fixture_atom_names(res[k].base, res[k].end);
        for (size_t a = 0; a < names.size(); a++) {
            std::string n = flavour == PDB_TINKER     ? get_new_name_tinker(names[a])
                            : flavour == PDB_STANDARD ? get_new_name_standard(names[a])
                                                      : get_new_name_amber(names[a]);
            // Done after the renaming, since the name maps know quotes and not stars. C1' becomes
            // C1*, while H5T has no final quote and stays.
            if (star && n.back() == '\'') n.back() = '*';
            // The coordinate depends on k, the place in this call's list, not on the residue
            // number. A second call starts again at 0, which is why a second chain is checked
            // against source 0.
            const float xyz[3] = {coord(static_cast<int>(k), static_cast<int>(a), 0),
                                  coord(static_cast<int>(k), static_cast<int>(a), 1),
                                  coord(static_cast<int>(k), static_cast<int>(a), 2)};
            // The caller owns the serial, so several calls can build one file with running
            // numbers.
            text += input_line(++*serial, n, res[k].res_name, res[k].chain, res[k].res_no, xyz);
        }
    }
    return text;
}

struct out_atom {
    std::string name;
    char base, chain;
    int serial, res_no;
    float xyz[3];
};

std::vector<out_atom> converted_atoms(const std::string& text) {
    std::vector<out_atom> v;
    for (const std::string& l : split_lines(text)) {
        // Skips TER and other records, so only atoms count towards the positions that the cursor
        // walks.
        if (!is_atom_record(l)) continue;
        out_atom a;
        a.name = get_atom_name(l);
        a.base = get_base_char(l);
        a.chain = get_chain(l);
        a.serial = get_atom_no(l);
        a.res_no = get_res_no(l);
        get_pdb_coords(l, a.xyz);
        EXPECT_EQ(pdb_columns(l, 19, 21), "   ") << l;  // residue name: letter, two blanks
        EXPECT_EQ(pdb_columns(l, 5, 6), "  ");
        v.push_back(a);
    }
    return v;
}

// Checks that residue k of the output is form (base, end) with the atoms of
// input residue src in reference order.
void expect_residue(const std::vector<out_atom>& out, size_t* at, char base, int end, int src,
                    const std::vector<std::string>& src_names, char chain, int res_no) {
    const std::vector<std::string> names = fixture_atom_names(base, end);
    for (const std::string& n : names) {
        // A failed ASSERT leaves only this helper; the calling test goes on with the cursor where
        // it stopped.
        ASSERT_LT(*at, out.size());
        const out_atom& a = out[(*at)++];
        EXPECT_EQ(a.name, n);
        EXPECT_EQ(a.base, base);
        EXPECT_EQ(a.chain, chain);
        EXPECT_EQ(a.res_no, res_no);
        // The cursor has already moved on, so it equals the 1-based place in the whole output:
        // out[0] must carry serial 1. Serials therefore run on across residues and chains.
        EXPECT_EQ(a.serial, static_cast<int>(*at));
        // Finds where this atom stood in the input residue. Its x must be the one made for that
        // place, which shows that the coordinate travelled with the name when the atoms were put
        // in reference order.
        size_t s = 0;
        while (s < src_names.size() && src_names[s] != n) s++;
        ASSERT_LT(s, src_names.size()) << n;
        EXPECT_FLOAT_EQ(a.xyz[0], coord(src, static_cast<int>(s), 0)) << n;
    }
}

// The file name serves the messages only, as the text is passed in directly. Standard error is
// captured and dropped to keep the test log quiet; the tests judge the result by the return value
// and err.
int convert(int flavour, const std::string& in, std::string* out, std::string* err) {
    testing::internal::CaptureStderr();
    const int r = convert_pdb_text(flavour, in, "fixture.pdb", fixture_refs().data(), out, err);
    testing::internal::GetCapturedStderr();
    return r;
}

TEST(PdbConvert, StandardTerminalFormsStarsAndResidueNames) {
    int serial = 0;
    // Residue names are cut to their last letter: "RG" gives G, "DC" gives C.
    std::string in = "REMARK  a standard file\n" +
                     input_text({{'G', 0, " RG", 'A', 7}, {'C', 2, " DC", 'A', 8}}, PDB_STANDARD, true, &serial) +
                     "TER\nEND\n";
    std::string out, err;
    ASSERT_EQ(convert(PDB_STANDARD, in, &out, &err), 1) << err;
    const std::vector<out_atom> atoms = converted_atoms(out);
    size_t at = 0;
    expect_residue(atoms, &at, 'G', 0, 0, fixture_atom_names('G', 0), 'A', 1);
    expect_residue(atoms, &at, 'C', 2, 1, fixture_atom_names('C', 2), 'A', 2);
    // The cursor must end at the last atom, otherwise the output holds atoms that no residue
    // accounts for.
    EXPECT_EQ(at, atoms.size());
    EXPECT_EQ(split_lines(out).back(), "TER");
    // CRLF line ends and a missing last line end read the same.
    std::string crlf;
    for (const std::string& l : split_lines(in)) crlf += l + "\r\n";
    std::string out2;
    // Cutting two characters removes the final CRLF, so one input covers both cases.
    ASSERT_EQ(convert(PDB_STANDARD, crlf.substr(0, crlf.size() - 2), &out2, &err), 1) << err;
    EXPECT_EQ(out2, out);
    // Without its TER record the last residue ends with the file, 3' form.
    std::string no_ter = in;
    no_ter.erase(no_ter.find("TER\n"), 4);
    std::string out3;
    ASSERT_EQ(convert(PDB_STANDARD, no_ter, &out3, &err), 1) << err;
    EXPECT_EQ(out3, out);
}

TEST(PdbConvert, StandardFirstResidueBeginningWithP) {
    // A first residue that begins with a P atom stays in the buffer (fewer
    // than 11 atoms) and takes the 5' form; its P atoms are dropped.
    int serial = 0;
    std::string in = input_text({{'G', 1, "G", 'B', 1}}, PDB_STANDARD, false, &serial);
    // Only the first line of this text is used, but the call advances serial by a whole residue,
    // so the input serials have a gap.
    const std::string h5t = input_text({{'G', 0, "G", 'B', 1}}, PDB_STANDARD, false, &serial);
    in += h5t.substr(0, h5t.find('\n') + 1);  // the H5T line
    in += input_text({{'U', 2, "U", 'B', 2}}, PDB_STANDARD, false, &serial) + "TER\n";
    std::string out, err;
    ASSERT_EQ(convert(PDB_STANDARD, in, &out, &err), 1) << err;
    const std::vector<out_atom> atoms = converted_atoms(out);
    // The sum leaves no room for the P atoms, which the 5' form of G lacks.
    ASSERT_EQ(atoms.size(), fixture_atom_names('G', 0).size() + fixture_atom_names('U', 2).size());
    EXPECT_EQ(atoms[0].name, "H5'");
    EXPECT_EQ(atoms.back().name, "HO3'");
    EXPECT_EQ(atoms.back().res_no, 2);
}

TEST(PdbConvert, TinkerTwoChainsAndIonStop) {
    int serial = 0;
    std::string in = input_text({{'G', 0, "G", 'A', 1}, {'C', 2, "C", 'A', 2}}, PDB_TINKER, true, &serial);
    in += input_text({{'U', 1, "U", 'B', 1}, {'A', 2, "A", 'B', 2}}, PDB_TINKER, true, &serial);
    const float ion[3] = {1, 2, 3};
    in += input_line(++serial, "Na+", "004", 'I', 3, ion);
    in += input_line(++serial, "P", "G", 'C', 4, ion);  // past the ions: never read
    std::string out, err;
    ASSERT_EQ(convert(PDB_TINKER, in, &out, &err), 1) << err;
    const std::vector<out_atom> atoms = converted_atoms(out);
    size_t at = 0;
    expect_residue(atoms, &at, 'G', 0, 0, fixture_atom_names('G', 0), 'A', 1);
    expect_residue(atoms, &at, 'C', 2, 1, fixture_atom_names('C', 2), 'A', 2);
    // The second chain restarts at residue 1; its first residue is inner.
    expect_residue(atoms, &at, 'U', 1, 0, fixture_atom_names('U', 1), 'B', 1);
    expect_residue(atoms, &at, 'A', 2, 1, fixture_atom_names('A', 2), 'B', 2);
    EXPECT_EQ(at, atoms.size());
    int ters = 0;
    // Tinker output ends a chain with "TER " and a trailing blank, unlike the standard output; the
    // exact comparison depends on it. Two are expected, one per chain and none for the ion.
    for (const std::string& l : split_lines(out)) ters += l == "TER ";
    EXPECT_EQ(ters, 2);
    EXPECT_EQ(split_lines(out).back(), "TER ");
}

TEST(PdbConvert, AmberNamesAndCounterIons) {
    int serial = 0;
    // The base letter sits in the middle here: RG5 must give G and RC3 must give C, so the end
    // digit may not be taken for the base.
    std::string in = input_text({{'G', 0, "RG5", 'A', 1}, {'C', 2, "RC3", 'A', 2}}, PDB_AMBER, false, &serial);
    const float ion[3] = {1, 2, 3};
    in += input_line(++serial, "Na+", "CIO", 'A', 3, ion);
    std::string out, err;
    ASSERT_EQ(convert(PDB_AMBER, in, &out, &err), 1) << err;
    // Looks at the input: 2H2 of G was written as H22, so the comparison below has a real renaming
    // to undo.
    EXPECT_NE(in.find("H22"), std::string::npos);  // AMBER base hydrogens were read
    const std::vector<out_atom> atoms = converted_atoms(out);
    size_t at = 0;
    expect_residue(atoms, &at, 'G', 0, 0, fixture_atom_names('G', 0), 'A', 1);
    expect_residue(atoms, &at, 'C', 2, 1, fixture_atom_names('C', 2), 'A', 2);
    EXPECT_EQ(at, atoms.size());
    EXPECT_EQ(out.find("Na+"), std::string::npos);
}

// Files that cannot be converted give a message naming the file and line,
// and produce nothing.
TEST(PdbConvert, RefusedInputs) {
    int s = 0;
    const std::string std2 = input_text({{'G', 0, "G", 'A', 1}, {'C', 2, "C", 'A', 2}}, PDB_STANDARD, false, &s);
    s = 0;
    const std::string tink = input_text({{'G', 0, "G", 'A', 1}, {'C', 2, "C", 'A', 2}}, PDB_TINKER, true, &s);
    s = 0;
    const std::string amb_star = input_text({{'G', 0, "G", 'A', 1}, {'C', 2, "C", 'A', 2}}, PDB_AMBER, true, &s);
    std::string big;  // 51 atoms of one residue
    for (int k = 0; k < 51; k++) {
        const float xyz[3] = {1, 2, 3};
        big += input_line(k + 1, "C" + std::to_string(k), "G", 'A', 1, xyz);
    }
    const std::string last_line_cut = tink.substr(0, tink.rfind('\n', tink.size() - 2) + 1);
    std::string no_o2 = std2;
    // Both strings have five characters, so the columns stay in place. The first match lies in
    // residue 1, hence nuc_cnt=1 in the expected message.
    no_o2.replace(no_o2.find(" O2' "), 5, " O9' ");
    // Residue 2 without its P is not read together with residue 1.
    std::string no_p;
    for (const std::string& l : split_lines(tink))
        if (!(get_res_no(l) == 2 && get_atom_name(l) == "P")) no_p += l + "\n";
    const struct {
        const char* what;
        int flavour;
        std::string text;
        const char* message;
    } cases[] = {
        {"tinker without the last H3T", PDB_TINKER, last_line_cut, "is incomplete: it ends inside residue 2"},
        {"more than 50 atoms", PDB_STANDARD, big + "TER\n", "more than 50 atoms"},
        {"missing reference atom", PDB_STANDARD, no_o2 + "TER\n", "Std2mis error\nnuc_cnt=1,ref_atom_name = O2'"},
        {"residue without its P", PDB_TINKER, no_p, "Residue 2 (C) lacks the atom P.\nFile 'fixture.pdb', line "},
        {"'*' names in an AMBER file", PDB_AMBER, amb_star, "amber pdb error: nname=O5'"},
        {"no atoms", PDB_TINKER, "REMARK\n", "No residue"},
    };
    for (const auto& c : cases) {
        // The preset text shows whether a refused conversion wrote to its output.
        std::string out = "untouched", err;
        EXPECT_EQ(convert(c.flavour, c.text, &out, &err), 0) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("File 'fixture.pdb', line "), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(out, "untouched") << c.what;
    }
}

TEST(PdbConvert, FileEntriesReportMissingInputAndWriteWhole) {
    message_capture cap;
    const std::string out = output_dir() + "/convert_out.pdb";
    // Old content lets the test see both outcomes: a missing input leaves it alone, and a
    // successful conversion replaces it.
    write_text(out, "old\n");
    EXPECT_EQ(standardPDB_to_biosymPDB(output_dir() + "/no_such.pdb", out, fixture_refs().data()), 0);
    ASSERT_EQ(cap.messages.size(), 1u);
    EXPECT_EQ(cap.messages[0], "The file '" + output_dir() + "/no_such.pdb' does not exist!");
    EXPECT_EQ(read_file_text(out), "old\n");
    int s = 0;
    const std::string in = output_dir() + "/convert_in.pdb";
    write_text(in, input_text({{'A', 0, "A", 'A', 1}, {'U', 2, "U", 'A', 2}}, PDB_TINKER, true, &s));
    EXPECT_EQ(tinkerPDB_to_biosymPDB(in, out, fixture_refs().data()), 1);
    EXPECT_EQ(converted_atoms(read_file_text(out)).size(),
              fixture_atom_names('A', 0).size() + fixture_atom_names('U', 2).size());
}

}  // namespace
