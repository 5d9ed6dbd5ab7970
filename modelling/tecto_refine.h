// Tinker input of the whole tecto assembly: its PDB file in the Tinker
// choice, pdbxyz's XYZ file of it and one sodium counter ion per phosphate.
#pragma once

#include <string>

// Appends one ion line to the XYZ text for every O2P atom line of the PDB
// text, numbered on from `count`, at the place given by that O2P and the P
// and O1P lines read last before it; "ion_cnt = %d\n" on standard error.
// Returns the ion count.
int add_counter_ionsCDEF(std::string* xyz, const std::string& pdb, int count);

// Runs pdbxyz on "TECTO.tinker.pdb" of the current directory and appends the
// counter ions to the "TECTO.tinker.xyz" it writes, whose first line then
// gives the new atom total. Returns 1, or 0 after a message.
int mk_tinker_xyz_fileModelCDEF();

// Writes TECTO.tinker.pdb of the assembly in slot C, then its XYZ file with
// the ions. Returns 1, or 0 after a message.
int refineGlobal3DmodelCDEF();
