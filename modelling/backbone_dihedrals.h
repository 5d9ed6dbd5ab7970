// The six backbone torsions of a nucleotide, alpha to zeta, from its atoms.
#pragma once

#include "model/frame.h"

// "alpha", "beta", "gamma", "delta", "epsilon", "zeta": torsion codes 0..5.
extern const char* const dihedral_names[6];

// Code 0..5 of an angle name, -1 for any other name.
int dihedral_code(const char* name);

// Torsion `code` of nucleotide n in degrees (radians x 57.324, so a trans
// torsion reads about 180.09), signed: -180.09..180.09, positive when the
// first bond turns clockwise onto the last seen along the central bond.
// mid := the midpoint of the central bond. 0, with mid unchanged, for alpha
// and beta of nucleotide 1, epsilon and zeta of the last nucleotide, a code
// outside 0..5, a nucleotide outside 1..len or a missing atom.
float get_dihedral(int code, int n, const frame_t* f, float mid[3]);
