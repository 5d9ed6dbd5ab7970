// PDB writer: column layout, golden files, chains, ions, connections, refresh
// of atom positions, and refusals that leave the target untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "model/file_io.h"
#include "model/model_store.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "pdb_fixtures.h"
#include "support/test_support.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) { return split_lines(text); }

std::string golden_path(const std::string& name) {
    return source_dir() + "/tests/model/golden/" + name;
}

// Writes a file of the model and returns its text. Each test has its own
// file: the tests run as parallel processes.
std::string write_model(frame_t* f, std::vector<color_segment_rec> segs, int type) {
    const std::string path = output_dir() + "/pdb_writer." +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdb";
    std::remove(path.c_str());
    EXPECT_EQ(mk_biosym_pdb_file(path, f, segs.data(), static_cast<int>(segs.size()), type), 1);
    return read_file_text(path);
}

color_segment_rec seg(int first, int last) {
    color_segment_rec s{};
    s.first = static_cast<short>(first);
    s.last = static_cast<short>(last);
    return s;
}

// Diffs the text against a golden file whole; SW_UPDATE_GOLDEN=1 rewrites it.
void expect_golden(const std::string& text, const std::string& name) {
    if (std::getenv("SW_UPDATE_GOLDEN")) write_text(golden_path(name), text);
    EXPECT_EQ(text, read_file_text(golden_path(name))) << "golden file " << name;
}

struct written_atom {
    std::string record, name, res;
    char chain;
    int serial, res_no;
    float xyz[3];
};

std::vector<written_atom> atoms_of(const std::string& text) {
    std::vector<written_atom> v;
    for (const std::string& l : lines_of(text)) {
        if (l.compare(0, 4, "ATOM") != 0 && l.compare(0, 6, "HETATM") != 0) continue;
        written_atom a;
        a.record = pdb_columns(l, 1, 6);
        a.serial = get_atom_no(l);
        a.name = pdb_columns(l, 13, 17);
        a.res = pdb_columns(l, 18, 20);
        a.chain = get_chain(l);
        a.res_no = get_res_no(l);
        get_pdb_coords(l, a.xyz);
        v.push_back(a);
    }
    return v;
}

TEST(PdbWriter, AtomNameForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"HO2'", "2HO*"}, {"H5'", " H5T"}, {"HO3'", " H3T"}, {"C1'", " C1*"}, {"N9", " N9"},
        {"O1P", " O1P"},  {"1H5'", "1H5*"}, {"2H5'", "2H5*"}, {"H1'", " H1*"}, {"1H6", "1H6"},
    };
    for (const auto& c : cases) EXPECT_EQ(fix_atom_name(c.first), c.second) << c.first;
}

TEST(PdbWriter, AtomLineColumns) {
    const float xyz[3] = {-12.5f, 3.25f, 1234.5678f};
    const std::string l = pdb_atom_line("ATOM", 12345, " C1*", "G", 'B', 17, xyz);
    //                   1234567890123456789012345678901234567890123456789012345
    EXPECT_EQ(l, std::string("ATOM  12345  C1*   G B  17     -12.500   3.2501234.568\n"));
    EXPECT_EQ(pdb_columns(l, 13, 17), " C1* ");
    EXPECT_EQ(pdb_columns(l, 18, 20), "  G");
    EXPECT_EQ(l.size(), 55u);
}

// Past the decimal columns serials and residue numbers take hybrid-36, the
// other columns stay where they are.
TEST(PdbWriter, AtomLineHybrid36) {
    const float xyz[3] = {1.0f, -0.0f, 2.0f};
    const std::string l = pdb_atom_line("HETATM", 100000, " Na+", "het", 'I', 10000, xyz);
    EXPECT_EQ(l, std::string("HETATMA0000  Na+ het IA000       1.000  -0.000   2.000\n"));
    EXPECT_EQ(pdb_max_serial(PDB_TYPE_MSI), 99999);
    EXPECT_EQ(pdb_max_res_no(PDB_TYPE_MSI), 9999);
    EXPECT_EQ(pdb_max_serial(PDB_TYPE_STD), 87440031);
}

TEST(PdbWriter, ChainLettersGoOnPastJ) {
    EXPECT_EQ(pdb_chain_letter(0), 'A');
    EXPECT_EQ(pdb_chain_letter(9), 'J');
    EXPECT_EQ(pdb_chain_letter(10), 'K');
    EXPECT_EQ(pdb_chain_letter(26), 'a');
    EXPECT_EQ(pdb_chain_letter(61), '9');
    EXPECT_EQ(pdb_chain_letter(62), 0);
}

class PdbWriterModel : public ::testing::Test {
protected:
    void SetUp() override { make_fixture_frame(&f, "GACU"); }
    frame_t f;
};

TEST_F(PdbWriterModel, GoldenStandardAndPTrace) {
    const std::string std_text = write_model(&f, {seg(1, 4)}, PDB_TYPE_STD);
    expect_golden(std_text, "gacu.std.pdb");
    frame_t g;
    make_fixture_frame(&g, "GACU");
    expect_golden(write_model(&g, {seg(1, 4)}, PDB_TYPE_TRACE_P), "gacu.std_trace_P.pdb");
    // msi and standard files are the same bytes.
    frame_t h;
    make_fixture_frame(&h, "GACU");
    EXPECT_EQ(write_model(&h, {seg(1, 4)}, PDB_TYPE_MSI), std_text);
}

TEST_F(PdbWriterModel, WrittenPositionsAreTheModel) {
    const std::vector<written_atom> atoms = atoms_of(write_model(&f, {seg(1, 4)}, PDB_TYPE_STD));
    size_t k = 0;
    for (int i = 1; i <= 4; i++) {
        const nuc_rec& n = f.nucs[i];
        for (int a = 0; a < n.atom_count; a++, k++) {
            ASSERT_LT(k, atoms.size());
            EXPECT_EQ(atoms[k].name, fix_atom_name(n.atoms[a].name) +
                                         std::string(5 - fix_atom_name(n.atoms[a].name).size(), ' '));
            for (int c = 0; c < 3; c++) EXPECT_NEAR(atoms[k].xyz[c], n.atoms[a].pos[c], 0.0006);
        }
    }
}

TEST_F(PdbWriterModel, SegmentsChainsIonsAndConnections) {
    frame_t g;
    make_fixture_frame(&g, "GACUAG");
    const std::string text = write_model(&g, {seg(1, 2), seg(4, 6)}, PDB_TYPE_STD);
    const std::vector<written_atom> atoms = atoms_of(text);

    std::map<std::pair<char, int>, std::vector<std::string>> residues;
    std::vector<written_atom> ions;
    int serial = 0;
    for (const written_atom& a : atoms) {
        EXPECT_EQ(a.serial, ++serial);  // one run over the whole file
        if (a.record == "HETATM") ions.push_back(a);
        else residues[{a.chain, a.res_no}].push_back(a.name);
    }
    // Residue numbers restart in each chain.
    ASSERT_EQ(residues.size(), 5u);
    EXPECT_TRUE(residues.count({'A', 1}) && residues.count({'A', 2}));
    EXPECT_TRUE(residues.count({'B', 1}) && residues.count({'B', 3}));
    // A chain from nucleotide 1 starts with the 5' form whole; one from 4
    // leaves out P, O1P and O2P of its first nucleotide.
    const std::vector<std::string>& a1 = residues[{'A', 1}];
    const std::vector<std::string>& b1 = residues[{'B', 1}];
    const std::vector<std::string>& b2 = residues[{'B', 2}];
    EXPECT_EQ(a1.front(), " H5T ");
    EXPECT_EQ(a1.size(), static_cast<size_t>(g.nucs[1].atom_count));
    EXPECT_EQ(b1.front(), " O5* ");
    EXPECT_EQ(b1.size(), static_cast<size_t>(g.nucs[4].atom_count - 3));
    EXPECT_EQ(b2.front(), " P   ");

    // One ion per phosphate except at a segment's first nucleotide, numbered
    // on from the last chain's last residue.
    ASSERT_EQ(ions.size(), 3u);
    for (size_t k = 0; k < ions.size(); k++) {
        EXPECT_EQ(ions[k].name, " Na+ ");
        EXPECT_EQ(ions[k].res, "het");
        EXPECT_EQ(ions[k].chain, 'I');
        EXPECT_EQ(ions[k].res_no, 4 + static_cast<int>(k));
    }
    // The first ion belongs to nucleotide 2: P + 2.5 (midpoint of O1P, O2P - P).
    const nuc_rec& n2 = g.nucs[2];
    for (int c = 0; c < 3; c++) {
        const float p = n2.atoms[n2.role[0]].pos[c];
        const float m = (n2.atoms[n2.role[1]].pos[c] + n2.atoms[n2.role[2]].pos[c]) / 2;
        EXPECT_NEAR(ions[0].xyz[c], p + 2.5f * (m - p), 0.001);
    }

    // After the ions: TER, then O3'-P records both ways for every link inside
    // a chain, with the serials written.
    std::map<int, written_atom> by_serial;
    for (const written_atom& a : atoms) by_serial[a.serial] = a;
    std::vector<std::string> ls = lines_of(text);
    size_t ter = 0;
    while (ter < ls.size() && ls[ter] != "TER") ter++;
    ASSERT_LT(ter, ls.size());
    EXPECT_EQ(ls[ter - 1].compare(0, 6, "HETATM"), 0);
    ASSERT_EQ(ls.size() - ter - 1, 6u);  // 1 link in chain A, 2 in chain B
    for (size_t k = ter + 1; k < ls.size(); k += 2) {
        int s1, s2, t1, t2;
        ASSERT_EQ(std::sscanf(ls[k].c_str(), "CONECT%5d%5d", &s1, &s2), 2) << ls[k];
        ASSERT_EQ(std::sscanf(ls[k + 1].c_str(), "CONECT%5d%5d", &t1, &t2), 2);
        EXPECT_EQ(ls[k].size(), 16u);
        EXPECT_EQ(s1, t2);
        EXPECT_EQ(s2, t1);
        EXPECT_EQ(by_serial[s1].name, " O3* ");
        EXPECT_EQ(by_serial[s2].name, " P   ");
        EXPECT_EQ(by_serial[s1].chain, by_serial[s2].chain);
        EXPECT_EQ(by_serial[s1].res_no + 1, by_serial[s2].res_no);
    }
}

TEST_F(PdbWriterModel, TracesHoldOneAtomPerNucleotide) {
    const struct {
        int type;
        const char* name;
        size_t atoms;  // nucleotides with the atom
    } cases[] = {{PDB_TYPE_TRACE_C1P, "C1'  ", 4}, {PDB_TYPE_TRACE_C3P, "C3'  ", 4},
                 {PDB_TYPE_TRACE_P, "P    ", 3}};
    for (const auto& c : cases) {
        frame_t g;
        make_fixture_frame(&g, "GACU");
        const std::string text = write_model(&g, {seg(1, 4)}, c.type);
        size_t natoms = 0, nions = 0;
        for (const written_atom& a : atoms_of(text)) {
            if (a.record == "ATOM  ") {
                natoms++;
                EXPECT_EQ(a.name, c.name);
            } else {
                nions++;
            }
        }
        EXPECT_EQ(natoms, c.atoms) << c.name;
        EXPECT_EQ(nions, 3u);
        EXPECT_EQ(text.find("CONECT"), std::string::npos);
        EXPECT_EQ(lines_of(text).back(), "TER");
    }
}

// A moved triad moves the written atoms; the writer stores what it writes and
// leaves the atoms it does not write (traces) as they were.
TEST_F(PdbWriterModel, RefreshesPositionsOfWrittenAtoms) {
    for (int k = 0; k < 3; k++) f.basepos(k, 2)[2] += 5.0f;
    nuc_rec& n = f.nucs[2];
    const int p = n.role[0];
    const float stale_p = n.atoms[p].pos[2];
    write_model(&f, {seg(1, 4)}, PDB_TYPE_TRACE_C1P);
    EXPECT_EQ(n.atoms[p].pos[2], stale_p);
    write_model(&f, {seg(1, 4)}, PDB_TYPE_STD);
    EXPECT_NEAR(n.atoms[p].pos[2], stale_p + 5.0f, 1e-4);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(n.atoms[p].rel[c], n.atoms[p].pos[c] - f.basepos(0, 2)[c], 1e-4);
}

TEST_F(PdbWriterModel, TwoModelFormWritesModelAAsChainB) {
    frame_t* a = new_slot_frames(0, 1);
    make_fixture_frame(a, "CCA");
    f.ab_model = 1;
    const std::string text = write_model(&f, {seg(2, 4)}, PDB_TYPE_STD);
    int max_a = 0, max_b = 0, ions = 0;
    for (const written_atom& w : atoms_of(text)) {
        if (w.chain == 'A') max_a = std::max(max_a, w.res_no);
        if (w.chain == 'B') max_b = std::max(max_b, w.res_no);
        if (w.chain == 'I') ions++;
    }
    EXPECT_EQ(max_a, 4);  // the whole frame, from nucleotide 1
    EXPECT_EQ(max_b, 3);  // model A's current frame
    EXPECT_EQ(ions, 2);   // only on the caller's segment of this frame
    delete_model(0);
}

TEST_F(PdbWriterModel, MoreThanTenChains) {
    frame_t g;
    make_fixture_frame(&g, std::string(24, 'A'));
    std::vector<color_segment_rec> segs;
    for (int k = 0; k < 12; k++) segs.push_back(seg(2 * k + 1, 2 * k + 2));
    std::string letters;
    for (const written_atom& w : atoms_of(write_model(&g, segs, PDB_TYPE_TRACE_C1P)))
        if (w.record == "ATOM  " && letters.find(w.chain) == std::string::npos) letters += w.chain;
    EXPECT_EQ(letters, "ABCDEFGHIJKL");
}

TEST_F(PdbWriterModel, RefusalsLeaveTheTargetAsItWas) {
    message_capture cap;
    const std::string path = output_dir() + "/pdb_writer_keep.pdb";
    write_text(path, "old\n");
    const color_segment_rec bad[] = {seg(3, 9)};
    EXPECT_EQ(mk_biosym_pdb_file(path, &f, bad, 1, PDB_TYPE_STD), 0);
    // A degenerate triad has no frame: nothing non-finite reaches the file.
    for (int c = 0; c < 3; c++) f.basepos(1, 3)[c] = f.basepos(0, 3)[c];
    const color_segment_rec all[] = {seg(1, 4)};
    EXPECT_EQ(mk_biosym_pdb_file(path, &f, all, 1, PDB_TYPE_STD), 0);
    EXPECT_EQ(read_file_text(path), "old\n");
    EXPECT_EQ(mk_biosym_pdb_file(path, &f, all, 1, 3), 0);
    // A file that cannot be made is reported.
    make_fixture_frame(&f, "GACU");
    EXPECT_EQ(mk_biosym_pdb_file(output_dir() + "/no/such/dir/x.pdb", &f, all, 1, PDB_TYPE_STD), 0);
    ASSERT_EQ(cap.messages.size(), 4u);
    EXPECT_NE(cap.messages[3].find("Could not open the file"), std::string::npos) << cap.messages[3];
}

// An atom that cannot be written is named with its nucleotide, and the
// fault with it: a coordinate not finite, or one outside the columns.
TEST_F(PdbWriterModel, UnwritableAtomIsNamedWithItsNucleotideAndFault) {
    message_capture cap;
    const std::string path = output_dir() + "/pdb_writer_unwritable.pdb";
    const std::string lead = "PDB file '" + path + "' not written: atom O3' of nucleotide 2 (A, residue 1 of chain A) "
                             "has no valid position: ";
    const color_segment_rec from2[] = {seg(2, 4)};
    nuc_rec& n = f.nucs[2];
    int k3 = 0;
    while (k3 < n.atom_count && std::strcmp(n.atoms[k3].name, "O3'") != 0) k3++;
    ASSERT_LT(k3, n.atom_count);
    atom_rec& o3 = n.atoms[k3];
    const float loc = o3.loc[0];
    o3.loc[0] = std::nanf("");
    EXPECT_EQ(mk_biosym_pdb_file(path, &f, from2, 1, PDB_TYPE_STD), 0);
    o3.loc[0] = loc;
    // The atom 20,000 A further along x: its local coordinates in the
    // nucleotide's axes (refreshed by a write).
    ASSERT_EQ(mk_biosym_pdb_file(path, &f, from2, 1, PDB_TYPE_STD), 1);
    ASSERT_TRUE(std::remove(path.c_str()) == 0);
    for (int k = 0; k < 3; k++) o3.loc[k] += 20000.0f * n.axes[k][0];
    EXPECT_EQ(mk_biosym_pdb_file(path, &f, from2, 1, PDB_TYPE_STD), 0);
    ASSERT_EQ(cap.messages.size(), 2u);
    EXPECT_EQ(cap.messages[0], lead + "x is not a finite number.");
    EXPECT_EQ(cap.messages[1].rfind(lead + "x = 2", 0), 0u) << cap.messages[1];
    EXPECT_NE(cap.messages[1].find(" lies outside the -999.999..9999.999 a PDB column holds."), std::string::npos)
        << cap.messages[1];
    EXPECT_FALSE(path_exists(path));
}

}  // namespace
