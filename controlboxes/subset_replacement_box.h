// The homologous subset replacement box: the selected subset of model A's
// current frame copied into the homologous selected subset of model B's,
// the rest of B carried along.
#pragma once

#include <X11/Intrinsic.h>

// Opener (model A's model-utilities menu). Nothing opens without a model B
// ("There is no model B.") or when the subsets are not homologous (an error
// dialog with the failure).
void replace_Bsubset_with_Asubset(Widget w, XtPointer client_data, XtPointer call_data);
// Binds the current frames of A and B and tests the subsets: 0 (no box)
// when they are not homologous, else the form made on first use and 1.
int setup_replaceSubset();
// 1 when the selected subsets are homologous, else 0 after the error dialog.
int subset_comparison_test();

void do_subset_replacement(Widget, XtPointer, XtPointer);
void quit_replaceSubset(Widget, XtPointer, XtPointer);
