// What the 3D views draw of one nucleotide, as plain data: the line loops and
// strips of its atoms (by atom index into the record) and the trace atom
// that stands for it in backbone, pair and overlay lines.
#pragma once

#include <array>
#include <vector>

#include "model/frame.h"

// One item of a full-atom nucleotide: a closed loop or an open strip.
struct nuc_item {
    bool closed = false;    // line loop (rings) or line strip
    bool hydrogen = false;  // drawn in white after the heavy atoms
    int count = 0;          // atoms of the item
    std::array<int, 6> atoms{};  // atom indices into nuc_rec::atoms
};

// Items of nucleotide n of a chain of len: sugar ring, base rings, glycosidic
// bond, backbone, phosphate, 3' and 2' oxygens and the base's exocyclic bonds;
// with hydrogens the hydrogen bonds follow (O5'-H5' only for n = 1, O3'-HO3'
// only for n = len). A letter other than A, C, G, U has no base items. An
// atom index outside the record (a damaged role table) drops its item.
std::vector<nuc_item> nuc_items(const nuc_rec& nuc, int n, int len, bool hydrogens);

// Base-letter colour of the 3D views (A magenta, C cyan, G green, U yellow);
// false for any other letter.
bool base_letter_colour(char base, float rgb[3]);

// Position of the trace atom (C1', C3' or P for spline_atom 0, 1, 2) of
// nucleotide n, or null when n has no record.
const float* trace_pos(const frame_t* f, int n);
// Position of the atom named by an atom code (nucleotide x 100 + atom index),
// or null when the nucleotide is outside 1..len or the index outside its
// atoms.
const float* atom_code_pos(const frame_t* f, int code);
