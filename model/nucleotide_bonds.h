// The covalent bonds inside one RNA nucleotide, by atom name (the BIOSYM
// names of the residue tables: "O5'", "1H5'", "HO2'", ...): the phosphate and
// sugar, the glycosidic bond and the base ring with its exocyclic atoms and
// hydrogens, and the terminal hydrogens of the 5' and 3' forms.
#pragma once

#include <utility>
#include <vector>

// Bonds of a nucleotide of base A, C, G or U (others: the sugar and
// phosphate only). A name the nucleotide does not hold bonds to nothing.
std::vector<std::pair<const char*, const char*>> nucleotide_bonds(char base);
