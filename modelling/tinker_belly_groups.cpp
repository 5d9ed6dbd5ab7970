// Belly groups and their text file.
#include "modelling/tinker_belly_groups.h"

#include <cstdio>

#include "model/file_io.h"
#include "model/ui_hooks.h"
#include "modelling/tinker_job.h"

// Reads the ranges of movable residues from a text file and tests whether a number falls into one
// of them. get_bg_list fills a local list and copies it out at the end, so a bad line cannot leave
// the caller with half a list.
int belly_group_test(const belly_group_list& list, int n) {
    for (int g = 0; g < list.count && g < MAX_BELLY_GROUPS; g++)
        if (list.groups[g].first <= n && n <= list.groups[g].last) return 1;
    return 0;
}

int get_bg_list(const std::string& file, belly_group_list* out, std::string* unit) {
    if (file == "default") {
        const frame_t* f = tinker_bound_frame();
        if (!f) return 0;
        *unit = "RES";
        *out = belly_group_list{};
        out->count = 1;
        std::snprintf(out->groups[0].name, sizeof out->groups[0].name, "group %d", 0);
        out->groups[0].first = 1;
        out->groups[0].last = 2 * f->len;
        return 1;
    }
    std::string text;
    if (!read_file(file, &text)) {
        confirm_msg("The file '" + file + "' does not exist!");
        return 0;
    }
    belly_group_list list;
    int lineno = 0;
    for (const std::string& line : split_lines(text)) {
        lineno++;
        long long a, b;
        // Lines without two leading integers are skipped, not refused, but still count for the
        // line number in messages.
        if (std::sscanf(line.c_str(), "%lld %lld", &a, &b) != 2) continue;
        // The upper limit keeps 2 * b at 2000000 or less, so the conversion to int below cannot
        // overflow.
        if (a < 1 || b < a || b > 1000000) {
            confirm_msg("The file '" + file + "' has no residue range in line " + std::to_string(lineno) +
                        ".");
            return 0;
        }
        if (list.count == MAX_BELLY_GROUPS) {
            confirm_msg("The file '" + file + "' holds more than 8 belly groups (line " +
                        std::to_string(lineno) + ").");
            return 0;
        }
        belly_group_rec& g = list.groups[list.count];
        std::snprintf(g.name, sizeof g.name, "group %d", list.count);
        // The line "3 5" gives residues 5 to 10.
        g.first = int(2 * a - 1);
        g.last = int(2 * b);
        list.count++;
    }
    *unit = "RES";
    *out = list;
    return 1;
}
