// Disjoint sets of the integers 0..n-1, joined one pair at a time.
#pragma once

#include <numeric>
#include <vector>

struct union_find {
    std::vector<int> up;
    explicit union_find(int n) : up(size_t(n)) { std::iota(up.begin(), up.end(), 0); }
    // The set's representative (paths halved on the way).
    int root(int i) {
        while (up[size_t(i)] != i) i = up[size_t(i)] = up[size_t(up[size_t(i)])];
        return i;
    }
    void join(int a, int b) { up[size_t(root(a))] = root(b); }
};
