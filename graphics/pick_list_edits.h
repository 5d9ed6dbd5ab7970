// The list edits that base picks complete: pending secondary and tertiary
// pairs proposed from the two picked bases, and the colour, picked, subset,
// belly-group, insertion, replacement and rebuild segments; the lookups of
// the segment under a base. Every list refuses an entry past its capacity
// with a message.
#pragma once

#include <cstdint>

#include "model/colour_segments.h"
#include "model/frame.h"

// 1 when neither picked base is a base of a secondary (tertiary) pair
// 1..npairs (1..ntpairs). Pending pairs are not consulted.
int valid_pair_of_bases(const frame_t* frame);
int valid_tpair_of_bases(const frame_t* frame);
// Append the pending pair (smaller pick 5', larger 3'): 1, or 0 with a
// message when the list of 50 is full.
int accept_pair_of_bases(frame_t* frame);
int accept_tpair_of_bases(frame_t* frame);
// A new pending pair from pick1 and pick2; a refused pick sets npicks to 0.
// Refused: a base in a pair (the secondary form says so), the same base
// twice, a base other than A, C, G, U (no row of the length table).
void add_basepair(frame_t* frame);
void add_tbasepair(frame_t* frame);

// Compaction mark of a pending pair of these letters (first picked, second
// picked): 0 for A-U, C-G, G-C, U-A, else 1 (non-canonical).
int pending_pair_mark(char first, char second);

// The picked segment (smaller, larger pick, green) appended to the picked
// list of the current extent (molecule, branch, subset); with seg_state it
// moves at once into the colour segments. The segment colour box's scales
// show its colour.
void add_segment(frame_t* frame);
// (smaller, larger) of a and b, green, appended to picked_segments; false
// (after the message) when the list is full.
bool append_picked_segment(frame_t* frame, int a, int b);
// The picked segment appended to picked_segments; npicks 0; redrawn.
void def_subset(frame_t* frame);
void def_bellygroups(frame_t* frame);
// (smaller, larger) to insert_segments or replace_segments; (pick1, pick2)
// in pick order to remake_segments. Neither redraws nor resets npicks.
void add_insert_segment(frame_t* frame);
void add_replace_segment(frame_t* frame);
void add_remake_segment(frame_t* frame);

// The first colour segment, then picked segment, of the current extent
// that holds the base: 1 and *segment, else 0.
int get_color_segment(frame_t* frame, color_segment_rec** segment, int base);
// The first entry of user_segments, then picked_segments, that holds the
// base: 1 with its index and its list, else 0.
int get_del_segment(frame_t* frame, int base, int* index, segment_list_ref* list);
// Removes entry index; later entries move down one place.
void remove_segment(const segment_list_ref& list, int index);
