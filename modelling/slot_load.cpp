// The question and the commit of a slot load.
#include "modelling/slot_load.h"

#include "model/ui_hooks.h"

int ask_replace(int slot) {
    if (nBPL[slot] == 0) return 1;
    return post_question(slot == 0 ? "Model A exists! Replace it?" : "Model B exists! Replace it?");
}

void commit_slot_load(int slot, slot_record rec, const std::function<void()>& after_swap) {
    // Kept until the program has been told: a box bound to them may read them.
    const std::vector<frame_t> former = load_slot(slot, std::move(rec));
    if (after_swap) after_swap();
    slot_changed(slot, slot_change::loaded);
}
