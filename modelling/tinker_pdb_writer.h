// The Tinker-flavour PDB file of a job: AMBER residue and atom names, H5T
// and H3T caps where a chain starts or ends inside the model, one chain per
// segment.
#pragma once

#include <string>

#include "modelling/tinker_job.h"

// Writes "<base>.tinker.pdb" in the job's folder for the job's chains and
// stores each written atom's serial in the atom (the other atoms of those
// nucleotides get 0). Returns 1, or 0 after a message (nothing is written).
int mk_pdb_file(const tinker_job& job);

// PDB text form of an atom name in a Tinker PDB file.
std::string my_fix_atom_name(const std::string& name);
