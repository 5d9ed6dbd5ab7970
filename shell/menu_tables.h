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
extern menu_item_rec menu_source[], menu_graphicsWindows[], menu_utilities[], menu_help[];
// 2D A and 3D A panels.
extern menu_item_rec menu_title2DmodelA[], menu_level2DmodelA[], menu_edit2DmodelA[],
    menu_render2DmodelA[], menu_winding_modelA[];
extern menu_item_rec menu_title3DmodelA[], menu_edit3DmodelA[], menu_rtoggles3DmodelA[],
    menu_params3DmodelA[], menu_utils3DmodelA[], menu_refine3DmodelA[];
// 2D B and 3D B panels.
extern menu_item_rec menu_title2DmodelB[], menu_level2DmodelB[], menu_edit2DmodelB[],
    menu_render2DmodelB[];
extern menu_item_rec menu_title3DmodelB[], menu_edit3DmodelB[], menu_rtoggles3DmodelB[],
    menu_params3DmodelB[], menu_utils3DmodelB[];
// Superposed A+B and tecto panels.
extern menu_item_rec menu_utilsAB[], menu_alignment[];
extern menu_item_rec menu_utilsTECTO[], menu_paramsCDEF[], menu_helpTECTO[];
extern menu_item_rec menu_title2DmodelC[], menu_title3DmodelC[];

// File menu "QUIT": ends the process with status 0.
void quit_main_cb(Widget w, XtPointer client_data, XtPointer call_data);
