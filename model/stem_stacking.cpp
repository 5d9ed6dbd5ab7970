// Stem and region stacking rules, stem-group membership.
#include "model/stem_stacking.h"

#include <algorithm>
#include <iterator>

#include "model/frame.h"
#include "model/layout_2d.h"
#include "model/ui_hooks.h"

// Decides whether two stems or two regions may stack and records the answer in the frame. For
// stems, stack_stem1 and picked_stem must be set first; stem_stacking gets a kind from
// valid_stem_pair, and that kind selects which links of both stems are written or cleared along
// with the stem_stack entry. Regions take a shorter path: region_of resolves the references,
// valid_reg_pair checks them and reg_stacking sets the flags. Group membership and the hiding of
// tertiary pairs are separate helpers on the same frame.
const char* const error_strand_length = "CAN'T DO STACKING\n(connecting strand length > 4)";

namespace {

// Stem numbers start at 1, so 0, the exterior, gives null just like a number past nstems.
stem_t* stem_at(frame_t* f, int s) {
    return s >= 1 && s <= f->nstems && static_cast<std::size_t>(s) < f->stems.size() ? &f->stems[s] : nullptr;
}

const pair_rec* pair_at(const frame_t* f, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < f->pairs.size() ? &f->pairs[k] : nullptr;
}

int refused() {
    confirm_msg(error_strand_length);
    return 0;
}

// The stem of i, j that carries the pseudoknot side of a kind-1 stacking.
stem_t* side_stem(stem_t* si, stem_t* sj) { return si->pk_partner ? si : sj->pk_partner ? sj : nullptr; }

}  // namespace

int potential_stacking_pair_type(frame_t* f) {
    const int i = std::min(f->stack_stem1, f->picked_stem);
    const int j = std::max(f->stack_stem1, f->picked_stem);
    stem_t* si = stem_at(f, i);
    stem_t* sj = stem_at(f, j);
    if (!si || !sj) return 0;
    // Clamped to the array so that incl[nincl - 1] stays inside it.
    const int nincl = std::max(0, std::min(si->nincl, static_cast<int>(std::size(si->incl))));
    // Kind 3 needs j to be the first or last stem inside i, since only those can sit next to i's
    // inner pair on a strand.
    if (nincl > 0 && (si->incl[0] == j || si->incl[nincl - 1] == j) && !si->pk_partner && !si->stack_inner &&
        !sj->stack_link) {
        const pair_rec* P = pair_at(f, si->last_pair);
        const pair_rec* Q = pair_at(f, sj->first_pair);
        // One short strand is enough: with P 10-40 and Q 14-30 the 5' distance is 4, so the 3'
        // distance of 10 does not matter.
        if (P && Q && (Q->base5 - P->base5 <= 4 || P->base3 - Q->base3 <= 4)) return 3;
        return refused();
    }
    if (si->pk_partner && sj->pk_partner) {
        const pair_rec* P = pair_at(f, si->last_pair);
        const pair_rec* Q = pair_at(f, sj->last_pair);
        // Distance between the two inner pairs: 5-15 and 12-25 give 15 - 12 = 3, which is
        // accepted. A missing pair gives 0 and is refused.
        const int d = P && Q ? P->base3 - Q->base5 : 0;
        return d >= 1 && d <= 3 ? 4 : refused();
    }
    const pair_rec* P = pair_at(f, si->first_pair);
    const pair_rec* Q = pair_at(f, sj->first_pair);
    // Outer pairs 3-20 and 22-40 give d = 2, one unpaired base between them. A stem nested inside
    // the other gives a negative d and is refused.
    const int d = P && Q ? Q->base5 - P->base3 : 0;
    return d >= 1 && d <= 4 ? 1 : refused();
}

int valid_stem_pair(frame_t* f, int adding) {
    if (!f->stack_stem1 || !f->picked_stem) return 0;
    if (adding) return potential_stacking_pair_type(f);
    return actual_stacking_pair_type(f, f->stack_stem1, f->picked_stem);
}

int stem_stacking(frame_t* f) {
    const int adding = f->stem_stack_mode;
    const int k = valid_stem_pair(f, adding);
    if (!k) {
        f->stem_pick_state = 0;
        return 0;
    }
    const int i = std::min(f->stack_stem1, f->picked_stem);
    const int j = std::max(f->stack_stem1, f->picked_stem);
    stem_t* si = stem_at(f, i);
    stem_t* sj = stem_at(f, j);
    const int cap = static_cast<int>(std::size(f->stem_stack));
    const int n = std::max(0, std::min(f->nstem_stack, cap));
    if (adding) {
        // The list holds 50 stackings; a full list takes no more.
        if (n >= cap) {
            f->stem_pick_state = 0;
            return 0;
        }
        f->stem_stack[n] = {i, j};
        f->nstem_stack = n + 1;
        if (k == 1) {
            si->stack_link = j;
            sj->stack_link = i;
            if (stem_t* q = side_stem(si, sj)) {
                const bool second = q->pk_second != 0;
                // Side 2 when q is the lower stem and the second of its pseudoknot, or the higher
                // stem and the first; side 1 in the two mixed cases.
                q->stack_side = (q == si) == second ? 2 : 1;
            }
        } else if (k == 3) {
            si->stack_inner = j;
            sj->stack_link = i;
        } else if (k == 4) {
            si->stack_inner = j;
            sj->stack_inner = i;
        }
        si->stack_reversed = sj->stack_reversed = 0;
        return k;
    }
    for (int e = 0; e < n; e++) {
        const stack_pair_rec& p = f->stem_stack[e];
        if (!((p.first == i && p.second == j) || (p.first == j && p.second == i))) continue;
        // Closes the gap and keeps the order; for the last entry the copied range is empty.
        std::copy(f->stem_stack + e + 1, f->stem_stack + n, f->stem_stack + e);
        f->nstem_stack = n - 1;
        if (k == 1) {
            si->stack_link = sj->stack_link = 0;
            if (stem_t* q = side_stem(si, sj)) q->stack_side = 0;
        } else if (k == 2 || k == 3) {
            // Kind 2 is a kind-3 stacking picked inner stem first: the same
            // links are cleared.
            si->stack_inner = 0;
            sj->stack_link = 0;
        } else if (k == 4) {
            si->stack_inner = sj->stack_inner = 0;
        }
        break;
    }
    return k;
}

region_rec* region_of(frame_t* f, std::int32_t ref) {
    // Zero means no region, so it is tested before the reference is split into stem and index.
    if (!ref) return nullptr;
    stem_t* s = stem_at(f, region_ref_stem(ref));
    const int r = region_ref_index(ref);
    if (!s || r < 0 || static_cast<std::size_t>(r) >= s->regions.size()) return nullptr;
    return &s->regions[r];
}

const region_rec* region_of(const frame_t* f, std::int32_t ref) { return region_of(const_cast<frame_t*>(f), ref); }

int valid_reg_pair(frame_t* f) {
    const region_rec* a = region_of(f, f->stack_reg1);
    const region_rec* b = region_of(f, f->stack_reg2);
    if (!a || !b || region_ref_stem(f->stack_reg1) != region_ref_stem(f->stack_reg2)) return 0;
    return b->first_pair == a->last_pair + 1 || a->first_pair == b->last_pair + 1;
}

int reg_stacking(frame_t* f) {
    if (!valid_reg_pair(f)) {
        confirm_msg("Not a valid region pair.");
        return 0;
    }
    region_rec* a = region_of(f, f->stack_reg1);
    region_rec* b = region_of(f, f->stack_reg2);
    // The pair is known to be successive, so if b does not follow a, a follows b. After the swap a
    // is the outer region.
    if (b->first_pair != a->last_pair + 1) std::swap(a, b);
    const int on = f->reg_stack_mode ? 1 : 0;
    a->stacked_next = on;
    b->stacked_prev = on;
    return 1;
}

int stem_group_member_test(frame_t* f, int stem) {
    stem_group_rec& g = f->stem_group;
    const int n = std::max(0, std::min(g.count, static_cast<int>(std::size(g.stem))));
    for (int k = 0; k < n; k++) {
        if (g.stem[k] != stem) continue;
        // A number that names no stem still leaves the group, only without a colour to restore.
        if (stem_t* s = stem_at(f, stem)) std::copy(s->color_saved, s->color_saved + 3, s->color);
        std::copy(g.stem + k + 1, g.stem + n, g.stem + k);
        g.count = n - 1;
        return 1;
    }
    return 0;
}

void set_tbasepair_noshow(frame_t* f, int first, int last, int value) {
    // Entry 0 is not used, and an empty list gives -1, so the loop does not run.
    const int n = std::min(f->ntpairs, static_cast<int>(f->tpairs.size()) - 1);
    for (int k = 1; k <= n; k++) {
        pair_rec& p = f->tpairs[k];
        if ((p.base5 >= first && p.base5 <= last) || (p.base3 >= first && p.base3 <= last)) p.noshow = value;
    }
}
