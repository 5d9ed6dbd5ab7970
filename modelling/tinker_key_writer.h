// The Tinker key file of a job and its card makers: the parameter file, then
// the loop form (inactive closing nucleotides, rigid groups), the group form
// (belly groups in atom serials as rigid groups) or the belly form (ACTIVE
// cards and the frame's torsion and distance restraints).
#pragma once

#include <string>

#include "modelling/tinker_job.h"

// Writes "<base>.tinker.key" in the job's folder; needs the job's natoms and
// nions from its XYZ write and, for the belly form in residues, its PDB
// file. Returns 1, or 0 after a message.
int mk_tinker_key_file(const tinker_job& job);

// Restraint cards of dihedral constraint c and H-bond constraint c of the
// job's frame, appended to the key text. Atoms are numbered by the serials
// of the job's PDB file; a constraint outside the job's chains, or one that
// cannot be read, is left out after a message. Returns 1 when a card was
// written.
int mk_dhc_cards(const tinker_job& job, int c, std::string* key);
int mk_hbc_cards(const tinker_job& job, int c, std::string* key);
