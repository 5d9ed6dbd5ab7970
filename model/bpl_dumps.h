// Dumps of a slot on standard error, for tracing.
#pragma once

// The slot's sequence in lines of ten letters, then each list as read: a
// "$" line and "%d\t%d\n" per secondary pair.
void output_BPL_lists(int slot);
// Each frame: a ">" line, its sequence in lines of ten letters, a "$" line
// and "\t%d\t%d\n" per secondary pair.
void output_BPL_frames(int slot);
