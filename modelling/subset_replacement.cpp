// Homologous subset replacement.
#include "modelling/subset_replacement.h"

#include <algorithm>

#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/subsets.h"

// Copies the shape of one frame's selected subset into another's and moves the rest of the second
// chain rigidly with it. determine_remake_segments stores the surrounding nucleotides in local
// coordinates, copy_subset overwrites the subset, and update_remake_segments turns the local
// coordinates back into positions. They must run in that order, because they hand data on through
// the xloc fields and through remake_ends_flag, which the first sets and the other two read.
int remake_ends_flag = 1;

namespace {

int segment_count(const subset_rec& s) { return std::max(0, std::min(static_cast<int>(s.nsegments), 200)); }

bool in_chain(const frame_t* f, int k) { return k >= 1 && k <= f->len && static_cast<std::size_t>(k) < f->nucs.size(); }

bool ref_axes(const frame_t* f, int ref, float axes[3][3]) {
    return in_chain(f, ref) && triad_frame(f->basepos(0, ref), f->basepos(1, ref), f->basepos(2, ref), axes);
}

// The rigid parts of b in their order, each nucleotide handed to
// part(ref, k) with the nucleotide ref it follows; nucleotides of the subset
// itself are never a part's. Returns the number of parts.
template <class Part>
int walk_parts(frame_t* b, Part part) {
    const subset_rec* s = b->selected_subset();
    const int n = s ? segment_count(*s) : 0;
    if (n == 0) return 0;
    const int F = s->segments[0].first, E = s->segments[n - 1].last;
    auto run = [&](int ref, int first, int last) {
        // The bounds are clamped to the chain, so a subset that starts at nucleotide 1 gives an
        // empty 5' run (1..0).
        for (int k = std::max(first, 1); k <= std::min(last, b->len); k++)
            if (!base_in_subset(*s, k)) part(ref, k);
    };
    int count = 0;
    for (int i = 0; i < n; i++) {
        if (i == 0 && remake_ends_flag) {
            run(F, 1, F - 1);
            count++;
        }
        if (i == n - 1 && remake_ends_flag) run(E, E + 1, b->len);
        else if (i + 1 < n) run(s->segments[i].last, s->segments[i].last + 1, s->segments[i + 1].first - 1);
        // Parts are counted even when their run is empty. Two segments give 3 with
        // remake_ends_flag 1 (5' tail, gap, 3' tail) and 2 with it 0, where the last step hands
        // out no nucleotide because the tails stay where they are.
        count++;
    }
    return count;
}

}  // namespace

bool make_rel_coords(frame_t* f, int ref, int k) {
    float axes[3][3];
    if (!in_chain(f, k) || !ref_axes(f, ref, axes)) return false;
    const float* origin = f->basepos(0, ref);
    nuc_rec& n = f->nucs[k];
    for (int t = 0; t < 3; t++) {
        const float* p = f->basepos(t, k);
        const float d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        float* loc = n.atoms[n.triad_atom[t]].xloc;
        // Each local coordinate is the projection of the offset on one row of axes.
        // remake_abs_coords sums the same rows weighted by these values, which undoes the step
        // only as long as the axes are orthonormal.
        for (int m = 0; m < 3; m++) loc[m] = axes[m][0] * d[0] + axes[m][1] * d[1] + axes[m][2] * d[2];
    }
    return true;
}

bool remake_abs_coords(frame_t* f, int ref, int k) {
    float axes[3][3];
    if (!in_chain(f, k) || !ref_axes(f, ref, axes)) return false;
    const float* origin = f->basepos(0, ref);
    nuc_rec& n = f->nucs[k];
    for (int t = 0; t < 3; t++) {
        const float* loc = n.atoms[n.triad_atom[t]].xloc;
        float* p = f->basepos(t, k);
        for (int m = 0; m < 3; m++) p[m] = origin[m] + loc[0] * axes[0][m] + loc[1] * axes[1][m] + loc[2] * axes[2][m];
    }
    update_nuc(f, k);
    return true;
}

std::string subset_comparison_failure(const frame_t* a, const frame_t* b) {
    const subset_rec* sa = a ? a->selected_subset() : nullptr;
    const subset_rec* sb = b ? b->selected_subset() : nullptr;
    if (!sa || !sb) return "Model A subset or Model B subset not defined";
    // The counts must match before the loop, which runs over A's segments and uses the same index
    // into B's.
    if (sa->nsegments != sb->nsegments) return "Number of segments not equal";
    for (int i = 0; i < segment_count(*sa); i++) {
        const color_segment_rec& p = sa->segments[i];
        const color_segment_rec& q = sb->segments[i];
        if (p.last - p.first != q.last - q.first) return "Unequal lengths in homologous segment pair";
        for (int j = 0; j <= p.last - p.first; j++) {
            // Nucleotides count from 1 and sequence letters from 0. With segments 5-9 in A and
            // 12-16 in B, the first step compares nucleotides 5 and 12, that is letters 4 and 11.
            const int x = p.first + j, y = q.first + j;
            // A nucleotide outside either chain has no letter to match.
            if (!in_chain(a, x) || !in_chain(b, y) || a->sequence[x - 1] != b->sequence[y - 1])
                return "Unequal nucs in homologous segment pair";
        }
    }
    return "";
}

int determine_remake_segments(frame_t* b) {
    const subset_rec* s = b->selected_subset();
    const int n = s ? segment_count(*s) : 0;
    if (n == 0) return 0;
    const int F = s->segments[0].first, E = s->segments[n - 1].last;
    remake_ends_flag = 1;
    // One enclosing pair is enough to clear the flag. For a subset running from 10 to 20, the pair
    // 5-25 encloses it, while 5-15 does not because its 3' base lies inside.
    for (int k = 1; k <= std::min(b->npairs, static_cast<int>(b->pairs.size()) - 1); k++) {
        const pair_rec& p = b->pairs[k];
        if (p.base5 >= 0 && p.base5 < F && p.base3 > E && p.base3 <= b->len) remake_ends_flag = 0;
    }
    return walk_parts(b, [&](int ref, int k) { make_rel_coords(b, ref, k); });
}

void copy_subset(frame_t* a, frame_t* b) {
    const subset_rec* sa = a->selected_subset();
    const subset_rec* sb = b->selected_subset();
    if (!sa || !sb) return;
    const int n = std::min(segment_count(*sa), segment_count(*sb));
    if (n == 0) return;
    const int a0 = sa->segments[0].first;
    // A's subset is expressed about its own first nucleotide, in A's own xloc fields; A's
    // positions do not change. The record assignment below carries these values into B, where
    // update_remake_segments reads them.
    if (!remake_ends_flag) {
        for (int i = 0; i < n; i++)
            for (int k = sa->segments[i].first; k <= sa->segments[i].last; k++) make_rel_coords(a, a0, k);
    }
    for (int i = 0; i < n; i++) {
        const int len = std::min(sa->segments[i].last - sa->segments[i].first, sb->segments[i].last - sb->segments[i].first);
        for (int j = 0; j <= len; j++) {
            if (!remake_ends_flag && i == 0 && j == 0) continue;  // B's anchor stays
            const int x = sa->segments[i].first + j, y = sb->segments[i].first + j;
            if (!in_chain(a, x) || !in_chain(b, y)) continue;
            nuc_rec& to = b->nucs[y];
            // The old record is saved whole because the assignment replaces every field, including
            // those B has to keep.
            const nuc_rec kept = to;
            to = a->nucs[x];
            // Pairing and display marks describe B's own pairs and views.
            to.paired = kept.paired;
            to.tpaired = kept.tpaired;
            to.shown = kept.shown;
            to.hidden_first = kept.hidden_first;
            to.hidden_last = kept.hidden_last;
        }
    }
}

int update_remake_segments(frame_t* b) {
    const subset_rec* s = b->selected_subset();
    if (!s || segment_count(*s) == 0) return 0;
    // The copied subset has to be in its final place before walk_parts runs, since the gaps
    // between segments are rebuilt about nucleotides of the subset. The anchor b0 is skipped: it
    // is the reference for all the others and still has B's own position.
    if (!remake_ends_flag) {
        const int b0 = s->segments[0].first;
        for (int i = 0; i < segment_count(*s); i++)
            for (int k = s->segments[i].first; k <= s->segments[i].last; k++)
                if (k != b0) remake_abs_coords(b, b0, k);
    }
    return walk_parts(b, [&](int ref, int k) { remake_abs_coords(b, ref, k); });
}

// The subsets are not compared here, so the caller runs subset_comparison_failure first. B is
// already changed and its spline refitted when the part counts are compared, so a return of 0 does
// not mean that B is as it was.
int replace_subset(frame_t* a, frame_t* b) {
    const int count = determine_remake_segments(b);
    copy_subset(a, b);
    const int remade = update_remake_segments(b);
    do_splinefit(b);
    if (remade != count) {
        confirm_msg("remake_segment_count != count");
        return 0;
    }
    return 1;
}
