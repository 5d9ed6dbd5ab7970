// The branch box's cursor walk and branch choice: the branch of stem b is
// b followed by the stems nested in it (stems are numbered in 5'-to-3'
// order of their first pair).
#pragma once

#include "model/frame.h"

// The last stem the forward walk may reach from branch_stem: nstems at the
// whole molecule; else one before branch_stem's 3' neighbour, or, for the
// last stem of its loop (neighbour stored as minus the parent), the last
// stem nested in branch_stem. Never past nstems.
int branch_walk_limit(const frame_t* frame);

// Traverse Forward: the cursor moves to the next stem unless it is at the
// limit. Returns 1 when it moved.
int branch_forward(frame_t* frame);

// Traverse Backward: nothing at cursor 0 (returns 0); at branch_stem's own
// stem the branch is left (unisolate, returns 2); else the cursor moves to
// the previous stem (returns 1).
int branch_backward(frame_t* frame);

// Isolate: the cursor's branch alone (branch_isolate 1, branch_stem the
// cursor, level 1). UnIsolate: back to the parent's branch. Both return 0
// (nothing) when the cursor is 0.
int branch_isolate_cursor(frame_t* frame);
int branch_unisolate_cursor(frame_t* frame);
