// 3D overlays and axes. The lists are drawn as the boxes filled them; every
// count is held to its array and every nucleotide or atom outside the model
// is skipped, so a stale or damaged list draws less, never out of bounds.
#include "graphics/overlays_3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/draw_2d.h"
#include "graphics/draw_3d.h"
#include "graphics/draw_3d_nuc.h"
#include "graphics/pick_news.h"
#include "graphics/views.h"
#include "model/frame.h"
#include "model/matrix4.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/centre_of_mass.h"
#include "modelling/loop_refine.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/pseudoknot_axes.h"
#include "modelling/structure_levels.h"

// Turns selections, constraints and axes into lines and text on a Canvas, reading the frame
// without changing it. A typical entry point sets colour and width, holds the stored count to its
// capacity and passes each range to a shared helper for segments, pairs or axes. What the frame
// does not hold sits in globals, such as the rotation segment, the chosen axis origin and the
// torsions, and is read at the moment of drawing. Dashing is switched off again before a function
// returns, but colour and line width stay as last set.
rot_segment_rec* protseg_global = nullptr;
atom_place seg_group_axis_origin;

// A default atom_place has nuc 0, which fails the range test, so an unset origin gives null and
// draw_seg_group_axes falls back to the group's centre.
const float* seg_group_origin_pos(const frame_t* f) {
    if (seg_group_axis_origin.nuc < 1 || seg_group_axis_origin.nuc > f->len) return nullptr;
    return role_atom_pos(f, seg_group_axis_origin.nuc, seg_group_axis_origin.role);
}
int baseRotAxis = 0;
float dh[10];
float dh_mpt[10][3];
// Indexed by the order of the picks, and the pieces are joined: atom P of 12 followed by atom N1
// of 15 reads "12:P-15:N1".
const char* const atom_format[2] = {"%d:%s", "-%d:%s"};

namespace {

box_overlay shown_overlay = box_overlay::none;
// Borrowed, not owned. The vector is read afresh at each drawing, so it has to stay alive until
// show_refine_strands gets another pointer or null.
const std::vector<color_segment_rec>* shown_strands = nullptr;

// A negative count becomes 0 and a large one the capacity: with a cap of 50, -3 gives 0 and 60
// gives 50. Loops over fixed arrays rely on this.
int bounded(int n, int cap) { return std::max(0, std::min(n, cap)); }

bool in_chain(const frame_t* f, int n) { return n >= 1 && n <= f->len && nuc_in_frame(f, n); }

// Nucleotides count from 1 but the string from 0, so nucleotide 1 reads sequence[0]. A number
// beyond the sequence shows as '?' and still gets a label.
char seq_letter(const frame_t* f, int n) {
    return n >= 1 && static_cast<size_t>(n) <= f->sequence.size() ? f->sequence[n - 1] : '?';
}

// printf ignores surplus arguments, so a format with one value works with b left at 0. The format
// may take only doubles, and text beyond 63 characters is cut.
std::string format(const char* fmt, double a, double b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

std::string base_label(const frame_t* f, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c(%d)", seq_letter(f, n), n);
    return buf;
}

// One segment bond by bond (first <= k < last, or <= last when inclusive),
// or along the spline; with the hidden jump k skips to a hidden stem's 3'
// base as the backbone does.
void segment_overlay(const frame_t* f, Canvas& c, int first, int last, bool inclusive, bool hidden_jump) {
    // The spline takes over the whole range here, so inclusive and hidden_jump have no effect on
    // this path.
    if (f->splinefit) {
        spline_strip(f, c, first, last);
        return;
    }
    // Each k draws the bond from k to k + 1. For first 3 and last 6 that is 3-4, 4-5 and 5-6, and
    // inclusive adds 6-7.
    for (int k = std::max(first, 0); inclusive ? k <= last : k < last; k++) {
        if (!nuc_in_frame(f, k)) break;
        // Moving k itself makes both this bond and the rest of the loop continue beyond the hidden
        // stem: if 5 hides up to 20, the next bond is 20-21.
        if (hidden_jump && f->nucs[k].hidden_first) k = f->nucs[k].hidden_last;
        // Checked after the jump, because k may have changed and the bond needs its far end too.
        // At the end of the chain this stops the loop.
        if (!nuc_in_frame(f, k + 1)) break;
        trace_line(f, c, k, k + 1);
    }
}

void segment_list(const frame_t* f, Canvas& c, const color_segment_rec* segs, int n, bool inclusive, bool jump) {
    for (int q = 0; q < n; q++) {
        scale_colour(c, &segs[q].red);
        segment_overlay(f, c, segs[q].first, segs[q].last, inclusive, jump);
    }
}

// The axes run along the model's own x (red), y (blue) and z (white), whatever the orientation of
// the part drawn. From (1, 2, 3) the red line ends at (21, 2, 3). The width stays at 3 afterwards.
void axis_triple(Canvas& c, const float* o) {
    static const float* const colours[3] = {redvec, bluevec, whitevec};
    c.line_width(3);
    for (int a = 0; a < 3; a++) {
        float e[3] = {o[0], o[1], o[2]};
        e[a] += 20.0f;
        colour3(c, colours[a]);
        c.begin(prim::line_strip);
        c.vertex3f(o[0], o[1], o[2]);
        c.vertex3f(e[0], e[1], e[2]);
        c.end();
    }
}

// An atom code is the nucleotide number times 100 plus the atom's index in it, so 1205 is atom 5
// of nucleotide 12.
void hbond_line(const frame_t* f, Canvas& c, const hbond_rec& hb) {
    line3(c, atom_code_pos(f, hb.donor), atom_code_pos(f, hb.acceptor));
}

// Both ends belong to the range. A negative start is raised to 0 before the cast to size_t, which
// would otherwise turn it into a huge index.
void pair_lines(const frame_t* f, Canvas& c, const std::vector<pair_rec>& pairs, int first, int last) {
    for (int k = std::max(first, 0); k <= last && static_cast<size_t>(k) < pairs.size(); k++)
        trace_line(f, c, pairs[k].base5, pairs[k].base3);
}

void stem_pair_lines(const frame_t* f, Canvas& c, int s) {
    if (s < 0 || s > f->nstems || static_cast<size_t>(s) >= f->stems.size()) return;
    pair_lines(f, c, f->pairs, f->stems[s].first_pair, f->stems[s].last_pair);
}

// One integer holds both the stem and the region's index within that stem. A ref of 0 means no
// region, and both decoded parts are checked before they index a list.
void region_pair_lines(const frame_t* f, Canvas& c, std::int32_t ref) {
    const int s = region_ref_stem(ref), r = region_ref_index(ref);
    if (ref == 0 || s < 0 || static_cast<size_t>(s) >= f->stems.size()) return;
    const stem_t& st = f->stems[s];
    if (r < 0 || static_cast<size_t>(r) >= st.regions.size()) return;
    pair_lines(f, c, f->pairs, st.regions[r].first_pair, st.regions[r].last_pair);
}

void picked_pairs(const frame_t* f, Canvas& c, const std::vector<pair_rec>& pairs, int n) {
    colour3(c, yellowvec);
    // Here n is the highest index, not a count, since the loop runs from 1 to n. It is therefore
    // held to size - 1, and an empty list gives -1 and draws nothing.
    n = std::min<int>(n, static_cast<int>(pairs.size()) - 1);
    for (int k = 1; k <= n; k++) {
        if (!pairs[k].picked || pairs[k].noshow) continue;
        set_dashed(c, pairs[k].inactive != 0);
        trace_line(f, c, pairs[k].base5, pairs[k].base3);
    }
    set_dashed(c, false);
}

// Pending pairs fill their array from 0, unlike the lists picked_pairs walks, and it is the
// compact flag that makes a line dashed.
void pending_pairs(const frame_t* f, Canvas& c, const pair_rec* pairs, int n) {
    colour3(c, yellowvec);
    for (int k = 0; k < bounded(n, 50); k++) {
        set_dashed(c, pairs[k].compact != 0);
        trace_line(f, c, pairs[k].base5, pairs[k].base3);
    }
    set_dashed(c, false);
}

// Segment ends are inclusive. Without a selected subset no nucleotide counts as inside, so a
// caller that wants no filtering in that case has to test for the subset itself, as draw_hbonds
// does.
bool in_subset(const frame_t* f, int n) {
    const subset_rec* sub = f->selected_subset();
    if (!sub) return false;
    for (int q = 0; q < bounded(sub->nsegments, 200); q++) {
        if (sub->segments[q].first <= n && n <= sub->segments[q].last) return true;
    }
    return false;
}

bool in_branch(const frame_t* f, int n) {
    int first, last;
    // first and last are set by the call, so they may be read only after it succeeds; the && keeps
    // that order.
    return branch_base_range(f, &first, &last) && first <= n && n <= last;
}

// The label "%-5.1f(%-5.1f)" of a dihedral constraint at its label point.
void dhc_label(const frame_t* f, Canvas& c, const dihedral_rec& d, int code) {
    float mid[3] = {0, 0, 0};
    // One call returns the angle as it is now and fills in the label point. The text shows the
    // constraint's value first and the measured one in brackets, as in "-60.0(-57.3)".
    const float now = get_dihedral(code, d.nucleotide, f, mid);
    c.raster_pos3f(mid[0], mid[1], mid[2]);
    printString(c, format("%-5.1f(%-5.1f)", d.value, now));
}

}  // namespace

// ---- segment overlays ---------------------------------------------------------

void show_refine_strands(const std::vector<color_segment_rec>* strands) { shown_strands = strands; }

void color_refine_segments(const frame_t* f, Canvas& c) {
    // The frame is recognised by its address, so a copy of it does not get the strands. The count
    // of slot 1 is tested first, so Model[1][0] is touched only when that slot has a frame.
    if (!shown_strands || !(nBPL[1] > 0 && f == &Model[1][0] && f->ss_refine_shown)) return;
    c.line_width(f->backbone_width.value);
    segment_list(f, c, shown_strands->data(), static_cast<int>(shown_strands->size()), false, false);
}

void color_refine_loops(const frame_t* f, Canvas& c) {
    if (!f->loop_refine_shown) return;
    c.line_width(f->backbone_width.value);
    // The loops are a global list while their count comes from the frame, so the count is held to
    // the list's real size.
    const int n = bounded(f->nloops, static_cast<int>(loops.size()));
    for (int l = 0; l < n; l++) {
        const loop_rec& loop = loops[l];
        // Stored components run from 0 to 255 and GL wants 0 to 1. A loop without a colour is
        // drawn in whatever colour was set before it.
        if (loop.color) c.color3f(loop.color[0] / 255.0f, loop.color[1] / 255.0f, loop.color[2] / 255.0f);
        for (int q = 0; q < bounded(loop.nsegs, MAX_LOOP_STRANDS); q++) {
            // A negative end marks a pseudoknot link; the nucleotide is its absolute value.
            segment_overlay(f, c, std::abs(loop.segs[q].first), std::abs(loop.segs[q].last), false, false);
        }
    }
}

void color_bg_segments(const frame_t* f, Canvas& c) {
    c.line_width(f->backbone_width.value);
    segment_list(f, c, f->bg_segments, bounded(f->nbelly_groups, 245), false, false);
}

void color_segments(const frame_t* f, Canvas& c) {
    c.line_width(f->backbone_width.value);
    // Stays null when cur_branch is outside 0..29, and level 1 then draws nothing.
    const branch_rec* br = f->cur_branch >= 0 && f->cur_branch < 30 ? &f->branch_colors[f->cur_branch] : nullptr;
    const subset_rec& sub = f->subset_list[0];
    // The level picks the source of the segments: the frame's own lists, the current branch's or a
    // subset's. In each case picked segments stop at their last nucleotide, while user segments
    // also draw the bond leaving it.
    switch (f->level) {
    case 0:
        segment_list(f, c, f->picked_segments, bounded(f->npicked_segments, 20), false, true);
        segment_list(f, c, f->user_segments, bounded(f->nuser_segments, 20), true, true);
        break;
    case 1:
        if (!br) break;
        segment_list(f, c, br->picked, bounded(br->npicked, 10), false, true);
        segment_list(f, c, br->colors, bounded(br->ncolors, 20), true, true);
        break;
    case 2:
        segment_list(f, c, sub.picked_segments, bounded(sub.npicked_segments, 5), false, true);
        segment_list(f, c, sub.user_segments, bounded(sub.nuser_segments, 10), true, true);
        break;
    default: break;
    }
}

// Draws the segment's backbone in its own colour, then a dashed green line straight between its
// two ends. Nothing is drawn unless the rotation mode is on and a segment is set.
void color_rot_segments(const frame_t* f, Canvas& c) {
    const rot_segment_rec* seg = protseg_global;
    if (!f->rot_seg_mode || !seg) return;
    c.line_width(f->backbone_width.value);
    scale_colour(c, seg->color);
    segment_overlay(f, c, seg->first, seg->last, false, true);
    colour3(c, greenvec);
    set_dashed(c, true);
    trace_line(f, c, seg->first, seg->last);
    set_dashed(c, false);
}

void color_align_segment(const frame_t* f, Canvas& c) {
    if (f->align_kind != 1 || f->align_seg_set != 1) return;
    colour3(c, c.window() == 2 ? greenvec : yellowvec);
    segment_overlay(f, c, f->align_segment[0], f->align_segment[1], true, false);
}

// ---- picks and labels -----------------------------------------------------------

void in_window_pixels(Canvas& c, const std::function<void()>& draw) {
    // Saved before setviewport changes it, so that the final pop_attrib brings back the caller's
    // viewport.
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    c.matrix_mode(matrix_kind::projection);
    c.push_matrix();
    // One unit is about one pixel from here on, and the depth range of -1 to 1 keeps flat drawing
    // at z = 0 in view.
    c.load_matrix(m4_ortho(0.0, w - 0.5, 0.0, h - 0.5, -1.0, 1.0).data());
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    c.load_identity();
    draw();
    // Each pop acts on the stack of the current mode, so the mode is set anew before each one.
    // draw must leave both stacks as deep as it found them. Modelview is the current mode on
    // return.
    c.matrix_mode(matrix_kind::projection);
    c.pop_matrix();
    c.matrix_mode(matrix_kind::modelview);
    c.pop_matrix();
    c.pop_attrib();
}

void window_label(Canvas& c, int x, int y, const std::string& text) {
    in_window_pixels(c, [&] {
        c.raster_pos2f(static_cast<float>(x), static_cast<float>(y));
        printString(c, text);
    });
}

// Stems and their numbers start at 1 here. The stem's first pair gives the range, and P atoms are
// joined along the chain between its two bases: a pair 10-40 gives thirty lines, 10-11 up to
// 39-40.
void color_picked_branch(const frame_t* f, Canvas& c) {
    if (f->branch_sel < 1 || f->branch_sel > f->nstems || static_cast<size_t>(f->branch_sel) >= f->stems.size()) return;
    const int p = f->stems[f->branch_sel].first_pair;
    if (p < 0 || static_cast<size_t>(p) >= f->pairs.size()) return;
    colour3(c, greenvec);
    for (int i = f->pairs[p].base5; i < f->pairs[p].base3; i++)
        line3(c, role_atom_pos(f, i, ROLE_P), role_atom_pos(f, i + 1, ROLE_P));
}

void color_bb_distance_pair(const frame_t* f, Canvas& c) {
    colour3(c, yellowvec);
    set_dashed(c, true);
    trace_line(f, c, f->pick1, f->pick2);
    set_dashed(c, false);
    window_label(c, 10, 10, base_label(f, f->pick1));
    window_label(c, 90, 10, base_label(f, f->pick2));
}

void color_picked_bases(const frame_t* f, Canvas& c) {
    const int picks[2] = {f->pick1, f->pick2};
    const int n = bounded(f->npicks, 2);
    for (int q = 0; q < n; q++) draw_nuc_marker(f, c, picks[q], 8, redvec);
    // Set again after the markers, so the labels do not depend on the colour draw_nuc_marker
    // leaves behind. They stand at x = 10 and x = 90.
    colour3(c, redvec);
    for (int q = 0; q < n; q++) window_label(c, 10 + 80 * q, 10, base_label(f, picks[q]));
}

void color_picked_atoms(const frame_t* f, Canvas& c) {
    const int n = bounded(f->natoms_picked, 2);
    colour3(c, redvec);
    c.point_size(1);
    for (int q = 0; q < n; q++) {
        if (const float* p = atom_code_pos(f, f->picked_atom[q])) {
            c.begin(prim::points);
            c.vertex3f(p[0], p[1], p[2]);
            c.end();
        }
    }
    std::string text;
    for (int q = 0; q < n; q++) {
        const int code = f->picked_atom[q];
        // This test comes before the lookup in nucs, so a code that names no atom of the frame
        // never indexes it.
        if (!atom_code_pos(f, code)) continue;
        const nuc_rec& nuc = f->nucs[code / 100];
        // One byte longer than the stored name and zeroed, so a name that fills its field without
        // a terminator still ends properly.
        char name[sizeof nuc.atoms[0].name + 1] = {};
        std::memcpy(name, nuc.atoms[code % 100].name, sizeof nuc.atoms[0].name);
        char buf[48];
        std::snprintf(buf, sizeof buf, atom_format[q], code / 100, name);
        // The text grows across the loop and is printed at the same spot each time, so the second
        // atom's label overprints the first with the longer string.
        text += buf;
        window_label(c, 10, 10, text);
        // The report goes out from the drawing code, once per valid atom at each drawing: two
        // picks send the first atom's text, then the joined text.
        if (f->hb_add_mode) {
            pick_report r{pick_news::hbond_atoms};
            r.text = text;
            report_pick(r);
        }
    }
}

void draw_torsion_angles(Canvas& c) {
    // The arrays have room for ten torsions, but only the first six are labelled.
    for (int i = 0; i < 6; i++) {
        c.raster_pos3f(dh_mpt[i][0], dh_mpt[i][1], dh_mpt[i][2]);
        printString(c, format("%-5.1f", dh[i]));
    }
}

// ---- H-bonds -----------------------------------------------------------------------

int hbond_in_subset(int k, const frame_t* f) {
    // k counts from 0 and is held to the array's capacity, not to nhbonds, so the caller must keep
    // to filled entries. Both atoms' nucleotides have to lie in the subset.
    if (k < 0 || k >= 100) return 0;
    return in_subset(f, f->hbonds[k].donor / 100) && in_subset(f, f->hbonds[k].acceptor / 100) ? 1 : 0;
}

int hbond_in_branch(int k, const frame_t* f) {
    if (k < 0 || k >= 100) return 0;
    return in_branch(f, f->hbonds[k].donor / 100) && in_branch(f, f->hbonds[k].acceptor / 100) ? 1 : 0;
}

void draw_hbonds(const frame_t* f, Canvas& c) {
    colour3(c, whitevec);
    set_dashed(c, true);
    for (int a = 0; a < bounded(f->nhbonds, 100); a++) {
        // browse_index counts from 1, so a value of 3 leaves only entry 2 to be drawn.
        if (f->hb_browse_one && a != f->browse_index - 1) continue;
        // At level 2 with a subset selected, a bond needs both of its ends inside the subset and
        // inside the branch as well.
        if (f->level == 2 && f->selected_subset() && !(hbond_in_subset(a, f) && hbond_in_branch(a, f))) continue;
        const float* d = atom_code_pos(f, f->hbonds[a].donor);
        const float* q = atom_code_pos(f, f->hbonds[a].acceptor);
        if (!d || !q) continue;  // an atom code outside the model
        line3(c, d, q);
        if (f->hb_browse_one) {
            const float dx = d[0] - q[0], dy = d[1] - q[1], dz = d[2] - q[2];
            // The distance is written at the middle of the bond, and only while browsing one bond.
            // An offset of (1, 2, 2) between the atoms gives 3.0.
            c.raster_pos3f((d[0] + q[0]) / 2, (d[1] + q[1]) / 2, (d[2] + q[2]) / 2);
            printString(c, format("%5.1f", std::sqrt(dx * dx + dy * dy + dz * dz)));
        }
    }
    set_dashed(c, false);
}

void color_picked_for_addition_hbonds(const frame_t* f, Canvas& c) {
    colour3(c, yellowvec);
    for (int a = 0; a < bounded(f->npending_hbonds, 50); a++) {
        set_dashed(c, f->pending_hbonds[a].dashed != 0);
        hbond_line(f, c, f->pending_hbonds[a]);
    }
    set_dashed(c, false);
}

void color_picked_for_deletion_hbonds(const frame_t* f, Canvas& c) {
    colour3(c, greenvec);
    for (int a = 0; a < bounded(f->nhbonds, 100); a++) {
        // Only bonds marked with exactly 1 are shown here; the rest of the list is left to
        // draw_hbonds.
        if (f->hbonds[a].voided != 1) continue;
        set_dashed(c, f->hbonds[a].dashed != 0);
        hbond_line(f, c, f->hbonds[a]);
    }
    set_dashed(c, false);
}

// ---- axes -----------------------------------------------------------------------------

void draw_stem_group_axes(const frame_t* f, Canvas& c) {
    float com[3];
    if (get_group_com(f, com)) axis_triple(c, com);
}

void draw_seg_group_axes(const frame_t* f, Canvas& c) {
    float com[3];
    // An atom chosen as origin wins over the computed centre. If neither can be found, no axes are
    // drawn.
    if (const float* o = seg_group_origin_pos(f)) axis_triple(c, o);
    else if (get_seg_group_com(f, com)) axis_triple(c, com);
}

void drawaxes(Canvas& c) {
    const float o[3] = {0, 0, 0};
    axis_triple(c, o);
}

void draw_rot_segment_axes(const frame_t* f, Canvas& c) {
    const rot_segment_rec* seg = protseg_global;
    if (!seg) return;
    float mid[3], com[3];
    // Modes 0 and 1 draw a single red line: between the P atoms of the two ends, or from the
    // segment's midpoint to its centre of mass. Modes 2 to 5 draw three axes at one point, and
    // note that 2 is the last nucleotide and 3 the first.
    switch (seg->axis) {
    case 0:
    case 1:
        colour3(c, redvec);
        c.line_width(3);
        if (seg->axis == 0) {
            line3(c, role_atom_pos(f, seg->first, ROLE_P), role_atom_pos(f, seg->last, ROLE_P));
        } else if (get_seg_midpoint(f, seg->first, seg->last, mid) && get_seg_com(f, seg->first, seg->last, com)) {
            line3(c, mid, com);
        }
        c.line_width(2);
        break;
    case 2:
        if (const float* p = role_atom_pos(f, seg->last, ROLE_P)) axis_triple(c, p);
        break;
    case 3:
        if (const float* p = role_atom_pos(f, seg->first, ROLE_P)) axis_triple(c, p);
        break;
    case 4:
        if (get_seg_midpoint(f, seg->first, seg->last, mid)) axis_triple(c, mid);
        break;
    case 5:
        if (get_seg_com(f, seg->first, seg->last, com)) axis_triple(c, com);
        break;
    default: break;
    }
}

void show_box_overlay(box_overlay o) { shown_overlay = o; }
// Asking for none gives false even when nothing is shown, so none never counts as an overlay.
bool box_overlay_shown(box_overlay o) { return o != box_overlay::none && shown_overlay == o; }

void draw_pseudoknot_rot_axes(const frame_t* f, Canvas& c) {
    // Colours go by position, so this order is tied to the order in which get_pknot_rot_axes fills
    // its four axes.
    static const float* const colours[4] = {cyanvec, bluevec, whitevec, redvec};
    float points[4][3], units[4][3];
    if (!get_pknot_rot_axes(f, points, units)) return;
    for (int i = 0; i < 4; i++) {
        const float* o = points[i];
        const float* u = units[i];
        colour3(c, colours[i]);
        c.begin(prim::line_strip);
        c.vertex3f(o[0], o[1], o[2]);
        c.vertex3f(o[0] + 20 * u[0], o[1] + 20 * u[1], o[2] + 20 * u[2]);
        c.end();
    }
}

// ---- rotation base ----------------------------------------------------------------------

void draw_rotBase(const frame_t* f, Canvas& c) {
    const int b = f->rot_base;
    if (!in_chain(f, b)) return;
    c.line_width(4);
    draw_nuc(f, c, b);
    const float *from = nullptr, *to = nullptr;
    // The bond on the 5' side is P-O5', except at nucleotide 1, where O5'-C5' stands in for it.
    if (baseRotAxis == 0) {
        from = role_atom_pos(f, b, b == 1 ? ROLE_O5 : ROLE_P);
        to = role_atom_pos(f, b, b == 1 ? ROLE_C5 : ROLE_O5);
    } else if (baseRotAxis == 1) {
        // The bond on the 3' side reaches to the P of the next nucleotide. The last one has no
        // next, so C3'-O3' is used there.
        from = role_atom_pos(f, b, b == f->len ? ROLE_C3 : ROLE_O3);
        to = b == f->len ? role_atom_pos(f, b, ROLE_O3) : role_atom_pos(f, b + 1, ROLE_P);
    }
    colour3(c, whitevec);
    line3(c, from, to);
}

void draw_base_rot_context(const frame_t* f, Canvas& c) {
    if (f->show_context) {
        c.line_width(f->nbond_width.value);
        // The stored range is cut to the chain. A range 5..8 draws four nucleotides but three
        // bonds, since each bond leads to the following nucleotide.
        const int first = std::max(f->rot_base_first, 1), last = std::min(f->rot_base_last, f->len);
        for (int j = first; j <= last; j++) draw_nuc(f, c, j);
        for (int j = first; j < last; j++) draw_ppbond(f, c, j);
    }
    draw_rotBase(f, c);
}

// ---- pick highlights ----------------------------------------------------------------------

void color_picked_basepairs(const frame_t* f, Canvas& c) { picked_pairs(f, c, f->pairs, f->npairs); }

void color_picked_tbasepairs(const frame_t* f, Canvas& c) { picked_pairs(f, c, f->tpairs, f->ntpairs); }

void color_picked_for_addition_basepairs(const frame_t* f, Canvas& c) {
    pending_pairs(f, c, f->pending_pairs, f->npending_pairs);
}

void color_picked_for_addition_tbasepairs(const frame_t* f, Canvas& c) {
    pending_pairs(f, c, f->pending_tpairs, f->npending_tpairs);
}

void color_picked_for_stacking_stems(const frame_t* f, Canvas& c) {
    if (!f->stem_stack_pick) return;
    colour3(c, greenvec);
    // A nonzero state means the first stem of a pair is chosen and the second still awaited. It is
    // not in the pending list yet, so it is drawn separately.
    if (f->stem_pick_state) stem_pair_lines(f, c, f->stack_stem1);
    for (int q = 0; q < bounded(f->npending_stem_stack, 50); q++) {
        stem_pair_lines(f, c, f->pending_stem_stack[q].first);
        stem_pair_lines(f, c, f->pending_stem_stack[q].second);
    }
}

void color_picked_for_stacking_regs(const frame_t* f, Canvas& c) {
    if (!f->reg_stack_pick) return;
    colour3(c, greenvec);
    // As for stems, the half-finished pair is shown before it enters the pending list.
    if (f->reg_pick_state) region_pair_lines(f, c, f->stack_reg1);
    for (int q = 0; q < bounded(f->npending_reg_stack, 50); q++) {
        region_pair_lines(f, c, f->pending_reg_stack[q].first);
        region_pair_lines(f, c, f->pending_reg_stack[q].second);
    }
}

void color_seg_group(const frame_t* f, Canvas& c) {
    const int n = bounded(f->seg_group.count, 20);
    if (n == 0) return;
    colour3(c, magentavec);
    for (int q = 0; q < n; q++) {
        // Walks like segment_overlay with the hidden jump, but joins P atoms directly even when
        // the frame shows a spline. The last nucleotide is only an end point.
        for (int j = std::max<int>(f->seg_group.member[q].first, 0); j < f->seg_group.member[q].last; j++) {
            if (!nuc_in_frame(f, j)) break;
            if (f->nucs[j].hidden_first) j = f->nucs[j].hidden_last;
            if (!nuc_in_frame(f, j + 1)) break;
            line3(c, role_atom_pos(f, j, ROLE_P), role_atom_pos(f, j + 1, ROLE_P));
        }
    }
}

void draw_nuc_display_list(const frame_t* f, Canvas& c) {
    int prev = 0;
    for (int q = 0; q < 30 && f->nuc_display_list[q] != 0; q++) {
        const int n = f->nuc_display_list[q];
        // Needed because prev starts at 0: a list beginning with nucleotide 1 would otherwise look
        // like a follower of 0 and draw a bond from there.
        const bool first_entry = q == 0;
        const int before = prev;
        // Updated before the filters below, so neighbours are judged by their place in the list.
        // In 4, 5, 9 only 4-5 gets a bond.
        prev = n;
        if (!in_chain(f, n)) continue;
        if (f->level == 2 && !in_subset(f, n)) continue;
        if (f->level == 1 && !in_branch(f, n)) continue;
        draw_nuc(f, c, n);
        if (!first_entry && n == before + 1) {
            colour3(c, redvec);
            draw_ppbond(f, c, before);
        }
    }
}

void draw_browse_dhc_value(const frame_t* f, Canvas& c) {
    const int k = f->browse_index - 1;
    if (k < 0 || k >= bounded(f->ndihedrals, 100)) return;
    const dihedral_rec& d = f->dihedrals[k];
    const int code = dihedral_code(d.angle);
    // A negative code means the angle's name is not known, and without a code the label cannot be
    // computed.
    if (code < 0 || !in_chain(f, d.nucleotide)) return;
    draw_nuc(f, c, d.nucleotide);
    dhc_label(f, c, d, code);
}

void render_dhc_list(const frame_t* f, Canvas& c) {
    std::vector<int> drawn;
    int last_nuc = 0;
    for (int k = 0; k < bounded(f->ndihedrals, 100); k++) {
        const dihedral_rec& d = f->dihedrals[k];
        const int code = dihedral_code(d.angle);
        if (code < 0) return;
        if (!in_chain(f, d.nucleotide)) continue;  // a nucleotide number outside the chain
        // Several constraints in a row on one nucleotide draw it once but still get a label each.
        // Only the previous one is compared, so 7, 7, 9, 7 draws 7 twice.
        if (d.nucleotide != last_nuc) {
            last_nuc = d.nucleotide;
            drawn.push_back(d.nucleotide);
            draw_nuc(f, c, d.nucleotide);
        }
        dhc_label(f, c, d, code);
    }
    colour3(c, redvec);
    for (int n : drawn) {
        // The bond leads to the next nucleotide, which the last of the chain does not have.
        if (n != f->len) draw_ppbond(f, c, n);
    }
}
