// Nucleotide records of a frame's 3D model: the nucleotide array filled from
// the sequence and the reference forms, the work arrays, the triad frame of
// each nucleotide and the rebuild of its atoms from local coordinates.
#pragma once

#include "model/frame.h"

// Atom names by role, in the order of nuc_rec.role (BIOSYM naming).
extern const char* const role_name[NUM_ROLES];

// Role entries that other units address by number.
enum atom_role_index {
    ROLE_P = 0,
    ROLE_O1P = 1,
    ROLE_O2P = 2,
    ROLE_O5 = 3,
    ROLE_O4 = 4,
    ROLE_O3 = 5,
    ROLE_O2 = 6,
    ROLE_C1 = 7,
    ROLE_C2 = 8,
    ROLE_C3 = 9,
    ROLE_C4 = 10,
    ROLE_C5 = 11,
    ROLE_N1 = 12,
    ROLE_C4B = 23,  // C4 of the base
};

// Role index of an atom name, -1 when the name has no role.
int atom_role(const char* name);

// The most a strand of n nucleotides reaches from the O3' before it to the P
// after it: its nucleotides (P to O3', 5.1 Å) and links (1.6 Å) laid end to
// end.
inline float strand_end_to_end(int n) { return float(n) * 5.1f + float(n + 1) * 1.6f; }

// Position of the atom of a role of nucleotide n, or null (no record, or the
// role table names no atom inside the record).
const float* role_atom_pos(const frame_t* f, int n, int role);

// Index into refnuc of the form for sequence letter c at position i of a
// chain of n (the 5'-end form is tested first, so a chain of one takes it);
// -1 for a letter other than A, C, G, U and V.
int ref_form_index(char c, int i, int n);

// Fills frame->nucs (len + 52 records) from the sequence: entry 0 a copy of
// adenine5, entry len+1 of adenine3, each position its reference form.
// Loads the reference data first when this process has not. An invalid
// letter prints "Invalid base '%c' at position %d." on standard error and
// ends the batch mode with status 1; the interactive program shows it and
// keeps the frame as it was. Returns 1 when the array was filled, else 0.
int get_3D_space_part1(frame_t* frame, int rebind);
// Allocates the work arrays (spline_pts, nuc_pts, nuc_aux, pair_aux,
// tpair_aux, nuc_vecs). With rebind 0 they are new and zeroed; with rebind 1
// (records read raw or copied) their contents are kept and they only grow to
// the sizes the frame needs. The triad tables are frame_t::basepos/basevel.
void get_3D_space_part2(frame_t* frame, int rebind);
// get_3D_space_part1(frame, 0) then get_3D_space_part2(frame, 0); 1 on success.
int get_3D_space(frame_t* frame);
void free_3D_space_part2(frame_t* frame);

// nucs[i].axes = the triad frame of basepos(0..2, i). Returns 1, or 0 when the
// triad has no frame (the axes are then left as they were). Every caller
// passes kind 'V'.
int get_triads(frame_t* frame, int i, char kind);
int my_get_triads(frame_t* frame, int i, char kind);
// get_triads, then every atom's pos = C1' + loc[0] e1 + loc[1] e2 + loc[2] e3.
// A triad without a frame keeps the previous axes (the identity when those are
// no frame either), so the atoms follow the C1' point and no coordinate
// becomes NaN. Allocates nothing.
void update_nuc(frame_t* frame, int i);
void update_all_nucs(frame_t* frame);  // i = 1..len
void define_reset_triangles(frame_t* frame);  // reset_triad = triad, i = 1..len

// From the atoms' pos: triad_dist and every atom's rel (pos - C1') and loc
// (rel along the triad frame). Returns 1, or 0 when the triad atoms are out of
// range or have no frame (loc is then rel, the identity frame).
int mk_local_coords(nuc_rec& nuc);
// edge_dir and edge_len from the triad atoms' rel positions: edge t runs
// from triad atom t to triad atom t+1 (cyclically); a null edge has a zero
// direction.
void init_abondvecs(nuc_rec& nuc);
// update_nuc on a record outside any frame: axes from its own triad atoms,
// atoms rebuilt about its C1' atom.
void xupdate_nuc(nuc_rec& nuc);

// Each triad point p of nucleotide i becomes o + R(p - o), R the
// right-handed turn by `radians` about the unit axis through o; its atoms
// are not rebuilt. Nothing for a nucleotide outside the chain's records.
void turn_triad(frame_t* frame, int i, const float origin[3], const float axis[3], double radians);
