// Vector products, rotations, segment-axis matrices and the backbone spline.
#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/matrix4.h"

// Works out products, rotations, torsions, local axes and the backbone curve from plain float
// coordinates, using column-major 4x4 matrices. The larger routines build on the smaller ones:
// torsion_angle and triad_frame on the products, do_splinefit on cardinal, which uses the basis
// below. get_segment_rotation_matrices leaves its result in the globals Q1 and Q2, so a caller
// must use them before the next call overwrites them.
const float cardinalmatrix[16] = {-0.5f, 1.5f,  -1.5f, 0.5f, 1.0f, -2.5f, 2.0f, -0.5f,
                                  -0.5f, 0.0f,  0.5f,  0.0f, 0.0f, 1.0f,  0.0f, 0.0f};

float Q1[16];
float Q2[16];

// Atom-role entries of nuc_rec.role used for the spline's trace atom.
namespace {
constexpr int ROLE_P = 0;
constexpr int ROLE_C1 = 7;
constexpr int ROLE_C3 = 9;
}  // namespace

float scalar_prod(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float point_distance(const float* a, const float* b) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(scalar_prod(d, d));
}

void vector_prod(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - b[1] * a[2];
    out[1] = b[0] * a[2] - a[0] * b[2];
    out[2] = a[0] * b[1] - b[0] * a[1];
}

// Fills the matrix by columns. The diagonal terms hold only for an axis of length 1. A quarter
// turn about z has c = 0, s = 1 and t = 1, giving out[0] = 0, out[1] = 1 and out[4] = -1, so x
// turns onto y.
void get_rot_matrix(double angle, const float* axis, float* out) {
    const float a = static_cast<float>(angle);
    const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
    const float x = axis[0], y = axis[1], z = axis[2];
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = 1.0f - (z * z + y * y) * t;
    out[1] = x * y * t + z * s;
    out[2] = x * z * t - y * s;
    out[4] = x * y * t - z * s;
    out[5] = 1.0f - (z * z + x * x) * t;
    out[6] = y * z * t + x * s;
    out[8] = x * z * t + y * s;
    out[9] = y * z * t - x * s;
    out[10] = 1.0f - (y * y + x * x) * t;
}

void rotate_3Dvector(const float* v, double angle, const float* axis, float* out) {
    float r[16];
    get_rot_matrix(angle, axis, r);
    m4_apply(m4_from(r), v, out);
}

bool unit_between(const float* a, const float* b, float out[3]) {
    if (!a || !b) return false;
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float l = std::sqrt(scalar_prod(d, d));
    // Written as a negated comparison so that a NaN length fails too; isfinite then catches an
    // infinite one.
    if (!(l > 1e-6f) || !std::isfinite(l)) return false;
    for (int k = 0; k < 3; k++) out[k] = d[k] / l;
    return true;
}

float torsion_angle(const float* a, const float* b, const float* c, const float* d) {
    float u[3], v[3], w[3], p[3], q[3];
    for (int i = 0; i < 3; i++) {
        u[i] = a[i] - b[i];
        v[i] = c[i] - b[i];
        w[i] = d[i] - c[i];
    }
    // p and q are the normals of the planes a-b-c and b-c-d, both taken against the same bond
    // vector v, so the angle between them is the torsion.
    vector_prod(u, v, p);
    vector_prod(w, v, q);
    const float norms = std::sqrt(scalar_prod(p, p)) * std::sqrt(scalar_prod(q, q));
    if (!(norms > 0.0f) || !std::isfinite(norms)) return 0.0f;
    const float cosine = std::max(-1.0f, std::min(1.0f, scalar_prod(p, q) / norms));
    const float angle = std::acos(cosine);
    // acos gives only 0..pi; the side of the first plane on which d lies gives the sign. With a =
    // (1,0,0), b = (0,0,0), c = (0,0,1) and d = (0,1,1), q is (1,0,0) and the result +pi/2; d =
    // (0,-1,1) gives -pi/2.
    return scalar_prod(u, q) < 0.0f ? -angle : angle;
}

namespace {
// unit(v) into out; false (out untouched) for a null or non-finite vector.
bool unit(const float* v, float* out) {
    const float len = std::sqrt(scalar_prod(v, v));
    if (!(len > 1e-6f) || !std::isfinite(len)) return false;
    for (int i = 0; i < 3; i++) out[i] = v[i] / len;
    return true;
}
}  // namespace

bool triad_frame(const float* p0, const float* p1, const float* p2, float axes[3][3]) {
    float d1[3], d2[3], e1[3], e2[3], e3[3], n[3];
    for (int i = 0; i < 3; i++) {
        d1[i] = p1[i] - p0[i];
        d2[i] = p2[i] - p0[i];
    }
    if (!unit(d1, e1) || !unit(d2, e2)) return false;
    vector_prod(e1, e2, n);
    // Collinear points: the cross product of two unit vectors vanishes.
    if (!(std::sqrt(scalar_prod(n, n)) > 1e-5f) || !unit(n, e3)) return false;
    // e2 keeps its exact direction, and e1 is rebuilt at right angles to it within the plane of
    // the points. For p0 = (0,0,0), p1 = (1,1,0) and p2 = (0,1,0), e3 is (0,0,1) and e1 becomes
    // (1,0,0).
    vector_prod(e2, e3, n);
    if (!unit(n, e1)) return false;
    std::memcpy(axes[0], e1, sizeof e1);
    std::memcpy(axes[1], e2, sizeof e2);
    std::memcpy(axes[2], e3, sizeof e3);
    return true;
}

void get_segment_rotation_matrices(frame_t* frame, int first, int last) {
    // Both start as the identity, so a base index outside nucs leaves matrices that change nothing
    // instead of those of the previous segment.
    m4_store(m4_identity(), Q1);
    m4_store(m4_identity(), Q2);
    const int n = static_cast<int>(frame->nucs.size());
    if (first < 0 || last < 0 || first >= n || last >= n) return;
    const float* a = frame->basepos(0, first);
    const float* b = frame->basepos(0, last);
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // The arc tangent of one quotient, as the segment boxes have always
    // computed it; a 0/0 quotient (axis already on z, or a null segment)
    // turns by 0 instead of by NaN.
    float theta1 = 0.0f, theta2 = 0.0f;
    // When only d[1] is 0 the float quotient is infinite and atan gives a quarter turn, so just
    // the 0/0 case needs excluding. The factor 57.3 turns radians into degrees.
    if (d[0] != 0.0f || d[1] != 0.0f) theta1 = 57.3f * std::atan(d[0] / d[1]);
    const float r = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (r != 0.0f || d[2] != 0.0f) theta2 = 57.3f * std::atan(r / d[2]);
    // The turn by theta1 brings the axis into the y-z plane with a y part of size r and the sign
    // of d[1]. r has lost that sign, so theta2 takes it: d = (0,-1,1) gives theta2 = -45 degrees,
    // not 45.
    if (d[1] < 0.0f) theta2 = -theta2;

    const mat4 q1 = m4_mul(m4_rotate(theta2, 1.0f, 0.0f, 0.0f), m4_rotate(theta1, 0.0f, 0.0f, 1.0f));
    // The rightmost factor acts first: the start moves to the origin, then the axis turns about z,
    // then about x.
    m4_store(m4_mul(q1, m4_translate(-a[0], -a[1], -a[2])), Q1);
    // Q2 holds the inverses of Q1's factors in reverse order; a change to one matrix needs the
    // matching change in the other.
    const mat4 q2 = m4_mul(m4_translate(a[0], a[1], a[2]), m4_rotate(-theta1, 0.0f, 0.0f, 1.0f));
    m4_store(m4_mul(q2, m4_rotate(-theta2, 1.0f, 0.0f, 0.0f)), Q2);
}

void get_segment_rotation_matrices(frame_t* frame, const color_segment_rec* segment) {
    get_segment_rotation_matrices(frame, segment->first, segment->last);
}

void get_segment_rotation_matrices(frame_t* frame, const rot_segment_rec* segment) {
    get_segment_rotation_matrices(frame, segment->first, segment->last);
}

// Slides a window of four control points along the list and draws the curve between the middle
// two. Each cubic is evaluated by forward differences, so a step costs only additions. Fewer than
// four points, or k below 1, writes nothing.
int cardinal(int n, const xyz_pt* points, int k, xyz_pt* out) {
    if (n < 4 || k < 1) return 0;
    const float h = 1.0f / static_cast<float>(k);
    // Forward-difference matrix of step h, column-major.
    const float e[16] = {6 * h * h * h, 0, 0, 0, 6 * h * h * h, 2 * h * h, 0, 0,
                         h * h * h,     h * h, h, 0, 0, 0, 0, 1};
    int written = 0;
    for (int r = 0; r <= n - 4; r++) {
        mat4 g;
        for (int c = 0; c < 4; c++) {
            for (int i = 0; i < 3; i++) g[4 * c + i] = points[r + c][i];
            g[4 * c + 3] = 1.0f;
        }
        mat4 m = m4_mul(m4_mul(g, m4_from(cardinalmatrix)), m4_from(e));
        // Only the first interval writes its start point, since each later one begins where the
        // previous ended. For n = 6 and k = 6 that makes 1 + 3 x 6 = 19 points.
        if (r == 0) {
            for (int i = 0; i < 3; i++) out[written][i] = m[12 + i] / m[15];
            written++;
        }
        for (int step = 0; step < k; step++) {
            // Column 3 of m holds the point, columns 2, 1 and 0 its first, second and third
            // differences. The order matters: each column must take the old value of the next
            // before that one advances.
            for (int i = 0; i < 4; i++) {
                m[12 + i] += m[8 + i];
                m[8 + i] += m[4 + i];
                m[4 + i] += m[i];
            }
            for (int i = 0; i < 3; i++) out[written][i] = m[12 + i] / m[15];
            written++;
        }
    }
    return written;
}

int do_splinefit(frame_t* frame) {
    const int len = frame->len;
    if (len < 2 || static_cast<int>(frame->nucs.size()) < len + 2) return 0;
    int role = ROLE_P;
    if (frame->spline_atom == 0) role = ROLE_C1;
    else if (frame->spline_atom == 1) role = ROLE_C3;

    std::vector<xyz_pt> ctrl(static_cast<size_t>(len) + 2);
    for (int i = 1; i <= len; i++) {
        const nuc_rec& n = frame->nucs[i];
        int a = n.role[role];
        // A role index outside the atom array falls back to atom 0, so the read below stays in
        // bounds.
        if (a < 0 || a >= MAX_NUC_ATOMS) a = 0;
        for (int c = 0; c < 3; c++) ctrl[i][c] = n.atoms[a].pos[c];
    }
    // The curve does not reach the outermost control points, so the end atoms are doubled to make
    // it run from nucleotide 1 to nucleotide len.
    ctrl[0] = ctrl[1];
    ctrl[len + 1] = ctrl[len];

    // For len = 3 there are 5 control points and 2 intervals, so 1 + 6 x 2 = 13 points. Nucleotide
    // i falls on output point 6 (i - 1).
    const size_t need = 1 + 6 * static_cast<size_t>(len - 1);
    if (frame->spline_pts.size() < need) frame->spline_pts.resize(6 * static_cast<size_t>(len) + 300);
    return cardinal(len + 2, ctrl.data(), 6, frame->spline_pts.data());
}
