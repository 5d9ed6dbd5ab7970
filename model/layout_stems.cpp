// 2D layout driver: helical regions, interior loops and bulges, hairpins and
// the entry into branching loops, walked recursively from stem 0.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/layout_2d.h"
#include "model/layout_internal.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"

using namespace layout_detail;

// relocate_stem_posns measures its turn from +x, so the pair line from std_b5pos to std_b3pos must
// stay on that axis.
const vec2f std_b5pos = {0.0f, 0.0f};
const vec2f std_b3pos = {cb_eqlen, 0.0f};
const vec2f std_ndir_vec = {0.0f, 1.0f};
const vec2f std_cord_vec = {1.0f, 0.0f};

namespace layout_detail {
// Stays set once raised. A bad index reads as row or base 0 and the walk goes on, so the fault
// surfaces at the end of layout_2D.
bool index_fault = false;
bool messages_held = false;
std::string held_message;

// The fixed result 0 lets a caller report and fail in one return statement.
int layout_fail(const std::string& text) {
    if (messages_held) held_message = text;
    else confirm_msg(text);
    return 0;
}
}  // namespace layout_detail

void hold_layout_messages(bool hold) {
    messages_held = hold;
    // Releasing the hold clears the text too, so it has to be read before
    // hold_layout_messages(false).
    held_message.clear();
}

// The reference is to the live string, which the next held failure or change of hold alters.
const std::string& held_layout_message() { return held_message; }

namespace {

// Scratch circle of the interior loops; only nob, ncb, nrob and close_len
// are set in it.
loop_param_rec bif_loop_params;

// Newton passes allowed to the arc and hairpin solvers (they converge in
// well under ten for any loop that can close).
constexpr int MAX_NEWTON_PASSES = 200;

// Recursion guard: a stem tree is never deeper than its number of stems,
// and no stem is laid out more than a few times in one run.
int layout_depth = 0;
// Counts stem_posns calls since the outermost one; it catches links that revisit stems without
// going deep.
long layout_calls = 0;

std::string fmt(const char* f, int a, int b = 0, int c = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// Solves the circle of an interior loop of nob strand steps closed by two
// pairs. The general fit comes first; should it fail, the same circle is
// found by the two-kind solver.
int interior_circle(frame_t* f, int nob, int pair, float* R, float* cbA, float* obA) {
    // The scratch record is shared and refilled per call. One pair is the ncb chord and the other
    // is the closing chord of length close_len.
    loop_param_rec& L = bif_loop_params;
    L.nob = nob;
    L.ncb = 1;
    L.nrob = 0;
    L.close_len = cb_eqlen;
    // A fit reported as solved is still refused when its radius is unusable, and the second solver
    // gets its turn.
    if (bif_params(&L) && std::isfinite(L.radius) && L.radius > MIN_LEN) {
        *R = L.radius;
        *cbA = L.cb_angle;
        *obA = L.ob_angle;
        return 1;
    }
    // Here both pairs count as chords, hence 2: with three strand steps on one side and two on the
    // other, the polygon has 2 pair and 5 strand chords.
    if (obif_params(2, nob, cbA, obA, R)) return 1;
    return layout_fail(fmt("Bad interior loop: bif_params,pair %d-%d", base5(f, pair),
                           base3(f, pair)));
}

}  // namespace

void rotate_vector(const float* v, float angle, float* out) {
    const double a = static_cast<float>(angle);
    const double c = std::cos(a), s = std::sin(a);
    // Both components are read before the output is written, so out may be the same array as v.
    const float x = v[0], y = v[1];
    out[0] = static_cast<float>(x * c - y * s);
    out[1] = static_cast<float>(x * s + y * c);
}

vec2f rotate_vector(vec2f v, float angle) {
    float in[2] = {v.x, v.y}, out[2];
    rotate_vector(in, angle, out);
    return {out[0], out[1]};
}

// Places pairs from the outer end inwards, the third one 2 * 5.57 = 11.14 from the start at factor
// 1. The block b is left unchanged, and the next interior loop starts from the rows of the
// region's last pair.
void region_posns_up(frame_t* f, int r, const std::vector<region_rec>& regions, dir_block& b,
                     float ob_factor) {
    const float step = ob_factor * ob_eqlen;
    int n = 0;
    for (int k = regions[r].first_pair; k <= regions[r].last_pair; k++, n++) {
        set_xy(f, base5(f, k), b.p5 + b.dir * (n * step));
        set_xy(f, base3(f, k), b.p3 + b.dir * (n * step));
    }
}

// The same ladder started from the inner end, with the pairs taken in falling order.
void region_posns_down(frame_t* f, int r, const std::vector<region_rec>& regions, dir_block& b,
                       float ob_factor) {
    const float step = ob_factor * ob_eqlen;
    int n = 0;
    for (int k = regions[r].last_pair; k >= regions[r].first_pair; k--, n++) {
        set_xy(f, base5(f, k), b.p5 + b.dir * (n * step));
        set_xy(f, base3(f, k), b.p3 + b.dir * (n * step));
    }
}

int xinner_loop_posns_up(frame_t* f, int r, const std::vector<region_rec>& regions, dir_block& b,
                         float ob_factor) {
    const int L = regions[r].last_pair, F = regions[r + 1].first_pair;
    const float step = ob_factor * ob_eqlen;
    // The helix runs straight on past the bulge: the next pair sits one step further, as if
    // nothing lay between, and b.dir stays the same.
    b.p5 = get_xy(f, base5(f, L)) + b.dir * step;
    b.p3 = get_xy(f, base3(f, L)) + b.dir * step;
    // Both pairs need their rows before the arc is drawn, because do_inner_strand reads its two
    // end bases. region_posns_up writes the same places again afterwards.
    set_xy(f, base5(f, F), b.p5);
    set_xy(f, base3(f, F), b.p3);
    // In the upward walk the 5' strand lies to the left of the direction, so its bases bulge left
    // and those of the 3' strand bulge right.
    if (base5(f, F) - base5(f, L) - 1 != 0 &&
        !do_inner_strand(f, base5(f, L), base5(f, F), rotate_vector(b.dir, 1.5708f)))
        return 0;
    if (base3(f, L) - base3(f, F) - 1 != 0 &&
        !do_inner_strand(f, base3(f, F), base3(f, L), rotate_vector(b.dir, -1.5708f)))
        return 0;
    return 1;
}

int xinner_loop_posns_down(frame_t* f, int r, const std::vector<region_rec>& regions,
                           dir_block& b, float ob_factor) {
    const int Fi = regions[r].first_pair, Lo = regions[r - 1].last_pair;
    const float step = ob_factor * ob_eqlen;
    b.p5 = get_xy(f, base5(f, Fi)) + b.dir * step;
    b.p3 = get_xy(f, base3(f, Fi)) + b.dir * step;
    set_xy(f, base5(f, Lo), b.p5);
    set_xy(f, base3(f, Lo), b.p3);
    // Walking outwards, the 5' strand is on the right, so the bulge directions are the reverse of
    // the upward case.
    if (base5(f, Fi) - base5(f, Lo) - 1 != 0 &&
        !do_inner_strand(f, base5(f, Lo), base5(f, Fi), rotate_vector(b.dir, -1.5708f)))
        return 0;
    if (base3(f, Lo) - base3(f, Fi) - 1 != 0 &&
        !do_inner_strand(f, base3(f, Fi), base3(f, Lo), rotate_vector(b.dir, 1.5708f)))
        return 0;
    return 1;
}

int inner_loop_posns_up(frame_t* f, int r, const std::vector<region_rec>& regions, dir_block& b,
                        float ob_factor) {
    const int L = regions[r].last_pair, F = regions[r + 1].first_pair;
    // Strand steps on the two sides, one more than the unpaired bases there: two bases on the 5'
    // side and none on the 3' side give m = 3 and q = 1.
    const int m = base5(f, F) - base5(f, L), q = base3(f, L) - base3(f, F);
    // A side without unpaired bases makes this a bulge, but it is drawn straight just when the
    // region is marked as stacked on the next one; otherwise it bends round a circle.
    if ((m == 1 || q == 1) && regions[r].stacked_next)
        return xinner_loop_posns_up(f, r, regions, b, ob_factor);

    float R, cbA, obA;
    if (!interior_circle(f, m + q, L, &R, &cbA, &obA)) return 0;
    const vec2f x5 = get_xy(f, base5(f, L)), x3 = get_xy(f, base3(f, L));
    const float h = static_cast<float>(std::cos(cbA / 2.0)) * R;
    const vec2f C = midpoint(x5, x3) + b.dir * h;
    // From the 5' base the walk goes clockwise: m - 1 bases, the next region's pair, then q - 1
    // bases. The final strand step ends on the 3' base already placed, so it is not drawn.
    const vec2f u = x5 - C;
    float a = 0.0f;
    for (int k = 0; k <= m - 2; k++) {
        a -= obA;
        set_xy(f, base5(f, L) + 1 + k, C + rotate_vector(u, a));
    }
    a -= obA;
    b.p5 = C + rotate_vector(u, a);
    // Halfway across the next pair the radius points straight out of the circle, and that is the
    // new helix direction. The turned u has length R, so 1 / R makes it a unit vector.
    a -= cbA / 2;
    b.dir = rotate_vector(u, a) * (1.0f / R);
    a -= cbA / 2;
    b.p3 = C + rotate_vector(u, a);
    for (int k = 0; k <= q - 2; k++) {
        a -= obA;
        // On the 3' side the chain numbers rise from the new pair back towards the old one, so
        // they count up from base3 of the next region.
        set_xy(f, base3(f, F) + 1 + k, C + rotate_vector(u, a));
    }
    return 1;
}

int inner_loop_posns_down(frame_t* f, int r, const std::vector<region_rec>& regions,
                          dir_block& b, float ob_factor) {
    const int Fi = regions[r].first_pair, Lo = regions[r - 1].last_pair;
    const int m = base5(f, Fi) - base5(f, Lo), q = base3(f, Lo) - base3(f, Fi);
    if ((m == 1 || q == 1) && regions[r].stacked_prev)
        return xinner_loop_posns_down(f, r, regions, b, ob_factor);

    float R, cbA, obA;
    if (!interior_circle(f, m + q, Fi, &R, &cbA, &obA)) return 0;
    const vec2f x5 = get_xy(f, base5(f, Fi)), x3 = get_xy(f, base3(f, Fi));
    const float h = static_cast<float>(std::cos(cbA / 2.0)) * R;
    const vec2f C = midpoint(x5, x3) + b.dir * h;
    // Mirror image of the upward walk: the angles grow, and the base numbers fall on the 5' side
    // and on the 3' side, because the region outside is being approached.
    const vec2f u = x5 - C;
    float a = 0.0f;
    for (int k = 0; k <= m - 2; k++) {
        a += obA;
        set_xy(f, base5(f, Fi) - 1 - k, C + rotate_vector(u, a));
    }
    a += obA;
    b.p5 = C + rotate_vector(u, a);
    a += cbA / 2;
    b.dir = rotate_vector(u, a) * (1.0f / R);
    a += cbA / 2;
    b.p3 = C + rotate_vector(u, a);
    for (int k = 0; k <= q - 2; k++) {
        a += obA;
        set_xy(f, base3(f, Lo) - 1 - k, C + rotate_vector(u, a));
    }
    return 1;
}

// Finds a, half the angle of one strand step, such that n steps round the arc come back to a point
// one strand step from the start: sin(n * a) = sin(a) at factor 1. It therefore fits ends that are
// ob_eqlen apart. For n = 2 the root is pi / 3 and the three points form an equilateral triangle.
// w must point to the left of the way from b1 to b2, as the arc is walked clockwise.
int do_inner_strand(frame_t* f, int b1, int b2, vec2f w) {
    const int n = b2 - b1;
    if (n < 2) return 1;  // no base between them
    // The start lies a little above the wanted root: for n = 2 it is 72 degrees against 60. Zero
    // is also a root of the equation and would mean no arc.
    double a = static_cast<float>(6.28318 / (2 * n + 1));
    int passes = 0;
    for (;;) {
        const double g = ob_len_factor * std::sin(a) - std::sin(n * a);
        const double d = ob_len_factor * std::cos(a) - n * std::cos(n * a);
        if (d == 0.0 || !std::isfinite(d) || ++passes > MAX_NEWTON_PASSES)
            return layout_fail(fmt("Bad bulge: do_inner_strand,bases %d-%d", b1, b2));
        a = static_cast<float>(a - g / d);
        // The error was measured before the last step, so the angle kept is one step better than
        // the one tested.
        if (std::fabs(g) <= 0.01) break;
    }
    const double sa = std::sin(a);
    // A sine near zero would make the radius below run off to infinity.
    if (!(std::fabs(sa) > 1e-6) || !std::isfinite(a))
        return layout_fail(fmt("Bad bulge: do_inner_strand,bases %d-%d", b1, b2));
    // For n = 2 this is 2.785 / 0.866 = 3.22, with the centre 1.61 out from the midpoint.
    const float R = static_cast<float>((ob_eqlen / 2.0) / sa);
    const vec2f x1 = get_xy(f, b1);
    const vec2f C = midpoint(x1, get_xy(f, b2)) + w * static_cast<float>(std::cos(a) * R);
    const vec2f u = x1 - C;
    for (int k = 1; k <= n - 1; k++)
        set_xy(f, b1 + k, C + rotate_vector(u, static_cast<float>(-k * 2 * a)));
    return 1;
}

// With x and y the half angles of a pair chord and a strand chord, a closed polygon needs ncb * x
// + nob * y = pi, and a common radius needs sin(x) / sin(y) = cb_eqlen / ob_eqlen. Replacing y
// leaves one unknown for Newton's method. The outputs are full angles and are written just on
// success.
int obif_params(int ncb, int nob, float* cb_angle, float* ob_angle, float* radius) {
    if (ncb < 0 || nob < 0 || ncb + nob == 0) return 0;
    const float rho = cb_eqlen / ob_eqlen;
    // The first guess counts a strand step as half a pair step: one pair and five steps give pi /
    // 3.5 = 0.898.
    float x = 3.14159f / (nob / 2.0f + ncb);
    // With pair chords alone the polygon is regular and the guess is exact: two pairs give a
    // radius of half a pair width, 5.43.
    if (nob == 0) {
        const double sx = std::sin(x);
        if (!(std::fabs(sx) > 1e-6)) return 0;
        *cb_angle = 2 * x;
        *ob_angle = 0.0f;
        *radius = static_cast<float>(cb_eqlen / (2 * sx));
        return 1;
    }
    const float kappa = (static_cast<float>(ncb) / nob) * rho;
    int passes = 0;
    for (;;) {
        const double y = (3.14159 - ncb * x) / nob;
        const double g = std::sin(x) - rho * std::sin(y);
        // The derivative of g with respect to x. Its first term comes through y, which falls by
        // ncb / nob as x grows.
        const double d = std::cos(y) * kappa + std::cos(x);
        if (d == 0.0 || !std::isfinite(d)) return 0;
        x = static_cast<float>(x - g / d);
        passes++;
        if (passes % 10 == 0) std::printf("fx = %f\n", g);
        if (std::fabs(g) <= 0.001) break;
        // Tested after the convergence check, so a solution reached on the last allowed pass still
        // counts.
        if (passes >= MAX_NEWTON_PASSES) return 0;
    }
    const double sx = std::sin(x);
    if (!(std::fabs(sx) > 1e-6) || !std::isfinite(x)) return 0;
    *cb_angle = 2 * x;
    *ob_angle = static_cast<float>(2 * (3.14159 - ncb * x) / nob);
    *radius = static_cast<float>(cb_eqlen / (2 * sx));
    return 1;
}

int hairpin_loop_posns(frame_t* f, int s, vec2f dir) {
    const stem_t& S = f->stems[s];
    int b1, b2;
    if (s != 0) {
        b1 = base5(f, S.last_pair);
        b2 = base3(f, S.last_pair);
    } else {
        // For stem 0 this draws a chain without stems as one circle, closed by a pair width
        // between rows 0 and len + 1.
        if (S.nincl != 0) return 1;
        b1 = 0;
        b2 = f->len + 1;
        set_xy(f, 0, {cb_eqlen / 2, 0.0f});
        set_xy(f, f->len + 1, {-cb_eqlen / 2, 0.0f});
        dir = {0.0f, -1.0f};
    }
    // Strand steps round the loop, one more than its bases: a loop of four gives 5, and the walk
    // below sets four rows.
    const int n = b2 - b1;
    if (n < 2) return 1;  // a pair of neighbours: no loop base to place
    float cbA, obA, R;
    if (!obif_params(1, n, &cbA, &obA, &R))
        return layout_fail(fmt("Bad hairpin loop: obif_params,stem %d", s));
    const vec2f x1 = get_xy(f, b1);
    const float h = static_cast<float>(std::cos(cbA / 2.0)) * R;
    const vec2f C = midpoint(x1, get_xy(f, b2)) + dir * h;
    const vec2f u = x1 - C;
    float a = 0.0f;
    for (int k = 0; k <= n - 2; k++) {
        a -= obA;
        set_xy(f, b1 + 1 + k, C + rotate_vector(u, a));
    }
    return 1;
}

int bifurcation_loop_posns(frame_t* f, int s, vec2f dir) {
    const stem_t& S = f->stems[s];
    if (s == 0) {
        const int t = S.incl[0];
        if (S.nincl == 1 && f->stems[t].pk_partner == 0) {
            // A single stem with two tails: the tails rise, the stem hangs.
            const int fp = f->stems[t].first_pair;
            const int b5 = base5(f, fp), b3 = base3(f, fp);
            const vec2f x5 = {cb_eqlen / 2, 0.0f}, x3 = {-cb_eqlen / 2, 0.0f};
            const vec2f d = {0.0f, 1.0f};
            set_xy(f, b5, x5);
            set_xy(f, b3, x3);
            int j = 1;
            // The tails include the end rows 0 and len + 1, which carry no base of the sequence
            // but still need places.
            for (int i = b5 - 1; i >= 0; i--, j++) set_xy(f, i, x5 + d * (j * ob_eqlen));
            j = 1;
            for (int i = b3 + 1; i <= f->len + 1; i++, j++) set_xy(f, i, x3 + d * (j * ob_eqlen));
            return stem_posns(f, t, x5, x3, {0.0f, -1.0f}, 0);
        }
        return radial_stem_posns(f, 0, 0, f->len + 1, {0.0f, -1.0f}, 0);
    }
    const int P = S.pk_partner;
    if (P != 0) {
        const stem_t& SP = f->stems[P];
        // When the partner has a stem stacked on its side 1, the loop ends at that stem, which
        // lies in the way before the partner.
        const int ext = SP.stack_side == 1 && SP.stack_link != 0
                            ? f->stems[SP.stack_link].first_pair
                            : SP.first_pair;
        int b1, b2;
        // The first stem's loop joins its inner end to the partner's outer end along the 5'
        // strands, the second stem's along the 3' strands. Either way b1 is the lower chain
        // number.
        if (!S.pk_second) {
            b1 = base5(f, S.last_pair);
            b2 = base5(f, ext);
        } else {
            b2 = base3(f, S.last_pair);
            b1 = base3(f, ext);
        }
        return radial_stem_posns(f, s, b1, b2, dir, 0);
    }
    if (S.stack_inner == 0)
        return radial_stem_posns(f, s, base5(f, S.last_pair), base3(f, S.last_pair), dir, 0);
    // With the first inner stem stacked on the closing helix, what remains of the loop lies beside
    // the helix on the 3' side. It runs from that stem's 3' base to the closing 3' base, and the
    // direction turns right to face it.
    if (S.stack_inner == S.incl[0]) {
        const int b2 = base3(f, S.last_pair);
        const int b1 = base3(f, f->stems[S.incl[0]].first_pair);
        return radial_stem_posns(f, s, b1, b2, rotate_vector(dir, -1.5708f), 1);
    }
    // The mirror case: the last inner stem continues the helix and the rest of the loop opens on
    // the 5' side.
    const int b1 = base5(f, S.last_pair);
    const int b2 = base5(f, f->stems[S.incl[S.nincl - 1]].first_pair);
    return radial_stem_posns(f, s, b1, b2, rotate_vector(dir, 1.5708f), 2);
}

int stem_posns(frame_t* f, int s, vec2f p5, vec2f p3, vec2f dir, int downward) {
    if (!stem_ok(f, s)) return layout_fail(fmt("2D layout: no stem %d", s));
    if (layout_depth == 0) layout_calls = 0;
    // Two stops against links that form a cycle: one on depth, one on the total number of calls.
    // Ten stems allow 96 calls in one outermost run.
    if (layout_depth > f->nstems + 2 || ++layout_calls > 8L * (f->nstems + 2))
        return layout_fail(fmt("2D layout: stem tree of stem %d does not end", s));
    // The destructor lowers the depth on every way out, including the early failure returns below.
    struct depth_guard {
        depth_guard() { layout_depth++; }
        ~depth_guard() { layout_depth--; }
    } guard;

    // This reference has to survive the whole recursion, so the stem list must not be resized
    // while a stem is being laid out.
    const stem_t& S = f->stems[s];
    const float fac = S.ob_factor;
    const std::vector<region_rec>& regions = S.regions;
    dir_block b{p5, p3, dir};
    if (s == 0) b.dir = {0.0f, 1.0f};
    if (s != 0) {
        const int nr = static_cast<int>(regions.size());
        if (!downward) {
            for (int r = 0; r < nr; r++) {
                region_posns_up(f, r, regions, b, fac);
                // The interior loop leaves the place and direction of the next region in b, so
                // region and loop must alternate; the last region has no loop after it.
                if (r < nr - 1 && !inner_loop_posns_up(f, r, regions, b, fac)) return 0;
            }
        } else {
            for (int r = nr - 1; r >= 0; r--) {
                region_posns_down(f, r, regions, b, fac);
                if (r > 0 && !inner_loop_posns_down(f, r, regions, b, fac)) return 0;
            }
        }
    }
    const int ok = S.nincl == 0 ? hairpin_loop_posns(f, s, b.dir)
                                : bifurcation_loop_posns(f, s, b.dir);
    if (!ok) return 0;
    // Stem 0 is the root, so by now the whole tree has its rows and the gaps between stacked stems
    // can be redrawn.
    if (s == 0) return correct_stem_stacking(f);
    return 1;
}

namespace {

// The topology the layout reads must hold together: every index it follows
// lies inside its list. A frame that fails this was built wrongly.
int check_topology(frame_t* f) {
    const int len = f->len;
    // Rows 0 to len + 1 are used, two more than there are bases.
    if (len < 0 || f->xy.size() < static_cast<size_t>(len) + 2)
        return layout_fail("2D layout: no coordinate rows");
    if (f->npairs < 0 || f->pairs.size() <= static_cast<size_t>(f->npairs))
        return layout_fail("2D layout: pair list shorter than its count");
    // Entry 0 is not a real pair; it encloses the chain with rows 0 and len + 1 and closes the
    // loop of stem 0.
    if (f->pairs[0].base5 != 0 || f->pairs[0].base3 != len + 1)
        return layout_fail("2D layout: the stems have not been found");
    for (int k = 1; k <= f->npairs; k++) {
        const pair_rec& p = f->pairs[k];
        if (p.base5 < 1 || p.base3 > len || p.base5 >= p.base3)
            return layout_fail(fmt("Pair %d-%d lies outside the sequence of %d bases", p.base5,
                                   p.base3, len));
    }
    const int ns = f->nstems;
    if (ns < 0 || f->stems.size() < static_cast<size_t>(ns) + 1)
        return layout_fail("2D layout: stem list shorter than its count");
    // Done before the walk starts, because growing the list later would leave the references held
    // by stem_posns dangling.
    if (f->stems.size() < static_cast<size_t>(ns) + 2) f->stems.resize(ns + 2);  // spare record
    for (int s = 0; s <= ns; s++) {
        const stem_t& S = f->stems[s];
        const bool ok = stem_index_fault(S, ns, f->npairs, len).empty() && std::isfinite(S.ob_factor) &&
                        (s == 0 || !S.regions.empty());
        if (!ok) return layout_fail(fmt("2D layout: inconsistent stem %d", s));
    }
    return 1;
}

// Catches NaN and infinity from a degenerate fit that the solvers let through.
bool rows_finite(const frame_t* f) {
    for (int i = 0; i <= f->len + 1; i++)
        if (!std::isfinite(f->xy[i][0]) || !std::isfinite(f->xy[i][1])) return false;
    return true;
}

}  // namespace

int layout_2D(frame_t* f) {
    if (!f || f->stems.empty()) return layout_fail("2D layout: the stems have not been found");
    if (!check_topology(f)) return 0;
    const std::vector<xy_row> before = f->xy;
    index_fault = false;
    layout_depth = 0;
    // The places passed in are not used for stem 0, which sets its own end rows.
    int ok = stem_posns(f, 0, {0, 0}, {0, 0}, {0, 0}, 0);
    // Both late checks depend on ok, so a failure that has already shown its message does not show
    // a second one.
    if (ok && index_fault) ok = layout_fail("2D layout: a loop reaches outside the chain");
    if (ok && !rows_finite(f)) ok = layout_fail("2D layout: degenerate loop geometry");
    // Stems may have been partly written before the failure, so the whole table is put back. The
    // links and loop records changed on the way are not restored.
    if (!ok) f->xy = before;
    return ok;
}
