// Pending pairs and segment lists filled by base picks.
#include "graphics/pick_list_edits.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "graphics/graphics_modes.h"
#include "graphics/pick_news.h"
#include "model/bounded_lists.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"

namespace {

// The pending arrays reach append_pending as bare pointers, so their size is not deduced; this
// number must not exceed the length of either array in the frame.
constexpr int pending_cap = 50;

// Clamps a stored count to 0..cap, so that a loop over the list stays inside its array: with cap
// 50, -3 gives 0 and 70 gives 50.
int bounded(int n, int cap) { return std::max(0, std::min(n, cap)); }

// A list of the frame with the capacity of its array.
template <std::size_t N>
segment_list_ref list_of(color_segment_rec (&items)[N], std::int32_t& count) {
    // N comes from the array's declared type, so the capacity follows a change of the frame's
    // array. The reference points at the frame's own count, and edits through it change the frame.
    return {items, &count, static_cast<int>(N)};
}

char letter_of(const frame_t* f, int b) {
    // Bases count from 1 and the string from 0, so base 1 reads sequence[0]. A base outside the
    // molecule or past the end of the string gives 0.
    return b >= 1 && b <= f->len && static_cast<std::size_t>(b) <= f->sequence.size() ? f->sequence[b - 1] : 0;
}

// Base code of A, G, U, C (0..3), -1 for any other letter: the length table
// has rows for these four only.
int pair_code(char c) { return c != 'V' && is_base_letter(c) ? base_value(c) : -1; }

// True when a base of the list 1..n is one of the two picks.
bool base_taken(const std::vector<pair_rec>& pairs, int n, int a, int b) {
    // Entry 0 of the vector is not looked at, so the last usable index is size - 1. An empty
    // vector makes n -1, the loop does not run and no base counts as taken.
    n = std::min(n, static_cast<int>(pairs.size()) - 1);
    for (int k = 1; k <= n; k++) {
        const pair_rec& p = pairs[k];
        if (p.base5 == a || p.base3 == a || p.base5 == b || p.base3 == b) return true;
    }
    return false;
}

// The refusal text for two picks that cannot pair, or empty.
std::string pair_refusal(const frame_t* f, const char* what) {
    if (f->pick1 == f->pick2) return std::string("Not a valid ") + what + ".\nPick two different bases.";
    if (pair_code(letter_of(f, f->pick1)) < 0 || pair_code(letter_of(f, f->pick2)) < 0) {
        return std::string("Not a valid ") + what + ".\nBoth bases must be A, C, G or U.";
    }
    return "";
}

bool append_pending(frame_t* f, pair_rec* list, std::int32_t* count, int mark) {
    // The picks may come in either order: picks 40 and 12 give base5 12 and base3 40.
    const int b5 = std::min(f->pick1, f->pick2), b3 = std::max(f->pick1, f->pick2);
    pair_rec p{};
    p.base5 = b5;
    p.base3 = b3;
    p.compact = static_cast<std::int16_t>(mark);
    p.inactive = 0;
    // The row of the equilibrium-length table, stored as row + 1 (0: none).
    const int c5 = pair_code(letter_of(f, b5)), c3 = pair_code(letter_of(f, b3));
    // With A, G, U, C as 0..3, a G at the 5' base and a C at the 3' base give 4 * 1 + 3 + 1 = 8; A
    // with A gives 1 and C with C gives 16.
    p.eqlen = c5 >= 0 && c3 >= 0 ? 4 * c5 + c3 + 1 : 0;
    return bounded_append(list, count, pending_cap, p, "pending pair");
}

color_segment_rec green_segment(int a, int b) {
    color_segment_rec s{};
    s.first = static_cast<std::int16_t>(std::min(a, b));
    s.last = static_cast<std::int16_t>(std::max(a, b));
    // The initialiser left the red and blue values at 0, so the shown colour is pure green, while
    // the three saved values are all 255.
    s.green.value = 255;
    s.red.saved = s.green.saved = s.blue.saved = 255;
    return s;
}

color_segment_rec plain_segment(int first, int last) {
    color_segment_rec s{};
    s.first = static_cast<std::int16_t>(first);
    s.last = static_cast<std::int16_t>(last);
    return s;
}

// The two picks as a colourless segment, smaller first.
color_segment_rec ordered_segment(const frame_t* f) {
    return plain_segment(std::min(f->pick1, f->pick2), std::max(f->pick1, f->pick2));
}

bool append_segment(const segment_list_ref& list, const color_segment_rec& s) {
    return bounded_append(list.items, list.count, list.cap, s, "segment");
}

int find_segment(const segment_list_ref& list, int base) {
    if (!list.items) return -1;
    const std::int16_t b = static_cast<std::int16_t>(base);
    for (int k = 0; k < bounded(*list.count, list.cap); k++) {
        // Both ends belong to the segment. Where segments overlap, the lowest index wins.
        if (list.items[k].first <= b && b <= list.items[k].last) return k;
    }
    return -1;
}

// The first list of the two holding the base, and the entry's index.
bool find_in_lists(const segment_list_ref (&lists)[2], int base, segment_list_ref* list, int* index) {
    // The order of the two lists is the priority: a base held by both is found in the first. The
    // outputs are written on a hit only, so a caller must test the result before reading them.
    for (const segment_list_ref& l : lists) {
        const int k = find_segment(l, base);
        if (k >= 0) {
            *list = l;
            *index = k;
            return true;
        }
    }
    return false;
}

segment_list_ref picked_segments_of(frame_t* f) { return list_of(f->picked_segments, f->npicked_segments); }

void def_picked_segment(frame_t* f) {
    // The picks are cleared before the append and its result is not used, so a full list also ends
    // with npicks 0 and a redraw.
    f->npicks = 0;
    append_picked_segment(f, f->pick1, f->pick2);
    refresh_scene();
}

// add_basepair (secondary) and add_tbasepair: a taken base refuses the pair
// (with the message for a secondary pair), then the pair's own refusals and
// a full list; every refusal sets npicks to 0.
void propose_pending(frame_t* f, bool secondary) {
    if (!(secondary ? valid_pair_of_bases(f) : valid_tpair_of_bases(f))) {
        if (secondary) confirm_msg("Not a valid basepair.\nBoth bases must be free.");
        f->npicks = 0;
        return;
    }
    const std::string why = pair_refusal(f, secondary ? "basepair" : "tertiary pair");
    if (!why.empty()) confirm_msg(why);
    // The accept call comes last in the condition because it appends: a pair that already has a
    // refusal text stops the evaluation and never reaches the list. On success npicks is left as
    // it was.
    if (!why.empty() || !(secondary ? accept_pair_of_bases(f) : accept_tpair_of_bases(f))) {
        f->npicks = 0;
        return;
    }
    refresh_scene();
}

}  // namespace

bool append_picked_segment(frame_t* f, int a, int b) {
    return append_segment(picked_segments_of(f), green_segment(a, b));
}

int valid_pair_of_bases(const frame_t* f) { return base_taken(f->pairs, f->npairs, f->pick1, f->pick2) ? 0 : 1; }

// Looks at the tertiary pairs only, so a base that already sits in a secondary pair may still take
// a tertiary one.
int valid_tpair_of_bases(const frame_t* f) {
    return base_taken(f->tpairs, f->ntpairs, f->pick1, f->pick2) ? 0 : 1;
}

int pending_pair_mark(char first, char second) {
    static const char* const canonical[] = {"AU", "CG", "GC", "UA"};
    for (const char* p : canonical) {
        // Letters are compared exactly as stored. The four pairs include both orders of A-U and
        // C-G, so the order of the picks does not change the mark; G-U gives 1.
        if (first == p[0] && second == p[1]) return 0;
    }
    return 1;
}

int accept_pair_of_bases(frame_t* f) {
    const int mark = pending_pair_mark(letter_of(f, f->pick1), letter_of(f, f->pick2));
    return append_pending(f, f->pending_pairs, &f->npending_pairs, mark) ? 1 : 0;
}

int accept_tpair_of_bases(frame_t* f) { return append_pending(f, f->pending_tpairs, &f->npending_tpairs, 0) ? 1 : 0; }

void add_basepair(frame_t* f) { propose_pending(f, true); }

void add_tbasepair(frame_t* f) { propose_pending(f, false); }

void add_segment(frame_t* f) {
    segment_list_ref colours, picked;
    extent_segment_lists(f, &colours, &picked);
    color_segment_rec s = green_segment(f->pick1, f->pick2);
    // A full list ends here, so neither report goes out for a segment that was not stored.
    if (!append_segment(picked, s)) return;
    if (f->seg_state) report_pick({pick_news::segment_added, f});
    pick_report shown{pick_news::segment_colour, f};
    // The report points at the local copy rather than the list entry, since the report before it
    // may already have led the listener to move the picked segments elsewhere. The copy lives only
    // until this function returns.
    shown.segment = &s;
    report_pick(shown);
}

void def_subset(frame_t* f) { def_picked_segment(f); }

void def_bellygroups(frame_t* f) { def_picked_segment(f); }

void add_insert_segment(frame_t* f) {
    append_segment(list_of(f->insert_segments, f->ninsert_segments), ordered_segment(f));
}

void add_replace_segment(frame_t* f) {
    append_segment(list_of(f->replace_segments, f->nreplace_segments), ordered_segment(f));
}

void add_remake_segment(frame_t* f) {
    // Pick order is kept on purpose of the list's contract: picks 20 then 12 are stored as first
    // 20, last 12, unlike the two functions above.
    append_segment(list_of(f->remake_segments, f->nremake_segments), plain_segment(f->pick1, f->pick2));
}

int get_color_segment(frame_t* f, color_segment_rec** segment, int base) {
    segment_list_ref lists[2], list;
    // Colours go into slot 0 and picked segments into slot 1, which makes find_in_lists prefer a
    // colour segment. The pointer handed back lies inside the frame's array, so removing an entry
    // can change what it points at.
    extent_segment_lists(f, &lists[0], &lists[1]);
    int k = 0;
    if (!find_in_lists(lists, base, &list, &k)) return 0;
    *segment = &list.items[k];
    return 1;
}

int get_del_segment(frame_t* f, int base, int* index, segment_list_ref* list) {
    const segment_list_ref lists[2] = {list_of(f->user_segments, f->nuser_segments), picked_segments_of(f)};
    return find_in_lists(lists, base, list, index) ? 1 : 0;
}

void remove_segment(const segment_list_ref& list, int index) {
    const int n = bounded(*list.count, list.cap);
    if (index < 0 || index >= n) return;
    // With 4 entries and index 1, entries 2 and 3 move to 1 and 2 and the count becomes 3. The
    // overlap is allowed because the destination starts before the source. The vacated last slot
    // keeps its old contents, outside the count.
    std::copy(list.items + index + 1, list.items + n, list.items + index);
    *list.count = n - 1;
}
