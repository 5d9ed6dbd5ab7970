// PDB ATOM records: the fixed-column field table and its readers, the reading
// of one chain into local records, the matching of a residue's atoms to a
// nucleotide, the sequence comparison and the PDB store of the working tree.
// Loading a file into a slot (which builds nucleotides) is in
// modelling/pdb_loader.h.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// One column field of an ATOM record.
struct pdb_field_rec {
    int first;  // 1-based columns, inclusive
    int last;
    char text[8];  // the field of the last record read (not NUL-terminated when 8 wide)
    char type[2];  // cl, cr, cx, ir, fr
    char description[42];
};

constexpr int NPDB_FIELDS = 11;
extern pdb_field_rec pdb_field[NPDB_FIELDS];

// PDB flavour of the PDB list: 0 tinker, 1 msi (BIOSYM), 2 standard, 3 amber.
extern int pdbfile_type;
constexpr int PDB_TINKER = 0, PDB_MSI = 1, PDB_STANDARD = 2, PDB_AMBER = 3;
// Folder of a flavour in the PDB store: "tinker", "msi", "standard", "amber".
const char* pdb_flavour_folder(int flavour);

// Columns first..last (1-based, inclusive) of a line; missing columns are blanks.
std::string pdb_columns(const std::string& line, int first, int last);

// True when the line's first four characters are "ATOM".
bool is_atom_record(const std::string& line);

void read_pdb_record(const std::string& line);
int get_atom_no(const std::string& line);             // columns 7-11
int get_res_no(const std::string& line);              // columns 23-26
char get_chain(const std::string& line);              // column 22
std::string get_atom_name(const std::string& line);   // columns 13-16, blanks removed
std::string get_residue_name(const std::string& line);  // columns 18-20, blanks removed
char get_base_char(const std::string& line);  // first of A, C, G, U in columns 18-20; 0 none
void get_pdb_coords(const std::string& line, float xyz[3]);  // columns 31-54

// As get_pdb_coords, but false unless each of the three fields holds one
// decimal number and nothing else, within MAX_MODEL_FLOAT in magnitude.
bool pdb_coords_checked(const std::string& line, float xyz[3]);

// One atom record of a residue.
struct pdb_atom_rec {
    std::string name;  // as read (columns 13-16, blanks removed)
    float xyz[3];
    int serial;
    int line_no;  // 1-based line of the text
};

// A residue: consecutive atom records with one residue number.
struct pdb_residue {
    int res_no;
    char base;  // get_base_char of its first record
    int line_no;
    std::vector<pdb_atom_rec> atoms;
    std::string name;  // get_residue_name of its first record
};

struct pdb_chain_text {
    char chain = ' ';
    std::vector<pdb_residue> residues;
    bool rna_names = false;  // some residue has the name of a plain nucleotide
};

// True when a residue name (blanks removed) is that of a plain RNA
// nucleotide: A, C, G or U, alone, after an R or before a 5 or 3 (the AMBER
// names), or ADE, CYT, GUA, URA, URI.
bool rna_residue_name(const std::string& name);
// True when an atom record of the text carries such a name.
bool holds_rna_residue(const std::string& text);

// The refusal of a residue that cannot be read because of what it is, or ""
// when its name is that of a plain nucleotide: without any such residue the
// file holds no RNA chain to read (a protein); otherwise the residue (a
// modified base such as PSU) is not one of A, C, G, U. The message names the
// residue by its number and name, the file by `label` and the line.
std::string residue_name_fault(const std::string& name, int res_no, bool file_has_rna,
                               const std::string& label, int line_no);

// Reads the atom records of text into residues (a residue starts where the
// residue number changes). Refuses, with the message in *err, a text with no
// atom record, a second chain letter, a residue without a base letter A, C, G
// or U, a residue of more than 50 atoms or a coordinate that is not a number
// (residue_name_fault says why, where the residue's name is the cause).
// `label` names the file in messages.
bool read_pdb_chain(const std::string& text, const std::string& label, pdb_chain_text* out,
                    std::string* err);

// The names a reader takes as another: "2HO'" and "HO2" as "HO2'", "HO3" as
// "HO3'", "1H2'" as "H2'".
std::string pdb_reader_atom_name(const std::string& name);

// Gives nucleotide k (1-based, for messages) the positions of the residue's
// records, matched by name: the residue must hold each atom of the nucleotide
// exactly once and nothing else. On failure the nucleotide is left as it was.
bool fill_nuc_from_residue(nuc_rec* nuc, const pdb_residue& res, int k, const std::string& label,
                           std::string* err);

// 1 when the residues carry the frame's bases in order, else 0; one message
// ":Unequal bases (%c %c) at residue %d" per difference.
int same_primary_sequence(const pdb_chain_text& chain, const frame_t* frame);

// The PDB store: ./Strandweave/PDBfiles/<flavour of pdbfile_type>.
const std::string& pdb_dir_path();
int mk_dirs_PDBfiles();
// Links (or copies) the slot's external source file into its flavour folder.
void save_PDBfile_link(int slot);
void save_PDBfile_copy(int slot);
// ./Strandweave/PDBfiles/<name>, made when missing; empty after a message.
std::string mk_pdb_entry_folder(const std::string& name);
// A hard link of the file at the typed path, under its base name, in the
// folder. Returns 1, or 0 after a message ("File '<path>' NON-EXISTENT!"
// when the file cannot be opened for reading).
int link_pdbFile(const std::string& typed, const std::string& folder);
