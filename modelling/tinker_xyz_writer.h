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

// Runs pdbxyz on the job's "<base>.tinker.pdb" in its folder, appends the
// counter ions of every chain and rewrites the count line of
// "<base>.tinker.xyz"; sets the job's natoms and nions. Returns 1, or 0
// after a message.
int mk_tinker_xyz_file(tinker_job& job);

// Tinker atom number of the atom at `pos` of nucleotide n in the XYZ text,
// matched by truncated hundredths of its coordinates; -1 when none matches.
int get_xyz_atom_no(const std::string& xyz, const float pos[3], const nuc_rec& nuc, int n);
