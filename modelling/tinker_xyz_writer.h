// The Tinker XYZ file of a job: pdbxyz's conversion of the job's PDB file
// with one sodium counter ion per phosphate appended; and the lookup of an
// atom's Tinker number in an XYZ text.
#pragma once

#include <string>
#include <vector>

#include "modelling/tinker_job.h"

// Appends one Na+ line per phosphate (every nucleotide of a segment but its
// first) to the XYZ text, numbered from ion0 + 1. Returns the ion count.
int my_add_counter_ions(std::string* xyz, const std::vector<nuc_rec>& nucs,
                        const color_segment_rec* segs, int nsegs, int ion0);

// One counter-ion line of an XYZ file: "%6d%5s%12.6f%12.6f%12.6f  2004\n"
// with the number, "Na+" and the position (Tinker type 2004, no bonds).
void append_xyz_ion_line(std::string* xyz, int number, const float ion[3]);
// Replaces the first line of an XYZ text (count and title) by "%6d" of the
// atom total.
void set_xyz_atom_total(std::string* xyz, int total);

// Runs pdbxyz on the job's "<base>.tinker.pdb" with the parameter file
// (standard error first gets `trace` with the command text) and reads the
// "<base>.tinker.xyz" it writes into *text (ending in a line end) with the
// atom count of its first line. Returns 1, or 0 after a message.
int run_pdbxyz(const tinker_job& job, const char* trace, std::string* text, int* count);

// Runs pdbxyz on the job's "<base>.tinker.pdb" in its folder, appends the
// counter ions of every chain and rewrites the count line of
// "<base>.tinker.xyz"; sets the job's natoms and nions. Returns 1, or 0
// after a message.
int mk_tinker_xyz_file(tinker_job& job);

// Tinker atom number of the atom at `pos` of nucleotide n in the XYZ text,
// matched by truncated hundredths of its coordinates; -1 when none matches.
int get_xyz_atom_no(const std::string& xyz, const float pos[3], const nuc_rec& nuc, int n);
