// The 3D drawing entry of a frame with every step in its order, and the
// superposed A+B and tecto pictures built on it.
#include "graphics/views_3d.h"

#include "graphics/draw_2d.h"
#include "graphics/draw_3d.h"
#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/pick_3d.h"
#include "graphics/views.h"
#include "graphics/views_joint.h"
#include "model/frame.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"

// Draws one frame's 3D model under matrices that are already loaded, and builds the two
// shared-window pictures from repeated calls of that drawing. draw_struct sends mode 1 to the
// isolated-subset view or to the chain view, and any other mode to the pick hook. The scene
// functions set the viewport and projection, load a model matrix before each frame, and swap
// buffers once after the last one. For that reason draw_struct never swaps, and it clears only for
// the frame that opens a picture.
std::function<void(frame_t*, Canvas&)> pick_struct3D = pick_struct_3D;

namespace {

void subset_view(const frame_t* f, Canvas& c) {
    display_obonds_of_subset(f, c);
    display_cbonds_of_subset(f, c);
    display_tcbonds_of_subset(f, c);
    color_picked_tcbonds_of_subset(f, c);
    color_refine_segments(f, c);
    if (f->last_atom) color_picked_atoms(f, c);
    if (f->rot_seg_mode && protseg_global) draw_rot_segment_axes(f, c);
}

// The drawn range: the whole chain, or the branch of branch_stem with its
// pseudoknot partner's strand.
void drawn_range(const frame_t* f, int* first, int* last) {
    *first = 0;
    *last = f->len + 1;
    // A branch stem of 0, or one outside the stem table, keeps the whole range, which reaches one
    // past nucleotides 1..len at both ends.
    const int s = f->branch_stem;
    if (s <= 0 || s > f->nstems || static_cast<size_t>(s) >= f->stems.size()) return;
    // Gives null for an index outside the pair table, so a stem without a usable first pair also
    // keeps the whole chain.
    auto pair = [f](int k) { return k >= 0 && static_cast<size_t>(k) < f->pairs.size() ? &f->pairs[k] : nullptr; };
    const stem_t& st = f->stems[s];
    const pair_rec* p = pair(st.first_pair);
    if (!p) return;
    *first = p->base5;
    *last = p->base3;
    const int partner = st.pk_partner;
    // Only the stem not marked pk_second stretches the range. If its first pair is 10-40 and the
    // partner's first pair is 25-60, the range becomes 10..60; the start stays at 10.
    if (partner && !st.pk_second && partner <= f->nstems && static_cast<size_t>(partner) < f->stems.size()) {
        if (const pair_rec* q = pair(f->stems[partner].first_pair)) *last = q->base3;
    }
}

void chain_view(const frame_t* f, Canvas& c) {
    // This case returns before the range is worked out, so no stems, bonds or highlights of the
    // rest of the chain appear.
    if (f->rot_base_active && f->isolate_context) {
        // The rotation base with only its context's backbone.
        display_obonds(f, c, f->rot_base_first, f->rot_base_last);
        draw_base_rot_context(f, c);
        return;
    }
    int first, last;
    drawn_range(f, &first, &last);
    c.line_width(2);
    colour3(c, whitevec);
    // An isolated subset has already gone to subset_view, so a subset seen here replaces only the
    // backbone; the bonds below still follow the drawn range.
    if (f->level == 2 && f->selected_subset()) display_obonds_of_subset(f, c);
    else display_obonds_of_stem(f, c, f->branch_stem);
    if (f->show_cbonds) color_stem(f, c, f->branch_stem, 255);
    if (!f->hide_tcbonds) draw_tcbonds(f, c, first, last);
    // The colour is canvas state and the calls above may have left another one, so white is set
    // again.
    colour3(c, whitevec);
    if (f->helixfill) render_stem(f, c, f->branch_stem);
    if (f->stem_group_mode && f->stem_group.count > 0) draw_stem_group_axes(f, c);
    if (f->seg_group_mode && f->seg_group.count > 0) draw_seg_group_axes(f, c);
    if (f->rot_seg_mode && protseg_global) draw_rot_segment_axes(f, c);
    if (box_overlay_shown(box_overlay::pknot_axes)) draw_pseudoknot_rot_axes(f, c);
    color_refine_segments(f, c);
    color_refine_loops(f, c);
    color_segments(f, c);
    color_bg_segments(f, c);
    if (f->rot_seg_mode) color_rot_segments(f, c);
    if (f->seg_group_mode) color_seg_group(f, c);
    if (f->align_kind == 1 && f->align_seg_set == 1) color_align_segment(f, c);
    if (f->bb_distance_pick && f->npicks == 2) color_bb_distance_pair(f, c);
    if (f->branch_pick && !f->branch_isolate) color_picked_branch(f, c);
    if (f->base_pick && f->last_base) color_picked_bases(f, c);
    color_picked_basepairs(f, c);
    color_picked_tbasepairs(f, c);
    if (f->npending_pairs) color_picked_for_addition_basepairs(f, c);
    if (f->npending_tpairs) color_picked_for_addition_tbasepairs(f, c);
    color_picked_for_stacking_stems(f, c);
    color_picked_for_stacking_regs(f, c);
    if (f->bb_dihedral_pick && f->last_base) {
        draw_nuc(f, c, f->last_base);
        draw_torsion_angles(c);
        // The bond runs to the next nucleotide, so the last one is drawn alone: with len 76,
        // picking 75 draws 75, 76 and their bond, picking 76 draws only 76.
        if (f->last_base < f->len) {
            draw_nuc(f, c, f->last_base + 1);
            draw_ppbond(f, c, f->last_base);
        }
    }
    if (f->show_hbonds) draw_hbonds(f, c);
    if (f->last_atom) color_picked_atoms(f, c);
    if (f->npending_hbonds) color_picked_for_addition_hbonds(f, c);
    if (f->hbond_pick && f->hb_delete_mode) color_picked_for_deletion_hbonds(f, c);
    if (f->dhc_mode5 && f->dhc_mode6 && f->browse_index) draw_browse_dhc_value(f, c);
    draw_nuc_display_list(f, c);
    if (f->dhc_render) render_dhc_list(f, c);
    // Reached only without isolate_context, so here the context is added to the full chain.
    if (f->rot_base_active) draw_base_rot_context(f, c);
}

}  // namespace

int draw_struct(frame_t* f, Canvas& c, int mode) {
    if (!f || !c.make_current()) return 1;
    c.render_mode(render_kind::render);
    // With three monomers in the tecto window, monomer 1 clears and 2 and 3 are drawn into the
    // same picture. A pick never clears, so it leaves the shown picture alone.
    if (mode == 1 && AB_test(c.window(), f) && CDEF_test(c.window(), f)) {
        c.clear_color(0, 0, 0, 0);
        c.clear(true, false);
        c.flush();
    }
    c.line_stipple(1, 0xF0FF);
    if (mode != 1) {
        hooks::call(pick_struct3D, f, c);
        return 1;
    }
    begin_3D_drawing();
    const subset_rec* sub = f->selected_subset();
    if (sub && sub->isolated) subset_view(f, c);
    else chain_view(f, c);
    return 1;
}

void view_scene3DAB(Canvas& c, char) {
    frame_t* a = current_frame(0);
    frame_t* b = current_frame(1);
    // Both models are needed: if one is missing, nothing is drawn or swapped and the window keeps
    // its last picture.
    if (!a || !b || !a->has_3D || !b->has_3D || !c.make_current()) return;
    float p[3];
    ab_view_centre(a, p);
    // setviewport changes the viewport, so it is saved here and restored after the swap; this push
    // must stay paired with the pop at the end.
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    setiris3D(c, a, w, h);
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    float m[16];
    ab_model_matrix(a, a, p, m);
    c.load_matrix(m);
    draw_struct(a, c, 1);
    // A base-pair-aligned B moves with A's user translation.
    if (a->align_kind != 3) ab_model_matrix(b, a, p, m);
    // Drawing A may have left another matrix mode. The load then replaces A's matrix instead of
    // multiplying onto it.
    c.matrix_mode(matrix_kind::modelview);
    c.load_matrix(m);
    draw_struct(b, c, 1);
    c.matrix_mode(matrix_kind::modelview);
    c.pop_matrix();
    c.swap_buffers();
    c.pop_attrib();
}

void view_scene3DCDEF(Canvas& c, char) {
    const int count = tecto_monomer_count();
    if (count == 0 || !c.make_current()) return;
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    // The centre comes first: the fit measures its radius from com_all, and the model matrix reads
    // both results.
    new_get_com_all();
    // The fit takes the size of the full-screen area while it is shown.
    unsigned fw = w, fh = h;
    // Without such an area, the fit keeps the size of the canvas being drawn.
    if (auto fit = open_canvas(whole_screen_flag ? full_screen_twin(6) : 6)) {
        fw = fit->width();
        fh = fit->height();
    }
    rescale3DTECTO(fw, fh);
    // Monomer 1 supplies the zoom and depth settings of the projection for the whole assembly.
    setiris3D(c, &Model[2][1], w, h);
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    float m[16];
    tecto_model_matrix(m);
    // Every monomer gets the same matrix, so their relative placement comes from their coordinates
    // alone. It is reloaded each time so that nothing a drawing does to the matrix carries over.
    for (int i = 1; i <= count; i++) {
        c.matrix_mode(matrix_kind::modelview);
        c.load_matrix(m);
        draw_struct(&Model[2][i], c, 1);
    }
    c.matrix_mode(matrix_kind::modelview);
    c.pop_matrix();
    c.swap_buffers();
    c.pop_attrib();
}
