// Hash grid of points.
#include "modelling/point_grid.h"

// Sorts the points into hash buckets by counting: bucket sizes are summed into offsets, then each
// point is placed with its key and index, so bucket h occupies sorted_ from start_[h] up to
// start_[h + 1].
void point_grid::build(const std::vector<vec3>& points, double cell) {
    cell_ = cell > 0 ? cell : 1;
    pts_.assign(points.begin(), points.end());
    size_t buckets = 16;
    while (buckets < 2 * pts_.size()) buckets *= 2;
    mask_ = buckets - 1;
    keys_.resize(pts_.size());
    start_.assign(buckets + 1, 0);
    for (size_t i = 0; i < pts_.size(); i++) {
        keys_[i] = key_of(pts_[i]);
        start_[hash(keys_[i]) + 1]++;
    }
    for (size_t h = 0; h < buckets; h++) start_[h + 1] += start_[h];
    sorted_.resize(pts_.size());
    fill_.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < pts_.size(); i++) sorted_[fill_[hash(keys_[i])]++] = {pts_[i], keys_[i], int(i)};
}
