// Atom naming across PDB flavours: the BIOSYM/AMBER conversion table built
// from the residue templates, and the converters that rewrite a tinker,
// standard or AMBER file as a BIOSYM-named file whose residues hold exactly
// the atoms of the matching reference nucleotide, in its atom order.
#pragma once

#include <string>

#include "model/records.h"

// Residue forms of the table: A5, A, A3, G5, G, G3, U5, U, U3, C5, C, C3.
constexpr int NRESIDUE_FORMS = 12;
constexpr int MAX_TEMPLATE_ATOMS = 59;  // a list ends with an empty name after these

struct residue_atom_rec {
    char name[8];  // at most 7 characters, NUL-terminated
    int index;     // position of the same atom in the other naming's list
};

// residue[form][naming][atom]: naming 0 BIOSYM, 1 AMBER.
extern residue_atom_rec residue[NRESIDUE_FORMS][2][MAX_TEMPLATE_ATOMS + 1];
// The 24 template file names, BIOSYM and AMBER alternately per form.
extern const char* const residue_name[2 * NRESIDUE_FORMS];

// Reads the form's two templates from REFNUCDIR into `residue` and links the
// lists. Returns 1, or 0 after a message on standard error (the form's lists
// are then left as they were).
int residue_conversion(int form);
// residue_conversion for forms 0..11; 1 when every form was built.
int mk_pdb_conversion_table();

int hydrogen_test(const std::string& name);  // 1 when the name holds an H
// Replaces the name by its partner when it stands in the given naming's
// column of the hydrogen table (0 BIOSYM, 1 AMBER).
void rename_hydrogen(std::string* name, int naming);

std::string get_new_name_tinker(const std::string& biosym);
std::string get_new_name_standard(const std::string& biosym);
std::string get_new_name_amber(const std::string& biosym);
void standardize_atom_name(std::string* name);     // a final '*' becomes a quote
void standardize_residue_name(std::string* name);  // keeps only the last character

// Converts the text of a file of the given flavour (PDB_TINKER, PDB_STANDARD,
// PDB_AMBER) to the BIOSYM-named text. `refs` are the twelve reference
// nucleotides in their order (adenine5 .. uridine3). Returns 1, or 0 with a
// message naming `label` and the line in *err; nothing is produced then.
int convert_pdb_text(int flavour, const std::string& in_text, const std::string& label,
                     const nuc_rec* refs, std::string* out, std::string* err);

// File to file. 0 after a message when the input does not exist, cannot be
// converted or the output cannot be written (the output is then untouched).
int standardPDB_to_biosymPDB(const std::string& in, const std::string& out, const nuc_rec* refs);
int tinkerPDB_to_biosymPDB(const std::string& in, const std::string& out, const nuc_rec* refs);
int amberPDB_to_biosymPDB(const std::string& in, const std::string& out, const nuc_rec* refs);

// File to text, for readers that need no file of their own.
int pdb_file_to_biosym_text(int flavour, const std::string& in, const nuc_rec* refs,
                            std::string* out);

