// Random secondary structures for the layout benchmark: nested stems and
// multiloops drawn from a seed, every one a valid base-pair list (no base
// paired twice, every pair inside its loop) at every length.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct random_structure {
    std::mt19937 rng;
    std::vector<std::pair<int, int>> pairs;

    int pick(int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); }

    // A stem over bases start..start+size-1 and what its loop holds.
    void stem(int start, int size) {
        const int k = std::min(pick(3, 8), (size - 5) / 2);
        for (int j = 0; j < k; j++) pairs.push_back({start + j, start + size - 1 - j});
        const int inner = size - 2 * k;
        if (inner >= 40) loop(start + k, inner);  // a multiloop, else a hairpin
    }

    // Bases start..start+n-1 of a loop: two to five branches with strands of
    // one to three bases before each and at least three after the last, so
    // the branches never run past the loop.
    void loop(int start, int n) {
        const int branches = std::min(pick(2, 5), n / 20);
        if (branches < 1) return;
        std::vector<int> weight(static_cast<size_t>(branches));
        int total = 0;
        for (int& w : weight) total += (w = pick(1, 4));
        const int room = n - 3 * (branches + 1);
        int pos = start;
        for (int b = 0; b < branches; b++) {
            pos += pick(1, 3);
            const int size = room * weight[size_t(b)] / total;
            if (size >= 12) stem(pos, size);
            pos += size;
        }
    }
};

// The pairs of a structure of len bases, sorted by 5' base.
inline std::vector<std::pair<int, int>> random_pairs(int len, unsigned seed) {
    random_structure g{std::mt19937(seed), {}};
    g.loop(1, len);  // the exterior loop
    std::sort(g.pairs.begin(), g.pairs.end());
    return g.pairs;
}

}  // namespace bench
