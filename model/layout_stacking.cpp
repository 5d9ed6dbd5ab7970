// Coaxial stacking in the 2D layout: stacked stems drawn as one continuous
// helix, and the unpaired bases between them re-drawn beside it.
#include <cstdio>
#include <string>

#include "model/layout_2d.h"
#include "model/layout_internal.h"
#include "model/ui_hooks.h"

using namespace layout_detail;

namespace {

// A format with a single number may be used as well; snprintf ignores the surplus argument.
std::string fmt(const char* f, int a, int b = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Innermost pair of stem s that is not a compaction pair, and how many were
// skipped to reach it.
int inner_real_pair(const frame_t* f, int s, int* skipped = nullptr) {
    // Steps outwards from the inner end but stops at first_pair, even if that pair is marked too.
    // With pairs 3 to 7 and 6 and 7 marked, it returns 5 and reports 2 skipped.
    const stem_t& S = f->stems[s];
    int k = S.last_pair, n = 0;
    while (k > S.first_pair && pair_ok(f, k) && f->pairs[k].compact == 1) {
        k--;
        n++;
    }
    if (skipped) *skipped = n;
    return k;
}

}  // namespace

int actual_stacking_pair_type(const frame_t* f, int a, int b) {
    if (a <= 0 || b <= 0 || a > f->nstems || b > f->nstems ||
        static_cast<size_t>(a) >= f->stems.size() || static_cast<size_t>(b) >= f->stems.size())
        return 0;
    const stem_t& A = f->stems[a];
    const stem_t& B = f->stems[b];
    // The links have to agree from both sides; a link that just one of the stems holds gives 0.
    if (A.stack_link == b && B.stack_link == a) return 1;
    if (A.stack_link == b && B.stack_inner == a) return 2;
    if (A.stack_inner == b && B.stack_link == a) return 3;
    if (A.stack_inner == b && B.stack_inner == a) return 4;
    return 0;
}

int do_stem_stacking(frame_t* f, loop_param_rec* loop, int s, int t, int kind, vec2f C, float* a,
                     vec2f u, vec2f dir, int standard, int side) {
    (void)loop;
    if (!stem_ok(f, s) || !stem_ok(f, t) || t == 0)
        return layout_fail(fmt("2D layout: stems %d and %d cannot stack", s, t));
    const stem_t& S = f->stems[s];
    const float step = S.ob_factor * ob_eqlen;
    switch (kind) {
    case 4: {
        const int k = inner_real_pair(f, s);
        const int i5 = base5(f, k), i3 = base3(f, k);
        int cnt = 0;
        inner_real_pair(f, t, &cnt);
        // Stem t is drawn from its inner end outwards, so its skipped pairs come first and are
        // pushed back over s. With two of them the start is -1 step, they fall on -1 and 0, and
        // the first real pair lands one step beyond s.
        const float off = (1 - cnt) * step;
        // The ends are swapped, since the 5' strand of t continues the line of the 3' strand of s.
        return stem_posns(f, t, get_xy(f, i3) + dir * off, get_xy(f, i5) + dir * off, dir, 1);
    }
    case 3: {
        // bifurcation_loop_posns turned the direction a quarter to face the loop, and this turns
        // it back to the axis of the closing helix.
        const vec2f w = rotate_vector(dir, side == 1 ? 1.5708f : -1.5708f);
        const int i = S.last_pair;
        return stem_posns(f, t, get_xy(f, base5(f, i)) + w * step, get_xy(f, base3(f, i)) + w * step,
                          w, 0);
    }
    case 1:
        if (standard) {
            // The first stem of a pseudoknot is drawn inwards, so its outer end lies against dir;
            // the second is drawn outwards and dir already points there.
            const vec2f v = dir * (S.pk_second ? 1.0f : -1.0f);
            const int i5 = base5(f, S.first_pair), i3 = base3(f, S.first_pair);
            return stem_posns(f, t, get_xy(f, i3) + v * step, get_xy(f, i5) + v * step, v, 0);
        } else {
            if (!a) return 0;
            // P and Q are the ends of the link on the circle. The angle is advanced between them
            // in the caller's variable, so its walk goes on from Q.
            const vec2f P = C + rotate_vector(u, *a);
            *a -= loop ? loop->rob_angle : 0.0f;
            const vec2f Q = C + rotate_vector(u, *a);
            vec2f d;
            if (!unit_of(P - Q, &d))
                return layout_fail(fmt("Bad branching loop: stems %d and %d on a link of no length",
                                       s, t));
            const vec2f w = rotate_vector(d, -1.5708f);
            const vec2f Pp = P + w * cb_eqlen;
            if (!relocate_stem_posns(f, s, P, Pp)) return 0;
            // Q serves for the direction alone. The two stems stand back to back: s grows away
            // from Q, and t, with swapped ends, grows the other way from one strand step further
            // on.
            const vec2f n = -d;
            return relocate_stem_posns(f, t, Pp + n * step, P + n * step);
        }
    default:
        return layout_fail(fmt("2D layout: stacking kind %d of stem %d", kind, s));
    }
}

// Draws the part of a pseudoknot gap that itself holds stems, by treating it as an ordinary loop
// of a temporary stem stored in the spare record after the last one. Each call overwrites that
// record.
int do_inner_loop(frame_t* f, int S_, int a, int b, vec2f w) {
    const int sp = f->nstems + 1;
    if (!stem_ok(f, sp) || !stem_ok(f, S_)) return layout_fail("2D layout: no spare stem record");
    const stem_t& S = f->stems[S_];
    stem_t X{};
    for (int k = S.pk_place + 1; k < S.nincl && k < 20; k++) X.incl[X.nincl++] = S.incl[k];
    // The pseudoknots among them keep their entries, at their new places.
    for (int j = 0; j < S.loop.npk && j < 20; j++) {
        // Places are counted anew from the first copied stem: with pk_place 1, old place 3 becomes
        // 1. Negative results belong to stems that were not copied.
        const int place = S.loop.pk_list[j].place - (S.pk_place + 1);
        if (place >= 0 && X.loop.npk < 20) X.loop.pk_list[X.loop.npk++] = {place, S.loop.pk_list[j].stem};
    }
    f->stems[sp] = X;
    return radial_stem_posns(f, sp, a, b, w, 0);
}

// Runs after the whole tree is placed, because it reads the final places of both stems. The test t
// > s makes each stacked couple come up once, from its lower number, which is why the last stem
// needs no turn of its own.
int correct_stem_stacking(frame_t* f) {
    for (int s = 1; s <= f->nstems - 1; s++) {
        for (int pass = 1; pass <= 2; pass++) {
            const stem_t& S = f->stems[s];
            int t, a, b, type;
            if (pass == 1) {
                t = S.stack_inner;
                if (!(t > s) || !stem_ok(f, t)) continue;
                type = actual_stacking_pair_type(f, s, t);
                const stem_t& T = f->stems[t];
                if (type == 3) {
                    // If t is the very next stem, the gap is on the 5' strand, between the two 5'
                    // bases. Otherwise t stacks at the far side of the loop and the gap is on the
                    // 3' strand.
                    if (t == s + 1) {
                        a = base5(f, S.last_pair);
                        b = base5(f, T.first_pair);
                    } else {
                        a = base3(f, T.first_pair);
                        b = base3(f, S.last_pair);
                    }
                } else if (type == 4) {
                    // The gap of a pseudoknot runs from the partner's innermost real 5' base to
                    // the innermost real 3' base of s.
                    a = base5(f, inner_real_pair(f, t));
                    b = base3(f, inner_real_pair(f, s));
                } else {
                    std::fputs("Error in 'correct_stem_stacking'", stderr);
                    continue;
                }
            } else {
                t = S.stack_link;
                if (!(t > s) || !stem_ok(f, t)) continue;
                a = base3(f, S.first_pair);
                b = base5(f, f->stems[t].first_pair);
                type = 1;
            }
            // Neighbours such as 12 and 13 leave 13 - 12 - 1 = 0 bases to redraw.
            if (b - a - 1 <= 0) continue;
            vec2f d;
            if (!unit_of(get_xy(f, b) - get_xy(f, a), &d))
                return layout_fail(fmt("2D layout: stacked stems %d and %d meet in one point", s, t));
            // The side to the left of the way from a to b, as the clockwise walks of
            // do_inner_strand and radial_stem_posns need it.
            const vec2f w = rotate_vector(d, 1.5708f);
            int ok;
            // Inner stems listed after pk_place lie inside this gap, so a plain arc would not do
            // and a loop circle is solved instead.
            if (type == 4 && S.pk_place != S.nincl - 1) ok = do_inner_loop(f, s, a, b, w);
            else ok = do_inner_strand(f, a, b, w);
            if (!ok) return 0;
        }
    }
    return 1;
}
