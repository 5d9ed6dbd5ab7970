// Tertiary-pair base orientation.
#include "modelling/tertiary_orientation.h"

#include <cmath>
#include <cstring>

#include "model/geometry.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/nucleotides.h"

using namespace modelling_detail;

namespace {

// Turns the bases of tertiary pairs towards each other. orient_tbasepairs walks the pairs,
// orient_tbasepair turns one base and then the other, and rotate_tbase does the geometry on the
// frame's base points. The atoms follow only through update_nuc, called after a turn that
// succeeded.
float norm3(const float* v) { return std::sqrt(scalar_prod(v, v)); }

}  // namespace

int rotate_tbase(frame_t* f, int i, int j) {
    if (!nuc_ok(f, i) || !nuc_ok(f, j) || i == j) return 0;
    float c1[3], to_partner[3], to_n[3];
    std::memcpy(c1, f->basepos(0, i), sizeof c1);
    const float* partner = f->basepos(0, j);
    const float* n = f->basepos(2, i);
    for (int m = 0; m < 3; m++) {
        to_partner[m] = partner[m] - c1[m];
        to_n[m] = n[m] - c1[m];
    }
    const float lp = norm3(to_partner), ln = norm3(to_n);
    if (lp <= 1e-6f || ln <= 1e-6f) return 0;
    float u[3], w[3], axis[3];
    for (int m = 0; m < 3; m++) {
        u[m] = to_partner[m] / lp;
        w[m] = to_n[m] / ln;
    }
    vector_prod(u, w, axis);
    // u and w have length 1, so this length is the sine of their angle: near 0 for the same or the
    // opposite direction.
    const float la = norm3(axis);
    if (la <= 1e-6f) return 0;
    for (float& v : axis) v /= la;
    float cosa = scalar_prod(u, w);
    // Rounding can push the cosine just past 1, where acos would return NaN.
    cosa = cosa > 1.0f ? 1.0f : (cosa < -1.0f ? -1.0f : cosa);
    const double alpha = std::acos(cosa);
    const double two_pi = 2.0 * M_PI;
    // Trying both senses of rotation makes the result independent of the sign convention of
    // rotate_3Dvector.
    const double angles[4] = {alpha, -alpha, two_pi - alpha, -(two_pi - alpha)};
    float target[3];
    for (int m = 0; m < 3; m++) target[m] = c1[m] + ln * u[m];
    double best = 0.0;
    float best_d = -1.0f;
    for (double a : angles) {
        float r[3];
        rotate_3Dvector(to_n, a, axis, r);
        float d[3];
        for (int m = 0; m < 3; m++) d[m] = c1[m] + r[m] - target[m];
        const float dd = scalar_prod(d, d);
        // The negative start value marks that no angle has been tried yet.
        if (best_d < 0.0f || dd < best_d) {
            best_d = dd;
            best = a;
        }
    }
    // Point 0, the C1', is the pivot and stays in place.
    for (int k = 1; k <= 2; k++) {
        float* p = f->basepos(k, i);
        const float v[3] = {p[0] - c1[0], p[1] - c1[1], p[2] - c1[2]};
        float r[3];
        rotate_3Dvector(v, best, axis, r);
        for (int m = 0; m < 3; m++) p[m] = c1[m] + r[m];
    }
    return 1;
}

void orient_tbasepair(frame_t* f, int p) {
    if (p < 1 || p > f->ntpairs || static_cast<size_t>(p) >= f->tpairs.size()) return;
    const int a = f->tpairs[p].base5, b = f->tpairs[p].base3;
    if (!nuc_ok(f, a) || !nuc_ok(f, b)) return;
    // Both turns read the partner's C1' only, which neither moves.
    if (rotate_tbase(f, a, b)) update_nuc(f, a);
    if (rotate_tbase(f, b, a)) update_nuc(f, b);
}

void orient_tbasepairs(frame_t* f) {
    if (f->nucs.empty()) return;
    for (int p = 1; p <= f->ntpairs; p++) orient_tbasepair(f, p);
}
