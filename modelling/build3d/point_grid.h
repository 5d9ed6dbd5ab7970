// Close pairs of a point set through a hash grid: points are sorted into
// cubic cells, and only points of neighbouring cells are compared.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "modelling/build3d/vec3.h"

class point_grid {
public:
    // Sorts the points into cells of edge `cell` (Å, > 0).
    void build(const std::vector<vec3>& points, double cell);

    // Calls fn(j, squared distance) for every point j closer to p than
    // `radius` (at most the cell edge), cell by cell in the order of
    // visit_cells_around; cells wholly beyond the radius are not looked at.
    template <class Fn>
    void visit_within(const vec3& p, double radius, Fn fn) const {
        const cell_key c = key_of(p);
        const double r2 = radius * radius;
        // Squared distance from p to the cells before, at and after its own
        // along each axis (a little short, against rounding at the faces).
        double gap[3][3];
        const std::int64_t k[3] = {c.x, c.y, c.z};
        for (int a = 0; a < 3; a++) {
            const double lo = p[size_t(a)] - double(k[a]) * cell_ - 1e-9, hi = cell_ - lo - 2e-9;
            gap[a][0] = lo > 0 ? lo * lo : 0;
            gap[a][1] = 0;
            gap[a][2] = hi > 0 ? hi * hi : 0;
        }
        for (int dx = -1; dx <= 1; dx++) {
            const double gx = gap[0][dx + 1];
            if (gx >= r2) continue;
            for (int dy = -1; dy <= 1; dy++) {
                const double gxy = gx + gap[1][dy + 1];
                if (gxy >= r2) continue;
                for (int dz = -1; dz <= 1; dz++) {
                    if (gxy + gap[2][dz + 1] >= r2) continue;
                    visit_cell({c.x + dx, c.y + dy, c.z + dz}, [&](int j, const vec3& q) {
                        const vec3 d = p - q;
                        const double l2 = dot(d, d);
                        if (l2 < r2) fn(j, l2);
                    });
                }
            }
        }
    }

    // Calls fn(i, j, distance) once for every pair i < j of points closer
    // than the cell edge.
    template <class Fn>
    void visit_close_pairs(Fn fn) const {
        const double r2 = cell_ * cell_;
        for (size_t i = 0; i < pts_.size(); i++) {
            visit_cells_around(keys_[i], [&](int j, const vec3& q) {
                if (size_t(j) <= i) return;  // each pair is seen from its lower index
                const vec3 d = pts_[i] - q;
                const double l2 = dot(d, d);
                if (l2 < r2) fn(int(i), j, std::sqrt(l2));
            });
        }
    }

private:
    struct cell_key {
        std::int64_t x, y, z;
        bool operator==(const cell_key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    cell_key key_of(const vec3& p) const {
        // Points that are not finite all share one cell far away.
        auto coord = [this](double v) {
            return std::isfinite(v) ? std::int64_t(std::floor(v / cell_)) : std::int64_t(1) << 40;
        };
        return {coord(p[0]), coord(p[1]), coord(p[2])};
    }
    std::uint32_t hash(const cell_key& c) const {
        const std::uint64_t h = std::uint64_t(c.x) * 73856093u ^ std::uint64_t(c.y) * 19349663u ^
                                std::uint64_t(c.z) * 83492791u;
        return std::uint32_t(h & mask_);
    }

    // Calls fn(j, point j) for every point j of cell c and its 26
    // neighbours.
    template <class Fn>
    void visit_cells_around(const cell_key& c, Fn fn) const {
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                for (int dz = -1; dz <= 1; dz++) visit_cell({c.x + dx, c.y + dy, c.z + dz}, fn);
    }
    // Calls fn(j, point j) for every point j of cell n, in index order.
    template <class Fn>
    void visit_cell(const cell_key& n, const Fn& fn) const {
        for (std::uint32_t h = hash(n);; h = std::uint32_t((h + 1) & mask_)) {
            const slot& s = table_[h];
            if (s.end == 0) return;  // an empty slot: the cell holds no point
            if (s.key == n) {
                for (std::uint32_t k = s.begin; k < s.end; k++) fn(sorted_[k].index, sorted_[k].p);
                return;
            }
        }
    }

    double cell_ = 1;
    std::uint64_t mask_ = 0;
    std::vector<vec3> pts_;
    std::vector<cell_key> keys_;
    // The cells that hold points, by open addressing: each with its range
    // of `sorted_`, where the points lie cell by cell in index order.
    struct slot {
        cell_key key;
        std::uint32_t begin = 0, end = 0;  // end 0: no cell
    };
    struct entry {
        vec3 p;
        int index;
    };
    std::vector<slot> table_;
    std::vector<entry> sorted_;
    std::vector<std::uint32_t> slot_of_;
};
