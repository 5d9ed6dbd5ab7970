// Crossing stems the layout cannot place, moved to the tertiary lists.
//
// The crossing stems of the user's pair list fall into components (stems
// joined by crossings). Dropping a vertex cover of every component (the
// cheapest set of stems that leaves it without crossings) gives a structure
// without pseudoknots; when even that cannot be laid out, nothing helps and
// the frame is refused. Otherwise the components are settled one at a time,
// 5' first: each keeps the cheapest subset of its stems (fewest pairs
// dropped) that lays out together with the components settled before it and
// with the later ones still at their covers. The cover itself is among the
// subsets tried, and it lays out, so every step succeeds.
#include "model/crossing_stems.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "model/compaction.h"
#include "model/layout_2d.h"
#include "model/stem_topology.h"
#include "model/structure_rebuild.h"
#include "model/ui_hooks.h"

namespace {

// Subsets tried per component before its cover is taken.
constexpr int MAX_TRIALS = 48;
// Components up to this size are searched exhaustively in cost order.
constexpr int MAX_EXHAUSTIVE = 16;

struct component {
    std::vector<int> members;         // stem indices into the span list, ascending
    std::vector<std::vector<int>> candidates;  // member positions to drop, in trial order
    std::vector<int> cover;           // member positions of its cheapest cover
};

int pair_count(const stem_span& s) { return s.last - s.first + 1; }

// The stems of pairs 1..n of a sorted list (entry 0 unused).
std::vector<stem_span> find_stem_spans(const std::vector<pair_rec>& pairs, int n, int len) {
    auto f = std::make_unique<frame_t>();
    f->len = len;
    f->npairs = n;
    f->pairs = pairs;
    f->pair_cap = static_cast<int>(pairs.size());
    find_stems(f.get());
    std::vector<stem_span> out;
    for (int s = 1; s <= f->nstems; s++) out.push_back({f->stems[s].first_pair, f->stems[s].last_pair});
    return out;
}

// 1 when the outermost pairs of the two stems interleave.
int stems_cross(const std::vector<pair_rec>& pairs, const stem_span& a, const stem_span& b) {
    const pair_rec& p = pairs[a.first];
    const pair_rec& q = pairs[b.first];
    return ((p.base5 < q.base5 && q.base5 < p.base3 && p.base3 < q.base3) ||
            (q.base5 < p.base5 && p.base5 < q.base3 && q.base3 < p.base3))
               ? 1
               : 0;
}


// The user's own pairs: the list without the pairs the compaction added.
std::vector<pair_rec> user_pairs(const frame_t* f) {
    std::vector<pair_rec> out(1);
    for (int k = 1; k <= f->npairs && static_cast<size_t>(k) < f->pairs.size(); k++) {
        if (f->pairs[k].compaction_added == 1) continue;
        pair_rec p{};
        p.base5 = f->pairs[k].base5;
        p.base3 = f->pairs[k].base3;
        p.compact = f->pairs[k].compact;
        p.inactive = f->pairs[k].inactive;
        p.noshow = f->pairs[k].noshow;
        out.push_back(p);
    }
    return out;
}

struct crossing_graph {
    std::vector<std::vector<char>> cross;  // by span index
};

bool covers(const component& c, const crossing_graph& g, const std::vector<int>& drop) {
    std::vector<char> gone(c.members.size(), 0);
    for (int p : drop) gone[p] = 1;
    for (size_t a = 0; a < c.members.size(); a++)
        for (size_t b = a + 1; b < c.members.size(); b++)
            if (!gone[a] && !gone[b] && g.cross[c.members[a]][c.members[b]]) return false;
    return true;
}

// Trial order: fewest pairs dropped, then fewest stems, then later stems
// (a pseudoknot's crossing stem is its 3' one) before earlier ones.
void plan_component(component& c, const crossing_graph& g, const std::vector<stem_span>& spans) {
    const int m = static_cast<int>(c.members.size());
    auto weight = [&](int p) { return pair_count(spans[c.members[p]]); };
    if (m <= MAX_EXHAUSTIVE) {
        struct subset {
            unsigned mask;
            int cost, count;
        };
        std::vector<subset> all;
        for (unsigned mask = 0; mask < (1u << m); mask++) {
            subset s{mask, 0, 0};
            for (int p = 0; p < m; p++)
                if (mask & (1u << p)) {
                    s.cost += weight(p);
                    s.count++;
                }
            all.push_back(s);
        }
        std::stable_sort(all.begin(), all.end(), [](const subset& a, const subset& b) {
            if (a.cost != b.cost) return a.cost < b.cost;
            if (a.count != b.count) return a.count < b.count;
            return a.mask > b.mask;
        });
        for (const subset& s : all) {
            std::vector<int> drop;
            for (int p = 0; p < m; p++)
                if (s.mask & (1u << p)) drop.push_back(p);
            if (c.cover.empty() && covers(c, g, drop)) c.cover = drop;
            if (static_cast<int>(c.candidates.size()) < MAX_TRIALS) c.candidates.push_back(drop);
            if (!c.cover.empty() && static_cast<int>(c.candidates.size()) >= MAX_TRIALS) break;
        }
        return;
    }
    // A large component: keep it whole, or drop one stem; the cover is
    // greedy (most crossings per pair first).
    c.candidates.push_back({});
    std::vector<int> order(m);
    for (int p = 0; p < m; p++) order[p] = p;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weight(a) < weight(b); });
    for (int p : order) c.candidates.push_back({p});
    std::vector<char> gone(m, 0);
    for (;;) {
        int best = -1;
        double best_score = 0.0;
        for (int p = 0; p < m; p++) {
            if (gone[p]) continue;
            int edges = 0;
            for (int q = 0; q < m; q++)
                if (q != p && !gone[q] && g.cross[c.members[p]][c.members[q]]) edges++;
            const double score = double(edges) / weight(p);
            if (edges > 0 && score > best_score) {
                best = p;
                best_score = score;
            }
        }
        if (best < 0) break;
        gone[best] = 1;
        c.cover.push_back(best);
    }
}

// Everything the 2D build needs, on a scratch frame: the topology, the
// compaction when the frame is compacted, the stacking rules and the layout.
class trial_frame {
public:
    trial_frame(const frame_t* src, const std::vector<pair_rec>& user)
        : f_(std::make_unique<frame_t>()), user_(user) {
        f_->len = src->len;
        f_->compacted = src->compacted;
        f_->xy.assign(static_cast<size_t>(std::max(src->len, 0)) + 52, xy_row{});
    }

    // Lays out the user's pairs less the dropped ones (by list entry).
    bool lays_out(const std::vector<char>& dropped) {
        std::vector<pair_rec> pairs(1);
        for (size_t k = 1; k < user_.size(); k++)
            if (!dropped[k]) pairs.push_back(user_[k]);
        f_->npairs = static_cast<int>(pairs.size()) - 1;
        f_->pair_cap = f_->npairs + 400;
        pairs.resize(static_cast<size_t>(f_->pair_cap));
        f_->pairs = std::move(pairs);
        if (!rebuild_stem_topology(f_.get())) return false;
        if (f_->compacted && f_->nstems != 0 && !compact_frame(f_.get())) return false;
        specify_stacking(f_.get());
        if (!crossings_are_pseudoknots(f_.get())) return false;
        return layout_2D(f_.get()) == 1;
    }

private:
    std::unique_ptr<frame_t> f_;
    const std::vector<pair_rec>& user_;
};

std::vector<char> dropped_entries(const std::vector<stem_span>& spans, const std::vector<int>& stems,
                                  size_t n) {
    std::vector<char> out(n, 0);
    for (int s : stems)
        for (int k = spans[s].first; k <= spans[s].last; k++) out[k] = 1;
    return out;
}

// The stems to drop, or none when even a structure without crossings
// cannot be laid out (*found = false).
std::vector<int> choose_stems(trial_frame& trial, const std::vector<stem_span>& spans,
                              std::vector<component>& comps, size_t n, bool* found) {
    std::vector<std::vector<int>> chosen(comps.size());
    for (size_t c = 0; c < comps.size(); c++) chosen[c] = comps[c].cover;
    auto stems_of = [&]() {
        std::vector<int> out;
        for (size_t c = 0; c < comps.size(); c++)
            for (int p : chosen[c]) out.push_back(comps[c].members[p]);
        return out;
    };
    *found = trial.lays_out(dropped_entries(spans, stems_of(), n));
    if (!*found) return {};
    for (size_t c = 0; c < comps.size(); c++) {
        for (const std::vector<int>& drop : comps[c].candidates) {
            if (drop == comps[c].cover) break;  // known to lay out
            chosen[c] = drop;
            if (trial.lays_out(dropped_entries(spans, stems_of(), n))) break;
            chosen[c] = comps[c].cover;
        }
    }
    std::vector<int> out = stems_of();
    std::sort(out.begin(), out.end());
    return out;
}

// Removes the entries whose pair is in `gone` from a list of count entries.
void remove_pairs(std::vector<pair_rec>& list, std::int32_t& count, const std::vector<pair_rec>& gone) {
    auto is_gone = [&](const pair_rec& p) {
        for (const pair_rec& g : gone)
            if (g.base5 == p.base5 && g.base3 == p.base3) return true;
        return false;
    };
    const int n = std::min(static_cast<int>(count), static_cast<int>(list.size()) - 1);
    int w = 1;
    for (int r = 1; r <= n; r++)
        if (!is_gone(list[r])) list[w++] = list[r];
    for (int r = w; r <= n; r++) list[r] = pair_rec{};
    count = w - 1;
}

// Appends the pairs to a tertiary list of count entries and sorts it.
void add_pairs(std::vector<pair_rec>& list, std::int32_t& count, const std::vector<pair_rec>& more) {
    const int n = std::min(static_cast<int>(count), static_cast<int>(list.size()) - 1);
    list.resize(static_cast<size_t>(std::max(n, 0)) + 1);
    for (const pair_rec& p : more) {
        pair_rec t{};
        t.base5 = p.base5;
        t.base3 = p.base3;
        list.push_back(t);
    }
    std::stable_sort(list.begin() + 1, list.end(),
                     [](const pair_rec& a, const pair_rec& b) { return a.base5 < b.base5; });
    count = static_cast<int>(list.size()) - 1;
}

// Moves the pairs of the dropped stems to the tertiary lists (room for 50
// more tertiary pairs, as a loaded frame has); returns the warning line
// naming them. The 2D part is to be built again.
std::string move_to_tertiary(frame_t* f, const std::vector<pair_rec>& user, const std::vector<stem_span>& spans,
                             const std::vector<int>& stems, const char* reason = PSEUDOKNOT_NOT_PLACED) {
    std::vector<pair_rec> gone;
    for (int s : stems)
        for (int k = spans[s].first; k <= spans[s].last; k++) gone.push_back(user[k]);
    decompact_frame(f);  // the compaction is redone below on the pairs that stay
    remove_pairs(f->pairs, f->npairs, gone);
    remove_pairs(f->pairs_saved, f->npairs_saved, gone);
    add_pairs(f->tpairs, f->ntpairs, gone);
    add_pairs(f->tpairs_saved, f->ntpairs_saved, gone);
    f->tpair_cap = f->ntpairs + 50;
    f->tpairs.resize(static_cast<size_t>(f->tpair_cap));
    f->tpairs_saved.resize(static_cast<size_t>(f->tpair_cap));

    std::vector<stem_span> named;
    for (int s : stems) named.push_back(spans[s]);
    return demotion_message(user, named, reason);
}

int demote(frame_t* f, const std::vector<pair_rec>& user, const std::vector<stem_span>& spans,
           const std::vector<int>& stems) {
    confirm_msg(move_to_tertiary(f, user, spans, stems));
    return rebuild_2D_structure(f);
}

}  // namespace

int crossings_are_pseudoknots(const frame_t* f) {
    std::vector<stem_span> spans;
    for (int s = 1; s <= f->nstems; s++) spans.push_back({f->stems[s].first_pair, f->stems[s].last_pair});
    for (size_t a = 0; a < spans.size(); a++)
        for (size_t b = a + 1; b < spans.size(); b++) {
            if (!stems_cross(f->pairs, spans[a], spans[b])) continue;
            const int sa = static_cast<int>(a) + 1, sb = static_cast<int>(b) + 1;
            if (f->stems[sa].pk_partner != sb || f->stems[sb].pk_partner != sa) return 0;
        }
    return 1;
}

std::string demotion_message(const std::vector<pair_rec>& pairs, const std::vector<stem_span>& demoted,
                             const char* reason) {
    std::string text = "pairs ";
    for (size_t k = 0; k < demoted.size(); k++) {
        const pair_rec& p = pairs[demoted[k].first];
        const int n = pair_count(demoted[k]);
        char item[64];
        std::snprintf(item, sizeof item, "%s%d-%d (%d pair%s)", k ? ", " : "", p.base5, p.base3, n,
                      n == 1 ? "" : "s");
        text += item;
    }
    return text + " kept as tertiary contacts: " + reason;
}

int layout_2D_or_demote(frame_t* f) {
    const std::vector<pair_rec> user = user_pairs(f);
    const int n = static_cast<int>(user.size()) - 1;
    const std::vector<stem_span> spans = find_stem_spans(user, n, f->len);
    crossing_graph g;
    g.cross.assign(spans.size(), std::vector<char>(spans.size(), 0));
    bool any = false;
    for (size_t a = 0; a < spans.size(); a++)
        for (size_t b = a + 1; b < spans.size(); b++)
            if (stems_cross(user, spans[a], spans[b])) g.cross[a][b] = g.cross[b][a] = 1, any = true;
    if (!any) return layout_2D(f);

    hold_layout_messages(true);
    int ok = layout_2D(f);
    std::vector<int> stems;
    bool found = false;
    if (!ok) {
        // Components of the crossing graph, 5' first.
        std::vector<component> comps;
        std::vector<int> comp_of(spans.size(), -1);
        for (size_t s = 0; s < spans.size(); s++) {
            bool crosses = false;
            for (size_t t = 0; t < spans.size() && !crosses; t++) crosses = g.cross[s][t];
            if (!crosses || comp_of[s] >= 0) continue;
            component c;
            std::vector<int> todo{static_cast<int>(s)};
            comp_of[s] = static_cast<int>(comps.size());
            while (!todo.empty()) {
                const int x = todo.back();
                todo.pop_back();
                c.members.push_back(x);
                for (size_t t = 0; t < spans.size(); t++)
                    if (g.cross[x][t] && comp_of[t] < 0) {
                        comp_of[t] = comp_of[s];
                        todo.push_back(static_cast<int>(t));
                    }
            }
            std::sort(c.members.begin(), c.members.end());
            plan_component(c, g, spans);
            comps.push_back(std::move(c));
        }
        trial_frame trial(f, user);
        stems = choose_stems(trial, spans, comps, user.size(), &found);
    }
    hold_layout_messages(false);
    if (ok) return 1;
    if (!found) return layout_2D(f);  // shows why the frame cannot be laid out
    return demote(f, user, spans, stems);
}

int demote_unplaced_pseudoknots(frame_t* f, const std::vector<unplaced_knot>& knots, std::string* message) {
    const std::vector<pair_rec> user = user_pairs(f);
    const std::vector<stem_span> spans = find_stem_spans(user, static_cast<int>(user.size()) - 1, f->len);
    // The user's stems that frame stem s is made of (a compacted stem can
    // join several).
    auto spans_of = [&](int s) {
        std::vector<int> out;
        if (s < 1 || s > f->nstems) return out;
        for (int k = f->stems[s].first_pair; k <= f->stems[s].last_pair; k++) {
            const pair_rec& p = f->pairs[k];
            if (p.compaction_added == 1) continue;
            for (size_t t = 0; t < spans.size(); t++)
                for (int j = spans[t].first; j <= spans[t].last; j++)
                    if (user[j].base5 == p.base5 && user[j].base3 == p.base3) out.push_back(static_cast<int>(t));
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    auto cost = [&](const std::vector<int>& stems) {
        int n = 0;
        for (int s : stems) n += pair_count(spans[s]);
        return n;
    };
    std::vector<int> stems;
    for (const unplaced_knot& k : knots) {
        const std::vector<int> second = spans_of(k.second), partner = spans_of(k.partner);
        const std::vector<int>& chosen = !partner.empty() && cost(partner) < cost(second) ? partner : second;
        stems.insert(stems.end(), chosen.begin(), chosen.end());
    }
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    if (stems.empty()) return 0;
    *message = move_to_tertiary(f, user, spans, stems);
    return rebuild_2D_structure(f);
}

namespace {

// A pair over too few bases (one outside the chain is left for the build
// to refuse).
bool too_short(const pair_rec& p, int len) {
    return p.base5 >= 1 && p.base5 < p.base3 && p.base3 <= len && p.base3 - p.base5 - 1 < MIN_HAIRPIN_LOOP;
}

}  // namespace

bool has_short_hairpin(const frame_t* f) {
    for (int k = 1; k <= f->npairs && static_cast<size_t>(k) < f->pairs.size(); k++)
        if (too_short(f->pairs[k], f->len)) return true;
    return false;
}

int demote_short_hairpins(frame_t* f, std::string* message) {
    const std::vector<pair_rec> user = user_pairs(f);
    std::vector<stem_span> pairs;
    for (int k = 1; k < static_cast<int>(user.size()); k++)
        if (too_short(user[k], f->len)) pairs.push_back({k, k});
    if (pairs.empty()) return 0;
    std::vector<int> all(pairs.size());
    for (size_t k = 0; k < all.size(); k++) all[k] = static_cast<int>(k);
    *message = move_to_tertiary(f, user, pairs, all, "hairpin loop too short");
    return rebuild_2D_structure(f);
}

namespace {

// The stems of one pair that cross another stem, ascending; of two such
// that cross each other only the 3' one.
std::vector<int> lone_crossing_stems(const std::vector<pair_rec>& user, const std::vector<stem_span>& spans) {
    std::vector<char> gone(spans.size(), 0);
    std::vector<int> out;
    for (size_t a = 0; a < spans.size(); a++)
        for (size_t b = a + 1; b < spans.size(); b++) {
            if (gone[a] || gone[b] || !stems_cross(user, spans[a], spans[b])) continue;
            const size_t lone = pair_count(spans[b]) == 1 ? b : pair_count(spans[a]) == 1 ? a : spans.size();
            if (lone == spans.size()) continue;
            gone[lone] = 1;
            out.push_back(static_cast<int>(lone));
        }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

bool has_lone_crossing_pair(const frame_t* f) {
    const std::vector<pair_rec> user = user_pairs(f);
    return !lone_crossing_stems(user, find_stem_spans(user, static_cast<int>(user.size()) - 1, f->len)).empty();
}

int demote_lone_crossing_pairs(frame_t* f, std::string* message) {
    const std::vector<pair_rec> user = user_pairs(f);
    const std::vector<stem_span> spans = find_stem_spans(user, static_cast<int>(user.size()) - 1, f->len);
    const std::vector<int> lone = lone_crossing_stems(user, spans);
    if (lone.empty()) return 0;
    *message = move_to_tertiary(f, user, spans, lone, "lone crossing pair");
    return rebuild_2D_structure(f);
}
