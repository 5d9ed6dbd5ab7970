// Belly groups of a Tinker refinement (the atoms allowed to move) and their
// reader from a text file.
#pragma once

#include <string>

// Bounds are residue numbers of the job's Tinker PDB file when the job's
// unit is "RES", PDB atom serials when it is "ATOM".
struct belly_group_rec {
    char name[20];
    int first;
    int last;
};
constexpr int MAX_BELLY_GROUPS = 8;
struct belly_group_list {
    int count = 0;
    belly_group_rec groups[MAX_BELLY_GROUPS];
};

// 1 when some group of the list holds n (first <= n <= last).
int belly_group_test(const belly_group_list& list, int n);

// The belly groups of the text file `file` (unit "RES"): each line with two
// integers a b gives the group of residues 2a-1 .. 2b; the name "default"
// gives one group over 1 .. 2 len of the frame bound by setup_utils_tinker.
// Returns 1 with *list and *unit set, or 0 after a message (both unchanged).
int get_bg_list(const std::string& file, belly_group_list* list, std::string* unit);
