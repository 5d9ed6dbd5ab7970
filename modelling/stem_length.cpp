// Stem length edits: the nucleotide renumbering map, the records moved by
// it, the new or closed gap placed by helical steps and the lists renumbered.
#include "modelling/stem_length.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/geometry.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/constraint_labels.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/tecto_assembly.h"

namespace {

using namespace modelling_detail;

constexpr int inner_adenine = 1;   // refnuc index of the inner-form A
constexpr int inner_uridine = 10;  // and of the inner-form U

// Old nucleotide number 0..L+1 to new, -1 for a removed nucleotide.
struct nuc_map {
    std::vector<int> to;

    int size() const { return static_cast<int>(to.size()); }
    bool kept(int x) const { return x < 0 || x >= size() || to[x] >= 0; }
    // Numbers outside the old chain are left as they are.
    int at(int x) const { return x < 0 || x >= size() ? x : to[x]; }
    // A range (either way round) to the kept nucleotides it holds; false
    // when none stays.
    bool range(int& a, int& b) const {
        int lo = std::max(std::min(a, b), 0), hi = std::min(std::max(a, b), size() - 1);
        while (lo <= hi && to[lo] < 0) lo++;
        while (hi >= lo && to[hi] < 0) hi--;
        if (lo > hi) return false;
        if (a <= b) a = to[lo], b = to[hi];
        else a = to[hi], b = to[lo];
        return true;
    }
};

// The map of an insertion after base p - 1 and after base q (new bases at
// p and q + 2), or of the removal of p - 1 and q + 1.
nuc_map insertion_map(int len, int p, int q) {
    nuc_map m;
    m.to.resize(static_cast<std::size_t>(len) + 2);
    for (int x = 0; x <= len + 1; x++) m.to[x] = x < p ? x : x <= q ? x + 1 : x + 2;
    return m;
}

nuc_map removal_map(int len, int p, int q) {
    nuc_map m;
    m.to.resize(static_cast<std::size_t>(len) + 2);
    for (int x = 0; x <= len + 1; x++) {
        m.to[x] = x < p - 1 ? x : x == p - 1 || x == q + 1 ? -1 : x <= q ? x - 1 : x - 2;
    }
    return m;
}

// Entries 0..count-1 that keep() accepts (and may change), in order.
template <class T, class F>
void keep_entries(T* items, std::int32_t& count, int cap, F keep) {
    const int n = std::max(0, std::min<int>(count, cap));
    int out = 0;
    for (int i = 0; i < n; i++) {
        T e = items[i];
        if (keep(e)) items[out++] = e;
    }
    count = out;
}

template <class T, std::size_t N>
void renumber_ranges(T (&items)[N], std::int32_t& count, const nuc_map& m) {
    keep_entries(items, count, static_cast<int>(N), [&](T& s) {
        int a = s.first, b = s.last;
        if (!m.range(a, b)) return false;
        s.first = static_cast<std::int16_t>(a);
        s.last = static_cast<std::int16_t>(b);
        return true;
    });
}

// Pair list entries 1..count: both bases renumbered; a pair on a removed
// base goes.
void renumber_pairs(std::vector<pair_rec>& pairs, std::int32_t& count, const nuc_map& m) {
    if (pairs.size() < 2) return;
    std::int32_t n = std::max(0, std::min<int>(count, static_cast<int>(pairs.size()) - 1));
    keep_entries(pairs.data() + 1, n, n, [&](pair_rec& p) {
        if (!m.kept(p.base5) || !m.kept(p.base3)) return false;
        p.base5 = m.at(p.base5);
        p.base3 = m.at(p.base3);
        return true;
    });
    count = n;
}

void renumber_constraints(frame_t* f, const nuc_map& m) {
    keep_entries(f->hbonds, f->nhbonds, 100, [&](hbond_rec& h) {
        hbond_entry e;
        const int n1 = h.donor / 100, n2 = h.acceptor / 100;
        if (!m.kept(n1) || !m.kept(n2)) return false;
        h.donor = m.at(n1) * 100 + h.donor % 100;
        h.acceptor = m.at(n2) * 100 + h.acceptor % 100;
        if (parse_hbond_entry(field_text(h.text), &e)) {
            set_field_text(h.text, hbond_label(m.at(e.n1), e.atom1, m.at(e.n2), e.atom2));
        }
        return true;
    });
    keep_entries(f->dihedrals, f->ndihedrals, 100, [&](dihedral_rec& d) {
        if (!m.kept(d.nucleotide)) return false;
        d.nucleotide = m.at(d.nucleotide);
        set_field_text(d.text, dhc_label(d.nucleotide, field_text(d.angle), d.value));
        return true;
    });
}

// Every list of the frame that names nucleotides, but the secondary pairs.
void renumber_lists(frame_t* f, const nuc_map& m) {
    renumber_pairs(f->pairs_saved, f->npairs_saved, m);
    renumber_pairs(f->tpairs, f->ntpairs, m);
    renumber_pairs(f->tpairs_saved, f->ntpairs_saved, m);
    renumber_ranges(f->user_segments, f->nuser_segments, m);
    renumber_ranges(f->picked_segments, f->npicked_segments, m);
    renumber_ranges(f->insert_segments, f->ninsert_segments, m);
    renumber_ranges(f->segment_list4, f->nsegment_list4, m);
    renumber_ranges(f->replace_segments, f->nreplace_segments, m);
    renumber_ranges(f->segment_list6, f->nsegment_list6, m);
    renumber_ranges(f->remake_segments, f->nremake_segments, m);
    renumber_ranges(f->bg_segments, f->nbelly_groups, m);
    renumber_ranges(f->seg_group.member, f->seg_group.count, m);
    renumber_ranges(f->rot_segments, f->nrot_segments, m);
    renumber_ranges(f->rot_segments_b, f->nrot_segments_b, m);
    for (int i = 0; i < std::min(f->nsubsets, 20); i++) {
        subset_rec& s = f->subset_list[i];
        renumber_ranges(s.segments, s.nsegments, m);
        renumber_ranges(s.user_segments, s.nuser_segments, m);
        renumber_ranges(s.picked_segments, s.npicked_segments, m);
    }
    for (branch_rec& b : f->branch_colors) {
        renumber_ranges(b.colors, b.ncolors, m);
        renumber_ranges(b.picked, b.npicked, m);
    }
    renumber_constraints(f, m);
}

// Rows 0..L+1 of a per-nucleotide table moved to their new numbers; the
// rows of new nucleotides take the row before them.
template <class T>
void move_rows(std::vector<T>& rows, const nuc_map& m, int new_len) {
    if (rows.size() < static_cast<std::size_t>(std::max(m.size(), new_len + 2))) return;
    const std::vector<T> old(rows.begin(), rows.begin() + m.size());
    std::vector<bool> filled(static_cast<std::size_t>(new_len) + 2, false);
    for (int x = 0; x < m.size(); x++) {
        if (m.to[x] < 0) continue;
        rows[m.to[x]] = old[x];
        filled[m.to[x]] = true;
    }
    for (int y = 1; y <= new_len + 1; y++) {
        if (!filled[y]) rows[y] = rows[y - 1];
    }
}

void move_sequence(frame_t* f, const nuc_map& m, int new_len) {
    const std::vector<char> old(f->sequence.begin(), f->sequence.begin() + f->len);
    for (int x = 1; x <= f->len; x++) {
        if (m.to[x] >= 1) f->sequence[m.to[x] - 1] = old[x - 1];
    }
    for (int y = new_len; y < static_cast<int>(f->sequence.size()); y++) f->sequence[y] = '\0';
}

// Nucleotides first..last carried rigidly with ref: recorded before the
// records move, put back after ref has been placed.
void record_relative(frame_t* f, int ref, int first, int last) {
    if (!nuc_ok(f, ref)) return;
    get_triads(f, ref, 'V');
    for (int i = first; i <= last; i++) get_nuc_relcoords(i, ref, f);
}

void remake_segment(frame_t* f, int ref, int first, int last) {
    for (int i = first; i <= last; i++) {
        generate_nuc(i, ref, f);
        update_nuc(f, i);
    }
}

// Puts i one helical step after i - 1, rebuilds it, and carries
// i + 1..last rigidly with it.
void step_and_carry(frame_t* f, int i, int last) {
    do_fwd_helical(i, i - 1, f);
    update_nuc(f, i);
    remake_segment(f, i, i + 1, last);
}

void place_new_nuc(frame_t* f, int i, int form, char letter) {
    nuc_rec n = refnuc[form];
    n.hidden_first = n.hidden_last = 0;
    n.base = letter;
    n.paired = 1;
    n.tpaired = 0;
    n.shown = f->nucs[i - 1].shown;
    f->nucs[i] = n;
    do_fwd_helical(i, i - 1, f);
    update_nuc(f, i);
}

bool has_nucleotides(const frame_t* f) {
    return f->has_3D && f->nucs.size() >= static_cast<std::size_t>(f->len) + 2;
}

// Renumbers the hidden-stem marks of every nucleotide (records moved).
void renumber_hidden_marks(frame_t* f, const nuc_map& m, int new_len) {
    for (int i = 1; i <= new_len; i++) {
        nuc_rec& n = f->nucs[i];
        if (n.hidden_first == 0 && n.hidden_last == 0) continue;
        int a = n.hidden_first, b = n.hidden_last;
        if (!m.range(a, b)) a = b = 0;
        n.hidden_first = static_cast<std::int16_t>(a);
        n.hidden_last = static_cast<std::int16_t>(b);
    }
}

void move_nucleotides(frame_t* f, const nuc_map& m, int new_len) {
    move_rows(f->xy, m, new_len);
    move_sequence(f, m, new_len);
    if (has_nucleotides(f)) {
        move_rows(f->nucs, m, new_len);
        renumber_hidden_marks(f, m, new_len);
    }
}

// Shifts the pair indices of every stem after pair k by d; the edited
// stem s's last pair and last region's last pair by d too.
void shift_stem_pairs(frame_t* f, int s, int k, int d) {
    stem_t& S = f->stems[s];
    S.last_pair += d;
    if (!S.regions.empty()) S.regions.back().last_pair += d;
    for (int t = 0; t <= f->nstems && t < static_cast<int>(f->stems.size()); t++) {
        stem_t& T = f->stems[t];
        if (t == s || T.first_pair <= k) continue;
        T.first_pair += d;
        T.last_pair += d;
        for (region_rec& r : T.regions) {
            r.first_pair += d;
            r.last_pair += d;
        }
    }
}

void finish_edit(frame_t* f) {
    f->pairs[0].base5 = 0;
    f->pairs[0].base3 = f->len + 1;
    if (has_nucleotides(f)) {
        get_3D_space_part2(f, 1);
        do_splinefit(f);
    }
    layout_2D(f);
}

// Stem s by one pair longer (delta +1: an A-U pair just outside its
// innermost pair (p, q)) or shorter (-1: the pair just outside (p, q)
// removed). The loop p+1..q goes along rigidly with p, the chain after the
// gap on the 3' side with its first nucleotide; p and that nucleotide are
// put one A-form step after the nucleotide before them.
void change_pair(frame_t* f, int s, int delta) {
    const bool insert = delta > 0;
    const int k = f->stems[s].last_pair;
    const int p = f->pairs[k].base5, q = f->pairs[k].base3, L = f->len;
    const int tail = insert ? q + 1 : q + 2;
    const nuc_map m = insert ? insertion_map(L, p, q) : removal_map(L, p, q);
    const bool in3D = has_nucleotides(f);
    if (in3D) {
        record_relative(f, p, p + 1, q);
        record_relative(f, tail, tail + 1, L + 1);
    }
    move_nucleotides(f, m, L + 2 * delta);
    f->len = L + 2 * delta;
    if (insert) {
        f->sequence[p - 1] = 'A';
        f->sequence[q + 1] = 'U';
    }
    if (in3D) {
        if (insert) place_new_nuc(f, p, inner_adenine, 'A');
        step_and_carry(f, m.at(p), m.at(q));
        if (insert) place_new_nuc(f, q + 2, inner_uridine, 'U');
        step_and_carry(f, m.at(tail), f->len + 1);
    }

    renumber_pairs(f->pairs, f->npairs, m);  // a removal drops pair k - 1
    if (insert) {
        const int n = f->npairs;
        std::copy_backward(f->pairs.begin() + k, f->pairs.begin() + n + 1, f->pairs.begin() + n + 2);
        pair_rec au{};
        au.base5 = p;
        au.base3 = q + 2;
        au.eqlen = 4 * base_value('A') + base_value('U') + 1;  // row of A-U, stored + 1
        f->pairs[k] = au;
        f->npairs = n + 1;
    }
    renumber_lists(f, m);
    shift_stem_pairs(f, s, insert ? k : k - 1, delta);
    finish_edit(f);
}

int edit_stem(frame_t* f, bool increase) {
    if (!f) return 0;
    const std::string why = stem_length_refusal(f, f->stem_length_stem, increase);
    if (!why.empty()) {
        confirm_msg(why);
        return 0;
    }
    change_pair(f, f->stem_length_stem, increase ? 1 : -1);
    return 1;
}

}  // namespace

std::string stem_length_refusal(const frame_t* f, int s, bool increase) {
    if (!f || s < 1 || s > f->nstems || static_cast<std::size_t>(s) >= f->stems.size()) {
        return "Pick a stem first.";
    }
    const stem_t& S = f->stems[s];
    const int k = S.last_pair;
    if (k < 1 || k > f->npairs || static_cast<std::size_t>(f->npairs) >= f->pairs.size() || S.regions.empty()) {
        return "The stem's pairs are not in the pair list.";
    }
    const int p = f->pairs[k].base5, q = f->pairs[k].base3;
    if (p < 1 || q <= p || q > f->len) return "The stem's pairs are not in the pair list.";
    if (increase) {
        std::size_t room = std::min(f->xy.size(), f->sequence.size());
        if (has_nucleotides(f)) room = std::min(room, f->nucs.size());
        if (static_cast<std::size_t>(f->len) + 4 > room) {
            return "The stem cannot be lengthened:\nthe model has no room for more nucleotides.";
        }
        if (static_cast<std::size_t>(f->npairs) + 2 > f->pairs.size()) {
            return "The stem cannot be lengthened:\nthe pair list is full.";
        }
        return "";
    }
    const region_rec& inner = S.regions.back();
    const pair_rec& next = f->pairs[k - 1];
    if (inner.first_pair >= inner.last_pair || next.base5 != p - 1 || next.base3 != q + 1) {
        return "The stem cannot be shortened:\nits innermost helix has only one base pair.";
    }
    return "";
}

int insert_AU_basepair(frame_t* frame) { return edit_stem(frame, true); }

int cut_basepair(frame_t* frame) { return edit_stem(frame, false); }

int change_stem_length(int slot, frame_t* frame, int delta) {
    if (!frame || (delta != 1 && delta != -1)) return 0;
    const bool increase = delta > 0;
    if (slot != 2) {
        if (!edit_stem(frame, increase)) return 0;
        slot_changed(slot, slot_change::frame_layout_2D);
        return 1;
    }

    const int stem = frame->stem_length_stem;
    const int count = std::min(mono_count, nBPL[2] - 1);
    if (count < 1 || !Model[2]) return 0;
    for (int i = 1; i <= count; i++) {
        const std::string why = stem_length_refusal(&Model[2][i], stem, increase);
        if (!why.empty()) {
            confirm_msg(format("Monomer %d: ", i) + why);
            return 0;
        }
    }
    for (int i = 1; i <= count; i++) {
        frame_t* m = &Model[2][i];
        m->stem_length_stem = stem;
        change_pair(m, stem, delta);
    }
    update_MONOintra_group_array(stem, delta);
    update_MONOinter_group_array(delta);
    do_tecto_pairing();
    slot_changed(slot, slot_change::frame_layout_2D);
    return 1;
}
