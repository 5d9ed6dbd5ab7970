// 2D selection passes: the letters' cells (the squares the letters fill,
// named by base number) or the pairs as full lines between their bases
// (named by index). Only a pass with exactly one hit counts.
#include "graphics/pick_2d.h"

#include <algorithm>

#include "graphics/draw_2d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/selection_pass.h"
#include "graphics/view_drags.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "model/frame.h"

namespace {

bool has_xy(const frame_t* f, int i) { return i >= 0 && static_cast<std::size_t>(i) < f->xy.size(); }

void base_letters(const frame_t* f, Canvas& c) {
    charsize();
    // Bases count from 1, so slot 0 of xy is skipped and its last usable index is size minus one.
    // With len 76 but xy of size 70 the loop ends at base 69; an empty xy gives -1 and names
    // nothing.
    const int last = std::min({f->len, static_cast<int>(f->sequence.size()), static_cast<int>(f->xy.size()) - 1});
    for (int i = 1; i <= last; i++) {
        c.load_name(static_cast<unsigned>(i));
        letter_cell(c, f->xy[i][0], f->xy[i][1]);
    }
}

void pair_line(const frame_t* f, Canvas& c, const pair_rec& p) {
    if (!has_xy(f, p.base5) || !has_xy(f, p.base3)) return;
    c.begin(prim::lines);
    c.vertex2f(f->xy[p.base5][0], f->xy[p.base5][1]);
    c.vertex2f(f->xy[p.base3][0], f->xy[p.base3][1]);
    c.end();
}

void pair_lines(const frame_t* f, Canvas& c) {
    pickable_pairs(f, [f, &c](int k, const pair_rec& p) {
        c.load_name(static_cast<unsigned>(k));
        pair_line(f, c, p);
    });
}

}  // namespace

void pick2D(frame_t* f, Canvas& c) {
    if (!f || !f->has_2D) return;
    // A base pick wins when both kinds are armed, and its branch returns before the pair pass can
    // run.
    const bool base = f->base_pick != 0;
    if (!base && !pair_pick_armed(*f)) return;
    if (!c.make_current()) return;
    const view_volume volume = [f](unsigned w, unsigned h) { return ortho2D_matrix(f, w, h); };
    if (base) {
        start_base_pick(f);
        const selection_hits s =
            selection_pass(c, volume, f->view2d.model, mx_2D, my_2D, [f](Canvas& k) { base_letters(f, k); });
        // The name is also checked against 1..len, because base_pick_hit stores it as a base
        // number unchecked. No hit or several overlapping cells count as a miss.
        if (s.hits == 1 && s.name >= 1 && s.name <= static_cast<unsigned>(f->len)) {
            base_pick_hit(f, static_cast<int>(s.name), c.window());
        } else {
            base_pick_miss(f);
        }
        return;
    }
    const selection_hits s =
        selection_pass(c, volume, f->view2d.model, mx_2D, my_2D, [f](Canvas& k) { pair_lines(f, k); });
    // The name is the index pickable_pairs handed out in this same pass, so it indexes tpairs
    // while tbp_pick is up and pairs otherwise.
    if (s.hits == 1) picked_basepair_action(f, static_cast<int>(s.name), c.window());
    else pair_pick_miss(f);
}

int drawpix(frame_t* f, Canvas& c, int mode) {
    if (mode == 0) {
        pick2D(f, c);
        return 1;
    }
    // The const cast selects the drawing overload; without it this call would resolve to this
    // function again and recurse without end.
    return drawpix(static_cast<const frame_t*>(f), c, mode);
}

void pick_in_window(int window, frame_t* f) {
    if (!f) return;
    auto c = open_canvas(window);
    if (!c) return;
    if (picks_in_2D(window)) drawpix(f, *c, 0);
    else draw_struct(f, *c, 0);
}
