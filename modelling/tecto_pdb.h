// The tecto PDB file: every monomer of slot C as one chain of one file.
#pragma once

#include <string>

// "TECTO.<tinker|msi|std>.pdb" for the choice 0, 1, 2; empty for another.
std::string tecto_pdb_file(int choice);

// Writes tecto_pdb_file(choice) in the current directory: every monomer as
// one chain, "TER" after each. Returns 1, or 0 after a message.
int make_pdbFileModelCDEF(int choice);
