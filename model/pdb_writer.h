// PDB files in BIOSYM atom naming: the whole model (msi and standard), or a
// trace of one atom per nucleotide; counter ions and O3'-P connections.
#pragma once

#include <cstdio>
#include <string>

#include "model/frame.h"

// Writer types.
constexpr int PDB_TYPE_MSI = 1, PDB_TYPE_STD = 2, PDB_TYPE_TRACE_C1P = 4,
              PDB_TYPE_TRACE_C3P = 5, PDB_TYPE_TRACE_P = 6;

// Chain letter of chain k (0-based): A..J as ever, then on through K..Z,
// a..z, 0..9; 0 past the 62nd chain.
char pdb_chain_letter(int k);

// Appends one ATOM or HETATM line, "%-6s%5d %-5s%3s %c%4d%c   %8.3f%8.3f%8.3f\n"
// with a blank insertion code, built in place. A serial past 99999 or a
// residue number past 9999 takes the hybrid-36 form (callers check which
// flavours may hold one). Every writer formats its atoms through it.
void append_pdb_atom_line(std::string* out, const char* record, int serial, const std::string& name,
                          const std::string& res_name, char chain, int res_no, const float xyz[3]);
// The same line as a string.
std::string pdb_atom_line(const char* record, int serial, const std::string& name,
                          const std::string& res_name, char chain, int res_no, const float xyz[3]);

// Largest serial and residue number a writer type can hold: the standard
// type writes hybrid-36 past the decimal columns (gemmi, cctbx, Chimera read
// it); the others stay decimal for their readers.
int pdb_max_serial(int type);
int pdb_max_res_no(int type);

// True when a coordinate fits the %8.3f columns and is finite.
bool pdb_coord_ok(float v);
// Why a point cannot be written: "" when every coordinate can, else the
// first that cannot, "x is not a finite number" or "y = 12345.678
// lies outside the -999.999..9999.999 a PDB column holds".
std::string pdb_point_fault(const float p[3]);

// Writes the model of `frame` for the segments (one chain each) or, with the
// frame's ab_model set, chains A (the frame) and B (model A's current frame).
// Refreshes rel and pos of every atom written. Returns 1, or 0 after a
// message when the file cannot be written or holds what PDB columns cannot
// take; nothing is then left at `path` beyond what was there.
int mk_biosym_pdb_file(const std::string& path, frame_t* frame, const color_segment_rec* segs,
                       int nsegs, int type);

// Position of the sodium counter ion of a phosphate: on the line from P
// through the midpoint of O1P and O2P, 2.5 times as far from P.
void counter_ion_position(const float p[3], const float o1p[3], const float o2p[3], float ion[3]);

// Sections of the file, appended to `out`.
void add_counter_ions(std::string* out, const frame_t* frame, const color_segment_rec* segs,
                      int nsegs, int serial, int res_no);
void add_O3pP_conect_lines(std::string* out, const frame_t* frame, const color_segment_rec* segs,
                           int nsegs);
void add_C1p_conect_lines();
// Full connectivity: for every written atom, one record of the atom and the
// atoms bonded to it inside its nucleotide (four to a record), with the
// serials of the file the other sections number.
void add_conect_lines(std::string* out, const frame_t* frame, const color_segment_rec* segs, int nsegs);

// PDB text form of a BIOSYM atom name: "HO2'" -> "2HO*", "H5'" -> " H5T",
// "HO3'" -> " H3T"; otherwise a leading blank unless it starts with a digit,
// and a final quote becomes '*'.
std::string fix_atom_name(const std::string& name);

