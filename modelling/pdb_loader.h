// Loading a PDB file of one RNA chain into model slot A or B: the file is
// converted to BIOSYM naming in memory when it is of another flavour, read
// and matched against the reference forms into a frame built apart, and only
// then put into the slot (slot_load.h). Also the converters bound to the reference
// nucleotides of this process.
#pragma once

#include <string>

// What the PDB file list hands the loader; the shell's file list fills it.
struct pdb_file_choice {
    int status = 0;         // 1 a listed name was picked, 2 a typed name (a path)
    std::string directory;  // ./Strandweave or the sample tree
    std::string selected;   // the chosen or typed name
};
extern pdb_file_choice pdb_file;

// Reads the file `name` of flavour pdbfile_type (found as pdb_file.status and
// .directory say) into slot loading_model. The whole file is checked and
// the frame built (2D drawing of the unpaired chain, nucleotides, spline,
// centre of mass) first: one chain, residues with base letters, each
// residue's atoms exactly those of its reference form. Then, when the slot
// holds frames, the question "Model A exists! Replace it?" (or B); a file of
// the current frame's length and bases replaces only that frame's
// nucleotides, any other replaces the slot by the one new frame, in one
// step; an external file is then linked into the PDB store and the program
// told. Returns 1 when a frame was filled, 0 when nothing changed (a message
// has been given).
int get_pdbFile(const std::string& name);

// The file-list load: get_pdbFile(pdb_file.selected).
int load_pdb_model();

// The converters with the reference nucleotides (read once per process).
int standardPDB_to_biosymPDB(const std::string& in, const std::string& out);
int tinkerPDB_to_biosymPDB(const std::string& in, const std::string& out);
int amberPDB_to_biosymPDB(const std::string& in, const std::string& out);
