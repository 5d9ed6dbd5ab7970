// Full-connectivity CONECT records of a built model: every record joins
// atoms of one residue at bond distance, both ways, and every pair of atoms
// of a residue at bond distance has its record; a chain that starts after
// nucleotide 1 names no phosphate of its first residue.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/file_io.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "support/test_support.h"

namespace {

struct atom_at {
    char chain;
    int res;
    std::string name;
    float xyz[3];
};

bool hydrogen(const std::string& name) { return name.find('H') != std::string::npos; }

// Bond-length bounds (Å): X-H bonds are near 1.0, heavy-atom bonds 1.2-1.65.
bool bond_distance(const atom_at& a, const atom_at& b) {
    const float d = dist3(a.xyz, b.xyz);
    return d < (hydrogen(a.name) || hydrogen(b.name) ? 1.2f : 1.75f);
}

TEST(NucleotideBonds, ConectRecordsAreTheBondsOfTheModel) {
    ASSERT_TRUE(ensure_reference_data());
    frame_t* f = load_bpl_text("conect", bpl_text("GACUAGCAAAGCUAGUC", {{1, 17}, {2, 16}, {3, 15}, {4, 14}, {5, 13}}));
    ASSERT_NE(f, nullptr);
    const std::vector<color_segment_rec> segs = {seg(1, 6), seg(8, f->len)};
    const std::string path = output_dir() + "/nucleotide_bonds.pdb";
    ASSERT_EQ(mk_biosym_pdb_file(path, f, segs.data(), 2, PDB_TYPE_STD), 1);
    std::map<int, atom_at> by_serial;
    for (const std::string& l : split_lines(read_file_text(path))) {
        if (l.compare(0, 4, "ATOM") != 0) continue;
        atom_at a{get_chain(l), get_res_no(l), pdb_columns(l, 13, 16), {}};
        get_pdb_coords(l, a.xyz);
        const size_t b = a.name.find_first_not_of(' ');
        a.name = a.name.substr(b, a.name.find_last_not_of(' ') - b + 1);
        by_serial[get_atom_no(l)] = a;
    }
    std::string records;
    add_conect_lines(&records, f, segs.data(), 2);

    std::set<std::pair<int, int>> bonds;
    for (const std::string& l : split_lines(records)) {
        ASSERT_EQ(l.compare(0, 6, "CONECT"), 0) << l;
        ASSERT_EQ((l.size() - 6) % 5, 0u) << l;
        ASSERT_GE(l.size(), 16u) << l;
        ASSERT_LE(l.size(), 31u) << l;
        const int from = std::stoi(l.substr(6, 5));
        ASSERT_TRUE(by_serial.count(from)) << l;
        for (size_t k = 11; k < l.size(); k += 5) {
            const int to = std::stoi(l.substr(k, 5));
            ASSERT_TRUE(by_serial.count(to)) << l;
            const atom_at& a = by_serial[from];
            const atom_at& b = by_serial[to];
            EXPECT_EQ(a.chain, b.chain) << l;
            EXPECT_EQ(a.res, b.res) << l;
            EXPECT_TRUE(bond_distance(a, b)) << a.name << "-" << b.name << " " << dist3(a.xyz, b.xyz);
            bonds.insert({from, to});
        }
    }
    size_t close_pairs = 0;
    for (const auto& [s, a] : by_serial) {
        for (const auto& [t, b] : by_serial) {
            if (s == t || a.chain != b.chain || a.res != b.res || !bond_distance(a, b)) continue;
            close_pairs++;
            EXPECT_TRUE(bonds.count({s, t})) << a.res << " " << a.name << "-" << b.name;
        }
    }
    EXPECT_EQ(bonds.size(), close_pairs);
    // Chain B starts at nucleotide 8: its first residue's O5' has C5' only.
    for (const auto& [s, a] : by_serial) {
        if (a.chain != 'B' || a.res != 1 || a.name != "O5*") continue;
        size_t n = 0;
        for (const auto& b : bonds) n += b.first == s;
        EXPECT_EQ(n, 1u);
    }
    clear_slot0();
}

}  // namespace
