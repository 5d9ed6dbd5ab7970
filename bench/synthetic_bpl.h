// Synthetic BPL text of a given length for the benchmarks: a tree of stems
// (hairpins when short, else three-way junctions), up to four domains in the
// exterior loop.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

using pairs_t = std::vector<std::pair<int, int>>;

// Pairs of the segment first..last (inclusive), which becomes a stem whose
// loop is a hairpin when short and otherwise a three-way junction of two
// sub-structures: a tree of stems about three levels deep per factor of ten.
inline void grow(int first, int last, pairs_t& out) {
    const int n = last - first + 1;
    if (n < 12) return;  // an unpaired run
    if (n < 40) {
        const int stem = (n - 6) / 2 < 7 ? (n - 6) / 2 : 7;
        for (int k = 0; k < stem; k++) out.push_back({first + k, last - k});
        return;
    }
    const int stem = 5;
    for (int k = 0; k < stem; k++) out.push_back({first + k, last - k});
    // Loop first+stem .. last-stem: two linkers of 2, two children.
    const int a = first + stem + 2, b = last - stem - 2;
    const int mid = a + (b - a) / 2;
    grow(a, mid - 1, out);
    grow(mid + 2, b, out);
}

inline std::string synthetic_bpl(int len) {
    pairs_t pairs;
    // The exterior loop holds up to four domains, 3' tail of 3.
    const int domains = len < 200 ? 1 : 4;
    const int span = (len - 3) / domains;
    for (int d = 0; d < domains; d++) grow(1 + d * span + 1, (d + 1) * span, pairs);
    static const char letters[] = "GCAU";
    std::string seq;
    for (int i = 0; i < len; i++) seq += letters[(i * 7 + i / 5) % 4];
    // Pairs are written as given; letters do not have to pair.
    std::string text = ">synthetic" + std::to_string(len) + "\n";
    for (int i = 0; i < len; i += 60) text += seq.substr(i, 60) + "\n";
    text += "$bench\n";
    for (const auto& p : pairs) text += std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
    return text;
}

}  // namespace bench
