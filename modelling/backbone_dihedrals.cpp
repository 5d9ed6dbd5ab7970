// Backbone torsions by their four atoms.
#include "modelling/backbone_dihedrals.h"

#include <cstdio>
#include <cstring>

#include "model/geometry.h"
#include "modelling/build3d/nucleotides.h"

// Turns a torsion name into a code, measures that torsion on a frame and formats the result as a
// text row. The code is the index into both dihedral_names and backbone_torsions, so the two
// tables must keep the same order.
const char* const dihedral_names[6] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};

int dihedral_code(const char* name) {
    for (int i = 0; i < 6; i++) {
        // Twelve characters reach past the end of the longest name, "epsilon", so the terminator
        // is compared too and "alphabet" does not pass for "alpha".
        if (std::strncmp(name, dihedral_names[i], 12) == 0) return i;
    }
    return -1;
}

const torsion_atoms backbone_torsions[6] = {
    {{-1, 0, 0, 0}, {ROLE_O3, ROLE_P, ROLE_O5, ROLE_C5}},   // alpha
    {{0, 0, 0, 0}, {ROLE_P, ROLE_O5, ROLE_C5, ROLE_C4}},    // beta
    {{0, 0, 0, 0}, {ROLE_O5, ROLE_C5, ROLE_C4, ROLE_C3}},   // gamma
    {{0, 0, 0, 0}, {ROLE_C5, ROLE_C4, ROLE_C3, ROLE_O3}},   // delta
    {{0, 0, 0, 1}, {ROLE_C4, ROLE_C3, ROLE_O3, ROLE_P}},    // epsilon
    {{0, 0, 1, 1}, {ROLE_C3, ROLE_O3, ROLE_P, ROLE_O5}},    // zeta
};

float get_dihedral(int code, int n, const frame_t* f, float mid[3]) {
    // Together with the chain-end test below, this keeps n + dn[k] within 1..len: alpha of
    // nucleotide 1 would otherwise ask for nucleotide 0.
    if (code < 0 || code > 5 || n < 1 || n > f->len) return 0.0f;
    // Nucleotide 1 has no 5' neighbour and no P; the last has no 3' neighbour.
    if ((code <= 1 && n == 1) || (code >= 4 && n == f->len)) return 0.0f;
    const torsion_atoms& t = backbone_torsions[code];
    const float* p[4];
    for (int k = 0; k < 4; k++) {
        p[k] = role_atom_pos(f, n + t.dn[k], t.role[k]);
        if (!p[k]) return 0.0f;
    }
    for (int k = 0; k < 3; k++) mid[k] = p[1][k] + 0.5f * (p[2][k] - p[1][k]);
    return torsion_angle(p[0], p[1], p[2], p[3]) * 57.324f;
}

std::string torsion_row(const frame_t* f, int n, int code, float value) {
    // The sequence may be shorter than len, so both bounds are tested before the 1-based n becomes
    // the index n - 1.
    const bool in_seq = n >= 1 && n <= f->len && static_cast<std::size_t>(n) <= f->sequence.size();
    const char letter = in_seq ? f->sequence[n - 1] : '?';
    char row[64];
    std::snprintf(row, sizeof row, "%d:%c:%s:%-5.1f", n, letter, code >= 0 && code < 6 ? dihedral_names[code] : "?",
                  value);
    return row;
}
