// Whether the model of a sequence fits the PDB flavour a batch run writes:
// its atoms and residues counted from the sequence and the reference forms,
// before any model is built.
#pragma once

#include <string>

// Batch output types: 0 Tinker, 1 msi, 2 standard.
// Empty when the whole-chain model of `sequence` (one model per list, all of
// one sequence) can be numbered in output type `pdb_type`; else the message.
// Letters without a reference form are left to the build to report.
std::string pdb_capacity_fault(const std::string& sequence, int pdb_type);
