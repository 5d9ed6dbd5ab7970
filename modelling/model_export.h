// PDB and Tinker XYZ export of the current frame of model A or B: the part
// that goes out follows the frame's level (the selected subset, else the
// current branch, else the whole chain) and names the files, which are
// written in the current directory.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

// The segments an export writes and the base name of its files:
// "<name>_<list>_subset", "<name>_<list>_branch<b>" or "<name>_<list>",
// the names made fit for a file name (file_name_from).
struct export_part {
    std::vector<color_segment_rec> segments;
    std::string base;
};

// The list name of the slot's current frame as file names carry it: the
// name of its base-pair-list record (file_name_from), "listx" when the slot
// has none.
std::string export_list_name(int slot);

// The part of the slot's current frame to write (no segment for an empty
// slot).
export_part export_part_of(int slot);

// The file a PDB export of that type writes ("<base>.tinker.pdb",
// ".msi.pdb", ".std.pdb", ".std_trace_C1p.pdb", ".std_trace_C3p.pdb",
// ".std_trace_P.pdb" for the types 0, 1, 2, 4, 5, 6); empty for another type.
std::string pdb_export_file(const std::string& base, int type);

// Writes the PDB file of the slot's current frame in the type's naming;
// a frame marked as two-model (ab_model) also carries model A's current
// frame. With `show` the message "PDB file is '%s'" is shown; with `script`
// the viewer script "midas.script" for the file is written too. 1 when
// written; the writers report their failures.
int make_pdb_files(int slot, int type, int show, int script);

// The A and B panel's export: marks the first frame of slot B as two-model
// (the mark stays) and writes slot B's current frame with model A.
int make_pdb_files_AB(int type);

// The Tinker PDB and XYZ files of the slot's current frame, with counter
// ions; the job's former files are removed first by their names. On
// success the message "Tinker XYZ file is '<base>.tinker.xyz'".
int make_xyz_file(int slot);

// The ten lines of the viewer script that opens the PDB file.
std::string midas_script_text(const std::string& pdb_file);

// Writes the slot's Tinker PDB file with its script and runs the viewer
// "midas" (from PATH) with "-s midas.script", waiting for it.
int view_with_midas(int slot);
