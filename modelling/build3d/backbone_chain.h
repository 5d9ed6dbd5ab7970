// The backbone between two anchor nucleotides held in place, in torsion
// space. From the C4', C3' and O3' of the 5' anchor a the chain runs through
// P, O5', C5', C4', C3' (and O3') of every nucleotide after it up to the C3'
// of the 3' anchor b; every bond length and angle is that of the reference
// forms (an A-form step across each O3'-P link), so only the torsions vary:
// epsilon and zeta of each O3' and alpha, beta, gamma of each nucleotide
// after it, the anchors' link torsions included. Each sugar with its base is
// rigid (the pucker, delta, is the reference form's); it rides on its C5',
// C4' and C3'. The chain is closed when its C5', C4' and C3' of b lie on b's
// own.
//
// 1. make_backbone_chain reads the anchors and the internal coordinates of
//    every nucleotide of the strand.
// 2. set_torsions gives the variables a start, rebuild_chain places the
//    atoms from them (each from the three before it).
// 3. A closure (ccd.h) turns the variables until end_error is small.
// 4. strand_atoms gives every atom that the chain moves where it would be;
//    write_strand stores the conformation in the nucleotides' records: the
//    triads of the strand's nucleotides and the local coordinates of every
//    moved backbone atom (b's phosphate included), so that later rigid moves
//    and the atom rebuild keep it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/frame.h"
#include "modelling/build3d/vec3.h"

// The O3'-P link of two nucleotides as in one A-form step of the reference
// forms.
struct link_geometry {
    double o3_p = 1.607;              // O3'-P (Å)
    double c3_o3_p = 2.0874;          // C3'-O3'-P (radians)
    double o3_p_o5 = 1.8047;          // O3'-P-O5' (radians)
    vec3 op[2] = {{}, {}};            // O1P and O2P in the frame of P, O3', O5' (Å)
    // A-form torsions of a step (radians): epsilon, zeta, alpha, beta, gamma.
    double aform[5] = {-2.67, -1.27, -1.06, 3.09, 0.82};
};

// The link geometry of two reference inner forms stacked by one helical
// step; false (defaults kept) when the reference data lacks an atom.
bool reference_link_geometry(link_geometry* out);

// Chain atoms of one nucleotide after the 5' anchor, in chain order.
enum chain_atom { CH_P, CH_O5, CH_C5, CH_C4, CH_C3, CH_O3, CH_ATOMS };

// An atom the chain carries: by the chain atom it is (P, O5'), or by its
// place in the frame of three chain atoms (the sugar of its nucleotide, its
// phosphate, its C5').
enum rider_frame : std::int8_t { ON_P, ON_O5, ON_PHOSPHATE, ON_C5, ON_SUGAR };
struct chain_rider {
    int nuc;
    int index;        // atom index in the nucleotide's record
    rider_frame on;
    vec3 local;       // components in that frame (Å)
};

struct backbone_chain {
    int first = 0, last = 0;             // the anchors a and b (b > a)
    std::vector<vec3> atom;              // C4'(a), C3'(a), O3'(a), then CH_ATOMS per nucleotide (b's O3' left out)
    // Atom j from atoms j-3, j-2, j-1 (j >= 3): its bond's length times
    // -cos and sin of its bond angle (Å), and the cosine and sine of its
    // torsion (turns are added to them as rotations, without angles).
    std::vector<double> along, across, tcos, tsin;
    std::vector<int> variables;          // atoms whose torsion varies, in chain order
    vec3 target[3] = {{}, {}, {}};       // b's own C5', C4', C3'
    link_geometry link;
    std::vector<chain_rider> riders;     // every atom the chain moves, nucleotide by nucleotide
    std::vector<size_t> rider_start;     // per nucleotide a+1 .. b+1, its first rider

    int index(int nuc, chain_atom a) const { return 3 + CH_ATOMS * (nuc - first - 1) + int(a); }
    double torsion(size_t j) const;  // radians
    void set_torsion(size_t j, double radians);
    // Adds the turn of cosine c and sine s to torsion j.
    void turn_torsion(size_t j, double c, double s);
    // The chain's C5', C4', C3' of b: the three atoms that must meet target.
    const vec3* end() const { return &atom[atom.size() - 3]; }
};

// The chain of the strand between anchors a and b (a < b) of the frame's
// model, with the A-form start; false when a nucleotide lacks a backbone
// atom or the anchors are not inside the chain.
bool make_backbone_chain(const frame_t* frame, int a, int b, const link_geometry& link, backbone_chain* out);

// Sets every variable from the five torsions of a step (epsilon, zeta,
// alpha, beta, gamma; radians), step k of the strand from steps[k]
// (k = 0 .. number of links - 1).
void set_torsions(backbone_chain* chain, const std::vector<std::array<double, 5>>& steps);
// Places atoms from..to (from >= 3; to at most the last) from the internal
// coordinates.
void rebuild_chain(backbone_chain* chain, size_t from = 3, size_t to = SIZE_MAX);
// Root mean square distance of the chain's end from b's own atoms (Å).
double end_error(const backbone_chain& chain);

// Where the chain as it stands puts each of its riders (every atom of the
// strand's nucleotides a+1 .. b-1, and P, O1P, O2P, O5', H5' of b), in the
// order of chain.riders.
void place_riders(const backbone_chain& chain, std::vector<vec3>* out);
// The same for the riders of nucleotide i alone, into (*out)[rider_start..].
void place_riders_of(const backbone_chain& chain, int i, std::vector<vec3>* out);
// Stores the chain's conformation in the records: each strand nucleotide's
// triad and the local coordinates of its phosphate atoms, and those of b's;
// atoms rebuilt.
void write_strand(frame_t* frame, const backbone_chain& chain);

// True for the atoms of a nucleotide that the torsions of the link before
// it move apart from its sugar: P, O1P, O2P, O5' and the two H5' (by role).
bool is_phosphate_role(int role);
