// Chord lists of branching loops and the circle fits that close them: the
// general fit over all chord kinds and the half circle of an exterior loop
// that holds one pseudoknot group.
#include <cmath>
#include <cstdio>
#include <string>

#include "model/layout_2d.h"
#include "model/layout_internal.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"

using namespace layout_detail;

// Turns the inside of one stem's loop into straight chords and finds the circle on which these
// chords and the closing chord meet end to end. get_cord_list writes the chord array, the counts
// per kind and one record per pseudoknot group into the stem's loop record. get_bif_params then
// picks the closing length and a solver, which reads those counts and group records and writes
// angles, closing length and radius back into the same record. So get_cord_list has to run first,
// and it in turn needs pk_list, npk and pk_len filled beforehand. The fits work from counts, not
// from the order of the chords.
const float cord_len_table[50][2] = {
    {5.574f, 13.722f},   {10.813f, 16.164f},  {15.423f, 17.748f},  {19.187f, 18.402f},
    {21.998f, 18.328f},  {23.898f, 17.998f},  {25.091f, 18.101f},  {25.947f, 19.290f},
    {26.943f, 21.782f},  {28.519f, 25.268f},  {30.909f, 29.214f},  {34.052f, 33.128f},
    {37.666f, 36.667f},  {41.392f, 39.654f},  {44.916f, 42.077f},  {48.036f, 44.067f},
    {50.685f, 45.867f},  {52.931f, 47.761f},  {54.949f, 49.988f},  {56.971f, 52.671f},
    {59.215f, 55.780f},  {61.819f, 59.158f},  {64.798f, 62.589f},  {68.053f, 65.867f},
    {71.410f, 68.853f},  {74.683f, 71.505f},  {77.729f, 73.883f},  {80.484f, 76.121f},
    {82.974f, 78.392f},  {85.301f, 80.847f},  {87.614f, 83.574f},  {90.057f, 86.573f},
    {92.728f, 89.759f},  {95.650f, 92.995f},  {98.765f, 96.141f},  {101.963f, 99.094f},
    {105.112f, 101.815f}, {108.106f, 104.337f}, {110.893f, 106.751f}, {113.483f, 109.180f},
    {115.948f, 111.733f}, {118.396f, 114.481f}, {120.933f, 117.428f}, {123.637f, 120.517f},
    {126.529f, 123.651f}, {129.571f, 126.723f}, {132.680f, 129.651f}, {135.758f, 132.403f},
    {138.719f, 134.998f}, {141.518f, 137.506f},
};

namespace {

// These limits have to match the array sizes in the loop and group records, because the bounds
// checks below rely on them alone.
constexpr int MAX_CORDS = 30;    // loop_param_rec::cord
constexpr int MAX_SPKCORDS = 20;  // loop_param_rec::spkcord
constexpr int MAX_MEMBERS = 20;   // pk_cord_rec::members

// The format may use up to two integer conversions; text beyond 199 characters is cut off.
std::string fmt(const char* f, int a, int b = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Index of the first pk_list entry whose place is `place`, or -1.
int pk_entry(const loop_param_rec& L, int place) {
    for (int j = 0; j < L.npk && j < 20; j++)
        if (L.pk_list[j].place == place) return j;
    return -1;
}

// An index outside the 40 entries reads as length zero, so a caller need not check it first.
float pk_len_at(const loop_param_rec& L, int k) { return k >= 0 && k < 40 ? L.pk_len[k] : 0.0f; }

// Writes chords straight into the loop record it refers to, in the order they are met along the
// loop.
struct cord_builder {
    frame_t* f;
    int s;
    loop_param_rec& L;

    // A full list is left untouched and reported as false, so ncord never passes MAX_CORDS here.
    bool append(int type, float len, int nel, int index) {
        if (L.ncord >= MAX_CORDS) return false;
        cord_rec& c = L.cord[L.ncord++];
        c.type = type;
        c.len = len;
        c.nelements = nel;
        c.stem_index = index;
        return true;
    }
};

// The stems of one pseudoknot group chord, in order (see get_cord_list).
// Returns the count, 0 when the group's links do not hold together.
int group_members(const frame_t* f, int F, int* members) {
    const auto& st = f->stems;
    int m = 0;
    members[m++] = F;
    int X = F;
    // A group chord may begin with a plain stem stacked onto the first pseudoknotted one. The walk
    // below needs a stem with a partner, so it starts from that stacked stem.
    if (!st[F].pk_partner) {
        X = st[F].stack_link;
        if (X == 0 || !stem_ok(f, X)) return 0;
        members[m++] = X;
    }
    // Each turn crosses from a stem to its partner and then to whatever is stacked on that
    // partner. For example, F with partner P and a plain stem V stacked on P gives F, P, V and a
    // count of 3. MAX_MEMBERS also ends a chain of links that runs in a circle.
    for (;;) {
        // Zero stands for no link, both here and in stack_link.
        const int p = st[X].pk_partner;
        if (p == 0 || m >= MAX_MEMBERS) return 0;
        members[m++] = p;
        const int Y = p;
        if (st[Y].stack_link == 0) break;
        if (m >= MAX_MEMBERS) return 0;
        members[m++] = st[Y].stack_link;
        X = st[Y].stack_link;
        // A plain stem can only end the chain, since it has no partner to cross to.
        if (!st[X].pk_partner) break;
    }
    return m;
}

}  // namespace

// Walks the inner stems of s between bases b1 and b2 and records strand runs and stems as chords.
// For a stem without a partner, mode 1 leaves out the first inner stem and mode 2 the last; with a
// partner, mode is not read. Returns 1 when the list is complete, otherwise what layout_fail
// returns, with the record possibly half filled.
int get_cord_list(frame_t* f, int s, int b1, int b2, int mode) {
    stem_t& S = f->stems[s];
    loop_param_rec& L = S.loop;
    auto& st = f->stems;
    cord_builder cb{f, s, L};
    int k0 = 0;
    L.nob = L.ncb = L.nrob = L.ncord = L.nspkcord = 0;
    const int P = S.pk_partner;

    // The inner stems at places i0 to n - 1 belong to the stretch; n itself is only the end mark
    // for the last strand run.
    int i0, n;
    if (!P) {
        i0 = 0;
        n = S.nincl;
        if (mode == 1) i0 = 1;
        if (mode == 2) n = S.nincl - 1;
    } else if (!S.pk_second) {
        if (S.stack_inner == 0) {
            i0 = 0;
            n = S.nincl;
        } else if (S.stack_inner == P) {
            // The stretch ends before the partner's place, one earlier if a stem is stacked on the
            // partner's side 1. With pk_place 3 that gives n = 3, or n = 2 with such a stem.
            i0 = 0;
            n = S.pk_place - (st[P].stack_side == 1 ? 1 : 0);
        } else if (S.stack_inner == S.incl[0]) {
            i0 = 1;
            n = S.nincl;
        } else {
            // Any other inner stack is taken to sit at the last place, so that place is dropped.
            i0 = 0;
            n = S.nincl - 1;
        }
    } else {
        // The second stem of a pair starts after pk_place. With pk_place 2 the first place is 3,
        // or 4 when a stem stacked on side 1 takes up place 3.
        i0 = S.pk_place + (st[P].stack_side == 1 ? 2 : 1);
        n = S.nincl;
    }
    // n = i0 - 1 is accepted: the main loop then makes no pass and the list stays empty.
    if (i0 < 0 || n < i0 - 1 || n > S.nincl)
        return layout_fail(fmt("Bad branching loop: chords of stem %d", s));

    // Gives -1 for a place outside the inner list, which the callers turn into a failure instead
    // of reading past the end.
    const auto incl_at = [&](int i) { return i >= 0 && i < S.nincl ? S.incl[i] : -1; };
    const std::string bad = fmt("Bad branching loop: chords of stem %d", s);
    const std::string full = fmt("Bad branching loop: stem %d has more than %d chords", s,
                                 MAX_CORDS);

    // There is one more strand run than there are stems, hence the bound i <= n. With i0 = 0 and n
    // = 2 the runs go from b1 to the first stem, between the two stems, and from the second stem
    // to b2.
    for (int i = i0; i <= n; i++) {
        // The strand run before place i.
        int g;
        if (i == i0 && i < n) {
            const int t = incl_at(i);
            if (t < 0) return layout_fail(bad);
            g = base5(f, st[t].first_pair) - b1;
        } else if (i == n && i == i0 && !S.pk_second) {
            g = b2 - b1;  // no inner stem inside the stretch
        } else {
            const int T = incl_at(i - 1);
            if (T < 0) return layout_fail(bad);
            int e = st[T].first_pair;
            // Past a pseudoknotted stem the strand resumes at its partner, so the run is measured
            // from the partner's first pair. The exception is an empty stretch, i = i0 = n, where
            // the stem's own first pair bounds the run.
            if (st[T].pk_partner && (i != n || n != i0)) e = st[st[T].pk_partner].first_pair;
            if (i == n) {
                g = b2 - base3(f, e);
            } else {
                const int t = incl_at(i);
                if (t < 0) return layout_fail(bad);
                g = base5(f, st[t].first_pair) - base3(f, e);
            }
        }
        if (g < 0) return layout_fail(bad);
        // g counts backbone links, not unpaired bases: neighbouring bases give 1. One chord entry
        // stands for the whole run with g elements, while nob grows by g because the fits treat
        // each link as its own side.
        if (g != 0) {
            L.nob += g;
            if (!cb.append(0, ob_eqlen, g, 0)) return layout_fail(full);
        }
        if (i >= n) continue;

        // The element at place i.
        const int T = incl_at(i);
        if (T < 0) return layout_fail(bad);
        const int Q = st[T].pk_partner;
        // The last place has no following stem to stack onto, so the stacking tests below are
        // skipped for it.
        if (i == n - 1) {
            if (!Q) {
                L.ncb++;
                if (!cb.append(1, cb_eqlen, 1, i)) return layout_fail(full);
            } else if (!cb.append(5, pk_len_at(L, 0), 1, i)) {
                return layout_fail(full);
            }
            continue;
        }
        if (!Q && !st[T].stack_link) {
            L.ncb++;
            if (!cb.append(1, cb_eqlen, 1, i)) return layout_fail(full);
            continue;
        }
        // Nothing is stacked beyond this group, so it forms a chord by itself, and k0 moves on to
        // the length of the next group.
        if (Q && st[Q].stack_side != 2) {
            if (!cb.append(5, pk_len_at(L, k0), 1, i)) return layout_fail(full);
            k0++;
            continue;
        }
        // The stacked neighbour hangs on the partner's link for a pseudoknotted stem and on the
        // stem's own link otherwise.
        const int U = Q ? st[Q].stack_link : st[T].stack_link;
        if (U <= 0 || !stem_ok(f, U)) return layout_fail(bad);
        const bool u_pk = st[U].pk_partner != 0;
        int j = -1;
        if (!Q && !u_pk) {
            L.nrob++;
            if (!cb.append(4, xrob_eqlen, 1, i)) return layout_fail(full);
            // One chord covers both stacked stems. The extra step passes the second stem, so no
            // strand run is measured between them: a stack at places 1 and 2 continues at place 3,
            // whose run starts from the stem at place 2.
            i++;
            continue;
        }
        if (Q && !u_pk) {
            if (!cb.append(5, xrob_eqlen + pk_len_at(L, k0), 2, i)) return layout_fail(full);
            i++;
            k0++;
            continue;
        }
        cord_rec* c;
        if (!Q) {  // a plain stem stacked onto a group
            if (!cb.append(5, 0.0f, 1, i)) return layout_fail(full);
            c = &L.cord[L.ncord - 1];
            // The group's length is looked up by place in pk_list here; a group missing from that
            // list makes the whole loop fail.
            j = pk_entry(L, i + 1);
            if (j < 0) return layout_fail(bad);
            c->len += xrob_eqlen + pk_len_at(L, j);
            c->nelements++;
            i++;
        } else {  // two groups stacked
            if (!cb.append(5, 0.0f, 0, i)) return layout_fail(full);
            c = &L.cord[L.ncord - 1];
            j = pk_entry(L, i);
            if (j < 0) return layout_fail(bad);
            c->len += pk_len_at(L, j);
            c->nelements++;
            c->len += xrob_eqlen + pk_len_at(L, j + 1);
            c->nelements++;
            i++;
            j++;
        }
        // Follow the chain of stacked groups.
        for (int guard = 0; guard <= 20; guard++) {
            if (j < 0 || j >= L.npk) break;
            const int A = L.pk_list[j].stem;
            const int R = st[A].pk_partner;
            if (R == 0 || st[R].stack_link == 0 || st[R].stack_side == 1) break;
            const int V = st[R].stack_link;
            if (st[V].pk_partner) {
                j++;
                c->len += xrob_eqlen + pk_len_at(L, j);
                c->nelements++;
                i++;
            } else {
                c->len += xrob_eqlen;
                c->nelements++;
                i++;
                break;
            }
        }
    }

    // One pseudoknot-group record per type-5 chord.
    for (int ci = 0; ci < L.ncord; ci++) {
        const cord_rec& c = L.cord[ci];
        if (c.type != 5) continue;
        if (L.nspkcord >= MAX_SPKCORDS)
            return layout_fail(fmt("Bad branching loop: stem %d has more than %d pseudoknot groups",
                                   s, MAX_SPKCORDS));
        pk_cord_rec& K = L.spkcord[L.nspkcord];
        K = pk_cord_rec{};
        // stem_index is a place in the inner list, not a stem number, so it is translated before
        // the group is walked.
        const int F = incl_at(c.stem_index);
        const int m = F < 0 ? 0 : group_members(f, F, K.members);
        if (m == 0) return layout_fail(bad);
        K.nmembers = m;
        K.s1 = F;
        K.s2 = K.members[m - 1];
        int nob = 0;
        // Counts helical steps over the pseudoknotted members only: the steps within each stem,
        // plus one to the next member. Members with first and last pair 5 to 8 and then 12 to 14
        // give 3 + 1 + 2 = 6.
        for (int k = 0; k < m; k++) {
            const stem_t& M = st[K.members[k]];
            if (!M.pk_partner) continue;
            nob += M.last_pair - M.first_pair;
            if (k != m - 1) nob += 1;
        }
        K.nob = nob;
        const bool plain_end = (st[F].pk_partner == 0) != (st[K.s2].pk_partner == 0);
        // Row nob - 1 of the table holds the span. Column 1 serves a group with exactly one plain
        // end, column 0 the rest. Six steps in column 0 give 23.898.
        int row = nob;
        if (row < 1 || row > 50) {
            row = row < 1 ? 1 : 50;
            std::fprintf(stderr,
                         "pseudoknot group of stem %d spans %d helical steps: span of %d used\n",
                         F, nob, row);
        }
        // The divisor keeps the real step count even when the table row was clamped; it is raised
        // to 1 only to avoid dividing by zero.
        const int steps = nob > 0 ? nob : 1;
        if (plain_end) {
            K.len3D = cord_len_table[row - 1][1];
            // The span is treated as the hypotenuse of a right triangle with one pair width as a
            // side. The other side is the length shared among the steps, and a negative square is
            // cut to zero.
            const double d2 = double(K.len3D) * K.len3D - double(cb_eqlen) * cb_eqlen;
            K.ob_factor = static_cast<float>(std::sqrt(d2 > 0 ? d2 : 0.0) / (steps * ob_eqlen));
        } else {
            // The whole span is shared among the steps, so three steps give 15.423 / (3 *
            // ob_eqlen).
            K.len3D = cord_len_table[row - 1][0];
            K.ob_factor = K.len3D / (steps * ob_eqlen);
        }
        // The negated test also catches a value that is not a number.
        if (!(K.ob_factor > MIN_LEN)) K.ob_factor = 1.0f;  // a group too short to span a pair
        // Both fits below work with len2D, so changing it before a fit alters the circle while
        // len3D keeps the table value.
        K.len2D = K.len3D;
        // Only the pseudoknotted members receive the factor; a plain member keeps its own.
        for (int k = 0; k < m; k++)
            if (st[K.members[k]].pk_partner) st[K.members[k]].ob_factor = K.ob_factor;
        L.nspkcord++;
    }
    return 1;
}

// Finds the circle by Newton's method on a single unknown, the angle of the longest chord, from
// which all the other angles follow. Returns 1 with a positive finite radius, or 0 when the chords
// have no length, cannot close, or no start converges.
int bif_params(loop_param_rec* Lp) {
    loop_param_rec& L = *Lp;
    const int npk = L.nspkcord < 0 ? 0 : (L.nspkcord > 20 ? 20 : L.nspkcord);

    // The reference chord: the longest kind present (a tie keeps the earlier).
    enum { CLOSE, CB, PK, OB, ROB } ref = CLOSE;
    int ref_pk = -1;
    float Lm = L.close_len;
    if (Lm < cb_eqlen && L.ncb != 0) {
        Lm = cb_eqlen;
        ref = CB;
    }
    for (int k = 0; k < npk; k++)
        if (Lm < L.spkcord[k].len2D) {
            Lm = L.spkcord[k].len2D;
            ref = PK;
            ref_pk = k;
        }
    if (Lm < ob_eqlen && L.nob != 0) {
        Lm = ob_eqlen;
        ref = OB;
    }
    if (Lm < xrob_eqlen && L.nrob != 0) {
        Lm = xrob_eqlen;
        ref = ROB;
    }
    if (!(Lm > MIN_LEN)) return 0;  // no chord with a length
    // No circle holds a polygon whose longest side is as long as all the
    // others together (the fit would end on a vanishing angle of that side
    // and a radius without bound).
    double total = L.close_len;
    if (L.nob > 0) total += L.nob * double(ob_eqlen);
    if (L.ncb > 0) total += L.ncb * double(cb_eqlen);
    if (L.nrob > 0) total += L.nrob * double(xrob_eqlen);
    for (int k = 0; k < npk; k++) total += L.spkcord[k].len2D;
    // total includes the longest side itself, hence the factor of two. Sides 10, 4 and 5 are
    // rejected, since 20 >= 19.
    if (2.0 * Lm >= total) return 0;

    const float r_ob = ob_eqlen / Lm, r_rob = xrob_eqlen / Lm, r_cb = cb_eqlen / Lm;
    const float r_close = L.close_len / Lm;
    // theta points into the record, so each trial value is stored directly as the angle of the
    // reference kind.
    float* theta = ref == CLOSE ? &L.close_angle
                   : ref == CB  ? &L.cb_angle
                   : ref == PK  ? &L.spkcord[ref_pk].angle
                   : ref == OB  ? &L.ob_angle
                                : &L.rob_angle;
    // Sets every other angle from the reference angle *theta; returns the
    // excess of the angle sum over a full turn, or NaN when a chord is longer
    // than the circle's diameter (that start cannot go on).
    auto evaluate = [&]() -> double {
        // A chord of a circle is 2R sin(angle / 2), so the ratio of two half-angle sines equals
        // the ratio of the lengths and R drops out.
        const double h = std::sin(*theta / 2.0);
        bool spoilt = false;
        auto angle_of = [&](float r) {
            const double arg = r * h;
            if (arg > 1.0 || arg < -1.0) {
                spoilt = true;
                return 0.0f;
            }
            return static_cast<float>(2.0 * std::asin(arg));
        };
        for (int k = 0; k < npk; k++)
            if (!(ref == PK && k == ref_pk)) L.spkcord[k].angle = angle_of(L.spkcord[k].len2D / Lm);
        // A kind with a count of zero is skipped and keeps whatever angle it held before.
        if (L.nob != 0 && ref != OB) L.ob_angle = angle_of(r_ob);
        if (L.nrob != 0 && ref != ROB) L.rob_angle = angle_of(r_rob);
        if (L.ncb != 0 && ref != CB) L.cb_angle = angle_of(r_cb);
        if (ref != CLOSE) L.close_angle = angle_of(r_close);
        if (spoilt) return std::nan("");

        double sum = 0.0;
        for (int k = 0; k < npk; k++) {
            sum += L.spkcord[k].angle;
            if (L.spkcord[k].angle < 0)
                std::fprintf(stderr, "pbp->spkcord[%d].angle=%8.3f\n", k, L.spkcord[k].angle);
        }
        if (L.nob != 0) sum += L.nob * L.ob_angle;
        if (L.nrob != 0) sum += L.nrob * L.rob_angle;
        if (L.ncb != 0) sum += L.ncb * L.cb_angle;
        sum += L.close_angle;
        if (L.ob_angle < 0) std::fprintf(stderr, "pbp->ob_angle = %8.3f\n", L.ob_angle);
        if (L.rob_angle < 0) std::fprintf(stderr, "pbp->rob_angle = %8.3f\n", L.rob_angle);
        if (L.cb_angle < 0) std::fprintf(stderr, "pbp->cb_angle = %8.3f\n", L.cb_angle);
        return sum - 6.28318;
    };
    // When no Newton start converges: the angle sum runs from nothing (a
    // vanishing reference angle) to more than a full turn (the reference
    // chords taking the whole circle, which the check above guarantees), so
    // halving the interval of a sign change finds the circle.
    int nref = 1;
    // Reference chords of one kind share the same angle, so the full turn is divided by their
    // number to get the upper end. Six of them give 6.28318 / 6 - 0.001, about 1.046.
    if (ref == CB) nref = L.ncb;
    if (ref == OB) nref = L.nob;
    if (ref == ROB) nref = L.nrob;
    auto bisect = [&]() {
        double lo = 1e-6, hi = 6.28318 / std::max(nref, 1) - 1e-3;
        *theta = static_cast<float>(hi);
        const double ghi = evaluate();
        if (!(ghi > 0.0)) return false;
        for (int pass = 0; pass < 100; pass++) {
            const double mid = 0.5 * (lo + hi);
            *theta = static_cast<float>(mid);
            const double g = evaluate();
            if (std::isnan(g)) return false;
            if (std::fabs(g) < 0.001) return true;
            if (g < 0) lo = mid;
            else hi = mid;
        }
        return false;
    };

    *theta = 0.7853975f;
    // Three starting angles are tried in turn with about 20 passes each, and bisection follows
    // when the third one fails too.
    int passes = 0, start = 0;
    for (;;) {
        passes++;
        if (passes == 20) {
            if (start == 0) *theta = 0.314159f;
            if (start == 1) *theta = 4.712385f;
            if (start == 2) {
                if (!bisect()) return 0;
                break;
            }
            passes = 0;
            start++;
        }
        const double g = evaluate();
        if (std::isnan(g)) {
            // Setting 19 makes the next increment reach 20, which moves on to the next start at
            // once.
            passes = 19;
            continue;
        }
        // Leaving before theta is changed again keeps all stored angles consistent with it, which
        // the radius below depends on.
        if (std::fabs(g) < 0.001) break;

        // Slope of the angle sum: an angle 2 asin(r sin(theta / 2)) changes by r cos(theta / 2) /
        // cos(angle / 2), and the shared cosine is multiplied in at the end. For a closing chord
        // and three equal strand chords, the start 0.785 gives g = -3.142 and D = 4, so one step
        // reaches 1.571, a square.
        double D = 0.0;
        for (int k = 0; k < npk; k++)
            D += (L.spkcord[k].len2D / Lm) / std::cos(L.spkcord[k].angle / 2.0);
        if (L.nob != 0) D += L.nob * r_ob / std::cos(L.ob_angle / 2.0);
        if (L.nrob != 0) D += L.nrob * r_rob / std::cos(L.rob_angle / 2.0);
        if (L.ncb != 0) D += L.ncb * r_cb / std::cos(L.cb_angle / 2.0);
        D += 1.0 / std::cos(L.close_angle / 2.0);
        D *= std::cos(*theta / 2.0);
        if (D == 0.0 || !std::isfinite(D)) {
            passes = 19;
            continue;
        }
        *theta = static_cast<float>(*theta - g / D);
    }
    // The radius from the closing chord, or from the reference chord when the
    // closing chord has no length.
    const double sc = std::sin(L.close_angle / 2.0);
    if (L.close_len > MIN_LEN && std::fabs(sc) > 1e-6) {
        // Inverts the chord formula: length 10 at angle 1.571 gives 10 / (2 * 0.7071) = 7.07.
        L.radius = static_cast<float>(L.close_len / (2.0 * sc));
    } else {
        const double st = std::sin(*theta / 2.0);
        if (!(std::fabs(st) > 1e-6)) return 0;
        L.radius = static_cast<float>(Lm / (2.0 * st));
    }
    return std::isfinite(L.radius) && L.radius > 0 ? 1 : 0;
}

// Fits the chords onto a half circle whose diameter D is the closing chord, so their angles have
// to add up to half a turn. Always returns 1, because a failed iteration falls back to an arc
// approximation.
int bif0_params(loop_param_rec* Lp) {
    loop_param_rec& L = *Lp;
    const int npk = L.nspkcord < 0 ? 0 : (L.nspkcord > 20 ? 20 : L.nspkcord);
    float Ltot = L.ncb * cb_eqlen + L.nrob * xrob_eqlen + L.nob * ob_eqlen;
    float Lmin = cb_eqlen;
    for (int k = 0; k < npk; k++) {
        Ltot += L.spkcord[k].len2D;
        if (Lmin < L.spkcord[k].len2D) Lmin = L.spkcord[k].len2D;
    }
    // Keeps the range from Lmin to Ltot from being empty, as D is clamped to both ends.
    if (Ltot < Lmin) Ltot = Lmin;
    // First guess: the chords taken as arcs, whose total length is half the circumference, pi * D
    // / 2.
    float D = 2 * Ltot / 3.14159f;
    // Every chord must fit the diameter; the iteration keeps D within
    // [Lmin, Ltot], and so does its start.
    if (D < Lmin) D = Lmin;
    L.close_len = D;
    int passes = 0;
    for (;;) {
        auto ang = [&](float len) {
            double arg = len / D;
            // Keeps asin defined when a chord is longer than the current diameter; such a chord
            // counts as half a turn.
            if (arg > 1.0) arg = 1.0;
            return static_cast<float>(2.0 * std::asin(arg));
        };
        for (int k = 0; k < npk; k++) L.spkcord[k].angle = ang(L.spkcord[k].len2D);
        L.ob_angle = ang(ob_eqlen);
        L.rob_angle = ang(xrob_eqlen);
        L.cb_angle = ang(cb_eqlen);
        double g = L.ncb * L.cb_angle + L.nrob * L.rob_angle + L.nob * L.ob_angle;
        for (int k = 0; k < npk; k++) g += L.spkcord[k].angle;
        g -= 3.14159;
        if (std::fabs(g) <= 0.01) {
            L.close_len = D;
            L.radius = D / 2;
            return 1;
        }
        passes++;
        if (passes == 100) break;
        // Newton slope with respect to D. It is negative because a wider circle gives every chord
        // a smaller angle.
        double Dp = 0.0;
        for (int k = 0; k < npk; k++)
            Dp += (L.spkcord[k].len2D / D) / std::cos(L.spkcord[k].angle / 2.0);
        Dp += L.nob * (ob_eqlen / D) / std::cos(L.ob_angle / 2.0);
        Dp += L.nrob * (xrob_eqlen / D) / std::cos(L.rob_angle / 2.0);
        Dp += L.ncb * (cb_eqlen / D) / std::cos(L.cb_angle / 2.0);
        Dp = -2.0 * Dp / D;
        if (Dp == 0.0 || !std::isfinite(Dp)) break;
        D = static_cast<float>(D - g / Dp);
        if (!std::isfinite(D)) break;
        // A step beyond the limits is pulled back, so a poor slope cannot send D to zero or below.
        if (D < Lmin) D = Lmin;
        else if (D > Ltot) D = Ltot;
        L.close_len = D;
    }
    // No fit: the chords laid along the half circle as arcs.
    L.radius = Ltot / 3.14159f;
    L.rob_angle = xrob_eqlen / L.radius;
    L.ob_angle = ob_eqlen / L.radius;
    L.cb_angle = cb_eqlen / L.radius;
    // Only the first group gets an arc angle, which suffices for get_bif_params, as it calls this
    // fit with exactly one group.
    if (npk > 0) L.spkcord[0].angle = L.spkcord[0].len2D / L.radius;
    L.close_len = 2 * L.radius;
    return 1;
}

// Sets the closing chord of stem s and fits its loop. Returns 1 when the loop is fitted or
// straight, 0 when the half circle was used for stem 0, and -1 on failure, so 0 is not an error.
// mode matters only for a stem without a partner: 0 closes the loop with a pair width, other
// values with a stacking distance.
int get_bif_params(frame_t* f, int s, int mode) {
    stem_t& S = f->stems[s];
    loop_param_rec& L = S.loop;
    const int P = S.pk_partner;
    if (!P) {
        if (s == 0 && L.nspkcord == 1) {
            bif0_params(&L);
            return 0;
        }
        L.close_len = mode == 0 ? cb_eqlen : xrob_eqlen;
        if (!bif_params(&L)) {
            layout_fail(fmt("Bad branching loop: bif_params,stem %d\n", s));
            if (!messages_held) output_inc_lists(f);
            return -1;
        }
        return 1;
    }
    const stem_t& SP = f->stems[P];
    // A stem stacked on the partner's side 1 lies between the partner and this loop, so its first
    // pair bounds the loop instead.
    const int ext =
        SP.stack_side == 1 && SP.stack_link != 0 ? f->stems[SP.stack_link].first_pair : SP.first_pair;
    if (!S.pk_second) {
        L.close_b5 = base5(f, S.last_pair);
        L.close_b3 = base5(f, ext);
    } else {
        L.close_b3 = base3(f, S.last_pair);
        L.close_b5 = base3(f, ext);
    }
    // The closing length is measured in the drawing, so both end bases need their coordinates
    // before this call.
    L.close_len = length(get_xy(f, L.close_b3) - get_xy(f, L.close_b5));
    // With at most one inner stem and a gap at least as long as the strand and stacked chords
    // together, no circle is needed. With four strand links and no stacks that means close_len >=
    // 4 * ob_eqlen. Radius and angles are then left as they were.
    L.straight = S.nincl <= 1 && L.close_len >= L.nrob * xrob_eqlen + L.nob * ob_eqlen ? 1 : 0;
    if (!L.straight && !bif_params(&L)) {
        layout_fail(fmt("stem %d: bif_param() non_convergence", s));
        return -1;
    }
    return 1;
}

// Dumps the chords and group records to stderr without changing them; the loops stop at the array
// limits even if a count is too large.
void print_cord_list(const frame_t* f, int s, const loop_param_rec* L) {
    std::fprintf(stderr, "\nstem_no %d:\n", s);
    for (int j = 0; j < L->ncord && j < MAX_CORDS; j++)
        std::fprintf(stderr, "\ttype = %d, nelements = %d, stem_index = %d\n", L->cord[j].type,
                     L->cord[j].nelements, L->cord[j].stem_index);
    for (int k = 0; k < L->nspkcord && k < MAX_SPKCORDS; k++) {
        const pk_cord_rec& K = L->spkcord[k];
        std::fprintf(stderr, "spkcord %d: ", k);
        std::fprintf(stderr, "2Dlen=%7.3f,3Dlen=%7.3f,s1=%d,s2=%d,nob=%d,ob_factor=%8.3f\n",
                     K.len2D, K.len3D, K.s1, K.s2, K.nob, K.ob_factor);
        std::fprintf(stderr, "\tnmembers=%d\n", K.nmembers);
        for (int m = 0; m < K.nmembers && m < MAX_MEMBERS; m++) {
            const int t = K.members[m];
            // A member number that fails stem_ok is printed with factor 0 instead of being used as
            // an index.
            const float of = stem_ok(f, t) ? f->stems[t].ob_factor : 0.0f;
            std::fprintf(stderr, "\tstem %d: ob_factor=%8.3f\n", t, of);
        }
    }
}
