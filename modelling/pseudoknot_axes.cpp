// Pseudoknot rotation axes.
#include "modelling/pseudoknot_axes.h"

#include <cmath>
#include <cstring>

#include "model/geometry.h"
#include "modelling/build3d/frame_access.h"

using namespace modelling_detail;

namespace {

// Derives the four lines that pseudoknot turns rotate about. The picked stem and its partner are
// checked first, then six pair ends become coordinate pointers, and each axis takes a start point
// and a unit direction towards an end point. The lines follow the coordinates as they are at the
// call, so they must be derived again once nucleotides have moved.
void midpoint(const float* a, const float* b, float out[3]) {
    for (int m = 0; m < 3; m++) out[m] = a[m] + 0.5f * (b[m] - a[m]);
}

// out = unit(to - from), or the null vector when the points coincide.
void direction(const float* from, const float* to, float out[3]) {
    const float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const float l = std::sqrt(scalar_prod(d, d));
    const bool ok = l > 0.0f && std::isfinite(l);
    for (int m = 0; m < 3; m++) out[m] = ok ? d[m] / l : 0.0f;
}

}  // namespace

bool get_pknot_rot_axes(const frame_t* f, float ref_point[4][3], float unit_vec[4][3]) {
    const int s = f->picked_stem;
    if (s < 1 || !stem_ok(f, s) || !f->stems[s].pk_second) return false;
    const int p = f->stems[s].pk_partner;
    if (p < 1 || !stem_ok(f, p)) return false;
    const stem_t& S = f->stems[s];
    const stem_t& P = f->stems[p];
    const int bases[6] = {base5(f, P.last_pair), base3(f, P.last_pair), base5(f, S.last_pair),
                          base3(f, S.last_pair), base3(f, P.first_pair), base5(f, S.first_pair)};
    const float* c[6];
    for (int k = 0; k < 6; k++) {
        // The six bases are checked before the first write to the outputs, which is what leaves
        // both arrays untouched on failure.
        if (bases[k] < 1 || bases[k] > f->len || !nuc_ok(f, bases[k])) return false;
        c[k] = f->basepos(0, bases[k]);
    }
    const float *p_in5 = c[0], *p_in3 = c[1], *s_in5 = c[2], *s_in3 = c[3], *p_out3 = c[4], *s_out5 = c[5];
    float mP[3], mS[3];
    midpoint(p_in5, p_in3, mP);
    midpoint(s_in5, s_in3, mS);
    // points and ends pair up by axis index: entry 3, for example, starts at p_in5 and aims at
    // s_out5.
    const float* points[4] = {mP, p_in5, s_in3, p_in5};
    const float* ends[4] = {mS, p_in3, p_out3, s_out5};
    for (int a = 0; a < 4; a++) {
        std::memcpy(ref_point[a], points[a], 3 * sizeof(float));
        direction(points[a], ends[a], unit_vec[a]);
    }
    return true;
}
