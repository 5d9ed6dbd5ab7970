// What a base or pair pick records in the frame and which action it runs:
// the dispatch tables of base picks and pair picks as data (mode word,
// picks needed, action), the hit and miss handling, and the lookup of the
// stem and region of a picked pair. Nothing here draws or picks: the
// selection passes (pick_2d.h; the 3D picks) find the item and hand it
// over. `window` is the drawing area of the press (canvas.h numbering).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/frame.h"

using frame_word = std::int32_t frame_rec::*;

// A base-pick action on the frame's recorded picks.
using base_pick_action = void (*)(frame_t* frame, int window);

// The picks value of a row that runs at any count.
constexpr int any_picks = 0;

struct base_pick_row {
    frame_word word;  // the mode word that arms it
    int picks;        // the value npicks must have, or any_picks
    base_pick_action action;
};

// The 2D base-pick table, in order: the first row whose word is up and
// whose pick count equals npicks runs. Rows 1..25 serve the boxes and
// commands that arm them, row 26 the rotation-base choice.
const std::vector<base_pick_row>& base_pick_table();
// Row number (from 1) of the table that the frame's words and npicks
// choose, 0 for none. The 3D base pick has a table of its own.
int base_pick_row_for(const frame_rec& frame, const std::vector<base_pick_row>& table);
// The 3D base-pick table, in its own order.
const std::vector<base_pick_row>& base_pick_table_3D();

// The pair picked and what picked_basepair_action looked up for it.
struct pair_pick {
    int pair;             // index in pairs (tpairs with tbp_pick)
    int stem;             // its stem, 0 when no stem word asked for it
    std::int32_t region;  // its region (region_ref), 0 when none or not asked for
};
using pair_pick_action = void (*)(frame_t* frame, int window, const pair_pick& pick);

struct pair_pick_row {
    frame_word word;
    pair_pick_action action;
};
// The pair-pick table: the first row whose word is up runs.
const std::vector<pair_pick_row>& pair_pick_table();
int pair_pick_row_for(const frame_rec& frame);

// Base picks. start_base_pick: a list of two starts afresh (npicks above 1
// back to 0), before the selection pass. record_base_pick: last_base and
// entry npicks of the pick list, npicks + 1.
void start_base_pick(frame_t* frame);
void record_base_pick(frame_t* frame, int base);
// A hit on base b: recorded, the scene redrawn, then without keep_picking
// (and nuc_display_pick) the picking ends; else the table's row runs.
void base_pick_hit(frame_t* frame, int base, int window, const std::vector<base_pick_row>& table);
// The same with the 2D table.
void base_pick_hit(frame_t* frame, int base, int window);
// A miss: last_base 0.
void base_pick_miss(frame_t* frame);

// Pair picks. A hit marks the picked pair, looks up its stem (when a stem
// word is up), its region (region stacking, stem group) or the branch, and
// runs the table's row; a pair that lies in no stem counts as a miss.
void picked_basepair_action(frame_t* frame, int pair, int window);
// The pairs a pair pick offers, by index: the tertiary pairs in the
// tertiary mode, else the secondary pairs, compacted ones left out of the
// stem picks.
void pickable_pairs(const frame_t* frame, const std::function<void(int k, const pair_rec& pair)>& visit);
// A miss: no picked pair; in the stem picks the whole molecule is shown again.
void pair_pick_miss(frame_t* frame);

// The first stem 1..nstems whose pair range holds pair k (for a stem with a
// pseudoknot partner the range ends at its innermost pair that is not
// compacted); 0 when none.
int get_picked_stem(const frame_t* frame, int k);
// The region of that stem holding pair k, as a region reference (its
// `stem` field set to the stem); 0 when none.
std::int32_t get_picked_reg(frame_t* frame, int k);

// The rotation segment holding the base (first match of rot_segments): 1
// and *segment, else 0.
int get_rot_segment(frame_t* frame, rot_segment_rec** segment, int base);

// Model A's windows (2D, 3D and their full-screen forms) against all others,
// which the pick actions treat as model B's.
bool press_in_model_A(int window);
void refresh_picked_2D(int window);
void refresh_picked_3D(int window);
