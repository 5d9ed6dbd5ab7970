// Times the 2D layout (and the compaction) of synthetic secondary structures
// of 100, 1,000 and 3,000 nucleotides: nested stems and multiloops drawn from
// a seed. Prints the time per nucleotide of each size; the layout should
// scale close to linearly.
//
//     layout_bench [seed]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/random_structure.h"
#include "model/compaction.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/stem_topology.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

// Shifts the pairs to a list counted from 1, as the frame's pair arrays are: entry 0 is an unused
// filler, so 3 pairs give 4 entries.
std::vector<pair_rec> pair_list(const pairs_t& p) {
    std::vector<pair_rec> list(p.size() + 1);
    for (size_t k = 0; k < p.size(); k++) {
        list[k + 1].base5 = p[k].first;
        list[k + 1].base3 = p[k].second;
    }
    return list;
}

// Fills f from scratch, dropping the filler entry from the pair count. Length and capacities are
// set before get_2D_space, bases and pairs written only after it, and the stems derived last, from
// the finished pairs.
void make_frame(frame_t* f, int len, const std::vector<pair_rec>& list) {
    init_model(f);
    f->len = f->len_orig = len;
    f->npairs = f->npairs_saved = static_cast<int>(list.size()) - 1;
    f->pair_cap = f->npairs + 400;
    f->tpair_cap = 50;
    get_2D_space(f);
    // The sequence counts from 0, the pairs from 1. Letters just repeat ACGU, so paired bases need
    // not be complementary.
    for (int i = 0; i < len; i++) f->sequence[i] = "ACGU"[i % 4];
    for (int k = 1; k <= f->npairs; k++) f->pairs[k] = f->pairs_saved[k] = list[k];
    rebuild_stem_topology(f);
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1u;
    std::printf("%8s %6s %6s %14s %14s\n", "bases", "pairs", "stems", "layout us/nt", "compact us/nt");
    for (int len : {100, 1000, 3000}) {
        // Adding the length gives each size its own structure, repeatable for a given seed.
        const std::vector<pair_rec> list = pair_list(bench::random_pairs(len, seed + len));
        auto* f = new frame_t();
        make_frame(f, len, list);
        // Fewer runs for longer chains keep the work level: 200 x 100, 20 x 1,000 and 6 x 3,000
        // are 20,000, 20,000 and 18,000 bases.
        const int runs = len <= 100 ? 200 : (len <= 1000 ? 20 : 6);
        auto t0 = std::chrono::steady_clock::now();
        int ok = 1;
        for (int r = 0; r < runs && ok; r++) ok = layout_2D(f);
        // Microseconds per base: 0.02 s for 20 runs of 1,000 bases gives 1.0.
        const double layout_us = seconds_since(t0) / runs / len * 1e6;

        auto* c = new frame_t();
        t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < runs && ok; r++) {
            // Remade on each pass so that every compaction starts from the full pair list; the
            // time reported therefore includes this set-up and the layout that follows.
            make_frame(c, len, list);
            ok = compact_frame(c) && layout_2D(c);
        }
        const double compact_us = seconds_since(t0) / runs / len * 1e6;
        if (!ok) {
            std::fprintf(stderr, "layout of %d bases failed\n", len);
            return 1;
        }
        std::printf("%8d %6d %6d %14.3f %14.3f\n", len, f->npairs, f->nstems, layout_us, compact_us);
        delete f;
        delete c;
    }
    return 0;
}
