// The "3DM Utils" commands of the 3D A and 3D B panels: the slot's 3DM file
// (save, rename, replace, delete), the frame comment, and the copies of the
// current frame between models A and B. Client data: the slot (Mix).
#pragma once

#include <X11/Intrinsic.h>

void save_3Dmodel(Widget w, XtPointer client_data, XtPointer call_data);
void rename_current_3Dmodel(Widget w, XtPointer client_data, XtPointer call_data);
void replace_current_3Dmodel(Widget w, XtPointer client_data, XtPointer call_data);
void delete_3Dmodel(Widget w, XtPointer client_data, XtPointer call_data);
void edit_comments_current_model(Widget w, XtPointer client_data, XtPointer call_data);
// Model A's current frame becomes slot B's one frame; copy_BtoA the other
// way (its client data: the source slot).
void copy_AtoB(Widget w, XtPointer client_data, XtPointer call_data);
void copy_BtoA(Widget w, XtPointer client_data, XtPointer call_data);

// Empties slot A (0) or B (1) and hides its panel windows and its
// auto-rotation row; "Model A CLEARED!" or "Model B CLEARED!". An empty
// slot is left alone.
void clear_model(int slot);

void register_model_utils_commands();
