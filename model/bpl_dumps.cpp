// Dumps of the slot's BPL lists and frames.
#include "model/bpl_dumps.h"

#include <algorithm>
#include <cstdio>

#include "model/model_store.h"

namespace {

// Prints a slot's BPL lists or its frames to stderr, both through print_sequence_lines; a slot
// number out of range prints nothing.
void print_sequence_lines(const char* seq, int n) {
    for (int i = 0; i < n; i++) {
        std::fputc(seq[i], stderr);
        // The last letter also ends its line: 20 letters give two lines, 23 give three.
        if ((i + 1) % 10 == 0 || i + 1 == n) std::fputc('\n', stderr);
    }
}

}  // namespace

void output_BPL_lists(int slot) {
    if (slot < 0 || slot >= NSLOTS) return;
    print_sequence_lines(Sequence[slot].data(), static_cast<int>(Sequence[slot].size()));
    for (const bpl_t& list : BPL[slot]) {
        std::fprintf(stderr, "$\n");
        // Entry 0 is a placeholder, so pairs run from 1 to npairs.
        for (int e = 1; e <= list.npairs; e++) std::fprintf(stderr, "%d\t%d\n", list.pairs[e].base5, list.pairs[e].base3);
    }
}

void output_BPL_frames(int slot) {
    if (slot < 0 || slot >= NSLOTS) return;
    for (int h = 0; h < nBPL[slot]; h++) {
        const frame_t& f = Model[slot][h];
        std::fprintf(stderr, ">\n");
        // The smaller of the two lengths keeps the read inside the string.
        print_sequence_lines(f.sequence.data(), std::min(f.len, static_cast<int>(f.sequence.size())));
        std::fprintf(stderr, "$\n");
        for (int e = 1; e <= f.npairs; e++) std::fprintf(stderr, "\t%d\t%d\n", f.pairs[e].base5, f.pairs[e].base3);
    }
}
