// Hash grid of points.
#include "modelling/build3d/point_grid.h"

void point_grid::build(const std::vector<vec3>& points, double cell) {
    cell_ = cell > 0 ? cell : 1;
    pts_.assign(points.begin(), points.end());
    size_t slots = 16;
    while (slots < 2 * pts_.size()) slots *= 2;
    mask_ = slots - 1;
    keys_.resize(pts_.size());
    table_.assign(slots, slot{});
    slot_of_.resize(pts_.size());
    // Each point's cell: its slot found or taken, the slot's `end` counting
    // the cell's points for now.
    for (size_t i = 0; i < pts_.size(); i++) {
        keys_[i] = key_of(pts_[i]);
        std::uint32_t h = hash(keys_[i]);
        while (table_[h].end != 0 && !(table_[h].key == keys_[i])) h = std::uint32_t((h + 1) & mask_);
        table_[h].key = keys_[i];
        table_[h].end++;
        slot_of_[i] = h;
    }
    // Ranges in slot order; the points then fill them in index order.
    std::uint32_t at = 0;
    for (slot& s : table_) {
        if (s.end == 0) continue;
        s.begin = at;
        at += s.end;
        s.end = s.begin;
    }
    sorted_.resize(pts_.size());
    for (size_t i = 0; i < pts_.size(); i++) sorted_[table_[slot_of_[i]].end++] = {pts_[i], int(i)};
}
