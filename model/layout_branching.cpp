// Branching loops: every inner stem is first drawn in the standard frame,
// the loop circle is solved, and the circle is walked clockwise placing the
// unpaired bases and moving each inner stem onto its chord.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/layout_2d.h"
#include "model/layout_internal.h"
#include "model/ui_hooks.h"

using namespace layout_detail;

namespace {

// Text longer than the buffer is cut at 199 characters and still terminated, because snprintf is
// given the buffer's size.
std::string fmt(const char* f, int a) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// Turns an index into the stem's inner-stem list into the matching entry of pk_list, or -1 when
// that inner stem is not listed there. The scan stops at 20 entries even if npk is larger.
int pk_entry(const loop_param_rec& L, int place) {
    for (int j = 0; j < L.npk && j < 20; j++)
        if (L.pk_list[j].place == place) return j;
    return -1;
}

// An index outside the inner-stem list gives -1, so callers test for a negative result before
// using it as a stem number.
int incl_stem(const stem_t& S, int i) { return i >= 0 && i < S.nincl ? S.incl[i] : -1; }

// asin of a ratio that may lie a rounding error outside [-1, 1], or beyond it
// for a group shorter than a pair width.
float safe_asin(double r) {
    // A span of 8 against the pair width gives 10.86 / 8 = 1.36, which is cut to 1 and yields a
    // right angle. Without the clamp asin would return NaN and carry it into the rows.
    if (r > 1.0) r = 1.0;
    if (r < -1.0) r = -1.0;
    return static_cast<float>(std::asin(r));
}

// State of the clockwise walk round the loop circle: C is the centre, u the vector from C to the
// starting point and a the angle turned so far (it falls as the walk advances). A is the point
// where the next stem chord starts, c the last chain base passed, and k5 the next unread entry of
// spkcord.
struct walk_state {
    vec2f C, u, A;
    float a;
    int c;
    int k5;
};

// One pseudoknot-group chord of the walk.
int place_pk_group(frame_t* f, int s, const cord_rec& cord, walk_state& w) {
    // Draws a row of stacked stems, some of them pseudoknots, whose outer ends together span one
    // chord from w.A to B. The first stem fixes the helix axis, and each further stem is attached
    // behind the one before it.
    stem_t& S = f->stems[s];
    loop_param_rec& L = S.loop;
    const std::string bad = fmt("Bad branching loop: pseudoknot group in stem %d", s);
    if (w.k5 >= L.nspkcord || w.k5 >= 20) return layout_fail(bad);
    // One spkcord record is used up per group, so the records must stand in the same order as the
    // type 5 chords.
    const pk_cord_rec& K = L.spkcord[w.k5++];
    w.a -= K.angle;
    const vec2f B = w.C + rotate_vector(w.u, w.a);
    vec2f e;
    if (!unit_of(B - w.A, &e)) return layout_fail(bad);
    const int F = incl_stem(S, cord.stem_index);
    if (F < 0 || !stem_ok(f, K.s2)) return layout_fail(bad);
    const bool f_pk = f->stems[F].pk_partner != 0;
    const bool w_pk = f->stems[K.s2].pk_partner != 0;
    // Angle at which a chord of this length crosses a helix one pair wide: a span of 21.72 gives
    // asin(0.5) = 0.5236, or 30 degrees.
    const float tilt = K.len2D > MIN_LEN ? safe_asin(cb_eqlen / K.len2D) : 1.5708f;
    float phi;
    // phi turns the chord direction into the direction of the first stem's pair line. With two
    // plain ends the pair line stands square to the chord, so the helix axis runs along it. With
    // one pseudoknot end the chord is a diagonal: at a tilt of 30 degrees the pair line is 60
    // degrees off, and the chord's share along it, 21.72 * cos 60, is just one pair width.
    if (!f_pk && !w_pk) phi = 1.5708f;
    else if (f_pk && w_pk) phi = -1.5708f;
    else if (f_pk) phi = -1.5708f + tilt;
    else phi = 1.5708f - tilt;  // the mirror image of the case above

    const vec2f wv = rotate_vector(e, phi);
    const vec2f Bp = w.A + wv * cb_eqlen;
    vec2f v = rotate_vector(wv, -1.5708f);
    if (!relocate_stem_posns(f, F, w.A, Bp)) return 0;
    int placed = 1, entry, last = F;
    if (!f_pk) {
        // A plain first stem must be followed by a pseudoknot stem, which is stacked back to back
        // with it. Its two ends are given in swapped order, so that it grows along v while the
        // first stem grows the opposite way.
        entry = pk_entry(L, cord.stem_index + 1);
        if (entry < 0) return layout_fail("Error1 in radial_stem_positions");
        const int t2 = L.pk_list[entry].stem;
        if (!relocate_stem_posns(f, t2, Bp + v * xrob_eqlen, w.A + v * xrob_eqlen)) return 0;
        placed = 2;
        last = t2;
    } else {
        entry = pk_entry(L, cord.stem_index);
    }
    if (placed < cord.nelements) {
        // From here on the row continues through the pseudoknot partners: the outer pair of
        // partner R shows where the helix has got to, and R's stack_link is put a link length
        // beyond it. R already has its final place, because relocate_stem_posns moves a partner
        // along with its stem.
        for (; entry >= 0 && entry < L.npk && placed < cord.nelements; entry++, placed++) {
            const int q = L.pk_list[entry].stem;
            const int R = f->stems[q].pk_partner;
            if (R == 0 || f->stems[R].stack_link == 0) return layout_fail(bad);
            const vec2f P5 = get_xy(f, base5(f, f->stems[R].first_pair));
            const vec2f P3 = get_xy(f, base3(f, f->stems[R].first_pair));
            vec2f d;
            if (!unit_of(P3 - P5, &d)) return layout_fail(bad);
            v = rotate_vector(d, -1.5708f);
            last = f->stems[R].stack_link;
            if (!relocate_stem_posns(f, last, P3 + v * xrob_eqlen, P5 + v * xrob_eqlen)) return 0;
        }
    }
    // The walk resumes after the 3' base of the last stem placed, or of its partner when it has
    // one, since the partner's strand reaches further along the chain.
    const int lp = f->stems[last].pk_partner;
    w.c = base3(f, f->stems[lp ? lp : last].first_pair);
    return 1;
}

// Distance of p from the segment a-b.
float segment_distance(vec2f p, vec2f a, vec2f b) {
    const vec2f d = b - a, q = p - a;
    const float l2 = d.x * d.x + d.y * d.y;
    // A segment of no length gives t = 0, so the distance to its single point is returned instead
    // of a division by zero.
    float t = l2 > 0 ? (q.x * d.x + q.y * d.y) / l2 : 0.0f;
    t = t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
    return length(q - d * t);
}

// Least distance of the bases b1+1 .. b2-1 from the pair lines and the
// letters of the pseudoknot stems s and P (the parts of the drawing already
// placed beside the loop).
float loop_clearance(const frame_t* f, int s, int P, int b1, int b2) {
    // With no base between b1 and b2 this large start value is what comes back, and it reads as
    // fully clear.
    float least = 1e30f;
    for (const int t : {s, P}) {
        const stem_t& T = f->stems[t];
        for (int k = T.first_pair; k <= T.last_pair; k++) {
            const vec2f a = get_xy(f, base5(f, k)), b = get_xy(f, base3(f, k));
            for (int i = b1 + 1; i < b2; i++) {
                const vec2f p = get_xy(f, i);
                least = std::min({least, segment_distance(p, a, b), length(p - a), length(p - b)});
            }
        }
    }
    return least;
}

// The loop bases b1+1 .. b1+n-1 in equal steps on the line from b1 to b2.
void place_straight(frame_t* f, int b1, int b2, int n) {
    const vec2f x1 = get_xy(f, b1);
    vec2f e;
    if (!unit_of(get_xy(f, b2) - x1, &e)) return;
    // b1 and b2 keep their rows. With n = 4 and ends 20 apart the three bases land at 5, 10 and
    // 15.
    const float step = length(get_xy(f, b2) - x1) / n;
    for (int k = 1; k <= n - 1; k++) set_xy(f, b1 + k, x1 + e * (k * step));
}

// The straight loop of pseudoknot stem s runs across its partner's pairs
// when the partner continues the helix beside it. Its bases then go beside
// the partner's strand that starts next to b1, a strand step outside it, in
// equal steps from its inner towards its outer end (the last step, from
// there to b2, crosses the outer end).
void keep_off_pk_stems(frame_t* f, int s, int b1, int b2, int n) {
    const int P = f->stems[s].pk_partner;
    if (P <= 0 || !stem_ok(f, P) || b2 != b1 + n) return;
    const float straight = loop_clearance(f, s, P, b1, b2);
    // A line that already keeps a link length away from both stems is left as it is.
    if (straight >= xrob_eqlen) return;
    const stem_t& T = f->stems[P];
    const vec2f x1 = get_xy(f, b1);
    const vec2f inner[2] = {get_xy(f, base5(f, T.last_pair)), get_xy(f, base3(f, T.last_pair))};
    const vec2f outer[2] = {get_xy(f, base5(f, T.first_pair)), get_xy(f, base3(f, T.first_pair))};
    // The strand whose inner end lies nearer to b1 is the one to run beside, and out points away
    // from the opposite strand.
    const int side = length(inner[0] - x1) <= length(inner[1] - x1) ? 0 : 1;
    vec2f out;
    if (!unit_of(inner[side] - inner[1 - side], &out)) return;
    const vec2f from = inner[side] + out * ob_eqlen, to = outer[side] + out * ob_eqlen;
    // For n = 5 the bases take the fractions 0.2 to 0.8 of the way, so neither end point holds a
    // base.
    for (int k = 1; k < n; k++) set_xy(f, b1 + k, from + (to - from) * (float(k) / n));
    // The detour stays if it gains clearance. Otherwise the straight line is rebuilt exactly,
    // because the rows of b1 and b2 it depends on were not touched.
    if (loop_clearance(f, s, P, b1, b2) <= straight) place_straight(f, b1, b2, n);
}

}  // namespace

// Moves a finished stem, with everything enclosed by it, as one rigid body: its 5' base goes to A
// and its pair line turns towards B. The stem must still lie as drawn in the standard frame, with
// the pair line along +x, because the turn is measured from +x; a second move would add a second
// turn. B gives a direction and no length, so the 3' base stays a pair width from A.
int relocate_stem_posns(frame_t* f, int t, vec2f A, vec2f B) {
    if (!stem_ok(f, t) || t == 0) return layout_fail(fmt("2D layout: no stem %d to place", t));
    vec2f v;
    if (!unit_of(B - A, &v))
        return layout_fail(fmt("Bad branching loop: stem %d placed on a chord of no length", t));
    double cx = v.x;
    if (cx > 1.0) cx = 1.0;
    if (cx < -1.0) cx = -1.0;
    float theta = static_cast<float>(std::acos(cx));
    // acos gives 0 to pi and loses the sign, which v.y restores: for a chord pointing straight
    // down, acos(0) = 1.5708 becomes -1.5708.
    if (!(v.y > 0)) theta = -theta;

    const stem_t& T = f->stems[t];
    const int i5 = base5(f, T.first_pair);
    // A pseudoknot moves as a whole, so the range runs on to the partner's outer 3' base.
    const int i3 = T.pk_partner ? base3(f, f->stems[T.pk_partner].first_pair)
                                : base3(f, T.first_pair);
    if (!row_ok(f, i5) || !row_ok(f, i3) || i3 < i5)
        return layout_fail(fmt("2D layout: stem %d reaches outside the chain", t));
    // The shift is taken before the loop, which overwrites the row it is computed from.
    const vec2f d = get_xy(f, i5) - A;
    for (int i = i5; i <= i3; i++) set_xy(f, i, get_xy(f, i) - d);
    const double c = std::cos(theta), s = std::sin(theta);
    // The 5' base is the pivot and already sits on A, so the turn starts with the next row.
    for (int i = i5 + 1; i <= i3; i++) {
        const float x = f->xy[i][0] - A.x, y = f->xy[i][1] - A.y;
        f->xy[i][0] = static_cast<float>(A.x + (x * c - y * s));
        f->xy[i][1] = static_cast<float>(A.y + (x * s + y * c));
    }
    return 1;
}

int generate_std_stem_posns(frame_t* f, int s, int b1, int b2, vec2f dir, int mode) {
    (void)b1;
    (void)b2;
    stem_t& S = f->stems[s];
    const int P = S.pk_partner;
    int lo, hi;
    if (!P) {
        lo = 0;
        hi = S.nincl - 1;
        // In modes 1 and 2 the first or the last inner stem continues the closing helix. It is
        // drawn at its final place here and left out of the range lo..hi, so it is not drawn again
        // in the standard frame.
        if (mode == 1) {
            if (!do_stem_stacking(f, &S.loop, s, S.incl[0], 3, {}, nullptr, {}, dir, 0, 1))
                return 0;
            lo = 1;
        } else if (mode == 2) {
            if (!do_stem_stacking(f, &S.loop, s, S.incl[S.nincl - 1], 3, {}, nullptr, {}, dir, 0,
                                  2))
                return 0;
            hi = S.nincl - 2;
        }
    } else if (!S.pk_second) {
        if (S.stack_side == 1 && S.stack_link != 0 &&
            !do_stem_stacking(f, &S.loop, s, S.stack_link, 1, {}, nullptr, {}, dir, 1, 0))
            return 0;
        // The mutual links make actual_stacking_pair_type return 4 for this pair, which
        // correct_stem_stacking relies on later.
        S.stack_inner = P;
        f->stems[P].stack_inner = s;
        if (!do_stem_stacking(f, &S.loop, s, P, 4, {}, nullptr, {}, dir, 0, 0)) return 0;
        lo = 0;
        // The inner stems are shared out between the two pseudoknot stems. With pk_place 3 this
        // one draws 0 to 2, or 0 to 1 when the partner's stack_side is 1, as that neighbour is
        // drawn with the partner.
        hi = S.pk_place - (f->stems[P].stack_side == 1 ? 2 : 1);
    } else {
        if (S.stack_side == 1 && S.stack_link != 0 &&
            !do_stem_stacking(f, &S.loop, s, S.stack_link, 1, {}, nullptr, {}, dir, 1, 0))
            return 0;
        lo = S.pk_place + (f->stems[P].stack_side == 1 ? 2 : 1);
        hi = S.nincl - 1;
    }
    // An empty range (hi below lo) is normal and draws nothing.
    for (int k = lo; k <= hi; k++) {
        const int t = incl_stem(S, k);
        if (t < 0) return layout_fail(fmt("Bad branching loop: inner stems of stem %d", s));
        if (!stem_posns(f, t, std_b5pos, std_b3pos, std_ndir_vec, 0)) return 0;
    }
    return 1;
}

int radial_stem_posns(frame_t* f, int s, int b1, int b2, vec2f dir, int mode) {
    if (!get_cord_list(f, s, b1, b2, mode)) return 0;
    // This has to come before the circle is centred: in mode 1 b1, and in mode 2 b2, belongs to
    // the inner stem stacked on the closing helix and gets its row here.
    if (!generate_std_stem_posns(f, s, b1, b2, dir, mode)) return 0;
    const int r = get_bif_params(f, s, mode);
    if (r < 0) return 0;

    stem_t& S = f->stems[s];
    loop_param_rec& L = S.loop;
    if (S.pk_partner && L.straight) {
        const int n = L.nob + L.nrob;
        if (n <= 1) return 1;
        vec2f e;
        if (!unit_of(get_xy(f, b2) - get_xy(f, b1), &e))
            return layout_fail(fmt("Bad branching loop: straight loop of stem %d has no length", s));
        place_straight(f, b1, b2, n);
        keep_off_pk_stems(f, s, b1, b2, n);
        return 1;
    }

    // Distance from the centre to the closing chord. It turns negative once the closing angle
    // exceeds pi, which puts the centre on the other side of the chord.
    const float h = static_cast<float>(std::cos(L.close_angle / 2.0)) * L.radius;
    walk_state w{};
    if (s == 0) {
        // A half circle is centred on the origin with the chain ends a diameter apart; otherwise
        // the ends stand a pair width apart like a closing pair.
        const float half = r == 0 ? L.radius : cb_eqlen / 2;
        set_xy(f, b1, {half, 0.0f});
        set_xy(f, b2, {-half, 0.0f});
        w.C = r == 0 ? vec2f{0.0f, 0.0f} : midpoint(get_xy(f, b1), get_xy(f, b2)) + dir * h;
        w.u = get_xy(f, b1) - w.C;
    } else if (!S.pk_partner) {
        w.C = midpoint(get_xy(f, b1), get_xy(f, b2)) + dir * h;
        w.u = get_xy(f, b1) - w.C;
    } else {
        vec2f e;
        const vec2f c5 = get_xy(f, L.close_b5);
        if (!unit_of(get_xy(f, L.close_b3) - c5, &e))
            return layout_fail(fmt("Bad branching loop: closing chord of stem %d has no length", s));
        // The closing chord of a pseudoknot loop runs between close_b5 and close_b3, which need
        // not be b1 and b2, and the centre lies to the left of it.
        const vec2f M = c5 + e * (L.close_len * 0.5f);
        w.C = M + rotate_vector(e, 1.5708f) * h;
        w.u = c5 - w.C;
    }

    w.a = 0.0f;
    w.c = b1;
    w.k5 = 0;
    w.A = w.C + w.u;
    for (int j = 0; j < L.ncord && j < 30; j++) {
        const cord_rec& cord = L.cord[j];
        switch (cord.type) {
        case 0: {
            const int n = cord.nelements;
            // When a stem chord follows, the last step ends on that stem's 5' base. The point is
            // kept in w.A for the move of the stem instead of being written: with n = 3, two bases
            // are set and the third point is held.
            const bool hold = j + 1 < L.ncord && L.cord[j + 1].type != 0;
            for (int k = 0; k < n; k++) {
                if (k == n - 1 && j == L.ncord - 1) break;  // that step ends on b2
                w.a -= L.ob_angle;
                const vec2f P = w.C + rotate_vector(w.u, w.a);
                if (hold && k == n - 1) w.A = P;
                else set_xy(f, w.c + 1 + k, P);
            }
            w.c += n;
            break;
        }
        case 1: {
            const int t = incl_stem(S, cord.stem_index);
            if (t < 0) return layout_fail(fmt("Bad branching loop: inner stems of stem %d", s));
            w.a -= L.cb_angle;
            const vec2f B = w.C + rotate_vector(w.u, w.a);
            if (!relocate_stem_posns(f, t, w.A, B)) return 0;
            // The enclosed bases came along with the stem, so numbering goes on after its 3' base.
            w.c = base3(f, f->stems[t].first_pair);
            break;
        }
        case 4: {
            const int t1 = incl_stem(S, cord.stem_index), t2 = incl_stem(S, cord.stem_index + 1);
            if (t1 < 0 || t2 < 0)
                return layout_fail(fmt("Bad branching loop: inner stems of stem %d", s));
            // The angle is passed by address because the turn over the link is made inside
            // do_stem_stacking.
            if (!do_stem_stacking(f, &L, t1, t2, 1, w.C, &w.a, w.u, dir, 0, 0)) return 0;
            w.c = base3(f, f->stems[t2].first_pair);
            break;
        }
        case 5:
            if (!place_pk_group(f, s, cord, w)) return 0;
            break;
        default:
            return layout_fail(fmt("Bad branching loop: chords of stem %d", s));
        }
    }
    return 1;
}
