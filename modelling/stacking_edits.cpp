// Stem and region stacking edits of the stacking boxes.
#include "modelling/stacking_edits.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "model/bounded_lists.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "model/stem_stacking.h"
#include "model/ui_hooks.h"
#include "modelling/box_rebuilds.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/centre_of_mass.h"

// Applies, cancels and resets the stackings picked in the stem and region boxes. The stacking
// rules take their input from the frame: the two stems or regions are written into its fields and
// the mode word says whether to stack (1) or unstack (0), so both must be set before stem_stacking
// or reg_stacking is called. Opening empties the pending list, Accept works through it and
// rebuilds the model, and Reset runs the rules over the current list in mode 0 and then over the
// saved one in mode 1.
const char* const pseudoknot_unstack_refusal =
    "Pseudoknot full unstacking not allowed!\n\t\tUse 3D edit 'Pseudoknot Stacking' for modifying.";

namespace {

constexpr int list_cap = 50;

// A count from the frame is held to 0..50 before its list is walked: -3 gives 0 and 72 gives 50.
int bounded(int n) { return std::max(0, std::min(n, list_cap)); }

// A copy of the first n pairs of a list: the stacking rule edits the list
// while its pairs are walked.
std::vector<stack_pair_rec> pairs_of(const stack_pair_rec* list, int n) {
    return std::vector<stack_pair_rec>(list, list + bounded(n));
}

// The order within a pair does not matter: 3 with 7 matches a recorded 7 with 3.
bool recorded(const frame_t* f, int a, int b) {
    const stack_pair_rec* end = f->stem_stack + bounded(f->nstem_stack);
    return std::any_of(f->stem_stack, end, [&](const stack_pair_rec& p) {
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
}

// The two stems are the two stems of one pseudoknot.
bool pseudoknot_pair(const frame_t* f, int a, int b) {
    // a is checked before it indexes stems, while b is only compared; the test against 0 keeps a
    // stem without a partner from matching b = 0.
    return a >= 1 && a <= f->nstems && static_cast<std::size_t>(a) < f->stems.size() && f->stems[a].pk_partner != 0 &&
           f->stems[a].pk_partner == b;
}

int set_region_pair(frame_t* f, const stack_pair_rec& p) {
    f->stack_reg1 = p.first;
    f->stack_reg2 = p.second;
    return reg_stacking(f);
}

}  // namespace

void open_stem_stacking(frame_t* f) {
    if (!f) return;
    f->keep_picking = 1;
    f->stem_pick_state = 0;
    f->stem_stack_pick = 1;
    f->stem_stack_mode = 1;
    f->npending_stem_stack = 0;
}

void open_reg_stacking(frame_t* f) {
    if (!f) return;
    f->keep_picking = 1;
    f->reg_pick_state = 0;
    f->reg_stack_pick = 1;
    f->reg_stack_mode = 1;
    f->npending_reg_stack = 0;
}

// Needs a non-null frame. A pair already recorded returns 0 without a message, so Accept does not
// count it; this check and the one for a full list concern additions and are skipped in Delete
// mode.
int apply_stem_stacking(frame_t* f, int stem1, int stem2) {
    f->stack_stem1 = stem1;
    f->picked_stem = stem2;
    if (f->stem_stack_mode) {
        if (recorded(f, stem1, stem2)) return 0;
        if (bounded(f->nstem_stack) >= list_cap) {
            confirm_msg(full_list_message("stem stacking", list_cap));
            return 0;
        }
    }
    return stem_stacking(f);
}

int accept_stem_stacking(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return -1;
    int applied = 0;
    for (const stack_pair_rec& p : pairs_of(f->pending_stem_stack, f->npending_stem_stack)) {
        // This test sits here and not in apply_stem_stacking, so Reset, which calls that directly,
        // is not held back by it.
        if (!f->stem_stack_mode && pseudoknot_pair(f, p.first, p.second)) {
            confirm_msg(pseudoknot_unstack_refusal);
            continue;
        }
        if (apply_stem_stacking(f, p.first, p.second)) applied++;
    }
    // Refused pairs are dropped too, unlike in the region box.
    f->npending_stem_stack = 0;
    f->stem_pick_state = 0;
    relayout_2D_and_rebuild_3D(slot);
    return applied;
}

int accept_reg_stacking(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return -1;
    const std::vector<stack_pair_rec> pending = pairs_of(f->pending_reg_stack, f->npending_reg_stack);
    int applied = 0;
    while (applied < static_cast<int>(pending.size()) && set_region_pair(f, pending[applied])) applied++;
    if (applied < static_cast<int>(pending.size())) {
        // The refused pair and those after it stay for the user to see.
        std::copy(pending.begin() + applied, pending.end(), f->pending_reg_stack);
        // With five pairs pending and the third refused, applied is 2, entries 2..4 move to the
        // front and the count becomes 3.
        f->npending_reg_stack = static_cast<int>(pending.size()) - applied;
        if (applied > 0) relayout_2D_and_rebuild_3D(slot);
        return applied;
    }
    f->reg_pick_state = 0;
    f->npending_reg_stack = 0;
    relayout_2D_and_rebuild_3D(slot);
    return applied;
}

void cancel_stem_stacking(frame_t* f) {
    if (!f) return;
    f->npending_stem_stack = 0;
    f->stem_pick_state = 0;
    frame_changed(f, slot_change::drawing_2D);
}

void cancel_reg_stacking(frame_t* f) {
    if (!f) return;
    f->npending_reg_stack = 0;
    f->reg_pick_state = 0;
    frame_changed(f, slot_change::drawing_2D);
}

int reset_stem_stacking(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return 0;
    // The same function undoes and makes stackings, so the mode has to be 0 before this loop and 1
    // again before the saved pairs.
    f->stem_stack_mode = 0;
    for (const stack_pair_rec& p : pairs_of(f->stem_stack, f->nstem_stack)) apply_stem_stacking(f, p.first, p.second);
    // Emptied outright, so that a pair the rule left in the list cannot make recorded() turn down
    // the same saved pair below.
    f->nstem_stack = 0;
    f->stem_stack_mode = 1;
    for (const stack_pair_rec& p : pairs_of(f->stem_stack_saved, f->nstem_stack_saved))
        apply_stem_stacking(f, p.first, p.second);
    return relayout_2D(slot);
}

int reset_reg_stacking(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return 0;
    f->reg_stack_mode = 0;
    for (const stack_pair_rec& p : pairs_of(f->reg_stack, f->nreg_stack)) set_region_pair(f, p);
    f->nreg_stack = 0;
    f->reg_stack_mode = 1;
    for (const stack_pair_rec& p : pairs_of(f->reg_stack_saved, f->nreg_stack_saved)) {
        // The pair is written to the list here, whatever reg_stacking then returns, since that
        // result is not used.
        f->reg_stack[f->nreg_stack++] = p;
        set_region_pair(f, p);
    }
    return relayout_2D(slot);
}

void do_sstrand_stacking(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f || !f->has_3D) return;
    impose_single_strand_helicity(f);
    // The spline and the centre of mass depend on the atom positions, so they follow the helicity
    // step.
    do_splinefit(f);
    center_of_mass(f, 0);
    slot_changed(slot, slot_change::frames_changed);
}
