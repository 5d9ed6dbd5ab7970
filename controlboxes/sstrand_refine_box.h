// The single-strand refinement box: the single strands of model A's current
// frame refined one after another with Tinker on a working copy in slot B,
// stepped, skipped or run through, then accepted (the copy replaces model
// A's frame) or cancelled. In the local context each strand is a job of its
// own; in the global context the whole span is one job in which the strands
// are the belly groups.
#pragma once

#include <X11/Intrinsic.h>

#include "modelling/sstrand_run.h"

// Openers (model A whatever the client data).
void refine_sstrand_local_context(Widget w, XtPointer client_data, XtPointer call_data);
void refine_sstrand_global_context(Widget w, XtPointer client_data, XtPointer call_data);

// "Cancel", also the box's quit function: the run ends, slot B is emptied.
void quit_refineSStrand(Widget w, XtPointer client_data, XtPointer call_data);

// The run the box hands to its strand runs: its strands in their colours,
// the one waiting, the counts, the gradient and the unit its jobs take.
const sstrand_run& sstrand_box_run();
