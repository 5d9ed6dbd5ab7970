// BPL files of a part of a model: the selected subset (one segment) or the
// current branch, renumbered from 1, with one base-pair list "List1". The
// BPL reader reads them back.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// What an export writes: bases first..last and the pairs (numbered as in
// the frame), the subset's tertiary pairs after its secondary ones.
struct bpl_export {
    bool subset = false;  // else the branch of stem `branch`
    int branch = 0;
    int first = 0, last = 0;
    std::vector<pair_rec> pairs, tpairs;
    std::string path;  // Strandweave/BPLfiles/<name>_<first>_<last>, or <name>_branch<b>
};

// The part of the frame to export. False with the refusal to show: a subset
// of more than one segment, no subset and no branch, or pairs that do not
// lie in the range or in the frame's lists.
bool choose_bpl_export(const frame_t& f, bpl_export* e, std::string* refusal);

// The file: the "# Subset ..." or "# Branch ..." line, "> <name>", the
// letters in groups of ten, sixty to a line, "$ List1" and one "i\tj" line
// per pair, bases renumbered base - first + 1, tertiary pairs negated.
std::string bpl_export_text(const frame_t& f, const bpl_export& e);

// "Make a BPL file" for the current frame of the slot: writes the file
// (making Strandweave/BPLfiles for a subset) through a temporary file and
// shows "New BPL file is '%s'". 1 when written; a refusal or failure is
// shown and writes nothing.
int make_bpl_file(int slot);
