// Stem topology of a frame: stems and their helical regions from the sorted
// secondary pair list, the inclusion tree of stems, pseudoknots, the stacking
// rules, base codes and the edits of the pair lists.
//
// After any change of `pairs` the topology is rebuilt in one order:
//   free_stems, find_stems, mk_incl_list(frame, 0), specify_stacking,
// then the 2D layout from stem 0. rebuild_stem_topology runs the first four.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

constexpr int MAX_INCL = 20;  // inner stems of one loop (stem_rec::incl)
constexpr int MAX_PK_LIST = 20;  // pseudoknot list of one loop (loop_param_rec::pk_list)

void free_stems(frame_t* frame);
void find_stems(frame_t* frame);
int find_regions(frame_t* frame, int s, std::vector<region_rec>* regions);
int in_same_stem(const frame_t* frame, int first, int k, int next);
int include_test(const frame_t* frame, int a, int b);
int semi_include_test(const frame_t* frame, int a, int b);

// Builds the inclusion tree below stem s (called with s = 0 after
// find_stems); returns the first stem after s's subtree. A loop that would
// close more than MAX_INCL stems is not stored past the list: the tree is
// left incomplete and -1 is returned (incl_overflow_stem tells the loop).
int mk_incl_list(frame_t* frame, int s);
// The stem whose inner-stem list overflowed in the last mk_incl_list, or -1,
// and the message that names its loop.
int incl_overflow_stem();
std::string incl_overflow_message(const frame_t* frame);

// The indices a stem holds lie inside a frame of nstems stems, npairs
// secondary pairs and len nucleotides: its pairs and regions, inner,
// neighbour, parent, partner and stacking stems, pseudoknot list, places
// and chords. Empty when they do, else the field that does not.
std::string stem_index_fault(const stem_t& s, int nstems, int npairs, int len);

void specify_stacking(frame_t* frame);
void find_nbr_nos(frame_t* frame, int s);
void find_pk_cord_types(frame_t* frame, int s);

// Free, find, inclusion tree from stem 0, stacking. Returns 1, or 0 with a
// message in *why (when given) when a loop closes more stems than its lists
// hold; the frame then has its stems but no trustworthy tree.
int rebuild_stem_topology(frame_t* frame, std::string* why = nullptr);

// Base codes: A 0, G 1, U 2, C 3, V 4. Any other letter is a program fault:
// the message goes to standard error and the program ends.
int base_value(char letter);
// 1 for a letter base_value knows (A, C, G, U, V).
int is_base_letter(char letter);

// Sort order of pair lists: 5' base of a minus 5' base of b (qsort form).
int bprcomp(const void* a, const void* b);

void delete_picked_basepairs(frame_t* frame);
void delete_picked_tbasepairs(frame_t* frame);
void inactivate_picked_basepairs(frame_t* frame);
void inactivate_picked_tbasepairs(frame_t* frame);
void activate_picked_basepairs(frame_t* frame);
void activate_picked_tbasepairs(frame_t* frame);
void del_void_basepairs(frame_t* frame);
void del_void_hbonds(frame_t* frame);
// Removes every dihedral constraint whose voided is 1, keeping the order.
void del_void_dihedrals(frame_t* frame);

// Cuts region r of stem s where its pairs change between compaction pairs
// and the user's: each run of pairs with the same compact flag becomes a
// region of its own, in the same place of the stem's list. The runs are
// directly stacked, so each is drawn stacked on its neighbours; the outer
// run keeps the region's stacked_prev and the inner its stacked_next.
// Returns the number of regions it became (0 for no such region).
int split_region_at_compaction_pairs(frame_t* frame, int s, int r);

// Diagnostic dumps on standard error: the stem table and the inclusion lists.
void output_stems(const frame_t* frame);
void output_inc_lists(const frame_t* frame);
