// 3D drawing of a frame's model: backbone, markers, pairs, ribbons and
// full-atom nucleotides. Only line stipple is ever enabled, so what is drawn
// later overdraws what came before: the order of the calls is the picture.
#include "graphics/draw_3d.h"

#include <algorithm>
#include <cstdio>

#include "graphics/draw_2d.h"
#include "graphics/draw_3d_nuc.h"
#include "model/frame.h"
#include "modelling/build3d/nucleotides.h"

namespace {

// Set by display_obonds() at the first base whose letter has no colour; later ones stay silent
// until begin_3D_drawing() clears it.
bool illegal_base_reported = false;

// Pair numbers come out of stems and subsets unchecked, so every lookup goes through here; the
// null past the end of the table is also what stops loops that walk pair numbers upward.
const pair_rec* pair_at(const std::vector<pair_rec>& v, int k) {
    return k >= 0 && static_cast<size_t>(k) < v.size() ? &v[k] : nullptr;
}

// Index 0 is valid and stands for the whole chain, so stems run 0..nstems inclusive. The vector
// size is tested as well, so a count larger than the table cannot lead to a read past its end.
const stem_t* stem_at(const frame_t* f, int s) {
    return s >= 0 && s <= f->nstems && static_cast<size_t>(s) < f->stems.size() ? &f->stems[s] : nullptr;
}

// A missing pair gives 0, which display_obonds() accepts as a range end.
int base5_of(const frame_t* f, int k) {
    const pair_rec* p = pair_at(f->pairs, k);
    return p ? p->base5 : 0;
}

int base3_of(const frame_t* f, int k) {
    const pair_rec* p = pair_at(f->pairs, k);
    return p ? p->base3 : 0;
}

// Since 0 means no partner, stem 0 can never be one.
bool has_partner(const stem_t& s) { return s.pk_partner != 0; }

// The first pair of a hidden stem that is not compacted, searching forward.
const pair_rec* first_uncompacted(const frame_t* f, const stem_t& s) {
    // Only compact == 1 counts as compacted here. On null both callers draw nothing at all for the
    // hidden stem.
    int k = s.first_pair;
    while (const pair_rec* p = pair_at(f->pairs, k)) {
        if (p->compact != 1) return p;
        k++;
    }
    return nullptr;
}

// Stem trees read from files could hold a cycle: no walk goes deeper than
// the number of stems.
bool too_deep(const frame_t* f, int depth) { return depth > f->nstems + 1; }

void walk_obonds(const frame_t* f, Canvas& c, int s, int depth);
void walk_cbonds(const frame_t* f, Canvas& c, int s, int depth);
void walk_ribbons(const frame_t* f, Canvas& c, int s, int depth);

// Draws the backbone from the stem's 5' base to its 3' base, one stretch per gap between inner
// stems, and recurses for the inner stems themselves. With first pair 10-50 and one plain inner
// stem 20-40, this call draws 10..20, the recursion draws 20..40, and the last turn of the loop
// draws 40..50.
void walk_obonds(const frame_t* f, Canvas& c, int s, int depth) {
    const stem_t* st = stem_at(f, s);
    if (!st || too_deep(f, depth)) return;
    // Stem 0 has no pair of its own to take its ends from, so it spans bases 1..len.
    const int lo = s == 0 ? 1 : base5_of(f, st->first_pair);
    const int hi = s == 0 ? f->len : base3_of(f, st->first_pair);
    // A hidden stem is cut short: both strands run only as far as its first uncompacted pair, a
    // straight line joins them there, and nothing inside is visited.
    if (st->hidden) {
        const pair_rec* p = first_uncompacted(f, *st);
        if (!p) return;
        display_obonds(f, c, lo, p->base5);
        display_obonds(f, c, p->base3, hi);
        if (nuc_in_frame(f, p->base5) && nuc_in_frame(f, p->base3))
            line3(c, f->basepos(0, p->base5), f->basepos(0, p->base3));
        return;
    }
    // The clamp keeps the loop within the first 20 entries of incl, whatever the stored count
    // says.
    const int nincl = std::max(0, std::min(st->nincl, 20));
    if (nincl == 0) {
        display_obonds(f, c, lo, hi);
        return;
    }
    int k = lo;
    // One turn more than there are inner stems: the extra one draws the stretch after the last of
    // them.
    for (int j = 0; j <= nincl; j++) {
        // Pseudoknots share their backbone between two stems. Take A with first pair 10-30,
        // listing B with first pair 20-40 and pk_second set, whose entry 0 stands for A. A draws
        // 10..20, then B draws 20..30 here and 30..40 at its end. Entry 0 is not walked, as that
        // would lead back into A.
        if (j == 0 && st->pk_second) {
            const stem_t* partner = stem_at(f, st->pk_partner);
            const int k2 = partner ? base3_of(f, partner->first_pair) : k;
            display_obonds(f, c, k, k2);
            k = k2;
        } else if (j < nincl) {
            const int ci = st->incl[j];
            const stem_t* inner = stem_at(f, ci);
            // k stays where it was, so the next stretch also covers the part this entry would have
            // taken.
            if (!inner) continue;
            display_obonds(f, c, k, base5_of(f, inner->first_pair));
            walk_obonds(f, c, ci, depth + 1);
            // After the first stem of a pseudoknot the caller must resume behind its partner,
            // whose 3' end lies further on: at 40 rather than 30 in the example above.
            const stem_t* partner = has_partner(*inner) && !inner->pk_second ? stem_at(f, inner->pk_partner) : nullptr;
            k = base3_of(f, partner ? partner->first_pair : inner->first_pair);
        } else if (!(has_partner(*st) && !st->pk_second)) {
            display_obonds(f, c, k, hi);
        }
    }
}

// Inner stems are drawn first, so a stem's own pairs end up on top of them. A hidden stem becomes
// a single line in whatever colour and width are current, and its inner stems are left out.
void walk_cbonds(const frame_t* f, Canvas& c, int s, int depth) {
    const stem_t* st = stem_at(f, s);
    if (!st || too_deep(f, depth)) return;
    if (st->hidden) {
        if (const pair_rec* p = first_uncompacted(f, *st)) trace_line(f, c, p->base5, p->base3);
        return;
    }
    const int nincl = std::max(0, std::min(st->nincl, 20));
    for (int j = 0; j < nincl; j++) {
        // Entry 0 of such a stem stands for its pseudoknot partner; descending into it would walk
        // back along the path already taken.
        if (j == 0 && st->pk_second) continue;
        walk_cbonds(f, c, st->incl[j], depth + 1);
    }
    if (s == 0) return;
    // Colour and width are set only after the recursion, since the inner stems leave their own
    // behind.
    scale_colour(c, st->color);
    c.line_width(f->cbond_width.value);
    for (int k = st->first_pair; k <= st->last_pair; k++) {
        const pair_rec* p = pair_at(f->pairs, k);
        if (!p) break;
        set_dashed(c, p->compact == 1 || p->inactive != 0);
        trace_line(f, c, p->base5, p->base3);
    }
    // Stipple is canvas state that outlives this call; left on, it would dash whatever is drawn
    // next.
    set_dashed(c, false);
}

// The two triangles of the ribbon between pairs p and q = p + 1.
void ribbon_step(const frame_t* f, Canvas& c, const pair_rec& p, const pair_rec& q) {
    const float* a5 = trace_pos(f, p.base5);
    const float* b5 = trace_pos(f, q.base5);
    const float* b3 = trace_pos(f, q.base3);
    const float* a3 = trace_pos(f, p.base3);
    // A base without a trace position drops the whole step rather than leaving a distorted
    // triangle.
    if (!a5 || !b5 || !b3 || !a3) return;
    // Four trace points seldom lie in one plane and a GL polygon must be flat, hence two triangles
    // sharing the edge from a5 to b3.
    c.begin(prim::polygon);
    c.vertex3f(a5[0], a5[1], a5[2]);
    c.vertex3f(b5[0], b5[1], b5[2]);
    c.vertex3f(b3[0], b3[1], b3[2]);
    c.end();
    c.begin(prim::polygon);
    c.vertex3f(b3[0], b3[1], b3[2]);
    c.vertex3f(a3[0], a3[1], a3[2]);
    c.vertex3f(a5[0], a5[1], a5[2]);
    c.end();
}

// Hidden stems end the walk, so stems inside them get no ribbon either. The stem's own ribbon is
// filled after those of its inner stems.
void walk_ribbons(const frame_t* f, Canvas& c, int s, int depth) {
    const stem_t* st = stem_at(f, s);
    if (!st || too_deep(f, depth) || st->hidden) return;
    const int nincl = std::max(0, std::min(st->nincl, 20));
    for (int j = 0; j < nincl; j++) {
        // The partner is drawn from its own place in the tree; following it from here would go
        // round in a circle.
        if (st->pk_second && st->incl[j] == st->pk_partner) continue;
        walk_ribbons(f, c, st->incl[j], depth + 1);
    }
    scale_colour(c, st->color);
    const int nregions = std::min<int>(st->nregions, static_cast<int>(st->regions.size()));
    for (int r = 0; r < nregions; r++) {
        const region_rec& reg = st->regions[r];
        // Each step joins pair k to k + 1, so the last pair only closes one: a region 4..7 gives
        // steps 4-5, 5-6 and 6-7, and a region of one pair gives none. No step crosses from one
        // region into the next.
        for (int k = reg.first_pair; k < reg.last_pair; k++) {
            const pair_rec* p = pair_at(f->pairs, k);
            const pair_rec* q = pair_at(f->pairs, k + 1);
            if (!p || !q) break;
            // Any nonzero compact counts here, and such a pair removes the steps on both sides of
            // it.
            if (p->compact || q->compact) continue;
            ribbon_step(f, c, *p, *q);
        }
    }
}

void vertex(Canvas& c, const float* p) { c.vertex3f(p[0], p[1], p[2]); }

// The three points of the marker of base k; false when k has no trace atom.
bool marker_points(const frame_t* f, int k, float a[3], float t[3], float b[3]) {
    const float* p = trace_pos(f, k);
    if (!p) return false;
    // The marker starts three quarters of the way from the previous trace atom and ends a quarter
    // of the way to the next. With atoms at x = 0, 4 and 8 the middle marker runs 3, 4, 5. At a
    // chain end, or beside a base without a trace atom, that arm shrinks to a point.
    const float* prev = k > 1 ? trace_pos(f, k - 1) : nullptr;
    const float* next = k < f->len ? trace_pos(f, k + 1) : nullptr;
    for (int m = 0; m < 3; m++) {
        t[m] = p[m];
        a[m] = prev ? prev[m] + 0.75f * (p[m] - prev[m]) : p[m];
        b[m] = next ? p[m] + 0.25f * (next[m] - p[m]) : p[m];
    }
    return true;
}

// A marker as two bonds inside an open line primitive, in its colour.
void marker_segments(const frame_t* f, Canvas& c, int k, const float rgb[3]) {
    // Call only between begin(prim::lines) and end(). The middle point goes out twice because that
    // primitive takes vertices in twos; a base without a trace atom adds none, so the pairing
    // holds.
    float a[3], t[3], b[3];
    if (!marker_points(f, k, a, t, b)) return;
    c.color3f(rgb[0], rgb[1], rgb[2]);
    vertex(c, a);
    vertex(c, t);
    vertex(c, t);
    vertex(c, b);
}

// Tertiary pair k of a subset's member list, or null.
const pair_rec* member_tpair(const frame_t* f, const subset_rec& sub, int q) {
    return pair_at(f->tpairs, sub.tpairs[q]);
}

// The caller sets colour and line width; only the stipple is handled here, and it is off again on
// return.
void subset_tpairs(const frame_t* f, Canvas& c, bool picked_only) {
    const subset_rec* sub = f->selected_subset();
    if (!sub) return;
    const int n = std::max(0, std::min(sub->ntpairs, 100));
    for (int q = 0; q < n; q++) {
        const pair_rec* p = member_tpair(f, *sub, q);
        if (!p || p->noshow || (picked_only && !p->picked)) continue;
        set_dashed(c, p->inactive != 0);
        trace_line(f, c, p->base5, p->base3);
    }
    set_dashed(c, false);
}

}  // namespace

// Call once before each drawing, or an illegal base reported earlier goes unreported in this one.
void begin_3D_drawing() { illegal_base_reported = false; }

bool nuc_in_frame(const frame_t* f, int n) { return n >= 0 && static_cast<size_t>(n) < f->nucs.size(); }

void colour3(Canvas& c, const float rgb[3]) { c.color3f(rgb[0], rgb[1], rgb[2]); }

// Settings hold 0..255 and GL wants 0..1, so 51 becomes 0.2.
void scale_colour(Canvas& c, const scale_param_rec rgb[3]) {
    c.color3f(rgb[0].value / 255.0f, rgb[1].value / 255.0f, rgb[2].value / 255.0f);
}

void set_dashed(Canvas& c, bool on) {
    if (on) c.enable(cap::line_stipple);
    else c.disable(cap::line_stipple);
}

// Accepting null lets callers pass atom lookups straight in: a missing atom simply means no line.
void line3(Canvas& c, const float* a, const float* b) {
    if (!a || !b) return;
    c.begin(prim::lines);
    vertex(c, a);
    vertex(c, b);
    c.end();
}

void trace_line(const frame_t* f, Canvas& c, int i, int j) { line3(c, trace_pos(f, i), trace_pos(f, j)); }

void spline_strip(const frame_t* f, Canvas& c, int first, int last) {
    // The indexing takes six spline points per base, counted from base 1, with the end exclusive:
    // first 3 and last 5 give points 12 to 23. A first of 0 would give -6, which the clamp raises
    // to 0.
    const int from = std::max(0, 6 * (first - 1));
    const int to = std::min(6 * (last - 1), static_cast<int>(f->spline_pts.size()));
    c.begin(prim::line_strip);
    for (int i = from; i < to; i++) vertex(c, f->spline_pts[i].data());
    c.end();
}

// Draws one range of bases in layers: backbone, then markers, then full-atom nucleotides over
// both. Clamping first makes the lookups below valid; without nucleotides last becomes -1 and
// every loop is empty.
void display_obonds(const frame_t* f, Canvas& c, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(f->nucs.size()) - 1);
    if (f->show_obonds) {
        const float w = f->backbone_width.value;
        scale_colour(c, f->backbone_color);
        c.line_width(w);
        set_dashed(c, false);
        if (f->splinefit) {
            spline_strip(f, c, first, last);
        } else {
            c.begin(prim::line_strip);
            for (int k = first; k <= last; k++) {
                // A base without this atom is left out of the strip, so its neighbours are joined
                // directly; the trace bonds below leave a gap instead.
                if (const float* p = role_atom_pos(f, k, ROLE_P)) vertex(c, p);
            }
            c.end();
            // Every trace bond, then every marker: each marker still overdraws
            // the bonds it meets, as when they alternate, with two line-width
            // changes per range instead of two per base.
            scale_colour(c, f->backbone_color);
            c.line_width(w);
            c.begin(prim::lines);
            for (int k = first; k < last; k++) {
                const float* a = trace_pos(f, k);
                const float* b = trace_pos(f, k + 1);
                if (!a || !b) continue;
                vertex(c, a);
                vertex(c, b);
            }
            c.end();
            // Line width may not change inside an open GL primitive, so it is set before begin().
            if (f->nuc_markers_mode) c.line_width(2 * w);
            if (f->nuc_markers_mode) c.begin(prim::lines);
            for (int k = first; k <= last; k++) {
                float rgb[3] = {1, 1, 1};
                // The lookup runs even with markers off, because its result is also what reveals
                // an illegal base.
                if (!base_letter_colour(f->nucs[k].base, rgb) && !illegal_base_reported) {
                    // Once per drawing on standard error: a dialog per nucleotide
                    // inside a redraw would stack up and re-enter the redraw.
                    illegal_base_reported = true;
                    std::fprintf(stderr, "illegal base in display_obonds()\n");
                }
                if (f->nuc_markers_mode) marker_segments(f, c, k, rgb);
            }
            if (f->nuc_markers_mode) c.end();
        }
    }
    if (f->nucs_mode) {
        c.line_width(f->nbond_width.value);
        for (int k = first; k <= last; k++) {
            if (!f->nucs[k].shown) continue;
            draw_nuc(f, c, k);
            // draw_nuc() leaves its own colour behind, so red has to be set again for each link.
            colour3(c, redvec);
            // Testing k < last first keeps k + 1 inside the table. A link needs both nucleotides
            // shown, and the one leaving the range is not drawn.
            if (k < last && f->nucs[k + 1].shown) draw_ppbond(f, c, k);
        }
    }
}

void display_obonds_of_stem(const frame_t* f, Canvas& c, int s) { walk_obonds(f, c, s, 0); }

void display_obonds_of_subset(const frame_t* f, Canvas& c) {
    const subset_rec* sub = f->selected_subset();
    if (!sub) return;
    const int n = std::max(0, std::min(sub->nsegments, 200));
    for (int q = 0; q < n; q++) display_obonds(f, c, sub->segments[q].first, sub->segments[q].last);
}

void display_cbonds_of_subset(const frame_t* f, Canvas& c) {
    const subset_rec* sub = f->selected_subset();
    // With show_cbonds off the ribbons below are dropped too, even if helixfill is on.
    if (!sub || !f->show_cbonds) return;
    const int n = std::max(0, std::min(sub->npairs, 200));
    c.line_width(f->cbond_width.value);
    colour3(c, whitevec);
    for (int q = 0; q < n; q++) {
        const pair_rec* p = pair_at(f->pairs, sub->pairs[q]);
        if (!p) continue;
        set_dashed(c, p->compact == 1);
        trace_line(f, c, p->base5, p->base3);
    }
    set_dashed(c, false);
    if (!f->helixfill) return;
    for (int q = 0; q + 1 < n; q++) {
        const pair_rec* p = pair_at(f->pairs, sub->pairs[q]);
        const pair_rec* r = pair_at(f->pairs, sub->pairs[q + 1]);
        // Neighbours in the subset's list need not be neighbours in the model, so the pair numbers
        // must follow on.
        if (!p || !r || sub->pairs[q + 1] != sub->pairs[q] + 1) continue;
        // Both strands must advance by exactly one base: 10-50 then 11-49 gets a ribbon step,
        // 10-50 then 12-49 does not, because of the bulge.
        if (r->base5 != p->base5 + 1 || p->base3 != r->base3 + 1 || p->compact || r->compact) continue;
        ribbon_step(f, c, *p, *r);
    }
}

void display_tcbonds_of_subset(const frame_t* f, Canvas& c) {
    colour3(c, redvec);
    subset_tpairs(f, c, false);
}

// Repaints picked pairs in yellow over the red ones, so it belongs after
// display_tcbonds_of_subset().
void color_picked_tcbonds_of_subset(const frame_t* f, Canvas& c) {
    colour3(c, yellowvec);
    subset_tpairs(f, c, true);
}

void color_stem(const frame_t* f, Canvas& c, int s, int) { walk_cbonds(f, c, s, 0); }

void render_stem(const frame_t* f, Canvas& c, int s) { walk_ribbons(f, c, s, 0); }

void draw_tcbonds(const frame_t* f, Canvas& c, int first, int last) {
    colour3(c, redvec);
    // Tertiary pairs are numbered from 1, so the last usable index is size - 1; an empty table
    // gives -1 and no turns.
    const int n = std::min<int>(f->ntpairs, static_cast<int>(f->tpairs.size()) - 1);
    for (int k = 1; k <= n; k++) {
        const pair_rec& p = f->tpairs[k];
        if (p.noshow) continue;
        // Both bases must lie within first..last; a pair reaching out of the range is left out.
        if (p.base5 < first || p.base5 > last || p.base3 < first || p.base3 > last) continue;
        set_dashed(c, p.inactive != 0);
        trace_line(f, c, p.base5, p.base3);
    }
    set_dashed(c, false);
}

void draw_nuc(const frame_t* f, Canvas& c, int n) {
    if (!nuc_in_frame(f, n)) return;
    const nuc_rec& nuc = f->nucs[n];
    float rgb[3] = {1, 1, 1};
    base_letter_colour(nuc.base, rgb);
    colour3(c, rgb);
    // The rings and strips go out as their bonds in one primitive per colour:
    // the same picture, and a few primitives per nucleotide keep the GL
    // driver's immediate mode fast on models of thousands of nucleotides.
    bool open = false, white = false;
    for (const nuc_item& item : nuc_items(nuc, n, f->len, f->hydrogens_mode != 0)) {
        // The switch to white happens once and is not undone, so this relies on nuc_items()
        // listing hydrogens last: anything after the first one is white too.
        if (item.hydrogen && !white) {
            if (open) c.end();
            open = false;
            colour3(c, whitevec);
            white = true;
        }
        if (!open) c.begin(prim::lines);
        open = true;
        // A closed item has as many bonds as atoms, the modulo below leading from the last back to
        // the first. Five atoms give 5 bonds as a ring and 4 as a strip.
        const int bonds = item.closed ? item.count : item.count - 1;
        for (int k = 0; k < bonds; k++) {
            vertex(c, nuc.atoms[item.atoms[k]].pos);
            vertex(c, nuc.atoms[item.atoms[(k + 1) % item.count]].pos);
        }
    }
    // Without items no primitive was begun, and an end() here would have no match.
    if (open) c.end();
}

// Joins O3 of base n to P of base n + 1 in the current colour and width; if either atom is
// missing, nothing is drawn.
void draw_ppbond(const frame_t* f, Canvas& c, int n) {
    if (!nuc_in_frame(f, n + 1)) return;
    line3(c, role_atom_pos(f, n, ROLE_O3), role_atom_pos(f, n + 1, ROLE_P));
}

// Opens its own primitive, so unlike marker_segments() it must be called outside one. The given
// colour and width stay set afterwards.
void draw_nuc_marker(const frame_t* f, Canvas& c, int k, float width, const float colour[3]) {
    float a[3], t[3], b[3];
    if (!marker_points(f, k, a, t, b)) return;
    colour3(c, colour);
    c.line_width(width);
    c.begin(prim::line_strip);
    vertex(c, a);
    vertex(c, t);
    vertex(c, b);
    c.end();
}
