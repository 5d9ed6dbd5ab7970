// The menu tables of the main window and the small int tables whose entries
// the rows hand to their callbacks.
#pragma once

#include <X11/Intrinsic.h>

#include "shell/menu_builder.h"

extern int Mix[6];         // model slot: 0 A, 1 B, 2 C (tecto), ...
extern int gmode[12];      // graphics mode
extern int subject_no[4];  // help subject
extern int file_no[4];     // refinement host
extern int gap[3];
extern int bba[4];         // backbone trace atom: 0 C1', 1 C3', 2 P
extern int nsm[5];         // nucleotide show mode
extern int pdb_type[7];    // PDB flavour

// Main menu bar.
extern const menu_item_rec menu_source[], menu_graphicsWindows[], menu_utilities[], menu_help[];
// 2D A and 3D A panels.
extern const menu_item_rec menu_title2DmodelA[], menu_level2DmodelA[], menu_edit2DmodelA[],
    menu_render2DmodelA[], menu_winding_modelA[];
extern const menu_item_rec menu_title3DmodelA[], menu_edit3DmodelA[], menu_rtoggles3DmodelA[],
    menu_params3DmodelA[], menu_utils3DmodelA[], menu_refine3DmodelA[];
// 2D B and 3D B panels.
extern const menu_item_rec menu_title2DmodelB[], menu_level2DmodelB[], menu_edit2DmodelB[],
    menu_render2DmodelB[];
extern const menu_item_rec menu_title3DmodelB[], menu_edit3DmodelB[], menu_rtoggles3DmodelB[],
    menu_params3DmodelB[], menu_utils3DmodelB[];
// Superposed A+B and tecto panels.
extern const menu_item_rec menu_utilsAB[], menu_alignment[];
extern const menu_item_rec menu_utilsTECTO[], menu_paramsCDEF[], menu_helpTECTO[];
extern const menu_item_rec menu_title2DmodelC[], menu_title3DmodelC[];

// Every table of the program by its name, the built ones and those kept as
// data only; ended by a null entry.
struct menu_table_ref {
    const char* name;
    const menu_item_rec* rows;
};
extern const menu_table_ref all_menu_tables[];

// The command name behind a row's callback (rows run their command through
// the registry); null for a callback that is not a row's.
const char* menu_command_name(XtCallbackProc proc);
