// Stem compaction and decompaction of a frame's secondary pair list.
#include "model/compaction.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"

namespace {

// Bases already in a secondary pair: a compaction pair never takes one (a
// run of added pairs stops at the first taken base).
struct pairing_map {
    std::vector<char> taken;
    explicit pairing_map(const frame_t* f) : taken(static_cast<size_t>(f->len) + 2, 0) {
        for (int k = 1; k <= f->npairs; k++) {
            const pair_rec& p = f->pairs[k];
            if (p.base5 >= 0 && p.base5 <= f->len + 1) taken[p.base5] = 1;
            if (p.base3 >= 0 && p.base3 <= f->len + 1) taken[p.base3] = 1;
        }
    }
    bool free(int b) const { return b >= 1 && b < static_cast<int>(taken.size()) - 1 && !taken[b]; }
};

// Grows both pair lists to cap entries, keeping their contents.
void grow_pairs(frame_t* f, int cap) {
    if (cap <= f->pair_cap) return;
    f->pair_cap = cap;
    f->pairs.resize(cap);
    f->pairs_saved.resize(cap);
}

// Appends a compaction pair; false (nothing added) when a base is taken.
bool add_pair(frame_t* f, pairing_map& map, int b5, int b3) {
    if (b5 >= b3 || !map.free(b5) || !map.free(b3)) {
        std::fprintf(stderr, "compaction pair %d-%d not added: base already paired\n", b5, b3);
        return false;
    }
    if (f->npairs + 1 >= f->pair_cap) grow_pairs(f, f->npairs + 51);
    pair_rec p{};
    p.base5 = b5;
    p.base3 = b3;
    p.compact = 1;
    p.compaction_added = 1;
    f->pairs[++f->npairs] = p;
    map.taken[b5] = map.taken[b3] = 1;
    return true;
}

const pair_rec& pair_of(const frame_t* f, int k) { return f->pairs[k]; }

// Innermost pair of stem s that is not a compaction pair.
int inner_real_pair(const frame_t* f, int s) {
    const stem_t& S = f->stems[s];
    int k = S.last_pair;
    while (k > S.first_pair && f->pairs[k].compact == 1) k--;
    return k;
}

// The search of a branching loop's extensions. Element 0 is the closing stem
// (extended inwards), elements 1..n the inner stems (extended outwards).
// The best choice of an element depends only on its limit, so the choices
// are kept per (element, limit) and every subproblem is solved once.
struct extn_search {
    const frame_t* f;
    int n = 0;
    int b5s = 0, b3s = 0;           // the closing stem's innermost pair
    std::vector<int> o5, o3;        // outermost pair of inner stem k (1..n)
    std::vector<int> end3;          // last base of element k on its 3' side
    std::vector<int> room3;         // bases free after o3[k] for its extension
    std::vector<char> pk;           // inner stem k has a pseudoknot partner
    std::vector<std::vector<int>> best_extns, best_total;  // [d][limit], -1 unknown
};

int get_extn_limit(const extn_search& S, int d, int a) {
    int A, B;
    if (d == 0) {
        A = S.o5[1] - S.b5s;
        B = S.b3s - S.end3[S.n];
    } else {
        A = S.o5[d] - a;
        B = S.room3[d];
    }
    const int L = std::min(A, B) - 1;
    return L < 0 ? 0 : L;
}

// The last base used on the 5' side of element d+1 once element d is
// extended by x.
int next_a(const extn_search& S, int d, int x) {
    if (d == 0) return S.b5s + x;
    return S.pk[d] ? S.end3[d] : S.o3[d] + x;
}

int find_stem_extension(extn_search& S, int d, int a) {
    const int L = get_extn_limit(S, d, a);
    std::vector<int>& memo = S.best_total[d];
    if (static_cast<size_t>(L) >= memo.size()) {
        memo.resize(L + 1, -1);
        S.best_extns[d].resize(L + 1, -1);
    }
    if (memo[L] >= 0) return memo[L];
    int best = 0, total = -1;
    if (d == S.n) {
        best = total = L;
    } else {
        for (int i = 0; i <= L; i++) {
            const int t = i + find_stem_extension(S, d + 1, next_a(S, d, i));
            if (t > total) {  // the smallest i among equal totals
                total = t;
                best = i;
            }
        }
    }
    S.best_extns[d][L] = best;
    memo[L] = total;
    return total;
}

std::vector<int> trace_best_extns(const extn_search& S) {
    std::vector<int> x(S.n + 1, 0);
    int a = 0;
    for (int d = 0; d <= S.n; d++) {
        const int L = get_extn_limit(S, d, a);
        x[d] = static_cast<size_t>(L) < S.best_extns[d].size() ? S.best_extns[d][L] : 0;
        if (x[d] < 0) x[d] = 0;
        a = next_a(S, d, x[d]);
    }
    return x;
}

void rebuild(frame_t* f, int* ok) {
    std::string why;
    if (!rebuild_stem_topology(f, &why)) {
        confirm_msg(why);
        *ok = 0;
    }
}

// Lays out the frames just changed and tells the program, which fits and
// redraws them.
int relayout(int slot, const std::vector<int>& frames, int ok) {
    for (int h : frames) {
        if (!layout_2D(&Model[slot][h])) ok = 0;
    }
    slot_changed(slot, slot_change::layout_2D);
    return ok;
}

std::vector<int> frames_of(int slot, int all_frames) {
    std::vector<int> v;
    if (slot < 0 || slot >= NSLOTS || !Model[slot]) return v;
    for (int h = 0; h < nBPL[slot]; h++)
        if (all_frames || h == Frame[slot]) v.push_back(h);
    return v;
}

}  // namespace

void compact_region(frame_t* f, int r, const std::vector<region_rec>& regions) {
    const pair_rec P = pair_of(f, regions[r].last_pair);
    const pair_rec Q = pair_of(f, regions[r + 1].first_pair);
    const int d5 = Q.base5 - P.base5, d3 = P.base3 - Q.base3;
    const bool five_smaller = d5 <= d3;
    const int small = five_smaller ? d5 : d3, big = five_smaller ? d3 : d5;
    const int diff = big - small;
    if (small - 1 <= 0) return;
    if (f->npairs + small - 1 >= f->pair_cap) grow_pairs(f, f->npairs + small + 49);
    pairing_map map(f);
    for (int k = 0; k <= small - 2; k++) {
        const bool added = five_smaller
                               ? add_pair(f, map, P.base5 + 1 + k, P.base3 - diff - 1 - k)
                               : add_pair(f, map, P.base5 + diff + 1 + k, P.base3 - 1 - k);
        if (!added) break;
    }
}

void compact_hploop(frame_t* f, int s) {
    const pair_rec in = pair_of(f, f->stems[s].last_pair);
    const int b = in.base5, e = in.base3;
    const int m = e - b - 1;
    const int n = (m % 2 != 0) ? (m - 3) / 2 : (m - 4) / 2;
    if (n <= 0) return;
    if (f->npairs + n >= f->pair_cap) {
        grow_pairs(f, f->npairs + n + 50);
        std::fputs("reallocating basepair space\n", stderr);
    }
    pairing_map map(f);
    for (int j = 1; j <= n; j++)
        if (!add_pair(f, map, b + j, e - j)) break;
}

void do_stem_extension(frame_t* f, int s, int count, int top) {
    if (count <= 0) return;
    if (f->npairs + count >= f->pair_cap) grow_pairs(f, f->npairs + count + 50);
    const stem_t& S = f->stems[s];
    const pair_rec p = pair_of(f, top ? S.last_pair : S.first_pair);
    pairing_map map(f);
    for (int j = 1; j <= count; j++) {
        const bool added = top ? add_pair(f, map, p.base5 + j, p.base3 - j)
                               : add_pair(f, map, p.base5 - j, p.base3 + j);
        if (!added) break;
    }
}

void compact_bifloop(frame_t* f, int s) {
    const stem_t& S = f->stems[s];
    const int n = S.nincl;
    if (n <= 0 || S.pk_partner) return;
    extn_search X;
    X.f = f;
    X.n = n;
    X.b5s = pair_of(f, S.last_pair).base5;
    X.b3s = pair_of(f, S.last_pair).base3;
    X.o5.assign(n + 2, 0);
    X.o3.assign(n + 2, 0);
    X.end3.assign(n + 2, 0);
    X.room3.assign(n + 2, 0);
    X.pk.assign(n + 2, 0);
    for (int k = 1; k <= n; k++) {
        const stem_t& I = f->stems[S.incl[k - 1]];
        X.o5[k] = pair_of(f, I.first_pair).base5;
        X.o3[k] = pair_of(f, I.first_pair).base3;
        X.pk[k] = I.pk_partner != 0;
        X.end3[k] = X.pk[k] ? pair_of(f, f->stems[I.pk_partner].first_pair).base3 : X.o3[k];
    }
    for (int k = 1; k <= n; k++) {
        if (X.pk[k]) {
            // A pseudoknot's first stem reaches outwards only up to its
            // partner's 3' strand.
            const int P = f->stems[S.incl[k - 1]].pk_partner;
            X.room3[k] = pair_of(f, f->stems[P].last_pair).base3 - X.o3[k];
        } else {
            X.room3[k] = (k < n ? X.o5[k + 1] : X.b3s) - X.o3[k];
        }
    }
    X.best_extns.assign(n + 1, {});
    X.best_total.assign(n + 1, {});
    find_stem_extension(X, 0, 0);
    std::vector<int> x = trace_best_extns(X);

    const int diff = (X.pk[n] ? 0 : x[n]) + x[0] + X.end3[n] - X.b3s + 1;
    if (diff > 0) {
        std::fprintf(stderr, "error in compact_bifloop(%d), diff = %d\n", s, diff);
        x[n] = std::max(0, x[n] - diff);
    }
    std::vector<int> inner(S.incl, S.incl + n);
    do_stem_extension(f, s, x[0], 1);
    for (int k = 1; k <= n; k++) do_stem_extension(f, inner[k - 1], x[k], 0);
}

int pknot_gap_test(const frame_t* f, int s) {
    const stem_t& S = f->stems[s];
    const int P = S.pk_partner;
    if (!P) return 0;
    const pair_rec& own = f->pairs[inner_real_pair(f, s)];
    const pair_rec& part = f->pairs[inner_real_pair(f, P)];
    if (S.pk_second) return part.base3 - own.base5 - 1;
    return own.base3 - part.base5 - 1;
}

static void sort_pairs(frame_t* f) {
    std::stable_sort(f->pairs.begin() + 1, f->pairs.begin() + 1 + f->npairs,
                     [](const pair_rec& a, const pair_rec& b) { return a.base5 < b.base5; });
}

int extend_pknot_stem(frame_t* f, int s) {
    if (s < 1 || s > f->nstems || static_cast<size_t>(s) >= f->stems.size()) return 0;
    const stem_t& S = f->stems[s];
    const int P = S.pk_partner;
    if (!P || P > f->nstems) return 0;
    // The stem finder's extensions are the free loop bases that continue
    // the helix: before the first inner element of the first stem, after
    // the last of the second.
    const int room = S.pk_second ? S.pk_ext_bwd : S.pk_ext_fwd;
    const int partner_pairs = f->stems[P].last_pair - f->stems[P].first_pair + 1;
    const int count = std::min(partner_pairs, room);
    if (count <= 0) return 0;
    const int before = f->npairs;
    do_stem_extension(f, s, count, 1);
    const int added = f->npairs - before;
    sort_pairs(f);
    int ok = 1;
    rebuild(f, &ok);
    return ok ? added : -1;
}

int compact_frame(frame_t* f) {
    if (f->stems.empty() || f->npairs <= 0) return 1;
    const int ns = f->nstems;
    for (int s = 1; s <= ns; s++) {
        const std::vector<region_rec> regions = f->stems[s].regions;
        for (int r = 0; r + 1 < static_cast<int>(regions.size()); r++) compact_region(f, r, regions);
    }
    for (int s = 1; s <= ns; s++)
        if (f->stems[s].nincl == 0) compact_hploop(f, s);
    for (int s = 1; s <= ns; s++)
        if (f->stems[s].nincl > 0 && f->stems[s].pk_partner == 0) compact_bifloop(f, s);

    sort_pairs(f);
    int ok = 1;
    rebuild(f, &ok);
    for (int s = 1; s <= f->nstems; s++) {
        stem_t& S = f->stems[s];
        if (!S.pk_partner || f->pairs[S.last_pair].compact != 1 || pknot_gap_test(f, s) == 0) continue;
        const int nr = static_cast<int>(S.regions.size());
        if (nr >= 1) S.regions[nr - 1].stacked_prev = 1;
        if (nr >= 2) S.regions[nr - 2].stacked_next = 1;
    }
    return ok;
}

int decompact_frame(frame_t* f) {
    for (int k = 1; k <= f->npairs; k++)
        if (f->pairs[k].compaction_added == 1) f->pairs[k].voided = 1;
    del_void_basepairs(f);
    int ok = 1;
    rebuild(f, &ok);
    return ok;
}

int compact_stems(int* slot, int redraw, int all_frames) {
    const std::vector<int> frames = frames_of(*slot, all_frames);
    int ok = 1;
    for (int h : frames)
        if (!compact_frame(&Model[*slot][h])) ok = 0;
    if (redraw) ok = relayout(*slot, frames, ok);
    return ok;
}

int decompact_stems(int* slot, int all_frames) {
    const std::vector<int> frames = frames_of(*slot, all_frames);
    int ok = 1;
    for (int h : frames)
        if (!decompact_frame(&Model[*slot][h])) ok = 0;
    return relayout(*slot, frames, ok);
}
