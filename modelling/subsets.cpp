// User subsets of a frame.
#include "modelling/subsets.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "model/bounded_lists.h"
#include "model/text_format.h"

namespace {

// Clamps a stored count to 0..cap, so that a negative or oversized count cannot carry a loop
// outside its fixed array.
int bounded(int n, int cap) { return std::max(0, std::min(n, cap)); }

// Indices 1..n of the list whose pairs lie wholly in the segments and are no
// compaction pairs.
std::vector<int> members(const std::vector<pair_rec>& list, int n, const subset_rec& s) {
    std::vector<int> out;
    n = std::min(n, static_cast<int>(list.size()) - 1);
    for (int k = 1; k <= n; k++) {
        const pair_rec& p = list[k];
        // Both bases have to lie in the subset, though not in the same segment: with segments 1-5
        // and 20-25 the pair 3-22 is a member, while 3-10 is not.
        const int inside = (base_in_subset(s, p.base5) ? 1 : 0) + (base_in_subset(s, p.base3) ? 1 : 0);
        if (inside == 2 && p.compact != 1) out.push_back(k);
    }
    return out;
}

template <std::size_t N>
bool store_members(const std::vector<int>& found, std::int32_t (&list)[N], std::int32_t* count, const char* what) {
    // Exactly N entries still fit. With more, neither the list nor its count is written.
    if (found.size() > N) {
        confirm_msg(full_list_message(what, static_cast<int>(N)));
        return false;
    }
    std::copy(found.begin(), found.end(), list);
    *count = static_cast<std::int32_t>(found.size());
    return true;
}

}  // namespace

// Returns 0 for anything but one whole number with optional blanks around it: "12 " gives 12,
// while "12a" and an empty text give 0. No nucleotide has number 0, so typed_subset_ends refuses
// it by its range test.
int typed_subset_end(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older ERANGE would otherwise reject
    // a good number.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX) return 0;
    while (*end == ' ' || *end == '\t') end++;
    return *end ? 0 : static_cast<int>(v);
}

bool base_in_subset(const subset_rec& s, int base) {
    const int n = bounded(s.nsegments, static_cast<int>(std::size(s.segments)));
    for (int q = 0; q < n; q++)
        if (s.segments[q].first <= base && base <= s.segments[q].last) return true;
    return false;
}

void begin_subset_definition(frame_t* f, bool picking) {
    if (picking) {
        f->keep_picking = 1;
        f->npicks = 0;
        f->base_pick = 1;
        f->last_base = 0;
    }
    f->subset_pick = 1;
    f->npicked_segments = 0;
    f->cur_subset = -1;
}

void lower_subset_picking(frame_t* f) {
    f->keep_picking = 0;
    f->npicks = 0;
    f->base_pick = 0;
    f->last_base = 0;
    f->subset_pick = 0;
}

// Both ends are stored in the frame and in the outputs before the range test, so they are
// overwritten on a refusal too. The order of the ends is not tested: 9 and 4 are accepted.
bool typed_subset_ends(frame_t* f, const std::string& end1, const std::string& end2, int* e1, int* e2,
                       std::string* refusal) {
    *e1 = f->pick1 = typed_subset_end(end1);
    *e2 = f->pick2 = typed_subset_end(end2);
    if (*e1 >= 1 && *e1 <= f->len && *e2 >= 1 && *e2 <= f->len) return true;
    *refusal = format("end1 or end2 out of range (1-%d)", f->len);
    return false;
}

void drop_last_subset_segment(frame_t* f) {
    if (f->npicked_segments > 0) f->npicked_segments--;
    if (f->npicked_segments <= 0) f->cur_subset = -1;
}

void subset_centre(const frame_t* f, const subset_rec& s, float com[3]) {
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    const int n = bounded(s.nsegments, static_cast<int>(std::size(s.segments)));
    for (int q = 0; q < n; q++) {
        const int first = std::max<int>(s.segments[q].first, 1);
        const int last = std::min({static_cast<int>(s.segments[q].last), f->len, static_cast<int>(f->nucs.size()) - 1});
        // A nucleotide that lies in two overlapping segments is counted twice and weighs double in
        // the mean.
        for (int i = first; i <= last; i++, count++) {
            const float* p = f->basepos(0, i);
            for (int m = 0; m < 3; m++) sum[m] += p[m];
        }
    }
    for (int m = 0; m < 3; m++) com[m] = count ? static_cast<float>(sum[m] / count) : 0.0f;
}

// The tertiary pairs are looked up only if the secondary pairs fitted, so a failure can leave s
// partly filled; accept_subset_definition passes a local record and drops it then.
bool subset_member_pairs(const frame_t* f, subset_rec* s) {
    return store_members(members(f->pairs, f->npairs, *s), s->pairs, &s->npairs, "member pair") &&
           store_members(members(f->tpairs, f->ntpairs, *s), s->tpairs, &s->ntpairs, "member tertiary pair");
}

// The new subset is put together in a local record and enters the list only after every check has
// passed. Picking ends in any case, but on a failure the picked segments and the existing subsets
// stay as they were. Returns the new subset's index, or -1.
int accept_subset_definition(frame_t* f) {
    lower_subset_picking(f);
    const int picked = bounded(f->npicked_segments, static_cast<int>(std::size(f->picked_segments)));
    if (picked == 0) return -1;
    if (bounded(f->nsubsets, max_subsets) >= max_subsets) {
        confirm_msg(full_list_message("subset", max_subsets));
        return -1;
    }
    subset_rec s{};
    std::copy(f->picked_segments, f->picked_segments + picked, s.segments);
    s.nsegments = picked;
    subset_centre(f, s, s.com);
    if (!subset_member_pairs(f, &s)) return -1;
    for (int q = 0; q < picked; q++) {
        color_segment_rec& g = s.segments[q];
        g.red.value = g.green.value = g.blue.value = 255;
    }
    const int k = bounded(f->nsubsets, max_subsets);
    f->subset_list[k] = s;
    f->nsubsets = k + 1;
    f->npicked_segments = 0;
    f->cur_subset = -1;
    return k;
}

int select_next_subset(frame_t* f) {
    const int n = bounded(f->nsubsets, max_subsets);
    if (n == 0) return -1;
    // Steps through the list in a circle: with three subsets the selection goes from -1 to 0, 1, 2
    // and back to 0.
    const int k = f->cur_subset >= 0 && f->cur_subset + 1 < n ? f->cur_subset + 1 : 0;
    f->cur_subset = k;
    f->subset_list[k].isolated = 1;
    return k;
}

bool delete_selected_subset(frame_t* f) {
    const int n = bounded(f->nsubsets, max_subsets);
    const int k = f->cur_subset;
    if (k < 0 || k >= n) return false;
    // Later subsets move down one place, so their indices change: deleting 1 of 0..3 turns 2 and 3
    // into 1 and 2. The forward copy suits this overlap because the target starts before the
    // source.
    std::copy(f->subset_list + k + 1, f->subset_list + n, f->subset_list + k);
    f->nsubsets = n - 1;
    f->cur_subset = -1;
    return true;
}
