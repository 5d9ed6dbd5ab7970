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

// The belly groups and their unit as the refinement boxes set them; a job
// takes a copy of both.
extern belly_group_list bg_list;
extern std::string KTYPG;

// 1 when some group of the list holds n (first <= n <= last).
int belly_group_test(const belly_group_list& list, int n);

// Fills bg_list from the text file BellyGroupFile (KTYPG becomes "RES"):
// each line with two integers a b gives the group of residues 2a-1 .. 2b;
// the name "default" gives one group over 1 .. 2 len of the frame bound by
// setup_utils_tinker. Returns 1, or 0 after a message (bg_list is then
// unchanged).
extern std::string BellyGroupFile;
int get_bg_list();
