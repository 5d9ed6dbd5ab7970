// The Tinker-flavour PDB file of a job: AMBER residue and atom names, H5T
// and H3T caps where a chain starts or ends inside the model, one chain per
// segment.
#pragma once

#include <string>

#include "modelling/tinker_job.h"

// Writes "<base>.tinker.pdb" in the job's folder for the job's chains and
// stores each written atom's serial in the atom (the other atoms of those
// nucleotides get 0). Returns 1, or 0 after a message (nothing is written;
// also when the atoms or a chain's nucleotides outrun the decimal columns).
int mk_pdb_file(const tinker_job& job);

// Index into `residue` of the AMBER form of nucleotide i (letter `letter`)
// of a chain first..last in a model of len; -1 when there is none.
int tinker_pdb_form(char letter, int i, int first, int last, int len);
// Atoms of an AMBER form in a Tinker PDB file.
int tinker_form_atom_count(int form);
// Empty when a Tinker PDB file numbers this many atoms and a chain this long
// (decimal columns: at most 99999 atoms, 9999 nucleotides); else the reason.
std::string tinker_pdb_capacity_fault(long atoms, long longest_chain);

// PDB text form of an atom name in a Tinker PDB file.
std::string my_fix_atom_name(const std::string& name);
