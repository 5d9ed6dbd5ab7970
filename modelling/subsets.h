// The user subsets of a frame: segments picked or typed into the frame's
// picked-segment list, made a subset with its centre and member pairs,
// selected in turn and deleted. The subset box only binds widgets to these.
#pragma once

#include <string>

#include "model/frame.h"

constexpr int max_subsets = 20;  // subset_list entries of a frame

// A definition begins (DEFINE by picking, with pick words raised, or by
// typing): no segment picked yet and no subset selected.
void begin_subset_definition(frame_t* frame, bool picking);

// The pick words of the box lowered: keep_picking, npicks, base_pick,
// last_base, subset_pick.
void lower_subset_picking(frame_t* frame);

// A typed end: a whole decimal integer (blanks around it allowed), else 0.
int typed_subset_end(const std::string& text);

// The typed ends, read as decimal integers into pick1, pick2, *e1 and *e2
// (text that is no number reads 0). True when both lie in 1..len (the box
// then adds the segment, def_subset); else false with the refusal "end1 or
// end2 out of range (1-<len>)" in *refusal.
bool typed_subset_ends(frame_t* frame, const std::string& end1, const std::string& end2, int* e1, int* e2,
                       std::string* refusal);

// Cancel submission: the last segment defined is dropped; with none left no
// subset is selected.
void drop_last_subset_segment(frame_t* frame);

// The base lies in one of the subset's segments.
bool base_in_subset(const subset_rec& subset, int base);

// Mean of the C1' atom (first triad point) over every nucleotide of every
// segment, ends included; the origin for no nucleotide.
void subset_centre(const frame_t* frame, const subset_rec& subset, float com[3]);

// The member pairs: the secondary (tertiary) pairs with both bases inside
// the segments, compaction pairs left out, into pairs (tpairs). False,
// after "No room for another ..." when the record's lists cannot hold them.
bool subset_member_pairs(const frame_t* frame, subset_rec* subset);

// Accept definition: the words lowered; then, with segments defined, the
// new subset at entry nsubsets: the picked segments, their centre and member
// pairs, its segments white; nothing picked any more, no subset selected.
// Returns the new subset's index, or -1 when no segment was defined or
// there is no room (the message shown; the picked segments stay).
int accept_subset_definition(frame_t* frame);

// SELECT: the next subset after the selected one (entry 0 first and after
// the last), shown alone (isolated). Returns its index, -1 when there are none.
int select_next_subset(frame_t* frame);

// Delete selection: the selected subset removed, the later ones moved down
// by one, none selected. False when none was selected.
bool delete_selected_subset(frame_t* frame);
