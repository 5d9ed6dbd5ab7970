// Cyclic coordinate descent over a backbone chain's torsions.
#include "modelling/build3d/ccd.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The turn about the unit axis u through o that brings the points m[from..2]
// nearest to the points t (least squares), as its cosine and sine: the two
// sums of the closed form, normalised; capped at the turn whose cosine is
// cos_cap. False when the points give no direction.
bool best_turn(const vec3& o, const vec3& u, const vec3* m, const vec3* t, int from, double cos_cap, double* cs,
               double* sn) {
    double c = 0, s = 0;
    for (int k = from; k < 3; k++) {
        vec3 r = m[k] - o;
        r = r - dot(r, u) * u;
        vec3 f = t[k] - o;
        f = f - dot(f, u) * u;
        c += dot(f, r);
        s += dot(f, cross(u, r));
    }
    const double l = std::sqrt(c * c + s * s);
    if (l < 1e-12) return false;
    *cs = c / l;
    *sn = s / l;
    if (*cs < cos_cap) {
        *cs = cos_cap;
        *sn = std::copysign(std::sqrt(1 - cos_cap * cos_cap), s);
    }
    return true;
}

// Turns n points about the unit axis u through o by the turn of cosine c
// and sine s.
void turn_points(vec3* p, int n, const vec3& o, const vec3& u, double c, double s) {
    for (int k = 0; k < n; k++) {
        const vec3 v = p[k] - o;
        p[k] = o + c * v + s * cross(u, v) + ((1 - c) * dot(u, v)) * u;
    }
}

// Staggered values of the backbone torsions (degrees), by their place in a
// step of the chain: epsilon, zeta, alpha, beta, gamma.
const std::vector<double>& staggered(int kind) {
    static const std::vector<double> values[5] = {
        {-155, -95}, {-70, 70, 180}, {-68, 68, 180}, {180}, {54, 180, -60}};
    return values[kind];
}

// 1 - cos of the distance of a torsion (radians) from its nearest
// staggered value.
double strain(int kind, double phi) {
    double best = 2;
    for (double m : staggered(kind)) best = std::min(best, 1 - std::cos(phi - m * M_PI / 180.0));
    return best;
}

// The turn (cosine, sine) for a torsion now at phi whose best closing turn
// is (c, s): that turn, or one towards a staggered value, whichever costs
// least of the closure's loss plus weight times the strain.
void staggered_turn(int kind, double phi, double weight, double* c, double* s) {
    const double best = std::atan2(*s, *c);
    double pick = best, cost = weight * strain(kind, phi + best);
    for (double m : staggered(kind)) {
        const double to = std::remainder(m * M_PI / 180.0 - phi, 2 * M_PI);
        for (double f : {1.0, 0.5}) {
            const double t = best + f * std::remainder(to - best, 2 * M_PI);
            const double here = (1 - std::cos(t - best)) + weight * strain(kind, phi + t);
            if (here < cost) {
                cost = here;
                pick = t;
            }
        }
    }
    *c = std::cos(pick);
    *s = std::sin(pick);
}

}  // namespace

void follow_waypoints(backbone_chain* c, const std::vector<std::array<vec3, 3>>& way, int) {
    // Torsions of a step (degrees): epsilon, zeta, alpha, beta, gamma.
    static const double eps[] = {-155, -95}, zeta[] = {-70, 70, 180}, alpha[] = {-68, 68, 180},
                        beta[] = {180, 140, -140}, gamma[] = {54, 180, -60};
    const double d = M_PI / 180.0;
    const int n = std::min(int(way.size()), c->last - c->first - 1);
    for (int k = 0; k < n; k++) {
        const int i = c->first + 1 + k;
        const size_t p = size_t(c->index(i, CH_P)), c3 = size_t(c->index(i, CH_C3));
        double best = 1e30;
        double pick[5] = {0, 0, 0, 0, 0};
        for (double e : eps)
            for (double z : zeta)
                for (double a : alpha)
                    for (double b : beta)
                        for (double g : gamma) {
                            const double t[5] = {e * d, z * d, a * d, b * d, g * d};
                            for (size_t m = 0; m < 5; m++) c->set_torsion(p + m, t[m]);
                            rebuild_chain(c, p, c3);
                            double s = 0;
                            for (size_t m = 0; m < 3; m++) s += distance2(c->atom[c3 - 2 + m], way[size_t(k)][m]);
                            if (s < best) {
                                best = s;
                                std::copy(t, t + 5, pick);
                            }
                        }
        for (size_t m = 0; m < 5; m++) c->set_torsion(p + m, pick[m]);
        rebuild_chain(c, p, c3 + 1);
    }
    rebuild_chain(c);
}

ccd_result close_by_ccd(backbone_chain* c, const ccd_options& opt) {
    ccd_result res;
    res.error = end_error(*c);
    double last_error = res.error;
    const double cos_cap = std::cos(opt.max_turn);
    int slow = 0;
    bool staggering = opt.stagger > 0;
    while (res.error > opt.tolerance && res.sweeps < opt.max_sweeps) {
        vec3 end[3] = {c->end()[0], c->end()[1], c->end()[2]};
        const bool stagger = staggering && res.error > opt.staggered_until;
        // Going from the 3' end back, the bond of each torsion lies before
        // every torsion already turned in this sweep: only the end moves.
        for (size_t v = c->variables.size(); v-- > 0;) {
            const size_t j = size_t(c->variables[v]);
            const vec3 o = c->atom[j - 2];
            const vec3 u = unit(c->atom[j - 1] - o);
            double cs, sn;
            if (!best_turn(o, u, end, c->target, 0, cos_cap, &cs, &sn)) continue;
            if (stagger) staggered_turn(int(v % 5), c->torsion(j), opt.stagger, &cs, &sn);
            turn_points(end, 3, o, u, cs, sn);
            c->turn_torsion(j, cs, sn);
        }
        rebuild_chain(c);
        res.sweeps++;
        res.error = end_error(*c);
        // A descent that has stalled far from closure will not close; one
        // held back by the staggered values goes on without them.
        if (res.error > 0.98 * last_error) {
            if (++slow >= 20) {
                if (!staggering) break;
                staggering = false;
                slow = 0;
            }
        } else {
            slow = 0;
        }
        last_error = res.error;
    }
    res.closed = res.error <= opt.tolerance;
    return res;
}
