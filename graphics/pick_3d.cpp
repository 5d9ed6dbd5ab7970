// 3D picks: one selection pass at the pointer under the frame's stored 3D
// model matrix, then the pick's record and action.
#include "graphics/pick_3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/draw_2d.h"
#include "graphics/draw_3d.h"
#include "graphics/draw_3d_nuc.h"
#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/pick_list_edits.h"
#include "graphics/selection_pass.h"
#include "graphics/view_drags.h"
#include "graphics/views.h"
#include "model/frame.h"
#include "model/ui_hooks.h"
#include "modelling/hbond_constraints.h"
#include "modelling/build3d/nucleotides.h"

namespace {

// Bases first..last of the branch of stem s (1..len for stem 0).
void stem_extent(const frame_t* f, int s, int* first, int* last) {
    *first = 1;
    *last = f->len;
    // The defaults set above stay in force for stem 0 and for a stem or first pair out of range,
    // so callers get the whole sequence and need no error path. Otherwise the branch runs from the
    // 5' to the 3' base of the stem's first pair, taking in everything enclosed by it.
    if (s <= 0 || s > f->nstems || static_cast<std::size_t>(s) >= f->stems.size()) return;
    const int p = f->stems[s].first_pair;
    if (p < 0 || static_cast<std::size_t>(p) >= f->pairs.size()) return;
    *first = f->pairs[p].base5;
    *last = f->pairs[p].base3;
}

// Each base range (first, last) of the selected subset.
template <class Visit>
void subset_segments(const frame_t* f, Visit visit) {
    const subset_rec* sub = f->selected_subset();
    if (!sub) return;
    // The clamp keeps a negative count from looping and stops the walk at 200 segments.
    const int n = std::max(0, std::min(sub->nsegments, 200));
    for (int s = 0; s < n; s++) visit(sub->segments[s].first, sub->segments[s].last);
}

template <class Visit>
void subset_bases(const frame_t* f, Visit visit) {
    subset_segments(f, [&](int first, int last) {
        for (int k = first; k <= last; k++) visit(k);
    });
}

// Level 2 alone is not enough: without a selected subset the picks fall back to the branch of
// branch_stem.
bool subset_level(const frame_t* f) { return f->level == 2 && f->selected_subset(); }

void atom_point(Canvas& c, const float* p) {
    c.begin(prim::points);
    c.vertex3f(p[0], p[1], p[2]);
    c.end();
}

void nuc_atoms(const frame_t* f, Canvas& c, int n) {
    // The range test precedes the lookup, since callers pass segment and stem bounds through
    // unchecked.
    if (n < 1 || n > f->len || !nuc_in_frame(f, n)) return;
    const nuc_rec& nuc = f->nucs[n];
    if (!nuc.shown) return draw_bbAtom(f, c, n);
    const int count = std::max(0, std::min(nuc.atom_count, MAX_NUC_ATOMS));
    // Every atom carries its own name, in the default pick too, so that
    // the hit names the atom under the pointer.
    for (int a = 0; a < count; a++) {
        // The name packs nucleotide and atom: atom 7 of nucleotide 12 is 1207, which atom_label
        // splits again with / 100 and % 100. This holds only while atom indices stay below 100.
        c.load_name(static_cast<unsigned>(n * 100 + a));
        atom_point(c, nuc.atoms[a].pos);
    }
}

void nuc_marker(const frame_t* f, Canvas& c, int k) {
    if (k < 1 || k > f->len || !nuc_in_frame(f, k)) return;
    c.load_name(static_cast<unsigned>(k));
    draw_nuc_marker(f, c, k, 3, whitevec);
}

// The bonds k-(k+1) for first <= k < last, named k, between C1' atoms.
void named_bonds(const frame_t* f, Canvas& c, int first, int last) {
    // The upper bound is exclusive because bond k needs base k + 1: for first 5 and last 8 the
    // names are 5, 6 and 7. The test against len does the same at the end of the sequence.
    for (int k = std::max(first, 1); k < last && k < f->len; k++) {
        if (!nuc_in_frame(f, k + 1)) break;
        c.load_name(static_cast<unsigned>(k));
        line3(c, f->basepos(0, k), f->basepos(0, k + 1));
    }
}

// The picked end in the 2D window: its letter, and its number in the label
// strip at the bottom left (cleared at the first end).
void show_subset_end(const frame_t* f, Canvas& c, int base) {
    paint_letters(f, c, base, base, greenvec);
    if (!c.make_current()) return;
    // Drawing goes straight to the front buffer, so the number shows without a redraw of the
    // window. The back buffer is selected again after the flush, as later drawing through this
    // canvas would otherwise land on screen.
    c.draw_buffer(draw_buffer_kind::front);
    in_window_pixels(c, [&] {
        // npicks has already been advanced by record_base_pick, so 1 means the first end. The
        // black box wipes the numbers of the previous range.
        if (f->npicks == 1) {
            colour3(c, blackvec);
            c.begin(prim::quads);
            c.vertex2f(10, 10);
            c.vertex2f(100, 10);
            c.vertex2f(100, 20);
            c.vertex2f(10, 20);
            c.end();
        }
        colour3(c, greenvec);
        // The first end is written at x = 50 and the second at x = 90, so both stay readable side
        // by side.
        c.raster_pos2f(static_cast<float>(10 + 40 * f->npicks), 10);
        printString(c, std::to_string(base));
    });
    c.flush();
    c.draw_buffer(draw_buffer_kind::back);
}

// The 3D picks share this pass, so they all use the same projection and the stored model matrix;
// they differ only in the named items they draw.
selection_hits pass_3D(frame_t* f, Canvas& c, const std::function<void(Canvas&)>& items) {
    const view_volume volume = [f](unsigned w, unsigned h) { return ortho3D_matrix(f, w, h); };
    return selection_pass(c, volume, f->view3d.model, mx_2D, my_2D, items);
}

// Any spline_atom other than 0 or 1 selects the phosphorus.
int trace_role(const frame_t* f) { return f->spline_atom == 0 ? ROLE_C1 : f->spline_atom == 1 ? ROLE_C3 : ROLE_P; }

// atom_code_pos vets the code before it is used as an index. Exactly 8 name bytes are copied, with
// the ninth ending the string, so the stored name needs no terminator of its own.
bool atom_label(const frame_t* f, int code, int* n, char name[9]) {
    if (!atom_code_pos(f, code)) return false;
    *n = code / 100;
    std::memcpy(name, f->nucs[*n].atoms[code % 100].name, 8);
    name[8] = 0;
    return true;
}

}  // namespace

// The order settles which pick runs when several words are up at once, so moving a test changes
// behaviour.
pick_kind_3D choose_pick_3D(const frame_rec& f) {
    if (f.atom_pick) return pick_kind_3D::atom;
    if (f.hbond_pick) return pick_kind_3D::hbond;
    if (f.base_pick) return pick_kind_3D::base;
    if (f.bp_pick || f.stem_stack_pick || f.reg_stack_pick || f.hide_stem_pick || f.pk_stack_pick ||
        f.color_stem_pick || f.tbp_pick)
        return pick_kind_3D::pair;
    return pick_kind_3D::atom;
}

int model_2D_window(int window) { return press_in_model_A(window) ? 1 : 3; }

void pick_struct_3D(frame_t* f, Canvas& c) {
    if (!f || !f->has_3D) return;
    switch (choose_pick_3D(*f)) {
        case pick_kind_3D::atom: return pick_atom_3D(f, c);
        case pick_kind_3D::hbond: return pick_hbond_3D(f, c);
        case pick_kind_3D::base: return pick_base_3D(f, c);
        case pick_kind_3D::pair: return pick_cbond_3D(f, c);
    }
}

void draw_bbAtom(const frame_t* f, Canvas& c, int n) {
    if (!nuc_in_frame(f, n)) return;
    const int a = f->nucs[n].role[trace_role(f)];
    // A role entry outside the atom array means there is nothing to draw, and the nucleotide then
    // cannot be hit in this pass.
    if (a < 0 || a >= MAX_NUC_ATOMS) return;
    c.load_name(static_cast<unsigned>(n * 100 + a));
    atom_point(c, f->nucs[n].atoms[a].pos);
}

void draw_atoms_of_subset(const frame_t* f, Canvas& c) {
    subset_bases(f, [f, &c](int k) { nuc_atoms(f, c, k); });
}

void draw_atoms_of_stem(const frame_t* f, Canvas& c, int stem) {
    int first, last;
    stem_extent(f, stem, &first, &last);
    for (int k = first; k <= last; k++) nuc_atoms(f, c, k);
}

void draw_nuc_markers_of_subset(const frame_t* f, Canvas& c) {
    subset_bases(f, [f, &c](int k) { nuc_marker(f, c, k); });
}

void draw_nuc_markers_of_stem(const frame_t* f, Canvas& c, int stem) {
    int first, last;
    stem_extent(f, stem, &first, &last);
    std::fprintf(stderr, "k1=%d,k2=%d\n", first, last);
    for (int k = first; k <= last; k++) nuc_marker(f, c, k);
}

bool hbond_text(const frame_t* f, int donor, int acceptor, char* text, std::size_t size) {
    int n1, n2;
    char a1[9], a2[9];
    if (!atom_label(f, donor, &n1, a1) || !atom_label(f, acceptor, &n2, a2)) return false;
    std::snprintf(text, size, "%d:%s-%d:%s", n1, a1, n2, a2);
    return true;
}

bool atom_distance_text(const frame_t* f, int a, int b, char* text, std::size_t size) {
    int n1, n2;
    char a1[9], a2[9];
    if (!atom_label(f, a, &n1, a1) || !atom_label(f, b, &n2, a2)) return false;
    const float* p = atom_code_pos(f, a);
    const float* q = atom_code_pos(f, b);
    // The coordinate differences are widened to double before squaring and summing. Differences of
    // 3, 4 and 0 give 5.00.
    const double d = std::sqrt(double(p[0] - q[0]) * (p[0] - q[0]) + double(p[1] - q[1]) * (p[1] - q[1]) +
                               double(p[2] - q[2]) * (p[2] - q[2]));
    std::snprintf(text, size, "distance(%d:%s to %d:%s) = %6.2f", n1, a1, n2, a2, d);
    return true;
}

void pick_atom_3D(frame_t* f, Canvas& c) {
    std::fprintf(stderr, "atom picking\n");
    // Only these two modes need a pair of atoms; otherwise each press stands alone and just
    // identifies an atom.
    const bool pairing = f->hb_add_mode || f->aa_distance_pick;
    // After this line the count is 0 or 1, which keeps the store into picked_atom below within its
    // first two entries. A pairing mode keeps a 1, so the next hit completes the pair, while a
    // finished pair of 2 starts over.
    if (!pairing || f->natoms_picked > 1 || f->natoms_picked < 0) f->natoms_picked = 0;
    const selection_hits s = pass_3D(f, c, [f](Canvas& k) {
        if (subset_level(f)) draw_atoms_of_subset(f, k);
        else draw_atoms_of_stem(f, k, f->branch_stem);
    });
    // A miss leaves the atoms picked so far in place, so the first atom of a pair survives a press
    // on empty space.
    if (s.hits <= 0) return;
    f->last_atom = static_cast<int>(s.name);
    f->picked_atom[f->natoms_picked++] = f->last_atom;
    refresh_scene();
    if (f->natoms_picked == 2) {
        char text[96];
        // hb_add_mode is tested first, so with both modes up the pair becomes a pending bond and
        // no distance is shown.
        if (f->hb_add_mode) {
            // The pending list holds 50: a full list takes no more.
            if (f->npending_hbonds >= 0 && f->npending_hbonds < 50 &&
                hbond_text(f, f->picked_atom[0], f->picked_atom[1], text, sizeof text)) {
                hbond_rec& hb = f->pending_hbonds[f->npending_hbonds++];
                std::snprintf(hb.text, sizeof hb.text, "%s", text);
                hb.donor = f->picked_atom[0];
                hb.acceptor = f->picked_atom[1];
            }
        } else if (f->aa_distance_pick && atom_distance_text(f, f->picked_atom[0], f->picked_atom[1], text, sizeof text)) {
            confirm_msg(text);
        }
    }
    refresh_scene();
    // The identifying pick clears last_atom only after the redraws, which still see the atom; in a
    // pairing mode it stays set.
    if (!pairing) f->last_atom = 0;
}

void pick_hbond_3D(frame_t* f, Canvas& c) {
    const selection_hits s = pass_3D(f, c, [f](Canvas& k) {
        const int n = std::max(0, std::min(f->nhbonds, 100));
        for (int a = 0; a < n; a++) {
            // Bonds are named from 0, unlike bases and pairs, so 0 is a valid hit here and only
            // the hit count tells a miss.
            k.load_name(static_cast<unsigned>(a));
            line3(k, atom_code_pos(f, f->hbonds[a].donor), atom_code_pos(f, f->hbonds[a].acceptor));
        }
    });
    if (s.hits <= 0) return;
    // Without hb_delete_mode a hit changes no constraint and only redraws the scene.
    if (f->hb_delete_mode && s.name < 100) mark_hbond_void(f, static_cast<int>(s.name));
    refresh_scene();
}

void pick_base_3D(frame_t* f, Canvas& c) {
    start_base_pick(f);
    const bool subset = subset_level(f);
    const selection_hits s = pass_3D(f, c, [f, subset](Canvas& k) {
        if (subset) draw_nuc_markers_of_subset(f, k);
        else draw_nuc_markers_of_stem(f, k, f->branch_stem);
    });
    if (!subset) std::fprintf(stderr, "pm->picked_stem = %d\n", f->branch_stem);
    std::fprintf(stderr, "nhits = %d\n", s.hits);
    if (s.hits <= 0 || s.name < 1 || s.name > static_cast<unsigned>(f->len)) return;
    // The 3D table is passed explicitly; the shorter overload would use the table of the 2D picks.
    base_pick_hit(f, static_cast<int>(s.name), c.window(), base_pick_table_3D());
}

void pick_cbond_3D(frame_t* f, Canvas& c) {
    const selection_hits s = pass_3D(f, c, [f](Canvas& k) {
        pickable_pairs(f, [f, &k](int i, const pair_rec& p) {
            k.load_name(static_cast<unsigned>(i));
            line3(k, role_atom_pos(f, p.base5, ROLE_P), role_atom_pos(f, p.base3, ROLE_P));
        });
    });
    // Overlapping pair lines are ambiguous, so more than one hit is ignored, whereas the atom and
    // base picks accept any positive count.
    if (s.hits != 1) return;
    // The action receives the model's 2D window number instead of the window pressed in.
    picked_basepair_action(f, static_cast<int>(s.name), model_2D_window(c.window()));
}

void draw_obonds(const frame_t* f, Canvas& c) {
    int first, last;
    stem_extent(f, f->branch_stem, &first, &last);
    named_bonds(f, c, first, last);
}

void pick_subset3D(frame_t* f, Canvas& c) {
    if (!f || !f->has_3D) return;
    const selection_hits s = pass_3D(f, c, [f](Canvas& k) {
        if (subset_level(f)) subset_segments(f, [f, &k](int first, int last) { named_bonds(f, k, first, last); });
        else draw_obonds(f, k);
    });
    // Base len is rejected as well, since the last bond is named len - 1.
    if (s.hits != 1 || s.name < 1 || s.name >= static_cast<unsigned>(f->len)) return;
    const int base = static_cast<int>(s.name);
    // This must come before the display: it advances npicks, which show_subset_end reads to place
    // the number and the test below reads to detect the second end.
    record_base_pick(f, base);
    auto c2 = open_canvas(model_2D_window(c.window()));
    if (c2) show_subset_end(f, *c2, base);
    if (f->npicks == 2) {
        f->npicks = 0;
        // The ends may be picked in either order: 40 and then 25 gives the range 25 to 40.
        // Resetting npicks first makes the next press start a new range.
        const int lo = std::min(f->pick1, f->pick2), hi = std::max(f->pick1, f->pick2);
        // c2 may be null when the 2D window cannot be opened; the range is still recorded, only
        // its green letters are left out.
        if (c2) paint_letters(f, *c2, lo, hi, greenvec);
        append_picked_segment(f, lo, hi);
    }
    if (f->npicked_segments) refresh_picked_3D(c.window());
}
