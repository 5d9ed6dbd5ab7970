// The stem and region actions of the pair-pick table.
#include "graphics/pair_pick_actions.h"

#include <algorithm>
#include <iterator>

#include "graphics/draw_2d.h"
#include "graphics/graphics_modes.h"
#include "graphics/pick_news.h"
#include "graphics/views.h"
#include "model/stem_stacking.h"
#include "model/ui_hooks.h"
#include "modelling/centre_of_mass.h"

namespace {

// Carries out a click on a pair in one of several pick modes: an action takes the frame, the
// window and the pick, changes the frame's state, and usually redraws or reports to the boxes.
// Stem and region stacking share collect, which needs two clicks per pair and keeps the half-made
// pair in the frame between calls. stem_at gives null for a number outside 1..nstems or beyond the
// stored list, and actions that change a stem's record go through it.
stem_t* stem_at(frame_t* f, int s) {
    return s >= 1 && s <= f->nstems && static_cast<std::size_t>(s) < f->stems.size() ? &f->stems[s] : nullptr;
}

// The present colour is copied to color_saved first, because the writes below replace it.
void paint_green(stem_t* s) {
    std::copy(s->color, s->color + 3, s->color_saved);
    s->color[0].value = 0;
    s->color[1].value = 255;
    s->color[2].value = 0;
}

void refresh_model_views(int window) {
    refresh_picked_3D(window);
    refresh_picked_2D(window);
}

// One item of a stacking pair collected: first or second by the pick
// state; at the second the pair goes to the pending list of 50 (a full list
// takes no more).
void collect(std::int32_t* state, std::int32_t* first, std::int32_t* second, std::int32_t item,
             stack_pair_rec* list, std::int32_t* count) {
    if (*state == 0) *first = item;
    else *second = item;
    // The state counts the items held. The first click leaves it at 1 and returns; the second
    // makes it 2, which completes the pair and starts again from 0.
    if (++*state < 2) return;
    *state = 0;
    // A negative count would index before the list, so it restarts at 0.
    if (*count < 0) *count = 0;
    if (*count < 50) list[(*count)++] = {*first, *second};
}

}  // namespace

void color_stem_action(frame_t* f, int window, const pair_pick& p) {
    stem_t* s = stem_at(f, p.stem);
    if (!s) return;
    if (auto c = open_canvas(window)) paint_stem(f, *c, p.stem, greenvec);
    report_pick({pick_news::stem_colour, f, p.stem});
}

void hide_stem_action(frame_t* f, int, const pair_pick& p) {
    stem_t* s = stem_at(f, p.stem);
    if (!s) return;
    s->hidden = !s->hidden;
    // Finds the first pair not marked compact: with pairs 5 to 9 and 5 and 6 compact, k ends at 7.
    // If all are compact, the last pair serves.
    int k = s->first_pair;
    const int last = std::min(s->last_pair, static_cast<int>(f->pairs.size()) - 1);
    while (k >= 0 && k < last && f->pairs[k].compact == 1) k++;
    if (k >= 0 && k <= last) {
        const int a = f->pairs[k].base5, b = f->pairs[k].base3;
        if (a >= 0 && static_cast<std::size_t>(a) < f->nucs.size()) {
            // These fields let the backbone overlays jump from a to b while the stem is hidden;
            // zeros remove the jump when it is shown again.
            f->nucs[a].hidden_first = static_cast<std::int16_t>(s->hidden ? a : 0);
            f->nucs[a].hidden_last = static_cast<std::int16_t>(s->hidden ? b : 0);
        }
        set_tbasepair_noshow(f, a, b, s->hidden ? 1 : 0);
    }
    if (f->has_3D) center_of_mass(f, f->branch_stem);
    refresh_scene();
}

void stem_stack_action(frame_t* f, int, const pair_pick& p) {
    collect(&f->stem_pick_state, &f->stack_stem1, &f->picked_stem, p.stem, f->pending_stem_stack,
            &f->npending_stem_stack);
    refresh_scene();
}

void stem_length_action(frame_t* f, int, const pair_pick& p) {
    f->stem_length_stem = p.stem;
    // Drops a stacking pair that was only half collected. Stem 0 clears the choice without a
    // report.
    f->stem_pick_state = 0;
    if (p.stem) report_pick({pick_news::stem_length_stem, f});
    refresh_scene();
}

void pk_stack_action(frame_t* f, int window, const pair_pick& p) {
    stem_t* s = stem_at(f, p.stem);
    stem_t* partner = s ? stem_at(f, s->pk_partner) : nullptr;
    if (partner) {
        // The stem marked pk_second always ends up as picked_stem, whichever was clicked. For
        // stems 3 and 7 with 7 marked, either click gives stack_stem1 = 3 and picked_stem = 7.
        if (!s->pk_second) {
            f->stack_stem1 = p.stem;
            f->picked_stem = s->pk_partner;
        } else {
            f->stack_stem1 = s->pk_partner;
            f->picked_stem = p.stem;
        }
        stem_t* turned = stem_at(f, f->picked_stem);
        paint_green(turned);
        refresh_model_views(window);
        report_pick({pick_news::pknot_stem, f, f->picked_stem});
    }
    // One click ends this mode, even when the stem has no partner.
    f->pk_stack_pick = 0;
}

void stem_group_action(frame_t* f, int window, const pair_pick& p) {
    f->stem_pick_state = 0;
    stem_t* s = stem_at(f, p.stem);
    if (!s) return;
    // A stem joins only once, and only if it has a pseudoknot partner or its nincl is 0.
    if (!stem_group_member_test(f, p.stem) && (s->pk_partner || s->nincl == 0)) {
        stem_group_rec& g = f->stem_group;
        // The group holds 20 stems; a full group takes no more.
        if (g.count >= 0 && g.count < static_cast<int>(std::size(g.stem))) {
            g.stem[g.count++] = p.stem;
            paint_green(s);
        }
    }
    refresh_model_views(window);
    report_pick({pick_news::stem_group, f});
}

void reg_stack_action(frame_t* f, int, const pair_pick& p) {
    // A pair in no region is refused at once: a missing region is never
    // collected.
    if (!region_of(f, p.region)) {
        confirm_msg("Not a valid region pair.");
        return;
    }
    collect(&f->reg_pick_state, &f->stack_reg1, &f->stack_reg2, p.region, f->pending_reg_stack,
            &f->npending_reg_stack);
    refresh_scene();
}
