// 2D drawing of a frame. Immediate mode without depth test: later items
// overdraw earlier ones, so the order of the passes is the picture.
#include "graphics/draw_2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "graphics/overlays_3d.h"
#include "graphics/views.h"
#include "model/frame.h"
#include "model/layout_2d.h"
#include "model/matrix4.h"
#include "model/stem_stacking.h"

const float whitevec[3] = {1, 1, 1}, redvec[3] = {1, 0, 0}, greenvec[3] = {0, 1, 0},
            bluevec[3] = {0, 0, 1}, yellowvec[3] = {1, 1, 0}, magentavec[3] = {1, 0, 1},
            cyanvec[3] = {0, 1, 1}, blackvec[3] = {0, 0, 0};
namespace {

// Shared by letter_cell and xdrawchar. It keeps its last value between passes, so drawing that
// does not go through charsize uses the size of an earlier pass.
float sbl = 2.97f;  // letter size of the drawing pass (set by charsize)

// GL reads the pattern from the low bit up: 8 pixels on, 4 off, 4 on. Repeated along a line, this
// gives dashes of 12 pixels with gaps of 4.
constexpr unsigned short dash_pattern = 0xF0FF;

void colour(Canvas& c, const float* v) { c.color3f(v[0], v[1], v[2]); }

// Components are stored as 0..255 and GL takes 0..1, so 255 becomes 1.0.
void segment_colour(Canvas& c, const color_segment_rec& s) {
    c.color3f(s.red.value / 255.0f, s.green.value / 255.0f, s.blue.value / 255.0f);
}

// The highest stem index that may be read: the frame's count, held below the size of the vector.
// An empty vector gives -1, so that valid_stem refuses even stem 0.
int nstems_of(const frame_t* f) {
    return std::min(f->nstems, static_cast<int>(f->stems.size()) - 1);
}

// Index 0 passes on purpose: it is the root from which the bond passes start when no branch is
// set. Callers that need a real stem test for s <= 0 themselves.
bool valid_stem(const frame_t* f, int s) { return s >= 0 && s <= nstems_of(f); }
bool valid_pair(const frame_t* f, int p) { return p >= 0 && p < static_cast<int>(f->pairs.size()); }
bool valid_tpair(const frame_t* f, int p) { return p >= 0 && p < static_cast<int>(f->tpairs.size()); }
// Positions 0 and len + 1 are accepted when xy holds them; the letter functions narrow this to
// real bases.
bool valid_base(const frame_t* f, int i) {
    return i >= 0 && i < static_cast<int>(f->xy.size()) && i <= f->len + 1;
}

// The letter of base i, or 0 outside the sequence.
char letter_of(const frame_t* f, int i) {
    // Bases count from 1 and the string from 0, so base 1 is sequence[0].
    return i >= 1 && i <= f->len && static_cast<std::size_t>(i - 1) < f->sequence.size() ? f->sequence[i - 1] : 0;
}

void letter(const frame_t* f, Canvas& c, int i, bool thick) {
    if (!valid_base(f, i) || i < 1) return;
    // The width has to be set before xdrawchar opens its strip, as GL does not allow it between
    // begin and end. It stays in force afterwards, which is why drawbases puts it back to 1.
    c.line_width(thick ? 3.0f : 1.0f);
    xdrawchar(c, letter_of(f, i), f->xy[i][0], f->xy[i][1]);
}

// Letters first..last, thick by absolute base number.
void letters(const frame_t* f, Canvas& c, int first, int last) {
    // The range is clamped to 1..len, and one with first above last draws nothing, so callers with
    // unordered ends must sort them. Bases 10, 20, 30 and so on come out thick.
    for (int i = std::max(first, 1); i <= std::min(last, f->len); i++) letter(f, c, i, i % 10 == 0);
}

void segment_letters(const frame_t* f, Canvas& c, const color_segment_rec& s) {
    segment_colour(c, s);
    letters(f, c, s.first, s.last);
}

void segment_list(const frame_t* f, Canvas& c, const color_segment_rec* list, int n, int cap) {
    // The frame's count n is limited by cap, so a count that is too large cannot carry the loop
    // past the number of entries the caller allows.
    for (int k = 0; k < std::min(n, cap); k++) segment_letters(f, c, list[k]);
}

void line(Canvas& c, const xy_row& a, const xy_row& b, float from, float to) {
    c.begin(prim::lines);
    c.vertex2f(a[0] + from * (b[0] - a[0]), a[1] + from * (b[1] - a[1]));
    c.vertex2f(a[0] + to * (b[0] - a[0]), a[1] + to * (b[1] - a[1]));
    c.end();
}

void full_line(const frame_t* f, Canvas& c, int i, int j) {
    if (valid_base(f, i) && valid_base(f, j)) line(c, f->xy[i], f->xy[j], 0.0f, 1.0f);
}

void stipple(Canvas& c, bool on) {
    if (on) c.enable(cap::line_stipple);
    else c.disable(cap::line_stipple);
}

// Outermost pair of a stem that is not compacted; the skip stops at the
// stem's innermost pair.
int outer_uncompacted_pair(const frame_t* f, const stem_t& s) {
    // For pairs 5..8 with 5 and 6 compacted the result is 7; with all four compacted it is 8. The
    // result may be an invalid index, so callers check it with valid_pair.
    int p = s.first_pair;
    while (p < s.last_pair && valid_pair(f, p) && f->pairs[p].compact == 1) p++;
    return p;
}

// The drawn base range: the whole chain, or the branch of branch_stem (to
// its partner's 3' base for a first pseudoknot stem).
void drawn_range(const frame_t* f, int* first, int* last) {
    *first = 1;
    *last = f->len;
    // Without a valid branch stem the range set above, 1..len, stands.
    const int s = f->branch_stem;
    if (s <= 0 || !valid_stem(f, s)) return;
    const stem_t& st = f->stems[s];
    if (!valid_pair(f, st.first_pair)) return;
    *first = f->pairs[st.first_pair].base5;
    *last = f->pairs[st.first_pair].base3;
    // A branch pair 10-30 whose partner stem starts with pair 20-45 gives the range 10..45, so the
    // partner's 3' strand is drawn too. A second pseudoknot stem keeps its own range.
    if (st.pk_partner != 0 && !st.pk_second && valid_stem(f, st.pk_partner)) {
        const int q = f->stems[st.pk_partner].first_pair;
        if (valid_pair(f, q)) *last = f->pairs[q].base3;
    }
}

void stem_pairs(const frame_t* f, Canvas& c, int s) {
    if (s <= 0 || !valid_stem(f, s)) return;
    const stem_t& st = f->stems[s];
    // Sets no colour of its own, so the caller chooses it. The loop ends at the first index
    // outside the pair table, and pair 0 is passed over.
    for (int p = st.first_pair; p <= st.last_pair && valid_pair(f, p); p++) {
        if (p >= 1) paint_cbond(f, c, f->pairs[p].base5, f->pairs[p].base3);
    }
}

void region_pairs(const frame_t* f, Canvas& c, int ref) {
    const region_rec* r = region_of(f, ref);
    if (!r) return;
    for (int p = r->first_pair; p <= r->last_pair && valid_pair(f, p); p++) {
        if (p >= 1) paint_cbond(f, c, f->pairs[p].base5, f->pairs[p].base3);
    }
}

void draw_cbonds_at(const frame_t* f, Canvas& c, int stem, int skip_first, int depth);

}  // namespace

namespace {
constexpr float letter_share = 0.6f;  // of sbl
}  // namespace

void charsize() { sbl = xrob_eqlen; }

float letter_size() { return xrob_eqlen * letter_share; }

void letter_cell(Canvas& c, float x, float y) {
    // Half the side of the cell: with sbl 2.97 it is 2.97 x 0.6 / 2 = 0.891, the same half-height
    // that xdrawchar gives its letters, so the cell just encloses one.
    const float h = sbl * letter_share / 2.0f;
    c.begin(prim::quads);
    c.vertex2f(x - h, y - h);
    c.vertex2f(x + h, y - h);
    c.vertex2f(x + h, y + h);
    c.vertex2f(x - h, y + h);
    c.end();
}

void xdrawchar(Canvas& c, char ch, float x, float y) {
    const float h = sbl * letter_share / 2.0f, q = h / 2.0f;
    struct pt { float dx, dy; };
    // Each call is one pen stroke, with points given as offsets from the letter's centre. A letter
    // that cannot be drawn without lifting the pen, such as A with its bar, takes two calls.
    auto strip = [&](std::initializer_list<pt> pts) {
        c.begin(prim::line_strip);
        for (const pt& p : pts) c.vertex2f(x + p.dx, y + p.dy);
        c.end();
    };
    switch (ch) {
    case 'A':
        strip({{-h, -h}, {0, h}, {h, -h}});
        strip({{-q, 0}, {q, 0}});
        break;
    case 'C': strip({{h, h}, {-q, h}, {-h, q}, {-h, -q}, {-q, -h}, {h, -h}}); break;
    case 'G': strip({{h, h}, {-q, h}, {-h, q}, {-h, -q}, {-q, -h}, {h, -h}, {h, 0}, {q, 0}}); break;
    case 'U':
    case 'T': strip({{-h, h}, {-h, -q}, {-q, -h}, {q, -h}, {h, -q}, {h, h}}); break;
    case 'V': strip({{-h, h}, {0, -h}, {h, h}}); break;
    // Other characters, including the 0 that letter_of gives outside the sequence and lower-case
    // letters, leave the place empty.
    default: break;
    }
}

// Returns 1 in every case, also when the frame has no 2D layout, the mode is not 1 or the area
// cannot draw.
int drawpix(const frame_t* f, Canvas& c, int mode) {
    if (!f || !f->has_2D || mode != 1) return 1;
    if (!c.make_current()) return 1;
    // Paired with the pop_attrib at the end; a return added in between would leave the attribute
    // stack one level too deep.
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    c.clear_color(0.0f, 0.0f, 0.0f, 0.0f);
    c.clear(true, false);
    c.flush();
    colour(c, whitevec);
    // Has to precede drawbases, which takes the letter size from sbl.
    charsize();
    drawbases(f, c);
    colour(c, whitevec);
    // drawobnds ends by blacking out the bonds inside hidden stems, so it must run before
    // drawcbnds, which then puts the single green bond of each hidden stem on top. The picked
    // items follow so that their colours cover the ordinary ones.
    drawobnds(f, c);
    drawcbnds(f, c);
    colour(c, redvec);
    // drawtcbnds sets no colour itself; the red comes from the line above.
    drawtcbnds(f, c);
    draw_picked_bases(f, c);
    draw_picked_basepairs(f, c);
    draw_picked_tbasepairs(f, c);
    if (f->npending_pairs != 0) draw_picked_for_addition_basepairs(f, c);
    if (f->npending_tpairs != 0) draw_picked_for_addition_tbasepairs(f, c);
    draw_picked_for_stacking_stems(f, c);
    draw_picked_for_stacking_regs(f, c);
    draw_picked_stem_for_edit(f, c);
    colour(c, whitevec);
    c.pop_attrib();
    return 1;
}

void drawbases(const frame_t* f, Canvas& c) {
    // A selected subset replaces the whole picture of letters: its segments, the picked segments
    // and the belly groups are drawn, and none of the passes below run.
    if (const subset_rec* sub = f->selected_subset()) {
        segment_list(f, c, sub->segments, sub->nsegments, 200);
        segment_list(f, c, f->picked_segments, f->npicked_segments, 20);
        colour(c, greenvec);
        for (int k = 0; k < std::min(f->nbelly_groups, 245); k++) {
            letters(f, c, f->bg_segments[k].first, f->bg_segments[k].last);
        }
        c.line_width(1.0f);
        return;
    }

    int first, last;
    drawn_range(f, &first, &last);
    const bool branch_magenta = !f->color_stem_pick && f->branch_stem && f->stem_pick;
    for (int i = std::max(first, 1); i <= std::min(last, f->len); i++) {
        // The last picked base wins over the branch colour, and that over white.
        if (f->base_pick && i == f->last_base) colour(c, greenvec);
        else if (branch_magenta) colour(c, magentavec);
        else colour(c, whitevec);
        // Thickness counts from the start of the drawn range: with first = 25, base 34 is thick,
        // whereas letters() would thicken base 30. Points mode drops only these plain letters; the
        // coloured passes below still draw theirs.
        if (!f->points_mode) letter(f, c, i, (i - first + 1) % 10 == 0);
    }

    // Colour and picked segments of the current extent.
    if (f->level == 0) {
        // The level chooses whose colour lists apply: the frame's at 0, the current branch's at 1,
        // the first subset's at 2. Picked segments come second so that they cover the user's
        // colours.
        segment_list(f, c, f->user_segments, f->nuser_segments, 20);
        segment_list(f, c, f->picked_segments, f->npicked_segments, 20);
    } else if (f->level == 1) {
        if (f->cur_branch >= 0 && f->cur_branch < 30) {
            const branch_rec& b = f->branch_colors[f->cur_branch];
            segment_list(f, c, b.colors, b.ncolors, 20);
            segment_list(f, c, b.picked, b.npicked, 10);
        }
    } else if (f->level == 2) {
        const subset_rec& s0 = f->subset_list[0];
        segment_list(f, c, s0.user_segments, s0.nuser_segments, 10);
        segment_list(f, c, s0.picked_segments, s0.npicked_segments, 5);
    }

    // The current rotation segment, when it is one of this frame's.
    if (f->rot_seg_mode && protseg_global) {
        const rot_segment_rec* r = protseg_global;
        auto within = [r](const rot_segment_rec* list) {
            // Comparing pointers into unrelated arrays with < gives no reliable order, while
            // std::less does. The segment is read only after its address has been found in one of
            // this frame's two lists, so a stale pointer is compared but not followed.
            std::less<const rot_segment_rec*> lt;
            return !lt(r, list) && lt(r, list + 20);
        };
        // A segment of another frame (or of a freed one) is not drawn here.
        const bool own = within(f->rot_segments) || within(f->rot_segments_b);
        if (own) {
            c.color3f(r->color[0].value / 255.0f, r->color[1].value / 255.0f, r->color[2].value / 255.0f);
            letters(f, c, r->first, r->last);
        }
    }

    if (f->seg_group_mode && f->seg_group.count > 0) {
        colour(c, yellowvec);
        for (int k = 0; k < std::min(f->seg_group.count, 20); k++) {
            letters(f, c, f->seg_group.member[k].first, f->seg_group.member[k].last);
        }
    }

    // The alignment marks are green in window 1 and yellow in any other.
    const bool model_A_2D = c.window() == 1;
    if (f->align_seg_set == 1) {
        colour(c, model_A_2D ? greenvec : yellowvec);
        letters(f, c, f->align_segment[0], f->align_segment[1]);
    }
    if (f->bp_align_set == 1) {
        colour(c, model_A_2D ? greenvec : yellowvec);
        letters(f, c, f->bp_align_pair, f->bp_align_pair);
    }

    colour(c, magentavec);
    for (int k = 0; k < std::min(f->ninsert_segments, 20); k++) {
        letters(f, c, f->insert_segments[k].first, f->insert_segments[k].last);
    }
    colour(c, bluevec);
    for (int k = 0; k < std::min(f->nremake_segments, 20); k++) {
        const color_segment_rec& s = f->remake_segments[k];
        // These ends may be stored in either order, and letters() draws nothing for a reversed
        // range: a segment 40, 35 is drawn as 35..40.
        letters(f, c, std::min(s.first, s.last), std::max(s.first, s.last));
    }
    colour(c, magentavec);
    for (int k = 0; k < std::min(f->nreplace_segments, 20); k++) {
        letters(f, c, f->replace_segments[k].first, f->replace_segments[k].last);
    }

    // Hidden stems: their interior blanked in black.
    colour(c, blackvec);
    // Runs after the colour passes so that black covers their letters too. For a pair 10-30 the
    // letters 11..29 vanish, while 10 and 30 stay to carry the green bond that stands for the
    // stem.
    for (int s = 1; s <= nstems_of(f); s++) {
        if (!f->stems[s].hidden) continue;
        const int p = outer_uncompacted_pair(f, f->stems[s]);
        if (valid_pair(f, p)) letters(f, c, f->pairs[p].base5 + 1, f->pairs[p].base3 - 1);
    }

    // Comes after the blanking, so a picked branch shows all its letters in green, even those
    // inside a hidden stem.
    if (f->branch_sel >= 1 && f->branch_sel <= nstems_of(f) && f->branch_pick && !f->branch_isolate) {
        const int p = f->stems[f->branch_sel].first_pair;
        if (valid_pair(f, p)) {
            colour(c, greenvec);
            letters(f, c, f->pairs[p].base5, f->pairs[p].base3);
        }
    }
    // The last letter may have been a thick one, and the bonds drawn next should not inherit its
    // width.
    c.line_width(1.0f);
}

void draw_obond(const frame_t* f, Canvas& c, int i) {
    if (!valid_base(f, i) || !valid_base(f, i + 1)) return;
    // With letters shown, only the middle third of the bond is drawn, leaving room for a letter at
    // each end. In points mode there is no plain letter to clear, so the line runs from base to
    // base.
    if (f->points_mode) line(c, f->xy[i], f->xy[i + 1], 0.0f, 1.0f);
    else line(c, f->xy[i], f->xy[i + 1], 0.33f, 0.67f);
}

void drawobnds(const frame_t* f, Canvas& c) {
    int first, last;
    drawn_range(f, &first, &last);
    // Bond i joins bases i and i + 1, so the last one starts at last - 1.
    for (int i = std::max(first, 1); i < std::min(last, f->len); i++) draw_obond(f, c, i);
    erase_hidden_bonds(f, c, f->branch_stem);
}

namespace {
void erase_hidden_bonds_at(const frame_t* f, Canvas& c, int stem, int depth) {
    // Nested stems cannot go deeper than the number of stems, so a greater depth means that the
    // inclusion lists form a loop; the limit ends the recursion then.
    if (!valid_stem(f, stem) || depth > nstems_of(f) + 1) return;
    const stem_t& st = f->stems[stem];
    // The first entry of a second pseudoknot stem is passed over; draw_cbonds_at looks for the
    // partner stem in that same place.
    for (int k = st.pk_second ? 1 : 0; k < std::min(st.nincl, 20); k++) {
        const int s = st.incl[k];
        if (s <= 0 || !valid_stem(f, s)) continue;
        if (f->stems[s].hidden) {
            const int p = outer_uncompacted_pair(f, f->stems[s]);
            if (!valid_pair(f, p)) continue;
            colour(c, blackvec);
            // For a pair 10-30 the bonds from 10-11 to 29-30 go black. That covers whatever is
            // nested between them, so there is no descent into a hidden stem.
            for (int i = f->pairs[p].base5; i < f->pairs[p].base3; i++) draw_obond(f, c, i);
        } else {
            erase_hidden_bonds_at(f, c, s, depth + 1);
        }
    }
}

void draw_cbonds_at(const frame_t* f, Canvas& c, int stem, int skip_first, int depth) {
    if (!valid_stem(f, stem) || depth > nstems_of(f) + 1) return;
    const stem_t& st = f->stems[stem];
    // A hidden stem is reduced to one green bond at its outermost uncompacted pair, and the stems
    // it includes are not visited.
    if (stem != 0 && st.hidden) {
        const int p = outer_uncompacted_pair(f, st);
        if (valid_pair(f, p) && p >= 1) {
            colour(c, greenvec);
            paint_cbond(f, c, f->pairs[p].base5, f->pairs[p].base3);
        }
        return;
    }
    for (int k = 0; k < std::min(st.nincl, 20); k++) {
        // The second stem of a pseudoknot may list its partner first; following that entry would
        // draw the partner from here as well.
        if (k == 0 && stem != 0 && st.pk_second && st.incl[0] == st.pk_partner) continue;
        // skip_first is not handed down: it concerns only the stem that the caller named.
        if (st.incl[k] > 0) draw_cbonds_at(f, c, st.incl[k], 0, depth + 1);
    }
    // Stem 0 is only the root of the recursion and has no bonds of its own to draw.
    if (stem == 0) return;
    c.line_stipple(1, dash_pattern);
    for (int p = st.first_pair + (skip_first ? 1 : 0); p <= st.last_pair && valid_pair(f, p); p++) {
        if (p < 1) continue;
        const pair_rec& pr = f->pairs[p];
        // picked_pair holds the pair index plus one: the value 6 marks pair 5, and 0 marks none.
        if (f->bp_pick && f->picked_pair == p + 1) colour(c, whitevec);
        else c.color3f(st.color[0].value / 255.0f, st.color[1].value / 255.0f, st.color[2].value / 255.0f);
        // Set both ways for each pair, since the state would otherwise carry over from the pair
        // before.
        stipple(c, pr.compact == 1 || pr.inactive);
        paint_cbond(f, c, pr.base5, pr.base3);
    }
}
}  // namespace

void erase_hidden_bonds(const frame_t* f, Canvas& c, int stem) { erase_hidden_bonds_at(f, c, stem, 0); }

void drawcbnds(const frame_t* f, Canvas& c) { draw_cbonds(f, c, f->branch_stem, 0); }

void draw_cbonds(const frame_t* f, Canvas& c, int stem, int skip_first) { draw_cbonds_at(f, c, stem, skip_first, 0); }

void paint_cbond(const frame_t* f, Canvas& c, int i, int j) {
    if (!valid_base(f, i) || !valid_base(f, j)) return;
    // The middle half of the bond, clear of the letters: for bases 8 units apart, the part from 2
    // to 6.
    if (f->points_mode) line(c, f->xy[i], f->xy[j], 0.0f, 1.0f);
    else line(c, f->xy[i], f->xy[j], 0.25f, 0.75f);
}

void drawtcbnds(const frame_t* f, Canvas& c) {
    if (f->hide_tcbonds) return;
    for (int p = 1; p <= f->ntpairs && valid_tpair(f, p); p++) {
        const pair_rec& t = f->tpairs[p];
        if (t.noshow != 0) continue;
        // Only switches dashing on or off; the pattern itself is the one set in draw_cbonds_at.
        stipple(c, t.inactive != 0);
        // Runs from base to base, unlike the shortened bonds of paint_cbond.
        full_line(f, c, t.base5, t.base3);
    }
    c.disable(cap::line_stipple);
}

void draw_picked_bases(const frame_t* f, Canvas& c) {
    if (!f->base_pick || f->last_base == 0) return;
    const int picks[2] = {f->pick1, f->pick2};
    // Only two picks are kept, so the count is held to 0..2 before it indexes picks.
    const int n = std::max(0, std::min(f->npicks, 2));
    colour(c, redvec);
    for (int k = 0; k < n; k++) letters(f, c, picks[k], picks[k]);

    c.push_attrib(attrib_viewport);
    c.matrix_mode(matrix_kind::projection);
    c.push_matrix();
    // One unit is now one pixel, so the labels keep their place at the lower left however the
    // drawing is zoomed or turned. Both matrices are pushed first and popped below, and the mode
    // is left at modelview.
    c.load_matrix(m4_ortho(0.0, c.width() - 0.5, 0.0, c.height() - 0.5, -1.0, 1.0).data());
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    c.load_identity();
    for (int k = 0; k < n; k++) {
        char label[32];
        const char ch = letter_of(f, picks[k]);
        // A base outside the sequence shows as ?; a zero character here would end the text at once
        // and leave the label empty. Base 12 with letter G reads G(12).
        std::snprintf(label, sizeof label, "%c(%d)", ch ? ch : '?', picks[k]);
        // The labels stand at x = 10 and x = 90. GL fixes the colour of raster text at this call,
        // so they take the red set above.
        c.raster_pos2f(10.0f + 80.0f * k, 10.0f);
        printString(c, label);
    }
    c.matrix_mode(matrix_kind::modelview);
    c.pop_matrix();
    c.matrix_mode(matrix_kind::projection);
    c.pop_matrix();
    c.matrix_mode(matrix_kind::modelview);
    c.pop_attrib();
}

void draw_picked_basepairs(const frame_t* f, Canvas& c) {
    if (!f->bp_pick) return;
    colour(c, yellowvec);
    for (int p = 1; p <= f->npairs && valid_pair(f, p); p++) {
        const pair_rec& pr = f->pairs[p];
        if (!pr.picked) continue;
        stipple(c, pr.inactive != 0);
        paint_cbond(f, c, pr.base5, pr.base3);
    }
    c.disable(cap::line_stipple);
}

void draw_picked_tbasepairs(const frame_t* f, Canvas& c) {
    if (!f->tbp_pick) return;
    colour(c, yellowvec);
    for (int p = 1; p <= f->ntpairs && valid_tpair(f, p); p++) {
        const pair_rec& t = f->tpairs[p];
        if (t.noshow != 0 || !t.picked) continue;
        stipple(c, t.inactive != 0);
        // Covers only the middle half of the red line from drawtcbnds when letters are shown, so
        // its ends stay red.
        paint_cbond(f, c, t.base5, t.base3);
    }
    c.disable(cap::line_stipple);
}

void draw_picked_for_addition_basepairs(const frame_t* f, Canvas& c) {
    colour(c, yellowvec);
    for (int k = 0; k < std::min(f->npending_pairs, 50); k++) {
        const pair_rec& pr = f->pending_pairs[k];
        // Here compact 0 gives the dashed line, the reverse of the test in draw_cbonds_at.
        stipple(c, pr.compact == 0);
        paint_cbond(f, c, pr.base5, pr.base3);
    }
    c.disable(cap::line_stipple);
}

void draw_picked_for_addition_tbasepairs(const frame_t* f, Canvas& c) {
    colour(c, yellowvec);
    for (int k = 0; k < std::min(f->npending_tpairs, 50); k++) {
        const pair_rec& t = f->pending_tpairs[k];
        stipple(c, t.compact == 0);
        full_line(f, c, t.base5, t.base3);
    }
    c.disable(cap::line_stipple);
}

void draw_picked_for_stacking_stems(const frame_t* f, Canvas& c) {
    if (!f->stem_stack_pick) return;
    colour(c, greenvec);
    // A first stem already chosen is shown while its second is awaited; the completed pairs of
    // stems follow.
    if (f->stem_pick_state != 0) stem_pairs(f, c, f->stack_stem1);
    for (int k = 0; k < std::min(f->npending_stem_stack, 50); k++) {
        stem_pairs(f, c, f->pending_stem_stack[k].first);
        stem_pairs(f, c, f->pending_stem_stack[k].second);
    }
}

void draw_picked_for_stacking_regs(const frame_t* f, Canvas& c) {
    if (!f->reg_stack_pick) return;
    colour(c, greenvec);
    if (f->reg_pick_state != 0) region_pairs(f, c, f->stack_reg1);
    for (int k = 0; k < std::min(f->npending_reg_stack, 50); k++) {
        region_pairs(f, c, f->pending_reg_stack[k].first);
        region_pairs(f, c, f->pending_reg_stack[k].second);
    }
}

void draw_picked_stem_for_edit(const frame_t* f, Canvas& c) {
    if (!f->stem_length_pick || f->stem_length_stem <= 0) return;
    colour(c, greenvec);
    stem_pairs(f, c, f->stem_length_stem);
}

namespace {
// Front-buffer drawing under the frame's 2D matrices.
template <class Draw>
void front_buffer(const frame_t* f, Canvas& c, Draw draw) {
    // A null frame ends here, before draw() runs, so the callbacks may use f without a test of
    // their own.
    if (!f || !c.make_current()) return;
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    // Draws onto the picture already on screen, without a clear or a swap. The back buffer is
    // chosen again at the end, because otherwise the next full redraw would go to the visible one.
    c.draw_buffer(draw_buffer_kind::front);
    setiris2D(c, f, w, h);
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    // draw() has to run between this and pop_matrix, so that its coordinates land where the full
    // drawing put them.
    c.mult_matrix(f->view2d.model);
    draw();
    c.pop_matrix();
    c.flush();
    c.draw_buffer(draw_buffer_kind::back);
    c.pop_attrib();
}
}  // namespace

void paint_branch(const frame_t* f, Canvas& c) {
    front_buffer(f, c, [&] {
        drawbases(f, c);
        // Unlike drawbases, this marks the selected branch without asking for branch_pick, and
        // also when branch_isolate is set.
        if (f->branch_sel >= 1 && f->branch_sel <= nstems_of(f)) {
            const int p = f->stems[f->branch_sel].first_pair;
            if (valid_pair(f, p)) {
                colour(c, greenvec);
                letters(f, c, f->pairs[p].base5, f->pairs[p].base3);
            }
        }
    });
}

void paint_stem(const frame_t* f, Canvas& c, int stem, const float rgb[3]) {
    front_buffer(f, c, [&] {
        colour(c, rgb);
        stem_pairs(f, c, stem);
    });
}

void paint_letters(const frame_t* f, Canvas& c, int first, int last, const float rgb[3]) {
    front_buffer(f, c, [&] {
        colour(c, rgb);
        // The ends may come in either order.
        letters(f, c, std::min(first, last), std::max(first, last));
    });
}

void paint_reg(const frame_t* f, Canvas& c, int region, const float rgb[3]) {
    // Tested before front_buffer, so an unknown region leaves the GL state untouched.
    if (!f || !region_of(f, region)) return;
    front_buffer(f, c, [&] {
        colour(c, rgb);
        region_pairs(f, c, region);
    });
}

void printString(Canvas& c, const std::string& text) { c.draw_string(text); }

// Turns counter-clockwise by an angle in radians: (1, 0) by pi/2 gives (0, 1). x and y are copies,
// so the results may be written over the caller's own coordinates.
void rotvector(double x, double y, double* ox, double* oy, double angle) {
    *ox = x * std::cos(angle) - y * std::sin(angle);
    *oy = y * std::cos(angle) + x * std::sin(angle);
}
