// Cyclic coordinate descent over a loop chain's torsions.
#include "modelling/build3d/ccd.h"

#include <cmath>

namespace {

// The turn about the unit axis u through o that brings the points m nearest
// to the points t (least squares), as its cosine and sine: the two sums of
// the closed form, normalised; capped at the turn whose cosine is cos_cap.
// False when the points give no direction.
bool best_turn(const vec3& o, const vec3& u, const vec3* m, const vec3* t, double cos_cap, double* cs, double* sn) {
    double c = 0, s = 0;
    for (int k = 0; k < 3; k++) {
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

}  // namespace

ccd_result close_by_ccd(backbone_chain* c, const ccd_options& opt) {
    ccd_result res;
    if (!c->closed) return res;
    res.error = end_error(*c);
    double last_error = res.error;
    const double cos_cap = std::cos(opt.max_turn);
    int slow = 0;
    while (res.error > opt.tolerance && res.sweeps < opt.max_sweeps) {
        vec3 end[3] = {c->end()[0], c->end()[1], c->end()[2]};
        // Going from the 3' end back, the bond of each torsion lies before
        // every torsion already turned in this sweep: only the end moves.
        for (size_t v = c->variables.size(); v-- > 0;) {
            const size_t j = size_t(c->variables[v]);
            const vec3 o = c->atom[j - 2];
            const vec3 u = unit(c->atom[j - 1] - o);
            double cs, sn;
            if (!best_turn(o, u, end, c->target, cos_cap, &cs, &sn)) continue;
            turn_points(end, 3, o, u, cs, sn);
            c->turn_torsion(j, cs, sn);
        }
        rebuild_chain(c);
        res.sweeps++;
        res.error = end_error(*c);
        // A descent that has stalled far from closure will not close; near
        // it, the last sweeps gain little each and go on.
        slow = res.error > 0.98 * last_error && res.error > 10 * opt.tolerance ? slow + 1 : 0;
        if (slow >= 20) break;
        last_error = res.error;
    }
    return res;
}
