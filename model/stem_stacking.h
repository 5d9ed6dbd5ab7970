// The stacking rules of stems and regions: which two stems may stack
// coaxially and of what kind, how a stacking is entered into or removed from
// the frame's stacking list and the stems' links, and the stacking of two
// successive regions of one stem. Also the stem-group membership test and the
// hiding of tertiary pairs under a hidden stem.
#pragma once

#include <cstdint>

struct frame_t;
struct region_rec;

// "CAN'T DO STACKING\n(connecting strand length > 4)"
extern const char* const error_strand_length;

// Kind of a new stacking of stack_stem1 and picked_stem: 3 (the higher stem
// stacks inside the lower), 4 (two pseudoknot stems), 1 (neighbours); 0
// after the message when the connecting strand is too long.
int potential_stacking_pair_type(frame_t* frame);
// Kind of the pair to add (potential) or remove (actual, in pick order); 0
// when a stem is missing or the pair does not apply.
int valid_stem_pair(frame_t* frame, int adding);
// Adds (stem_stack_mode 1) or removes (0) the stacking of stack_stem1 and
// picked_stem; the kind, 0 when refused (stem_pick_state then 0).
int stem_stacking(frame_t* frame);

// The region a region reference names (its stem's region list), or null.
region_rec* region_of(frame_t* frame, std::int32_t ref);
const region_rec* region_of(const frame_t* frame, std::int32_t ref);
// stack_reg1 and stack_reg2 are two successive regions of one stem.
int valid_reg_pair(frame_t* frame);
// Sets (reg_stack_mode 1) or clears the stacking flags between stack_reg1
// and stack_reg2: 1, or 0 after "Not a valid region pair.".
int reg_stacking(frame_t* frame);

// 1 when the stem was in the stem group: it is taken out and gets its saved
// colour back; else 0.
int stem_group_member_test(frame_t* frame, int stem);
// Tertiary pairs with a base in first..last hidden (value 1) or shown (0).
void set_tbasepair_noshow(frame_t* frame, int first, int last, int value = 1);
