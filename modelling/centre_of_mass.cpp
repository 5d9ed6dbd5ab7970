// Centres of mass of nucleotide triads and the backbone rotation of a base.
#include "modelling/build3d/frame_access.h"
#include "modelling/centre_of_mass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/segment_moves.h"

namespace {

using namespace modelling_detail;

// Outer bases of stem t; stem 0 spans the chain ends.
int outer5(const frame_t* f, int t) { return t == 0 ? 0 : base5(f, f->stems[t].first_pair); }
// With stem 0 the range becomes 0..len + 1, one place beyond the chain at either end, which
// sum_baseposns accepts.
int outer3(const frame_t* f, int t) { return t == 0 ? f->len + 1 : base3(f, f->stems[t].first_pair); }

void add_range(frame_t* f, int first, int last, float sum[3], int* count) {
    // Neighbouring stems leave an empty stretch between them, which is passed over here.
    if (last >= first) sum_baseposns(f, first, last, sum, count);
}

// Walks the stem from its 5' to its 3' outer base, alternating its own stretches with recursion
// into the stems it includes. A stem 10..50 including one at 20..30 adds 10..19, then the inner
// stem, then 31..50. The depth limit ends the recursion should stems include each other in a
// circle.
void sum_stem(frame_t* f, int s, float sum[3], int* count, int depth) {
    if (!stem_ok(f, s) || depth > f->nstems + 1) return;
    const stem_t& S = f->stems[s];
    const int a = outer5(f, s), b = outer3(f, s);
    // A hidden stem counts by its two outer bases alone, whatever it encloses.
    if (S.hidden) {
        add_range(f, a, a, sum, count);
        add_range(f, b, b, sum, count);
        return;
    }
    const int n = std::max(0, std::min(S.nincl, 20));
    // The included stems are checked before anything is added, so one bad index leaves this stem
    // out whole instead of half summed.
    for (int k = 0; k < n; k++) {
        if (!stem_ok(f, S.incl[k])) return;
    }
    if (n == 0) {
        add_range(f, a, b, sum, count);
        return;
    }
    const bool has_partner = S.pk_partner != 0 && stem_ok(f, S.pk_partner);
    for (int k = 0; k <= n; k++) {
        if (k == 0) {
            // In a pseudoknot the stem marked pk_second runs its first stretch to the partner's 3'
            // outer base and does not descend into its first included stem.
            if (s != 0 && has_partner && S.pk_second) {
                add_range(f, a, outer3(f, S.pk_partner), sum, count);
            } else {
                add_range(f, a, outer5(f, S.incl[0]) - 1, sum, count);
                sum_stem(f, S.incl[0], sum, count, depth + 1);
            }
        } else if (k < n) {
            add_range(f, outer3(f, S.incl[k - 1]) + 1, outer5(f, S.incl[k]) - 1, sum, count);
            sum_stem(f, S.incl[k], sum, count, depth + 1);
        } else if (!(has_partner && !S.pk_second)) {
            add_range(f, outer3(f, S.incl[n - 1]) + 1, b, sum, count);
        }
    }
}

// Unit vector of b - a; the null vector for coincident or missing atoms.
void unit_or_null(const float* a, const float* b, float out[3]) {
    if (!unit_between(a, b, out)) out[0] = out[1] = out[2] = 0.0f;
}

}  // namespace

// Adds to sum and count without clearing them, so callers must zero both first. The count is of
// points, three per nucleotide: 5..7 adds 9. A range outside 0..len + 1 is reported, while an
// empty one or one beyond the stored nucleotides adds nothing silently.
void sum_baseposns(frame_t* f, int first, int last, float sum[3], int* count) {
    if (first < 0 || last > f->len + 1) {
        confirm_msg("Error in sum_baseposns.");
        return;
    }
    if (last < first || f->nucs.size() < static_cast<size_t>(last) + 1) return;
    for (int j = first; j <= last; j++) {
        for (int k = 0; k < 3; k++) {
            const float* p = f->basepos(k, j);
            for (int m = 0; m < 3; m++) sum[m] += p[m];
        }
    }
    *count += 3 * (last - first + 1);
}

void sum_baseposns_of_stem(frame_t* f, int s, float sum[3], int* count) { sum_stem(f, s, sum, count, 0); }

void center_of_mass(frame_t* f, int s) {
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    sum_baseposns_of_stem(f, s, sum, &count);
    if (count == 0) return;  // nothing under s: the centre stays where it was
    for (int m = 0; m < 3; m++) f->view3d.com[m] = sum[m] / static_cast<float>(count);
}

void center_of_mass_subset(frame_t* f) {
    subset_rec* sub = f->selected_subset();
    if (!f->has_3D || !sub) return;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    const int n = std::max(0, std::min(sub->nsegments, 200));
    // A nucleotide lying in two segments is counted twice, and so weighs double in the centre.
    for (int k = 0; k < n; k++) sum_baseposns(f, sub->segments[k].first, sub->segments[k].last, sum, &count);
    if (count == 0) return;
    for (int m = 0; m < 3; m++) sub->com[m] = sum[m] / static_cast<float>(count);
}

namespace {

// Adds the triad points of the nucleotides first..last that lie in the chain.
void add_triads(const frame_t* f, int first, int last, double sum[3], int* count) {
    // Unlike sum_baseposns, this cuts the range to the chain without a message, so places 0 and
    // len + 1 do not enter the mean.
    first = std::max(first, 1);
    last = std::min({last, f->len, static_cast<int>(f->nucs.size()) - 1});
    for (int j = first; j <= last; j++) {
        for (int k = 0; k < 3; k++) {
            const float* p = f->basepos(k, j);
            for (int m = 0; m < 3; m++) sum[m] += p[m];
        }
        *count += 3;
    }
}

bool mean_of(const double sum[3], int count, float out[3]) {
    // Without points out stays untouched, and the callers pass the false on.
    if (count == 0) return false;
    for (int m = 0; m < 3; m++) out[m] = static_cast<float>(sum[m] / count);
    return true;
}

}  // namespace

const float* segment_end_atom(const frame_t* f, int n, int role) {
    if (n < 1 || n > f->len) return nullptr;
    const float* p = role_atom_pos(f, n, role);
    // A missing phosphorus is replaced by O5', another missing atom by the phosphorus. The result
    // is null when the substitute is missing too.
    return p ? p : role_atom_pos(f, n, role == ROLE_P ? ROLE_O5 : ROLE_P);
}

bool get_group_com(const frame_t* f, float com[3]) {
    double sum[3] = {0, 0, 0};
    int count = 0;
    const int n = std::max(0, std::min(f->stem_group.count, 20));
    for (int k = 0; k < n; k++) {
        const int s = f->stem_group.stem[k];
        if (s < 1 || !stem_ok(f, s)) continue;
        const stem_t& st = f->stems[s];
        const int o5 = base5(f, st.first_pair), o3 = base3(f, st.first_pair);
        const int i5 = base5(f, st.last_pair), i3 = base3(f, st.last_pair);
        if (o5 < 0 || i5 < 0) continue;
        // The two strands are added first, then what they enclose. For a first pair 10-50 and a
        // last pair 15-45 these are 10..15, 45..50 and 16..44; a stem with a pseudoknot partner
        // contributes its strands only.
        add_triads(f, o5, i5, sum, &count);
        add_triads(f, i3, o3, sum, &count);
        if (!st.pk_partner) add_triads(f, i5 + 1, i3 - 1, sum, &count);
    }
    return mean_of(sum, count, com);
}

bool get_seg_group_com(const frame_t* f, float com[3]) {
    double sum[3] = {0, 0, 0};
    int count = 0;
    const int n = std::max(0, std::min(f->seg_group.count, 20));
    for (int k = 0; k < n; k++) add_triads(f, f->seg_group.member[k].first, f->seg_group.member[k].last, sum, &count);
    return mean_of(sum, count, com);
}

// Only the two end atoms count here, whatever path the segment takes between them; get_seg_com
// averages over its nucleotides instead.
bool get_seg_midpoint(const frame_t* f, int first, int last, float out[3], int role) {
    const float* a = segment_end_atom(f, first, role);
    const float* b = segment_end_atom(f, last, role);
    if (!a || !b) return false;
    for (int m = 0; m < 3; m++) out[m] = a[m] + 0.5f * (b[m] - a[m]);
    return true;
}

bool get_seg_com(const frame_t* f, int first, int last, float out[3], int role) {
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int j = first; j <= last; j++) {
        // Nucleotides with neither the asked atom nor its substitute are skipped and do not enter
        // the divisor.
        if (const float* p = segment_end_atom(f, j, role)) {
            for (int m = 0; m < 3; m++) sum[m] += p[m];
            count++;
        }
    }
    return mean_of(sum, count, out);
}

void get_base_rotation_axes(frame_t* f, int a) {
    float axes[6];
    // The first nucleotide has no bond from a preceding phosphate to rely on, so its axis is O5'
    // to C5'; likewise the last one uses C3' to O3' in place of the bond to the next phosphorus.
    if (a < 2) unit_or_null(role_atom_pos(f, a, ROLE_O5), role_atom_pos(f, a, ROLE_C5), axes);
    else unit_or_null(role_atom_pos(f, a, ROLE_P), role_atom_pos(f, a, ROLE_O5), axes);
    if (a < f->len) unit_or_null(role_atom_pos(f, a, ROLE_O3), role_atom_pos(f, a + 1, ROLE_P), axes + 3);
    else unit_or_null(role_atom_pos(f, a, ROLE_C3), role_atom_pos(f, a, ROLE_O3), axes + 3);
    std::memcpy(f->base_rot_axes, axes, sizeof axes);
}

void base_rotation_axis(const frame_t* f, int b, float out[3]) {
    std::memcpy(out, f->base_rot_axes + (b == 1 ? 12 : 0), 3 * sizeof(float));
}

void new_auto_rotate_base(frame_t* f, int a, int b, double angle) {
    if (a <= 0 || a > f->len || static_cast<size_t>(a) >= f->nucs.size()) return;
    get_base_rotation_axes(f, a);
    const float* pivot;
    // The pivot is the atom its axis starts from, so these choices must stay in step with
    // get_base_rotation_axes. A b other than 0 or 1 turns nothing, though the stored axes are
    // already refreshed.
    if (b == 0) pivot = role_atom_pos(f, a, a < 2 ? ROLE_O5 : ROLE_P);
    else if (b == 1) pivot = role_atom_pos(f, a, a < f->len ? ROLE_O3 : ROLE_C3);
    else return;
    if (!pivot) return;
    float X[3], axis[3];
    // The pivot is copied because the pointer leads into the frame that is about to be turned.
    std::memcpy(X, pivot, sizeof X);
    base_rotation_axis(f, b, axis);
    turn_triad(f, a, X, axis, angle);
}
