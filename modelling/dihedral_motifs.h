// Dihedral motif files: the six backbone torsions of each nucleotide of a
// measured segment, one "%d:%c:%s:%-5.1f" row a line, saved as
// ./Strandweave/Dihedral_Motifs/<model name>.<segment letters>.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

constexpr int MAX_MOTIF_BASES = 20;  // the longest segment measured

extern const char* const USER_MOTIFS_DIR;  // "Strandweave/Dihedral_Motifs"

// Makes ./Strandweave and its Dihedral_Motifs folder when missing; 1 when
// both exist afterwards, 0 after the system error on standard error.
int mk_dir_Dihedral_Motifs();

// The base letters b1..b2 of the frame ('?' outside its sequence).
std::string get_dh_segment_sequence(const frame_t& frame, int b1, int b2);

// Checks the text of a motif file against the bases its name gives
// (`letters`): six rows a base, alpha to zeta, each with the base's letter
// (the numbers the rows hold are the measured segment's and are not
// compared); blank lines are passed over. "" when the rows fit, else the
// fault, naming the file `source` and the line.
std::string motif_rows_fault(const std::string& text, const std::string& letters, const std::string& source);

// Saves the rows (six per nucleotide) of the segment that starts at base b1
// as the frame's motif file, replacing one of the same name, and says so;
// every failure (no segment measured, a name that is not one path component,
// a folder or file that cannot be made) is told instead. 1 when saved.
int save_motif_file(const frame_t& frame, int b1, const std::vector<std::string>& rows);
