// Crossing stems the pseudoknot rules cannot place. When the 2D layout of a
// frame with crossing stems fails, the fewest pairs whose removal lets it
// succeed are moved from the secondary to the tertiary lists (kept, drawn
// and written as tertiary contacts), one warning line names them, and the
// frame is laid out without them. Pairs the 3D build cannot place (a
// pseudoknot no docking places, a hairpin over too few bases, a crossing
// stem of one pair) are moved the same way.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// The last step of the 2D build (after the topology, the compaction and the
// stacking rules): layout_2D, and when that fails on a frame whose stems
// cross, the demotion above. A frame whose layout succeeds, or that has no
// crossing stems, is laid out exactly as layout_2D lays it out. Returns 1
// when the frame is laid out, 0 after the failure's message.
int layout_2D_or_demote(frame_t* frame);

// One stem of a pair list: entries first..last (outermost to innermost) of
// the sorted list, as the stem finder groups them.
struct stem_span {
    int first, last;
};

// 1 when every two crossing stems of the frame's topology are each other's
// pseudoknot partner (the only crossing the layout and the 3D build place).
int crossings_are_pseudoknots(const frame_t* frame);

// Why crossing stems are demoted, as the warning line says it.
constexpr const char* PSEUDOKNOT_NOT_PLACED = "pseudoknot not placed";

// The warning line for demoted stems: "pairs 12-40 (4 pairs), ... kept as
// tertiary contacts: pseudoknot not placed" (or the reason given).
std::string demotion_message(const std::vector<pair_rec>& pairs, const std::vector<stem_span>& demoted,
                             const char* reason = PSEUDOKNOT_NOT_PLACED);

// A pseudoknot the 3D build cannot place: its second stem and that stem's
// partner (frame stem numbers).
struct unplaced_knot {
    int second, partner;
};

// Of each pseudoknot, the stem of fewer pairs (the second stem when they
// have as many) is moved to the tertiary lists as the layout's demotion
// moves it, and the 2D part is built again; *message is the warning line
// naming the demoted pairs (shown by the caller). Returns 1 when the frame
// is laid out again, 0 when nothing was demoted or after the layout's
// message.
int demote_unplaced_pseudoknots(frame_t* frame, const std::vector<unplaced_knot>& knots, std::string* message);

// Fewest unpaired nucleotides a pair can close in the 3D model: across the
// pair the O3' before the loop and the P after it stay 17.6 A apart, and
// two nucleotides of standard geometry bridge at most 14 A.
constexpr int MIN_HAIRPIN_LOOP = 3;

// Every pair closing fewer than MIN_HAIRPIN_LOOP nucleotides is moved to the
// tertiary lists, as above, and the 2D part is built again; *message is the
// warning line ("pairs 284-286 (1 pair) kept as tertiary contacts: hairpin
// loop too short"). Returns 1 when the frame is laid out again, 0 when
// nothing was demoted or after the layout's message.
int demote_short_hairpins(frame_t* frame, std::string* message);
// True when a pair of the frame closes fewer than MIN_HAIRPIN_LOOP bases.
bool has_short_hairpin(const frame_t* frame);

// A stem of one pair that crosses another stem has no helix to stack on its
// partner: the 3D build leaves its bases apart. Every such pair (of two that
// cross each other, the 3' one) is moved to the tertiary lists, as above,
// and the 2D part is built again; *message is the warning line ("pairs
// 15-36 (1 pair) kept as tertiary contacts: lone crossing pair"). Returns 1
// when the frame is laid out again, 0 when nothing was demoted or after the
// layout's message.
int demote_lone_crossing_pairs(frame_t* frame, std::string* message);
// True when a stem of one pair of the frame crosses another stem.
bool has_lone_crossing_pair(const frame_t* frame);
