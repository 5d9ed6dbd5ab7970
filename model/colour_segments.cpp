// Colour and picked segments of the current extent.
#include "model/colour_segments.h"

#include <algorithm>
#include <iterator>

#include "model/bounded_lists.h"

namespace {
// The capacity comes from the array type, so it cannot drift from the declaration. The result
// points into the frame, so changes through it change the frame itself.
template <std::size_t N>
segment_list_ref list_of(color_segment_rec (&items)[N], std::int32_t& count) {
    return {items, &count, static_cast<int>(N)};
}
}  // namespace

void extent_segment_lists(frame_t* f, segment_list_ref* colours, segment_list_ref* picked) {
    *colours = *picked = {};
    if (f->level == 1) {
        // Both refs were emptied above, so a caller recognises a bad branch index by null items.
        if (f->cur_branch < 0 || f->cur_branch >= static_cast<int>(std::size(f->branch_colors))) return;
        branch_rec& b = f->branch_colors[f->cur_branch];
        *colours = list_of(b.colors, b.ncolors);
        *picked = list_of(b.picked, b.npicked);
    } else if (f->level == 2) {
        subset_rec& s = f->subset_list[0];
        *colours = list_of(s.user_segments, s.nuser_segments);
        *picked = list_of(s.picked_segments, s.npicked_segments);
    } else {
        *colours = list_of(f->user_segments, f->nuser_segments);
        *picked = list_of(f->picked_segments, f->npicked_segments);
    }
}

int accept_picked_segments(frame_t* f) {
    if (!f) return 0;
    // The pick count is reset even when the extent has no lists and nothing is moved.
    f->npicks = 0;
    segment_list_ref colours, picked;
    extent_segment_lists(f, &colours, &picked);
    if (!picked.items || !colours.items) return 0;
    // A stored count outside 0 to cap is clamped, so the loop stays within the picked array.
    const int n = std::max(0, std::min(*picked.count, picked.cap));
    int moved = 0;
    for (int k = 0; k < n; k++) {
        // With room for 2 and 5 picked, the first 2 move and the other 3 are dropped when the
        // count is zeroed.
        if (!bounded_append(colours.items, colours.count, colours.cap, picked.items[k], "colour segment")) break;
        moved++;
    }
    *picked.count = 0;
    return moved;
}
