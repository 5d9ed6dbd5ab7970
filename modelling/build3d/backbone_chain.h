// A strand's backbone in torsion space. The chain runs from three atoms of
// a nucleotide held in place along P, O5', C5', C4', C3', O3' of each
// nucleotide of the strand (forward from a 5' anchor, or backward from a 3'
// anchor for a free 5' tail). Every bond length and angle is that of the
// reference forms (an A-form step across each O3'-P link), so only the
// torsions vary: epsilon and zeta of each O3' and alpha, beta, gamma of each
// nucleotide after it, the anchors' link torsions included. Each sugar with
// its base is rigid (its pucker, delta, the reference form's) and rides on
// its C5', C4' and C3'. A loop's chain is closed when its C5', C4' and C3'
// of the 3' anchor b lie on b's own.
//
// 1. make_backbone_chain (a loop between anchors a and b) or
//    make_tail_chain (a free tail) reads the anchor and the internal
//    coordinates of every nucleotide of the strand.
// 2. set_torsions gives the variables a start, rebuild_chain places the
//    atoms from them (each from the three before it).
// 3. A closure (ccd.h) turns the variables until end_error is small; a
//    growth (loop_closure.h) sets them step by step.
// 4. place_riders gives every atom that the chain moves where it would be;
//    write_strand stores the conformation in the nucleotides' records: the
//    triads of the strand's nucleotides and the local coordinates of every
//    moved backbone atom (an anchor's phosphate included), so that later
//    rigid moves and the atom rebuild keep it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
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

// True when the O3'-P link from nucleotide a to b has the reference step's
// length and angles, within 0.02 Å and 2 degrees.
bool standard_link(const frame_t* frame, int a, int b, const link_geometry& link);

// An atom the chain carries: a chain atom itself (frame[0] alone), or a
// point at `local` in the frame of three chain atoms (its sugar, its
// phosphate or its C5'): origin frame[0], towards frame[1], in the plane of
// frame[2].
struct chain_rider {
    int nuc;
    int index;                 // atom index in the nucleotide's record
    std::array<int, 3> frame;  // chain atoms; frame[1] < 0 for a chain atom itself
    vec3 local;                // components in that frame (Å)
    int reach = 0;             // the torsions of chain atoms up to this one move it
};

// One step of the chain: the five torsions that place one more sugar.
struct chain_step {
    int nuc;                      // the nucleotide whose sugar the step places
    std::array<int, 5> vars;      // chain atoms whose torsions the step sets, in chain order
    std::array<int, 3> sugar;     // its C5', C4', C3' in the chain
    int last;                     // last chain atom the step places (the O3' or C5' after the sugar)
    size_t riders_end;            // riders complete once the step is placed: riders[..riders_end)
};

struct backbone_chain {
    int first = 0, last = 0;        // a loop's anchors a and b (b > a); a tail's anchor and its far end
    bool closed = true;             // a loop (with a target) rather than a free tail
    std::vector<vec3> atom;         // the anchor's three atoms, then the strand's, in chain order
    // Atom j from atoms j-3, j-2, j-1 (j >= 3): its bond's length times
    // -cos and sin of its bond angle (Å), and the cosine and sine of its
    // torsion (turns are added to them as rotations, without angles).
    std::vector<double> along, across, tcos, tsin;
    std::vector<int> variables;     // atoms whose torsion varies, in chain order
    std::vector<chain_step> steps;  // in chain order
    vec3 target[3] = {{}, {}, {}};  // a loop's b: its own C5', C4', C3'
    link_geometry link;
    std::vector<chain_rider> riders;  // every atom the chain moves, step by step

    double torsion(size_t j) const;  // radians
    void set_torsion(size_t j, double radians);
    // Adds the turn of cosine c and sine s to torsion j.
    void turn_torsion(size_t j, double c, double s);
    // A loop's chain C5', C4', C3' of b: the three atoms that must meet target.
    const vec3* end() const { return &atom[atom.size() - 3]; }
};

// The chain of the strand between anchors a and b (a < b) of the frame's
// model, with the A-form start; false when a nucleotide lacks a backbone
// atom or the anchors are not inside the chain.
bool make_backbone_chain(const frame_t* frame, int a, int b, const link_geometry& link, backbone_chain* out);
// The chain of a free tail: with anchor < far, the 3' tail anchor+1 .. far
// grown forward from the anchor; with far < anchor, the 5' tail far ..
// anchor-1 grown backward from it. A-form start; false as above.
bool make_tail_chain(const frame_t* frame, int anchor, int far, const link_geometry& link, backbone_chain* out);

// The chain of a ring of joins: from anchor a through the rigid blocks
// (first..last each, in chain order, each joined to the one before without
// a base) to anchor b, every link with the torsions it has now; each block
// rides on its first nucleotide's sugar. With `free_start`, the chain
// starts where an A-form link into the first block would leave the
// nucleotide before it, in place of a's own atoms. False as above.
bool make_ring_chain(const frame_t* frame, int a, const std::vector<std::pair<int, int>>& blocks, int b,
                     const link_geometry& link, backbone_chain* out, bool free_start = false);

// A chain's torsions and atoms as they stand, to step back to; give()
// swaps them back in, spending what was kept.
struct kept_chain {
    std::vector<double> tcos, tsin;
    std::vector<vec3> atom;
    void take(const backbone_chain& c) {
        tcos = c.tcos;
        tsin = c.tsin;
        atom = c.atom;
    }
    void give(backbone_chain* c) {
        c->tcos.swap(tcos);
        c->tsin.swap(tsin);
        c->atom.swap(atom);
    }
};

// Sets every step from the five torsions of a step (the variables in chain
// order), step k from steps[k].
void set_torsions(backbone_chain* chain, const std::vector<std::array<double, 5>>& steps);
// Sets step k's five torsions.
void set_step(backbone_chain* chain, size_t k, const std::array<double, 5>& torsions);
// Places atoms from..to (from >= 3; to at most the last) from the internal
// coordinates.
void rebuild_chain(backbone_chain* chain, size_t from = 3, size_t to = SIZE_MAX);
// Turns variable torsion v (an index into chain.variables) by `radians`.
void turn_variable(backbone_chain* chain, size_t v, double radians);

// Derivatives by the variable torsions, as the chain stands (per radian):
// turning the torsion of chain atom j turns every atom after it about the
// bond j-2 -> j-1.
// - end_jacobian: of a loop's end atoms, row-major 9 x n (row 3m + k is
//   coordinate k of end()[m], column v variable v).
// - torsion_gradient: of a score whose gradient at each rider (placed at
//   pos) is grad.
void end_jacobian(const backbone_chain& chain, std::vector<double>* jac);
void torsion_gradient(const backbone_chain& chain, const std::vector<vec3>& pos, const std::vector<vec3>& grad,
                      std::vector<double>* out);
// Root mean square distance of a loop's chain end from b's own atoms (Å).
double end_error(const backbone_chain& chain);

// Where the chain as it stands puts each of its riders, in the order of
// chain.riders (from `from` to `to`); rider_at, one of them.
void place_riders(const backbone_chain& chain, std::vector<vec3>* out, size_t from = 0, size_t to = SIZE_MAX);
vec3 rider_at(const backbone_chain& chain, size_t r);
// Stores the chain's conformation in the records: each strand nucleotide's
// triad and the local coordinates of its phosphate atoms, and those of the
// anchor whose phosphate the chain carries; atoms rebuilt. A loop whose end
// error exceeds open_within (Å) is open: its 3' anchor keeps its phosphate.
void write_strand(frame_t* frame, const backbone_chain& chain, double open_within = 1e9);

// True for the atoms of a nucleotide that the torsions of the link before
// it move apart from its sugar: P, O1P, O2P, O5' and the two H5' (by role).
bool is_phosphate_role(int role);
