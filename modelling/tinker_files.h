// Tinker input files of a job: the Tinker-flavour PDB file (AMBER names,
// H5T/H3T caps, one chain per segment), the XYZ file with its counter ions
// and the key file; belly groups and the restraint cards.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// Binds the writers to a frame (and model A's current frame as a second
// chain when the frame's ab_model is set). Returns the frame.
frame_t* setup_utils_tinker(frame_t* frame);

// Writes "<base>.tinker.pdb" for the segments of the bound frame and stores
// each written atom's serial. Returns 1, or 0 after a message (nothing is
// written then).
int mk_pdb_file(const std::string& base, const color_segment_rec* segs, int nsegs);

// PDB text form of an atom name in a Tinker PDB file.
std::string my_fix_atom_name(const std::string& name);

// Belly groups of a refinement: bounds are residue numbers of the job's
// Tinker PDB file when KTYPG is "RES", PDB atom serials when "ATOM".
struct belly_group_rec {
    char name[20];
    int first;
    int last;
};
struct belly_group_list {
    int count = 0;
    belly_group_rec groups[8];
};
extern belly_group_list bg_list;
extern std::string KTYPG;

// Atom count written by pdbxyz and counter ions appended, set by each XYZ
// write and read by the key-file write that follows it.
extern int natoms;
extern int nions;

// Appends one Na+ line per phosphate (every nucleotide of a segment but its
// first) to the XYZ text, numbered from ion0 + 1. Returns the ion count.
int my_add_counter_ions(std::string* xyz, const std::vector<nuc_rec>& nucs,
                        const color_segment_rec* segs, int nsegs, int ion0);

// Runs pdbxyz on "<base>.tinker.pdb", appends the counter ions and rewrites
// the count line of "<base>.tinker.xyz". Returns 1, or 0 after a message.
int mk_tinker_xyz_file(const std::string& base, const color_segment_rec* segs, int nsegs);

// 1 when some belly group holds residue n.
int belly_group_test(int n);

// Fills bg_list from the text file BellyGroupFile (KTYPG becomes "RES"):
// each line with two integers a b gives the group of residues 2a-1 .. 2b;
// the name "default" gives one group over 1 .. 2 len of the bound frame.
// Returns 1, or 0 after a message (bg_list is then unchanged).
extern std::string BellyGroupFile;
int get_bg_list();

// Distance (Å) between atom b of nucleotide a and atom d of nucleotide c of
// bound frame frame_index (0 the bound frame, 1 model A's current frame in
// the A+B form); -1 when an index is out of range.
float atom_distance(int a, int b, int c, int d, int frame_index);

// The frame bound by setup_utils_tinker (null before any binding).
frame_t* tinker_bound_frame();

// Loop mode of the next key file: the loop refinement raises loop_flag and
// sets loop_type (0 hairpin, 1 to 3 other loops) before its key file;
// mk_tinker_key_file writes that one key file in the loop form and lowers
// loop_flag again.
extern int loop_flag;
extern int loop_type;

// Writes "<base>.tinker.key": parameter file and output interval, then
// - loop form (loop_flag): segs are the loop's strands (a negative end marks
//   a pseudoknot link); the closing nucleotides are inactive, every free
//   nucleotide and every stem stretch between strands a rigid group, every
//   counter ion a group of its own;
// - group form (KTYPG "ATOM" and more than two belly groups): GROUP-INTER,
//   the chain-end junctions inactive, each belly group and the stretch after
//   it rigid groups, each ion a group;
// - belly form otherwise: ACTIVE cards for the belly groups (residues of the
//   job's PDB file or atom serials as KTYPG says) and for the ions of their
//   phosphates, then the restraint cards of the bound frame's constraints.
// Returns 1, or 0 after a message.
int mk_tinker_key_file(const std::string& base, const color_segment_rec* segs, int nsegs);

// Restraint cards of dihedral constraint c and H-bond constraint c of the
// bound frame, appended to the key text. Atoms are numbered by the serials
// of this job's PDB file; a constraint outside the job's segments, or one
// that cannot be read, is left out after a message. Returns 1 when a card
// was written.
int mk_dhc_cards(std::string* key, int c, const color_segment_rec* segs, int nsegs);
int mk_hbc_cards(std::string* key, int c, const color_segment_rec* segs, int nsegs);

// mk_tinker_xyz_file then mk_tinker_key_file. Returns 1 when both succeed.
int mk_tinker_files(const std::string& base, const color_segment_rec* segs, int nsegs);

// Tinker atom number of the atom at `pos` of nucleotide n in the XYZ text,
// matched by truncated hundredths of its coordinates; -1 when none matches.
int get_xyz_atom_no(const std::string& xyz, const float pos[3], const nuc_rec& nuc, int n);
