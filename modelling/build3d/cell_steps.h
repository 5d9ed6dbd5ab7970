// Grids of cubic cells over a box, x fastest: the steps from a cell to the
// 27 cells about it (itself among them) and whether all 27 lie in the grid.
#pragma once

#include <cstddef>
#include <vector>

// In the order z, y, x outermost first, from -1 to 1 along each axis.
inline std::vector<std::ptrdiff_t> cell_steps(const int dim[3]) {
    std::vector<std::ptrdiff_t> out;
    for (int z = -1; z <= 1; z++)
        for (int y = -1; y <= 1; y++)
            for (int x = -1; x <= 1; x++) out.push_back((std::ptrdiff_t(z) * dim[1] + y) * dim[0] + x);
    return out;
}

// Whether cell c lies inside the grid's border.
inline bool inner_cell(const int c[3], const int dim[3]) {
    return c[0] > 0 && c[1] > 0 && c[2] > 0 && c[0] < dim[0] - 1 && c[1] < dim[1] - 1 && c[2] < dim[2] - 1;
}
