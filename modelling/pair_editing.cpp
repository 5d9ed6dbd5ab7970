// Rules of the base-pair editing boxes.
#include "modelling/pair_editing.h"

#include <algorithm>

#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"
#include "modelling/box_rebuilds.h"

namespace {

// One pair list of the frame with its counts and the words of its box.
struct pair_list_ref {
    // These references bind to the frame's own members, so edits through the struct change the
    // frame at once, and it must not outlive the frame. List entries run from 1; entry 0 is only a
    // placeholder.
    std::vector<pair_rec>& pairs;
    std::vector<pair_rec>& saved;
    std::vector<aux_rec>& aux;
    std::int32_t& count;
    std::int32_t& saved_count;
    std::int32_t& cap;
    pair_rec* pending;
    std::int32_t& npending;
    int spare;  // entries beyond the need when the list grows
};

// Picks the members of one list so that the code below need not tell secondary from tertiary. The
// initialisers must keep the field order of pair_list_ref, since several neighbouring fields share
// a type.
pair_list_ref list_of(frame_t* f, bool tertiary) {
    if (tertiary) {
        return {f->tpairs, f->tpairs_saved, f->tpair_aux, f->ntpairs, f->ntpairs_saved, f->tpair_cap,
                f->pending_tpairs, f->npending_tpairs, 10};
    }
    return {f->pairs, f->pairs_saved, f->pair_aux, f->npairs, f->npairs_saved, f->pair_cap,
            f->pending_pairs, f->npending_pairs, 50};
}

// Bound on the pending entries read, whatever the frame's counter says.
constexpr int pending_cap = 50;

// Entries 1..count that the vector holds.
int held(const std::vector<pair_rec>& v, int count) {
    // Entry 0 takes one element, hence size - 1: a vector of 5 with a count of 9 holds 4. An empty
    // vector gives -1, which is raised to 0.
    return std::max(0, std::min(count, static_cast<int>(v.size()) - 1));
}

// The list and its companions resized to cap entries.
void set_capacity(pair_list_ref& l, int cap) {
    l.cap = cap;
    l.pairs.resize(static_cast<size_t>(cap));
    l.saved.resize(static_cast<size_t>(cap));
    l.aux.resize(static_cast<size_t>(cap));
}

// Moves the pending pairs into the list and returns how many were added.
int add_pending(pair_list_ref& l) {
    const int n = std::max(0, std::min<int>(l.npending, pending_cap));
    // Cleared after n is taken but before the early return, so a counter of zero or less is reset
    // too.
    l.npending = 0;
    if (n == 0) return 0;
    const int count = held(l.pairs, l.count);
    // The last index used is count + n, so cap must exceed it. With 98 secondary pairs, 5 pending
    // and a cap of 100, 103 does not fit and the cap becomes 103 + 50 = 153.
    if (count + n >= l.cap || static_cast<int>(l.pairs.size()) <= count + n) set_capacity(l, count + n + l.spare);
    // The pending array is filled from index 0, the list from index 1.
    std::copy(l.pending, l.pending + n, l.pairs.begin() + 1 + count);
    l.count = count + n;
    // Sorts the whole list, so indices of existing pairs can change here.
    std::stable_sort(l.pairs.begin() + 1, l.pairs.begin() + 1 + l.count,
                     [](const pair_rec& a, const pair_rec& b) { return a.base5 < b.base5; });
    return n;
}

int count_picked(const pair_list_ref& l) {
    const int n = held(l.pairs, l.count);
    return static_cast<int>(std::count_if(l.pairs.begin() + 1, l.pairs.begin() + 1 + n,
                                          [](const pair_rec& p) { return p.picked != 0; }));
}

// The first list names every word the box uses; the rows after it must follow pair_edit_mode,
// whose values are passed as mode numbers. base_pick is shared by both boxes, so the add word is
// what tells their Add modes apart.
pick_mode_table mode_table(pick_word add, pick_word pick, pick_word del, pick_word inact, pick_word act) {
    return {{&frame_rec::base_pick, add, pick, del, inact, act},
            {{&frame_rec::base_pick, add}, {pick, del}, {pick, inact}, {pick, act}}};
}

}  // namespace

const pick_mode_table& secondary_edit_modes() {
    static const pick_mode_table t = mode_table(&frame_rec::bp_add_mode, &frame_rec::bp_pick, &frame_rec::bp_delete_mode,
                                                &frame_rec::bp_inactivate_mode, &frame_rec::bp_activate_mode);
    return t;
}

const pick_mode_table& tertiary_edit_modes() {
    static const pick_mode_table t =
        mode_table(&frame_rec::tbp_add_mode, &frame_rec::tbp_pick, &frame_rec::tbp_delete_mode,
                   &frame_rec::tbp_inactivate_mode, &frame_rec::tbp_activate_mode);
    return t;
}

void open_pair_edit(frame_t* f, bool tertiary) {
    if (!f) return;
    f->keep_picking = 1;
    set_pick_mode(f, tertiary ? tertiary_edit_modes() : secondary_edit_modes(), pair_add);
    (tertiary ? f->npending_tpairs : f->npending_pairs) = 0;
    f->npicks = 0;
}

int pair_edit_mode_of(const frame_t* f, bool tertiary) {
    const int m = current_pick_mode(f, tertiary ? tertiary_edit_modes() : secondary_edit_modes());
    // With no matching mode the box counts as being in Add, so Accept then takes the pending list
    // and leaves picked pairs alone.
    return m < 0 ? pair_add : m;
}

int accept_pair_edit(frame_t* f, bool tertiary) {
    if (!f) return 0;
    f->npicks = 0;
    pair_list_ref l = list_of(f, tertiary);
    const int mode = pair_edit_mode_of(f, tertiary);
    if (mode == pair_add) return add_pending(l);
    // Delete, Inactivate, Activate act on the picked pairs.
    using list_edit = void (*)(frame_t*);
    static const list_edit edits[2][3] = {
        {delete_picked_basepairs, inactivate_picked_basepairs, activate_picked_basepairs},
        {delete_picked_tbasepairs, inactivate_picked_tbasepairs, activate_picked_tbasepairs}};
    // Counted before the edit, because deleting removes the picked entries and the other edits
    // clear their flags.
    const int n = count_picked(l);
    // Add has already returned, so mode is 1 to 3 and maps to columns 0 to 2; the columns of edits
    // must keep the enum's order.
    edits[tertiary ? 1 : 0][mode - 1](f);
    return n;
}

void cancel_pair_edit(frame_t* f, bool tertiary) {
    if (!f) return;
    f->npicks = 0;
    pair_list_ref l = list_of(f, tertiary);
    if (pair_edit_mode_of(f, tertiary) == pair_add) {
        l.npending = 0;
    } else {
        const int n = held(l.pairs, l.count);
        for (int k = 1; k <= n; k++) l.pairs[static_cast<size_t>(k)].picked = 0;
    }
    frame_changed(f, slot_change::overlay);
}

void restore_saved_pairs(frame_t* f, bool tertiary) {
    if (!f) return;
    pair_list_ref l = list_of(f, tertiary);
    l.npending = 0;
    const int n = held(l.saved, l.saved_count);
    // The new cap never drops below the old one and exceeds n, so the resize of saved keeps the
    // entries copied next. With 60 saved secondary pairs, 60 elements and a cap of 60, it becomes
    // 110.
    if (static_cast<int>(l.pairs.size()) <= n) set_capacity(l, std::max<int>(l.cap, n + l.spare));
    std::copy(l.saved.begin() + 1, l.saved.begin() + 1 + n, l.pairs.begin() + 1);
    l.count = n;
}

int accept_editBasepair_rule(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return -1;
    // The count is ignored: the question is asked even when the edit changed no pair.
    accept_pair_edit(f, false);
    if (!post_question("Regenerate 3D model?")) {
        slot_changed(slot, slot_change::drawing_2D);
        return 0;
    }
    rebuild_2D_and_3D(slot);
    return 1;
}

int accept_editTBasepair_rule(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return -1;
    accept_pair_edit(f, true);
    slot_changed(slot, slot_change::overlay);
    return 0;
}

int reset_editBasepair_rule(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return -1;
    f->npicks = 0;
    restore_saved_pairs(f, false);
    restore_saved_pairs(f, true);
    rebuild_2D_and_3D(slot);
    return 1;
}

int reset_editTBasepair_rule(int slot) {
    frame_t* f = slot >= 0 && slot < NSLOTS ? current_frame(slot) : nullptr;
    if (!f) return -1;
    f->npicks = 0;
    restore_saved_pairs(f, true);
    rebuild_2D(slot);
    return 1;
}
