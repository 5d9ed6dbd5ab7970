// The six backbone torsions of a nucleotide, alpha to zeta, from its atoms.
#pragma once

#include <string>

#include "model/frame.h"

// "alpha", "beta", "gamma", "delta", "epsilon", "zeta": torsion codes 0..5.
extern const char* const dihedral_names[6];

// Code 0..5 of an angle name, -1 for any other name.
int dihedral_code(const char* name);

// The four atoms of each torsion of nucleotide n, alpha to zeta: the
// nucleotide n + dn[k] (dn -1, 0 or +1) and the atom role[k] of it.
struct torsion_atoms {
    int dn[4];
    int role[4];
};
extern const torsion_atoms backbone_torsions[6];

// Torsion `code` of nucleotide n in degrees (radians x 57.324, so a trans
// torsion reads about 180.09), signed: -180.09..180.09, positive when the
// first bond turns clockwise onto the last seen along the central bond.
// mid := the midpoint of the central bond. 0, with mid unchanged, for alpha
// and beta of nucleotide 1, epsilon and zeta of the last nucleotide, a code
// outside 0..5, a nucleotide outside 1..len or a missing atom.
float get_dihedral(int code, int n, const frame_t* f, float mid[3]);

// "%d:%c:%s:%-5.1f" of nucleotide n, its base letter ('?' past the
// sequence), the angle name of `code` and the value: a measured row and a
// line of a dihedral motif file.
std::string torsion_row(const frame_t* f, int n, int code, float value);
