// Tail-pairing shifts of the tecto assembly, checked before any word moves.
#include "modelling/tecto_tail_pairing.h"

#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/tecto_assembly.h"

std::string tail_pairing_refusal(int delta) {
    for (int k = 1; k <= mono_count; k++) {
        const pairing_word& w = mono[k].word2;
        if (w.nuc_b == 0) continue;
        // The number that moves: the smaller, nuc_d when they are equal.
        const bool moves_b = w.nuc_b < w.nuc_d;
        const int from = moves_b ? w.nuc_b : w.nuc_d, other = moves_b ? w.nuc_d : w.nuc_b;
        const int m = moves_b ? w.mono_a : w.mono_c;
        const int to = from + delta;
        if (delta > 0 && to >= other) {
            return format("The tail pairing of monomer %d cannot be shortened further.", k);
        }
        if (m < 1 || m >= nBPL[2] || !Model[2]) continue;  // a word that names no monomer is never applied
        const int len = Model[2][m].len;
        if (to < 1 || to > len) {
            return format("The tail pairing of monomer %d cannot be %s:\nmonomer %d has no nucleotide %d.", k,
                          delta < 0 ? "lengthened" : "shortened", m, to);
        }
    }
    return "";
}

int shift_tail_pairing(int delta) {
    const std::string why = tail_pairing_refusal(delta);
    if (!why.empty()) {
        confirm_msg(why);
        return 0;
    }
    update_interGroup_array(delta);
    do_tecto_pairing();
    slot_changed(2, slot_change::assembly);
    return 1;
}
