// Bond tables of the four nucleotides.
#include "model/nucleotide_bonds.h"

namespace {

using bond = std::pair<const char*, const char*>;

// Each bond is listed once, in one direction. The end hydrogens H5' and HO3' are always included,
// so a caller must skip a bond when the nucleotide lacks one of its atoms.
const bond sugar_bonds[] = {
    {"P", "O1P"},    {"P", "O2P"},    {"P", "O5'"},    {"O5'", "H5'"},  {"O5'", "C5'"},  {"C5'", "C4'"},
    {"C5'", "1H5'"}, {"C5'", "2H5'"}, {"C4'", "O4'"},  {"C4'", "C3'"},  {"C4'", "H4'"},  {"O4'", "C1'"},
    {"C1'", "C2'"},  {"C1'", "H1'"},  {"C2'", "C3'"},  {"C2'", "O2'"},  {"C2'", "H2'"},  {"O2'", "HO2'"},
    {"C3'", "O3'"},  {"C3'", "H3'"},  {"O3'", "HO3'"},
};

// Purines: the six-ring and the five-ring closed through C4-C5 and C4-N9.
const bond purine_bonds[] = {
    {"C1'", "N9"}, {"N9", "C8"}, {"C8", "N7"}, {"N7", "C5"}, {"C5", "C6"}, {"C6", "N1"},
    {"N1", "C2"},  {"C2", "N3"}, {"N3", "C4"}, {"C4", "C5"}, {"C4", "N9"}, {"C8", "H8"},
};
const bond adenine_bonds[] = {{"C6", "N6"}, {"N6", "1H6"}, {"N6", "2H6"}, {"C2", "H2"}};
const bond guanine_bonds[] = {{"C6", "O6"}, {"N1", "H1"}, {"C2", "N2"}, {"N2", "1H2"}, {"N2", "2H2"}};

// The sugar is attached at N1 here, but at N9 in the purines; C6-N1 closes the ring.
const bond pyrimidine_bonds[] = {
    {"C1'", "N1"}, {"N1", "C2"}, {"C2", "O2"}, {"C2", "N3"}, {"N3", "C4"},
    {"C4", "C5"},  {"C5", "C6"}, {"C6", "N1"}, {"C5", "H5"}, {"C6", "H6"},
};
const bond cytosine_bonds[] = {{"C4", "N4"}, {"N4", "1H4"}, {"N4", "2H4"}};
const bond uracil_bonds[] = {{"C4", "O4"}, {"N3", "H3"}};

// The table length N is deduced from the array, so a table can grow without a count to keep in
// step.
template <std::size_t N>
void add(std::vector<bond>* out, const bond (&table)[N]) {
    out->insert(out->end(), table, table + N);
}

}  // namespace

// Gives 37 bonds for A (21 + 12 + 4), 38 for G, 34 for C and 33 for U; any other letter, lower
// case included, gets the 21 sugar bonds. The names are string literals: compare their text, not
// their addresses.
std::vector<bond> nucleotide_bonds(char base) {
    std::vector<bond> bonds;
    add(&bonds, sugar_bonds);
    switch (base) {
        case 'A': add(&bonds, purine_bonds); add(&bonds, adenine_bonds); break;
        case 'G': add(&bonds, purine_bonds); add(&bonds, guanine_bonds); break;
        case 'C': add(&bonds, pyrimidine_bonds); add(&bonds, cytosine_bonds); break;
        case 'U': add(&bonds, pyrimidine_bonds); add(&bonds, uracil_bonds); break;
        default: break;
    }
    return bonds;
}
