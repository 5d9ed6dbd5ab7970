// The "Selection" dialog of the file lists and the commands that open them.
#pragma once

#include <X11/Intrinsic.h>

#include "shell/file_lists.h"

extern Widget selection_dialog;  // the open selection dialog, null when none

// Creates and shows the selection dialog of a descriptor under the parent.
void pushed(Widget parent, file_list_rec* list);

// OK, Apply and no-match callback of every list dialog (client data: the
// descriptor).
void dialog_callback(Widget w, XtPointer client_data, XtPointer call_data);

// List, sort, fill the descriptor, open the dialog.
void list_bpl_files(Widget parent);
void list_sample_bpl_files(Widget parent);
void list_model_files(Widget parent, int sample);
void list_TECTOmodel_files(Widget parent, int sample);
void list_pdb_files(Widget parent, int sample);
void list_tpl_files(Widget parent, int sample);
void list_topic_files();  // parent menu_bar0
