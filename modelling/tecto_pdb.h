// The tecto PDB file: every monomer of slot C as one chain of one file.
#pragma once

// Writes "TECTO.<tinker|msi|std>.pdb" (choice 0, 1, 2) in the current
// directory: every monomer as one chain, "TER" after each. Returns 1, or 0
// after a message.
int make_pdbFileModelCDEF(int choice);
