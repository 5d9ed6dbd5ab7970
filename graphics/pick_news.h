// What a pick did that a control box shows in its own widgets. The pick
// actions report it here, one kind of report for every box; the box kit,
// which sits above the graphics, listens and hands each report to the box
// that takes its kind. Without a listener nothing is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/frame.h"

enum class pick_news {
    subset_end,        // the subset box's end field `number` (1 or 2) shows the base picked
    segment_added,     // a colour segment was added while seg_state is up: the
                       // segment colour box takes the frame's picked segments
    segment_colour,    // the segment colour box shows `segment`; `chosen`: and edits it
    dihedral_rows,     // the backbone dihedral box's list shows `rows`
    dihedral_lists,    // the dihedral constraint box refills its lists of the frame
    stem_colour,       // the stem colour box edits the colour of stem `number`
    stem_length_stem,  // a stem was chosen: the stem-length box's buttons wake
    pknot_stem,        // the pseudoknot box turns stem `number`
    stem_group,        // the stem-group box's counters start again
    seg_group,         // the segment-group box's counters start again
    rot_segment,       // the segment position box follows `rot` (monomer `number`
                       // of slot C; 0 for model A or B)
    hbond_atoms,       // the H-bond box's new-bond field shows `text`
};

struct pick_report {
    pick_report(pick_news kind, frame_t* of = nullptr, int n = 0) : what(kind), frame(of), number(n) {}

    pick_news what;
    frame_t* frame;
    int number;
    color_segment_rec* segment = nullptr;  // valid during the report
    bool chosen = false;
    rot_segment_rec* rot = nullptr;
    std::vector<std::string> rows;
    std::string text;
};

// Tells the listener.
void report_pick(const pick_report& report);
// The one listener (null: none).
void listen_to_picks(std::function<void(const pick_report&)> listener);
