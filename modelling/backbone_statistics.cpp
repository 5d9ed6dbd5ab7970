// "x6tna_info": O3'-P link lengths and angles, C4'-P and P-C4' lengths and
// the angles of the C4'-P chain, with their means and relative deviations.
#include "modelling/backbone_statistics.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "model/file_io.h"
#include "model/geometry.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"

namespace {

// The atom of a role of nucleotide n, null when the nucleotide has none
// (a role the form lacks points at atom 0, which has another name).
const float* atom_named(const frame_t* f, int n, int role) {
    const float* p = role_atom_pos(f, n, role);
    if (!p) return nullptr;
    const nuc_rec& nuc = f->nucs[n];
    const int a = nuc.role[role];
    return a < nuc.atom_count && std::strcmp(nuc.atoms[a].name, role_name[role]) == 0 ? p : nullptr;
}

// Angle between u and v in degrees; 0 for a null vector.
float angle_deg(const float* u, const float* v) {
    const float lu = std::sqrt(scalar_prod(u, u)), lv = std::sqrt(scalar_prod(v, v));
    if (lu <= 0.0f || lv <= 0.0f) return 0.0f;
    float c = scalar_prod(u, v) / (lu * lv);
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c) * 57.3f;
}

// Angle at b of a-b-c in degrees.
float vertex_angle(const float* a, const float* b, const float* c) {
    const float u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const float v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    return angle_deg(u, v);
}

// Mean and standard deviation over the mean (0 for no values).
void mean_dev(const std::vector<float>& v, float* mean, float* rel) {
    *mean = *rel = 0.0f;
    if (v.empty()) return;
    double s = 0.0, s2 = 0.0;
    for (float x : v) s += x;
    const double m = s / static_cast<double>(v.size());
    for (float x : v) s2 += (x - m) * (x - m);
    const double sd = std::sqrt(s2 / static_cast<double>(v.size()));
    *mean = static_cast<float>(m);
    *rel = m != 0.0 ? static_cast<float>(sd / m) : 0.0f;
}

}  // namespace

std::string x6tna_info_text(frame_t* f) {
    if (!f->has_3D || f->len < 2 || f->nucs.size() < static_cast<size_t>(f->len) + 2) return "";
    const int n = f->len;
    auto P = [f](int i) { return atom_named(f, i, ROLE_P); };
    auto O3 = [f](int i) { return atom_named(f, i, ROLE_O3); };
    auto C4 = [f](int i) { return atom_named(f, i, ROLE_C4); };

    std::string out = "bond lengths  O3'-P':\n";
    for (int i = 1; i < n; i++) {
        if (O3(i) && P(i + 1)) out += format("\t%2d%8.3f\n", i, point_distance(O3(i), P(i + 1)));
    }
    out += "angle bewteen successive O3'-P bonds:\n";
    for (int i = 1; i + 1 < n; i++) {
        if (!O3(i) || !P(i + 1) || !O3(i + 1) || !P(i + 2)) continue;
        float u[3], v[3];
        for (int m = 0; m < 3; m++) {
            u[m] = P(i + 1)[m] - O3(i)[m];
            v[m] = P(i + 2)[m] - O3(i + 1)[m];
        }
        out += format("\t%2d%8.3f\n", i, angle_deg(u, v));
    }
    out += "ob_len C4'-P, P-C4':\n";
    std::vector<float> c4p, pc4;
    for (int i = 1; i < n; i++) {
        const float* a = C4(i);
        const float* p = P(i + 1);
        const float* b = C4(i + 1);
        if (!a || !p || !b) continue;
        c4p.push_back(point_distance(a, p));
        pc4.push_back(point_distance(p, b));
        out += format("\t%2d%8.3f%8.3f  ", i, c4p.back(), pc4.back());
        out += format("angle_c4pc4 = %8.3f", vertex_angle(a, p, b));
        if (i + 2 <= n && P(i + 2)) out += format("\tangle_pc4p = %8.3f\n", vertex_angle(p, b, P(i + 2)));
        else out += "\n";
    }
    float mean, rel;
    mean_dev(c4p, &mean, &rel);
    out += format("mean_C4'-P_len = %8.3f, stdevmean = %8.3f\n", mean, rel);
    mean_dev(pc4, &mean, &rel);
    out += format("mean_P-C4'_len = %8.3f, stdevmean = %8.3f\n", mean, rel);
    return out;
}

int output_x6tna_info(frame_t* f) {
    const std::string text = f ? x6tna_info_text(f) : "";
    if (text.empty()) {
        confirm_msg("No 3D model of two or more nucleotides for the backbone statistics.");
        return 0;
    }
    std::string err;
    if (!write_file_atomic("x6tna_info", text, &err)) {
        confirm_msg(format("Cannot write 'x6tna_info': %s", err.c_str()));
        return 0;
    }
    return 1;
}
