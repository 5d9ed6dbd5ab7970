// Stems, regions, the inclusion tree, pseudoknots and stacking of a frame,
// and the edits of its pair lists.
#include "model/stem_topology.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The index is not checked; ensure_pair_room provides the slots 0..npairs that callers rely on.
const pair_rec& pair_at(const frame_t* f, int k) { return f->pairs[static_cast<size_t>(k)]; }
const pair_rec& outer_pair(const frame_t* f, int s) { return pair_at(f, f->stems[s].first_pair); }
const pair_rec& inner_pair(const frame_t* f, int s) { return pair_at(f, f->stems[s].last_pair); }

int count_incl(const stem_t& s) { return std::clamp(static_cast<int>(s.nincl), 0, MAX_INCL); }

// The pair list must hold entries 0..npairs; lists from a record with a
// smaller capacity are widened so the virtual pair 0 always has a slot.
void ensure_pair_room(frame_t* f) {
    const size_t need = static_cast<size_t>(std::max(f->npairs, 0)) + 1;
    if (f->pairs.size() < need) {
        f->pairs.resize(std::max(need, static_cast<size_t>(std::max(f->pair_cap, 0))));
        f->pair_cap = static_cast<int>(f->pairs.size());
    }
}

// Scratch state of mk_incl_list, reset on each outer call.
int incl_depth = 0;
// Minus one means no overflow, because 0 is the exterior loop's own number.
int overflow_stem = -1;

int incl_rec(frame_t* f, int s);

// Measures the free bases between a pseudoknot stem's inner pair and the nearest stem in its loop:
// on the 5' side for the first stem, on the 3' side for the second. With inner pair 5-15 and the
// first inner stem starting at 8, e is 8 - 5 - 1 = 2. It reads incl and nincl, so the tree must be
// complete below stem 0.
void pk_extensions(frame_t* f) {
    for (int t = 1; t <= f->nstems; t++) {
        stem_t& st = f->stems[t];
        if (st.pk_partner == 0) continue;
        const stem_t& partner = f->stems[st.pk_partner];
        const int n = partner.last_pair - partner.first_pair + 1;
        const int nin = count_incl(st);
        int e = 0;
        if (!st.pk_second) {
            if (nin > 0) e = outer_pair(f, st.incl[0]).base5 - inner_pair(f, t).base5 - 1;
        } else if (nin > 0) {
            const int last = st.incl[nin - 1];
            const int lp = f->stems[last].pk_partner;
            // If the last inner stem belongs to another pseudoknot, its partner is the one
            // measured from, as that stem's 3' strand lies further out.
            const int b = (lp != 0 && lp != t) ? outer_pair(f, lp).base3 : outer_pair(f, last).base3;
            e = inner_pair(f, t).base3 - b - 1;
        }
        // A partner of 5 pairs lets e stand up to 7; from 8 on it becomes 5.
        if (e > n + 2) e = n;
        if (!st.pk_second) {
            st.pk_ext_fwd = e;
            st.pk_ext_bwd = 0;
        } else {
            st.pk_ext_bwd = e;
            st.pk_ext_fwd = 0;
        }
    }
}

// Changes only the current value of each colour. The saved values from find_stems stay, so a reset
// returns to the default colour and not to the pseudoknot one.
void pk_colours(frame_t* f) {
    for (int t = 1; t <= f->nstems; t++) {
        stem_t& st = f->stems[t];
        if (st.pk_partner == 0) continue;
        st.color[0].value = 255;
        st.color[1].value = st.pk_second ? 255 : 0;
        st.color[2].value = 0;
    }
}

// Collects the stems directly inside s, recursing into each, and returns the number where the
// caller's scan goes on. This relies on stems being numbered by rising 5' base. If stem 1 encloses
// 2 and 3 and stem 4 follows, the call for 1 returns 4, and stem 0 gets the list 1, 4. A return of
// nstems + 1 ends the caller's scan.
int incl_rec(frame_t* f, int s) {
    if (s > f->nstems) return 0;
    stem_t& S = f->stems[s];
    int j = 0;
    int i = s + 1;
    // The first stem has already set pk_second and pk_partner here. Slot 0 is kept for the
    // partner, and stems inside or crossing the partner are skipped because the partner's own scan
    // collects them.
    if (S.pk_second) {
        const int partner = S.pk_partner;
        S.pk_place = 0;
        S.incl[0] = partner;
        j = 1;
        while (i <= f->nstems && (include_test(f, partner, i) || semi_include_test(f, partner, i))) i++;
    }
    while (i <= f->nstems) {
        const bool inside = include_test(f, s, i) != 0;
        if (!inside && !semi_include_test(f, s, i)) break;
        // Tested before the write, so incl is never overrun; the return value and the test of
        // overflow_stem below then unwind the whole recursion.
        if (j >= MAX_INCL) {
            overflow_stem = s;
            return f->nstems + 1;
        }
        if (inside) {
            S.incl[j++] = i;
            i = incl_rec(f, i);
        } else {
            stem_t& T = f->stems[i];
            // These links must be set before the recursive call, which takes its partner branch
            // only when pk_second is set.
            T.pk_second = 1;
            T.pk_partner = s;
            S.pk_partner = i;
            S.pk_place = j;
            S.incl[j++] = i;
            incl_rec(f, i);
            // The returned number is ignored on purpose: the stems the second stem skipped may lie
            // inside s, so s has to look at each number after i itself.
            i = i + 1;
        }
        if (overflow_stem >= 0) return f->nstems + 1;
    }

    // Both stems of a pseudoknot are drawn as continuous helices.
    for (int t = 0; t <= f->nstems; t++) {
        if (f->stems[t].pk_partner == 0) continue;
        for (region_rec& r : f->stems[t].regions) r.stacked_prev = r.stacked_next = 1;
    }
    // Stem 0 finishes last, when the inner stems have their nincl, which pk_extensions needs.
    if (s == 0) {
        pk_extensions(f);
        pk_colours(f);
    }
    S.nincl = j;
    for (int e = 0; e < j; e++) {
        // Entry 0 of a second stem is its partner, whose list holds this stem. Setting the parent
        // here would make the two each other's parent.
        if (S.pk_second && e == 0) continue;
        f->stems[S.incl[e]].parent = s;
    }

    if (S.pk_partner != 0 && !S.pk_second && j > 0) {
        const stem_t& P = f->stems[S.pk_partner];
        const int pn = count_incl(P);
        // The stems of the last entry's subtree are placed already: never
        // hand them back to the caller's loop.
        if (pn <= 1) return std::max(S.incl[j - 1] + 1, i);
        // The caller must resume beyond the partner's loop. If the partner's inner pair is 12-60
        // and the stems from its last entry on start at 40, 44 and 70, the first two are passed
        // over and the one starting at 70 is returned.
        const int limit = inner_pair(f, S.pk_partner).base3;
        int t = P.incl[pn - 1];
        while (t <= f->nstems && outer_pair(f, t).base5 <= limit) t++;
        return t;
    }
    return i;
}

// Lists the first stems of the pseudoknots in the loop of s, then stacks the second stem of each
// one on the first stem of the next when they are close enough. The lists and partners from
// mk_incl_list must be in place.
void stacking_rule(frame_t* f, int s) {
    stem_t& S = f->stems[s];
    loop_param_rec& L = S.loop;
    L.npk = 0;
    const int n = count_incl(S);
    for (int k = 0; k < n; k++) {
        const int x = S.incl[k];
        const stem_t& X = f->stems[x];
        // The last condition drops the partner that a second stem keeps in its own slot 0.
        if (X.pk_partner == 0 || X.pk_second || X.pk_partner == s) continue;
        if (L.npk >= MAX_PK_LIST) break;  // cannot happen: incl holds at most as many
        L.pk_list[L.npk].place = k;
        L.pk_list[L.npk].stem = x;
        L.npk++;
    }
    for (int k = 0; k + 1 < L.npk; k++) {
        const int a = L.pk_list[k].stem;
        const int b = L.pk_list[k + 1].stem;
        const int p = f->stems[a].pk_partner;
        // If p ends at base 40, b may start at 43 at the latest: 3 is below 4, while 44 would give
        // 4 and no stacking.
        if (outer_pair(f, b).base5 - outer_pair(f, p).base3 < 4) {
            f->stems[p].stack_side = 2;
            f->stems[p].stack_link = b;
            f->stems[b].stack_link = p;
        }
    }
}

// Compacts entries 1..n in place and keeps their order; entry 0 is left alone. The write index
// never passes the read index, so no unread entry is lost. Freed slots are blanked and the vector
// keeps its size, only count shrinks.
template <class Keep>
void remove_entries(std::vector<pair_rec>& list, std::int32_t& count, Keep keep) {
    const int n = std::min(static_cast<int>(count), static_cast<int>(list.size()) - 1);
    if (n <= 0) return;
    int w = 1;
    for (int r = 1; r <= n; r++) {
        if (keep(list[r])) list[w++] = list[r];
    }
    for (int r = w; r <= n; r++) list[r] = pair_rec{};
    count = w - 1;
}

template <class Edit>
void edit_entries(std::vector<pair_rec>& list, int count, Edit edit) {
    const int n = std::min(count, static_cast<int>(list.size()) - 1);
    for (int r = 1; r <= n; r++) edit(list[r]);
}

}  // namespace

void free_stems(frame_t* frame) {
    for (stem_t& s : frame->stems) s.regions.clear();
    if (frame->nstems != 0) frame->stems.clear();
}

// Tells whether pair next continues the stem that runs from first to k. Bulges and interior loops
// may separate the two pairs, but no other ordinary pair may have a base in the gap on either
// strand.
int in_same_stem(const frame_t* frame, int first, int k, int next) {
    const pair_rec* p = &pair_at(frame, k);
    const pair_rec& q = pair_at(frame, next);
    // The next pair must nest inside pair k; one that lies beyond it or crosses it starts a new
    // stem.
    if (q.base5 > p->base3 || q.base3 > p->base3) return 0;
    if (q.compact && q.base5 == p->base5 + 1 && p->base3 == q.base3 + 1) return 1;
    // In a stem that starts with an ordinary pair, the gap is measured from the last ordinary
    // pair, so p steps back over compaction pairs. The later scans skip compaction pairs too.
    if (!pair_at(frame, first).compact) {
        while (k > 1 && pair_at(frame, k).compact) k--;
        p = &pair_at(frame, k);
    }
    for (int m = next + 1; m <= frame->npairs; m++) {
        const pair_rec& r = pair_at(frame, m);
        if (r.compact) continue;
        // Later pairs can interrupt the 3' gap: between 5-30 and 8-27, a pair 28-40 has base 28 in
        // the gap and splits the stem.
        if ((r.base5 > q.base3 && r.base5 < p->base3) || (r.base3 > q.base3 && r.base3 < p->base3)) return 0;
    }
    for (int m = 1; m < k; m++) {
        const pair_rec& r = pair_at(frame, m);
        if (r.compact) continue;
        const int g = r.base3;
        // Earlier pairs can reach either gap with their 3' base. For 5-30 and 8-27, one ending at
        // 6 or at 28 splits the stem.
        if (g > p->base5 && g < p->base3 && (g < q.base5 || g > q.base3)) return 0;
    }
    return 1;
}

void find_stems(frame_t* frame) {
    ensure_pair_room(frame);
    std::vector<int> starts;  // first pair of each stem, in order
    if (frame->npairs > 0) {
        int first = 1;
        starts.push_back(1);
        for (int k = 1; k < frame->npairs; k++) {
            if (!in_same_stem(frame, first, k, k + 1)) {
                first = k + 1;
                starts.push_back(first);
            }
        }
    }
    const int n = static_cast<int>(starts.size());
    frame->nstems = n;
    // Replaces every stem record, so earlier links, partners and colours are gone. Slot 0 is the
    // exterior, which is why real stems start at 1.
    frame->stems.assign(static_cast<size_t>(n) + 3, stem_t{});
    for (int s = 1; s <= n; s++) {
        frame->stems[s].first_pair = starts[s - 1];
        frame->stems[s].last_pair = (s < n) ? starts[s] - 1 : frame->npairs;
    }
    frame->pairs[0].base5 = 0;
    // The virtual pair encloses bases 1..len, so include_test finds the outermost stems inside
    // stem 0 and the exterior loop needs no special case there.
    frame->pairs[0].base3 = frame->len + 1;
    for (int s = 0; s <= n; s++) {
        stem_t& st = frame->stems[s];
        const std::int16_t rgb[3] = {125, 255, 255};
        // The colour's own saved value too: the colour box's Reset returns to it.
        for (int c = 0; c < 3; c++) st.color[c].value = st.color[c].saved = st.color_saved[c].value = rgb[c];
        st.ob_factor = 1.0f;
    }
    for (int s = 0; s <= n; s++) frame->stems[s].nregions = find_regions(frame, s, &frame->stems[s].regions);
}

int find_regions(frame_t* frame, int s, std::vector<region_rec>* regions) {
    regions->clear();
    if (s == 0) {
        regions->push_back(region_rec{});
        return 1;
    }
    const int fp = frame->stems[s].first_pair;
    const int lp = frame->stems[s].last_pair;
    int start = fp;
    for (int k = fp; k < lp; k++) {
        const pair_rec& a = pair_at(frame, k);
        const pair_rec& b = pair_at(frame, k + 1);
        // A region runs on only while both strands advance by one base. Pairs 5-30, 6-29 and 8-28
        // give two regions, cut after 6-29.
        if (b.base5 == a.base5 + 1 && b.base3 == a.base3 - 1) continue;
        region_rec r{};
        r.first_pair = start;
        r.last_pair = k;
        regions->push_back(r);
        start = k + 1;
    }
    region_rec r{};
    r.first_pair = start;
    r.last_pair = lp;
    regions->push_back(r);
    return static_cast<int>(regions->size());
}

// Compares the inner pair of a with the outer pair of b, so the whole of b has to lie in the loop
// that a closes.
int include_test(const frame_t* frame, int a, int b) {
    const pair_rec& in = inner_pair(frame, a);
    const pair_rec& out = outer_pair(frame, b);
    return (out.base5 > in.base5 && out.base3 < in.base3) ? 1 : 0;
}

// Detects a crossing: inner pairs 5-15 and 12-25 pass because 12 < 15 < 25. Stem b must be
// numbered after a, as the test does not check that b starts inside a.
int semi_include_test(const frame_t* frame, int a, int b) {
    const int a3 = inner_pair(frame, a).base3;
    const pair_rec& ib = inner_pair(frame, b);
    return (ib.base5 < a3 && ib.base3 > a3) ? 1 : 0;
}

// The overflow state is shared by all frames and lasts until the next outer call, so fetch the
// message before another tree is built.
int mk_incl_list(frame_t* frame, int s) {
    if (incl_depth == 0) overflow_stem = -1;
    incl_depth++;
    const int r = incl_rec(frame, s);
    incl_depth--;
    return overflow_stem >= 0 ? -1 : r;
}

int incl_overflow_stem() { return overflow_stem; }

void specify_stacking(frame_t* frame) {
    frame->nstem_stack = 0;
    for (int i = 0; i <= frame->nstems; i++) {
        const stem_t& S = frame->stems[i];
        if (count_incl(S) == 0) continue;
        // A single ordinary stem in the exterior loop has no neighbour to stack on.
        if (i == 0 && S.nincl == 1 && frame->stems[S.incl[0]].pk_partner == 0) continue;
        stacking_rule(frame, i);
    }
    // The last stem can be left out, since the second stem of a pseudoknot is always numbered
    // above the first.
    for (int i = 1; i < frame->nstems; i++) {
        stem_t& S = frame->stems[i];
        if (S.pk_partner == 0 || S.pk_second) continue;
        S.stack_inner = S.pk_partner;
        frame->stems[S.pk_partner].stack_inner = i;
    }
}

// Gives each inner stem its neighbours around the loop: a positive number is a stem of the same
// loop, a negative one the closing stem. If stem 2 holds 3, 5 and 7, stem 3 gets -2 and 5, stem 5
// gets 3 and 7, and stem 7 gets 5 and -2.
void find_nbr_nos(frame_t* frame, int s) {
    const stem_t& S = frame->stems[s];
    const int n = count_incl(S);
    for (int i = S.pk_second ? 1 : 0; i < n; i++) {
        const int x = S.incl[i];
        if (x <= s || x > frame->nstems) continue;  // only inner stems lie below s
        find_nbr_nos(frame, x);
        stem_t& X = frame->stems[x];
        if (n == 1) {
            X.nbr5 = X.nbr3 = -s;
        } else if (i == n - 1 && i > 0) {
            X.nbr5 = S.incl[i - 1];
            X.nbr3 = -s;
        } else {
            X.nbr5 = (i == 0) ? -s : S.incl[i - 1];
            X.nbr3 = S.incl[i + 1];
        }
    }
}

void find_pk_cord_types(frame_t* frame, int s) {
    stem_t& S = frame->stems[s];
    if (S.pk_partner != 0 && !S.pk_second) {
        const int a = (S.nbr5 > 0 && S.stack_link == S.nbr5) ? 1 : 0;
        const int b = (S.nbr3 > 0 && frame->stems[S.pk_partner].stack_link == S.nbr3) ? 1 : 0;
        // A value from 0 to 3: 2 is added when the first stem stacks on its 5' neighbour, 1 when
        // its partner stacks on the 3' neighbour. Both find_nbr_nos and the stacking links must be
        // up to date.
        S.pk_cord_type = 2 * a + b;
    }
    const int n = count_incl(S);
    for (int i = S.pk_second ? 1 : 0; i < n; i++) {
        const int x = S.incl[i];
        // Numbers rise at each level, so the recursion ends.
        if (x <= s || x > frame->nstems) continue;
        find_pk_cord_types(frame, x);
    }
}

std::string incl_overflow_message(const frame_t* frame) {
    const int s = incl_overflow_stem();
    char buf[160];
    // Stem 0 has no real closing pair to name, so the exterior gets its own text.
    if (s <= 0 || s > frame->nstems) {
        std::snprintf(buf, sizeof buf, "The exterior loop holds more than %d stems.", MAX_INCL);
    } else {
        const pair_rec& p = inner_pair(frame, s);
        std::snprintf(buf, sizeof buf, "The loop closed by the pair %d-%d holds more than %d stems.", p.base5,
                      p.base3, MAX_INCL);
    }
    return buf;
}

int rebuild_stem_topology(frame_t* frame, std::string* why) {
    free_stems(frame);
    find_stems(frame);
    int ok = 1;
    if (frame->npairs == 0) {
        frame->stems[0].nincl = 0;
    } else if (mk_incl_list(frame, 0) < 0) {
        ok = 0;
        if (why) *why = incl_overflow_message(frame);
    }
    // Runs after an overflow too. A stem's nincl is stored only when its scan completes.
    specify_stacking(frame);
    return ok;
}

// Returns the first field found out of range. Each count is checked before the loop it bounds, so
// this order must be kept when fields are added.
std::string stem_index_fault(const stem_t& S, int ns, int npairs, int len) {
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (!in(S.first_pair, 0, npairs) || !in(S.last_pair, S.first_pair, npairs)) return "pair range";
    if (!in(S.nincl, 0, MAX_INCL)) return "nincl";
    for (int k = 0; k < S.nincl; k++)
        if (!in(S.incl[k], 1, ns)) return "incl";
    if (!in(S.nbr5, -ns, ns) || !in(S.nbr3, -ns, ns)) return "neighbour stem";
    if (!in(S.parent, 0, ns)) return "parent";
    if (!in(S.pk_partner, 0, ns) || !in(S.stack_link, 0, ns) || !in(S.stack_inner, 0, ns))
        return "partner or stacking stem";
    if (S.pk_partner && !in(S.pk_place, 0, S.nincl > 0 ? S.nincl - 1 : 0)) return "pk_place";
    if (!in(S.pk_ext_fwd, -len - 1, len + 1) || !in(S.pk_ext_bwd, -len - 1, len + 1)) return "pseudoknot extension";
    if (S.nregions != static_cast<int>(S.regions.size())) return "nregions";
    for (const region_rec& r : S.regions)
        if (!in(r.first_pair, 0, npairs) || !in(r.last_pair, r.first_pair, npairs) || !in(r.stem, 0, ns))
            return "region";
    const loop_param_rec& L = S.loop;
    if (!in(L.npk, 0, MAX_PK_LIST)) return "loop npk";
    for (int k = 0; k < L.npk; k++)
        if (!in(L.pk_list[k].stem, 1, ns) || !in(L.pk_list[k].place, 0, MAX_INCL - 1)) return "loop pk_list";
    if (!in(L.close_b5, 0, len + 1) || !in(L.close_b3, 0, len + 1)) return "loop closing bases";
    if (!in(L.ncord, 0, 30)) return "loop ncord";
    for (int k = 0; k < L.ncord; k++)
        if (!in(L.cord[k].stem_index, 0, MAX_INCL)) return "loop chord";
    if (!in(L.nspkcord, 0, 20)) return "loop nspkcord";
    for (int k = 0; k < L.nspkcord; k++) {
        const pk_cord_rec& c = L.spkcord[k];
        if (!in(c.s1, 0, ns) || !in(c.s2, 0, ns) || !in(c.nmembers, 0, 20)) return "pseudoknot chord";
        for (int m = 0; m < c.nmembers; m++)
            if (!in(c.members[m], 0, ns)) return "pseudoknot chord member";
    }
    return {};
}

int base_value(char letter) {
    switch (letter) {
    case 'A': return 0;
    case 'G': return 1;
    case 'U': return 2;
    case 'C': return 3;
    case 'V': return 4;
    default:
        std::fprintf(stderr, "Error in base_value(): %c\n", letter);
        std::exit(1);
    }
}

// Call this before base_value on outside input, because base_value ends the program on an unknown
// letter. Both must accept the same letters.
int is_base_letter(char letter) {
    return letter == 'A' || letter == 'G' || letter == 'U' || letter == 'C' || letter == 'V';
}

// Pairs with the same 5' base compare equal, and qsort does not promise their order.
int bprcomp(const void* a, const void* b) {
    return static_cast<const pair_rec*>(a)->base5 - static_cast<const pair_rec*>(b)->base5;
}

void delete_picked_basepairs(frame_t* frame) {
    if (!frame->bp_delete_mode) return;
    // Removal renumbers the pairs, so first_pair and last_pair of the stems no longer fit until
    // the topology is rebuilt.
    remove_entries(frame->pairs, frame->npairs, [](const pair_rec& p) { return p.picked == 0; });
}

void delete_picked_tbasepairs(frame_t* frame) {
    if (!frame->tbp_delete_mode) return;
    remove_entries(frame->tpairs, frame->ntpairs, [](const pair_rec& p) { return p.picked == 0; });
}

// The pick is used up here, so a second run changes nothing until pairs are picked again.
static void inactivate(pair_rec& p) {
    if (p.picked) {
        p.inactive = 1;
        p.picked = 0;
    }
}

static void activate(pair_rec& p) {
    if (p.picked) {
        p.inactive = 0;
        p.picked = 0;
    }
}

void inactivate_picked_basepairs(frame_t* frame) {
    if (frame->bp_inactivate_mode) edit_entries(frame->pairs, frame->npairs, inactivate);
}

void inactivate_picked_tbasepairs(frame_t* frame) {
    if (frame->tbp_inactivate_mode) edit_entries(frame->tpairs, frame->ntpairs, inactivate);
}

void activate_picked_basepairs(frame_t* frame) {
    if (frame->bp_activate_mode) edit_entries(frame->pairs, frame->npairs, activate);
}

void activate_picked_tbasepairs(frame_t* frame) {
    if (frame->tbp_activate_mode) edit_entries(frame->tpairs, frame->ntpairs, activate);
}

void del_void_basepairs(frame_t* frame) {
    remove_entries(frame->pairs, frame->npairs, [](const pair_rec& p) { return p.voided != 1; });
}

namespace {
// Drops the voided entries of a fixed constraint list, keeping the order.
template <class Rec, size_t N>
void del_void_entries(Rec (&list)[N], std::int32_t* count) {
    // These lists start at entry 0, unlike the pair lists, whose entry 0 is reserved.
    const int n = std::clamp(static_cast<int>(*count), 0, static_cast<int>(N));
    int w = 0;
    for (int r = 0; r < n; r++) {
        if (list[r].voided != 1) list[w++] = list[r];
    }
    for (int r = w; r < n; r++) list[r] = Rec{};
    *count = w;
}
}  // namespace

void del_void_hbonds(frame_t* frame) { del_void_entries(frame->hbonds, &frame->nhbonds); }
void del_void_dihedrals(frame_t* frame) { del_void_entries(frame->dihedrals, &frame->ndihedrals); }

int split_region_at_compaction_pairs(frame_t* frame, int s, int r) {
    if (s < 1 || s > frame->nstems || static_cast<size_t>(s) >= frame->stems.size()) return 0;
    stem_t& S = frame->stems[static_cast<size_t>(s)];
    if (r < 0 || static_cast<size_t>(r) >= S.regions.size()) return 0;
    // A copy, because each part is built from it and the original element is erased below.
    const region_rec whole = S.regions[static_cast<size_t>(r)];
    if (whole.first_pair < 1 || whole.last_pair < whole.first_pair || whole.last_pair > frame->npairs) return 0;
    std::vector<region_rec> parts;
    int start = whole.first_pair;
    for (int k = whole.first_pair; k <= whole.last_pair; k++) {
        // A run ends where the next pair's flag differs or at the last pair. Pairs 4..9 with only
        // 6 and 7 from compaction give 4-5, 6-7 and 8-9, so 3 is returned.
        if (k < whole.last_pair && pair_at(frame, k + 1).compact == pair_at(frame, k).compact) continue;
        region_rec part = whole;
        part.first_pair = start;
        part.last_pair = k;
        part.stacked_prev = parts.empty() ? whole.stacked_prev : 1;
        part.stacked_next = k == whole.last_pair ? whole.stacked_next : 1;
        parts.push_back(part);
        start = k + 1;
    }
    S.regions.erase(S.regions.begin() + r);
    // Later regions of the stem move up by one less than the number of parts, so references to
    // them by index must be renewed.
    S.regions.insert(S.regions.begin() + r, parts.begin(), parts.end());
    S.nregions = static_cast<int>(S.regions.size());
    return static_cast<int>(parts.size());
}

void output_stems(const frame_t* frame) {
    for (int i = 0; i <= frame->nstems; i++) {
        const pair_rec& o = outer_pair(frame, i);
        const pair_rec& t = inner_pair(frame, i);
        std::fprintf(stderr, "stem %d: b5=%d,b3=%d,t5=%d,t3=%d\n", i, o.base5, o.base3, t.base5, t.base3);
    }
}

// For the second stem of a pseudoknot the first number printed is its partner, not an inner stem.
void output_inc_lists(const frame_t* frame) {
    for (int i = 0; i <= frame->nstems; i++) {
        const stem_t& s = frame->stems[i];
        std::fprintf(stderr, "stem %d: ", i);
        for (int e = 0; e < count_incl(s); e++) std::fprintf(stderr, "%d ", s.incl[e]);
        std::fprintf(stderr, "\n");
    }
}
