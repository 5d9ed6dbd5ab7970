// Whether a sequence's model fits an output flavour, known from the sequence.
#include <gtest/gtest.h>

#include <string>

#include "build_fixtures.h"
#include "modelling/pdb_capacity.h"
#include "modelling/tinker_pdb_writer.h"

namespace {

// Repeats a 12-base unit until it is at least n long, then cuts it to exactly n. For n = 2000, 167
// units give 2004 bases and the last 4 are dropped; n = 0 gives an empty string.
std::string hairpins(int n) {
    std::string s;
    while (int(s.size()) < n) s += "GGGGAAAACCCC";
    return s.substr(0, size_t(n));
}

}  // namespace

TEST(PdbCapacity, DecimalFlavoursStopAtTheirColumnsStandardGoesOn) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    // The rows of 3500 stay under 9999 residues, so it is the atom count that stops types 0 and 1
    // there.
    struct row {
        int length, type;  // 0 Tinker, 1 msi, 2 standard
        const char* fault;  // part of the message, or "" for none
    } rows[] = {
        {0, 0, ""},
        {12, 0, ""},
        {2000, 0, ""},
        {2000, 1, ""},
        {2000, 2, ""},
        {3500, 0, "written as a Tinker PDB file: its"},
        {3500, 1, "cannot be written as an msi PDB file: its"},
        {3500, 2, ""},
        {1300000, 2, "more than its columns number (87440031 atoms, 2436111 residues)"},
    };
    for (const row& r : rows) {
        const std::string why = pdb_capacity_fault(hairpins(r.length), r.type);
        if (!*r.fault) {
            EXPECT_EQ("", why) << r.length << " type " << r.type;
        } else {
            EXPECT_NE(std::string::npos, why.find(r.fault)) << r.length << " type " << r.type << ": " << why;
        }
    }
}

TEST(PdbCapacity, TinkerColumnLimits) {
    // Both limits are inclusive, and exceeding either one is enough: 100000 atoms fail with 10
    // residues, 10000 residues fail with 5000 atoms.
    EXPECT_EQ("", tinker_pdb_capacity_fault(99999, 9999));
    EXPECT_NE("", tinker_pdb_capacity_fault(100000, 10));
    EXPECT_NE("", tinker_pdb_capacity_fault(5000, 10000));
}
