// The File menu: each command shows the panel area and opens a file list;
// the list's buttons load the chosen file. QUIT ends the program.
#pragma once

#include <X11/Intrinsic.h>

void get_BPL_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_sampleBPL_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_3DModel(Widget w, XtPointer client_data, XtPointer call_data);
void get_tecto3DModel(Widget w, XtPointer client_data, XtPointer call_data);
void get_sample3DModel(Widget w, XtPointer client_data, XtPointer call_data);
void get_sampleTecto3DModel(Widget w, XtPointer client_data, XtPointer call_data);
void get_tinkerPDB_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_biosymPDB_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_standardPDB_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_amberPDB_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_sample_tinkerPDB_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_sample_biosymPDB_file(Widget w, XtPointer client_data, XtPointer call_data);
void get_sample_standardPDB_file(Widget w, XtPointer client_data, XtPointer call_data);
// Client data: the address of an int, 0 the working tree, 1 the sample tree.
void get_TPL_file(Widget w, XtPointer client_data, XtPointer call_data);

// "QUIT": ends the process at once with status 0.
void quit_main_cb(Widget w, XtPointer client_data, XtPointer call_data);

// Links an outside PDB file into ./Strandweave/PDBfiles/<folder> (made when
// missing): asks "Enter pdb file path:\n" and hard-links the answer under its
// base name (link_pdbFile). Returns the prompt, or null when the folders
// could not be made.
Widget pdbFile_entry(const char* folder);

// Registers the File-menu commands.
void register_file_commands();
