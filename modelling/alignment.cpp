// Superposition of two models: the angle search with its error functions,
// global, local-segment and base-pair alignment, and the frame alignment.
#include "modelling/alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "model/geometry.h"
#include "model/matrix4.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"

// The reference frame and the frame to be turned onto it. The error functions read both directly,
// so they must be set before a search and must not change during it. They stay set between
// commands, which is why the entry points check them again with frame_in_slots.
frame_t* pmA = nullptr;
frame_t* pmB = nullptr;
// Number of positions compared in a local alignment. local_alignment sets it before the search,
// and local_matrix_test uses it as its loop bound and as the size of both point lists.
int local_len = 0;

namespace {

// Per-position points of the search, allocated at its start, freed at its end.
std::vector<xyz_pt> bp_ModelA, bp_ModelB;

// A frame pointer kept across commands may outlive its slot's array: it is
// used only while it still names a frame of some slot.
bool frame_in_slots(const frame_t* f) {
    if (!f) return false;
    // std::less orders pointers into different arrays consistently, which the built-in < does not
    // promise. The frame counts as present when it lies in the half-open range from a slot's first
    // frame to one past its last.
    const std::less<const frame_t*> lt;
    for (int s = 0; s < NSLOTS; s++) {
        if (!Model[s] || nBPL[s] <= 0) continue;
        if (!lt(f, Model[s]) && lt(f, Model[s] + nBPL[s])) return true;
    }
    return false;
}

bool has_model(const frame_t* f) {
    // Nucleotides are numbered from 1 to len, and the list must also hold an entry at each end, 0
    // and len + 1, hence len + 2. The slot test comes first so that a stale pointer is not read.
    return frame_in_slots(f) && f->has_3D && f->len > 0 &&
           f->nucs.size() >= static_cast<size_t>(f->len) + 2;
}

const float* c1(frame_t* f, int i) { return f->basepos(0, i); }

void set_point(xyz_pt& out, const float* p, const float* centre) {
    for (int c = 0; c < 3; c++) out[c] = p[c] - centre[c];
}

// The squared distances are averaged over points, not over coordinates: two points 3 and 4 Å apart
// give sqrt((9 + 16) / 2), about 3.54 Å. The two offsets allow lists that start at 1 (global) or
// at 0 (local).
float rms(const std::vector<xyz_pt>& a, int a0, const std::vector<xyz_pt>& b, int b0, int n) {
    if (n <= 0) return 0.0f;
    double sum = 0.0;
    for (int s = 0; s < n; s++) {
        for (int c = 0; c < 3; c++) {
            const double d = static_cast<double>(a[a0 + s][c]) - b[b0 + s][c];
            sum += d * d;
        }
    }
    return static_cast<float>(std::sqrt(sum / n));
}

bool models_ready() {
    if (!has_model(pmA) || !has_model(pmB)) {
        confirm_msg("Models A and B need 3D models for an alignment!");
        return false;
    }
    return true;
}

// Outcome of one search: the steps taken, and the change of the error over the last ten of them,
// which is what the stop was decided on.
struct search_result {
    int count;
    float change;
    float error;  // RMSD (Å) of the rotation the search stopped at
};

// The search over three angles; B's align_matrix holds the rotation of the
// current angles at the stop.
search_result do_search(frame_t* B, const align_error_fn& E) {
    float ang[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    float e_ref = 0.0f, change = 0.0f, e = 0.0f;
    for (;;) {
        // The rotation is rebuilt from the angles at the top of each round, so at the break the
        // matrix and e belong to the same angles. get_grad tries its rotations in matrices of its
        // own and leaves this one alone.
        align_rotation(ang[0], ang[1], ang[2], B->align_matrix);
        e = E(B->align_matrix);
        float step[3];
        get_grad(ang, step, e, E);
        if (count == 0) {
            e_ref = e;
        } else if (count % 10 == 0) {
            // Convergence is judged every tenth step against the error ten steps earlier: 2.100
            // then 2.098 stops, 2.100 then 2.050 goes on. The limit of 1000 is itself a multiple
            // of 10, so it is reached in this branch, and it also ends a search whose error is not
            // a number.
            change = std::fabs(e - e_ref);
            if (change < 0.005f || count == 1000) break;
            e_ref = e;
        }
        align_rotation(ang[0] + step[0], ang[1] + step[1], ang[2] + step[2], B->align_matrix);
        const float e2 = E(B->align_matrix);
        // A step that raised the error is taken in the opposite direction, without testing that
        // side. A zero step leaves the angles alone, and the next tenth-step check then ends the
        // search.
        for (int k = 0; k < 3; k++) ang[k] += e2 > e ? -step[k] : step[k];
        count++;
    }
    return {count, change, e};
}

// The computation has ended when its result is shown: the status text goes
// first.
void report_search(const search_result& r, int atoms) {
    std::fprintf(stderr, "RMSD = %.3f\n", r.error);
    set_status_text(status_line::mode, std::string());
    confirm_msg(alignment_report(r.count, r.change, r.error, atoms));
}

// Frames of slots A and B for an alignment set-up; false when one is empty.
bool choose_alignment_frames() {
    frame_t* A = current_frame(0);
    frame_t* B = current_frame(1);
    // Both frames are checked before either pointer is stored, so a failed set-up keeps the
    // previous pair.
    if (!A || !B) {
        confirm_msg("Models A and B need to be loaded for an alignment!");
        return false;
    }
    pmA = A;
    pmB = B;
    return true;
}

// Solves the 3x3 system A x = b; false when it is singular.
bool solve3(double A[3][3], const double b[3], double x[3]) {
    // Cramer's rule: each unknown is the determinant of A with column k replaced by b, divided by
    // the determinant of A. The threshold rejects little more than an exact zero; quotients that
    // overflow are caught by the final test.
    const double det = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                       A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                       A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
    for (int k = 0; k < 3; k++) {
        double M[3][3];
        std::memcpy(M, A, sizeof M);
        for (int r = 0; r < 3; r++) M[r][k] = b[r];
        x[k] = (M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0])) /
               det;
    }
    return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

}  // namespace

std::string alignment_report(int count, float change, float rmsd, int atoms) {
    return format("count=%d,error_change=%8.3f\nRMSD = %.3f Angstrom over %d C1' atoms", count, change, rmsd, atoms);
}

void align_rotation(float ax, float ay, float az, float* M) {
    // The angles are in degrees, and the product order X, Y, Z is part of their meaning: the same
    // three angles multiplied in another order give another rotation.
    const mat4 xy = m4_mul(m4_rotate(ax, 1.0f, 0.0f, 0.0f), m4_rotate(ay, 0.0f, 1.0f, 0.0f));
    m4_store(m4_mul(xy, m4_rotate(az, 0.0f, 0.0f, 1.0f)), M);
}

float global_matrix_test(const float* M) {
    // Positions are paired by number from 1, and the tail of the longer model is left out: lengths
    // 76 and 70 compare 1..70.
    const int n = std::min(pmA->len, pmB->len);
    const float* com = pmB->view3d.com;
    const mat4 m = m4_from(M);
    for (int s = 1; s <= n; s++) {
        float p[3];
        // B's stored coordinates are only read; the centred and turned copy goes to bp_ModelB.
        // bp_ModelA must already hold A's points, centred on A's own centre of mass, so that
        // rotation alone is left to fit.
        for (int c = 0; c < 3; c++) p[c] = c1(pmB, s)[c] - com[c];
        m4_apply(m, p, bp_ModelB[s].data());
    }
    return rms(bp_ModelA, 1, bp_ModelB, 1, n);
}

// The counterpart of global_matrix_test for segments: lists start at 0, positions count from B's
// segment start, and the centre is that of the compared positions, which local_alignment must have
// stored beforehand.
float local_matrix_test(const float* M) {
    const int firstB = pmB->align_segment[0];
    const float* centre = pmB->align_centre;
    const mat4 m = m4_from(M);
    for (int s = 0; s < local_len; s++) {
        float p[3];
        for (int c = 0; c < 3; c++) p[c] = c1(pmB, firstB + s)[c] - centre[c];
        m4_apply(m, p, bp_ModelB[s].data());
    }
    return rms(bp_ModelA, 0, bp_ModelB, 0, local_len);
}

void get_grad(const float angles[3], float step[3], float e, const align_error_fn& E) {
    step[0] = step[1] = step[2] = 0.0f;
    // Written as a negated comparison so that NaN is caught too. A zero error cannot be improved,
    // and the zero step tells do_search to stay where it is.
    if (!(e > 0.0f) || !std::isfinite(e)) return;
    // From the start, the first step goes to the best of a grid of
    // orientations 30 degrees apart: the Newton steps below find the
    // nearest minimum, which for a large turn need not be the least.
    if (angles[0] == 0.0f && angles[1] == 0.0f && angles[2] == 0.0f) {
        float best = e, at[3] = {0.0f, 0.0f, 0.0f};
        // The grid has 12 x 7 x 12 = 1008 orientations, each costing one pass over all compared
        // positions. The x and z loops stop before 180 because it is the same turn as -180.
        for (int x = -180; x < 180; x += 30)
            for (int y = -90; y <= 90; y += 30)
                for (int z = -180; z < 180; z += 30) {
                    float M[16];
                    align_rotation(float(x), float(y), float(z), M);
                    const float v = E(M);
                    if (v < best) {
                        best = v;
                        at[0] = float(x);
                        at[1] = float(y);
                        at[2] = float(z);
                    }
                }
        // Only a clearly better orientation: near the start, Newton's own.
        if (best < 0.8f * e) {
            // The angles are zero here, so the orientation found is itself the step. With e = 10,
            // a best of 7.9 is taken, while 8.5 leaves the step to the Newton part.
            for (int k = 0; k < 3; k++) step[k] = at[k];
            return;
        }
    }
    // The minimised function is the squared error: near a perfect fit the RMSD has a kink like
    // |x|, while its square is smooth enough for second differences.
    auto f = [&](double dx, double dy, double dz) {
        float M[16];
        align_rotation(static_cast<float>(angles[0] + dx), static_cast<float>(angles[1] + dy),
                       static_cast<float>(angles[2] + dz), M);
        const double v = E(M);
        return v * v;
    };
    const double h = 0.5;  // degrees
    const double f0 = static_cast<double>(e) * e;
    double g[3], H[3][3];
    double d[3][3] = {{h, 0, 0}, {0, h, 0}, {0, 0, h}};
    for (int i = 0; i < 3; i++) {
        // Central differences on both sides of the current angle. With h = 0.5, f0 = 4, fp = 4.5
        // and fm = 3.7, the slope is 0.8 / 1 = 0.8 and the curvature (4.5 - 8 + 3.7) / 0.25 = 0.8.
        const double fp = f(d[i][0], d[i][1], d[i][2]);
        const double fm = f(-d[i][0], -d[i][1], -d[i][2]);
        g[i] = (fp - fm) / (2 * h);
        H[i][i] = (fp - 2 * f0 + fm) / (h * h);
    }
    for (int i = 0; i < 3; i++) {
        for (int j = i + 1; j < 3; j++) {
            double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            a[i] = h;
            b[j] = h;
            // The mixed derivative comes from the four corners around the current angles. The
            // matrix is symmetric, so each pair of angles is evaluated once and stored in both
            // places.
            const double fpp = f(a[0] + b[0], a[1] + b[1], a[2] + b[2]);
            const double fpm = f(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            const double fmp = f(-a[0] + b[0], -a[1] + b[1], -a[2] + b[2]);
            const double fmm = f(-a[0] - b[0], -a[1] - b[1], -a[2] - b[2]);
            H[i][j] = H[j][i] = (fpp - fpm - fmp + fmm) / (4 * h * h);
        }
    }
    // Levenberg-Marquardt damping: from a nearly pure Newton step towards a
    // short gradient step, until the squared error goes down.
    const double scale = std::max({std::fabs(H[0][0]), std::fabs(H[1][1]), std::fabs(H[2][2]), 1e-12});
    double lambda = 1e-4 * scale;
    const double neg_g[3] = {-g[0], -g[1], -g[2]};
    // Lambda grows tenfold per attempt, from 1e-4 to 1e11 times the scale. If none of the 16
    // attempts lowers the squared error, the step stays zero as set at the top.
    for (int attempt = 0; attempt < 16; attempt++, lambda *= 10.0) {
        double A[3][3];
        std::memcpy(A, H, sizeof A);
        for (int i = 0; i < 3; i++) A[i][i] += lambda;
        double s[3];
        // A singular system is no failure: the larger lambda of the next attempt can make it
        // solvable.
        if (!solve3(A, neg_g, s)) continue;
        // A step of more than 45 degrees on one angle is cut to that.
        const double big = std::max({std::fabs(s[0]), std::fabs(s[1]), std::fabs(s[2])});
        if (big > 45.0) {
            // All three angles shrink by the same factor, which keeps the direction: (90, 30, 0)
            // becomes (45, 15, 0).
            for (double& v : s) v *= 45.0 / big;
        }
        if (f(s[0], s[1], s[2]) < f0) {
            for (int k = 0; k < 3; k++) step[k] = static_cast<float>(s[k]);
            return;
        }
    }
}

// Tries a cube of angles around the given ones, in steps of a tenth of the range, nominally 21 per
// axis or 9261 rotations. The best angles replace the inputs, `out` receives their matrix, and the
// error is returned.
float rot_scan(float range, float* ax, float* ay, float* az, const align_error_fn& E, float* out) {
    const float step = range / 10.0f;
    float best = 0.0f, bx = *ax, by = *ay, bz = *az;
    bool first = true;
    // A zero range would give a step that never advances the loops, so the given angles are
    // evaluated once and returned unchanged.
    if (!(step > 0.0f)) {
        float M[16];
        align_rotation(*ax, *ay, *az, M);
        std::memcpy(out, M, sizeof M);
        return E(M);
    }
    // The bounds are read from the input angles on every pass, so the best ones are kept in bx, by
    // and bz until the loops are done. Adding float steps gathers rounding, which can drop the
    // last value of an axis.
    for (float x = *ax - range; x <= *ax + range; x += step) {
        for (float y = *ay - range; y <= *ay + range; y += step) {
            for (float z = *az - range; z <= *az + range; z += step) {
                float M[16];
                align_rotation(x, y, z, M);
                const float e = E(M);
                // The first rotation is accepted whatever its error, so `out` and the returned
                // value have a start to compare with.
                if (first || e < best) {
                    first = false;
                    best = e;
                    bx = x;
                    by = y;
                    bz = z;
                    std::memcpy(out, M, sizeof M);
                }
            }
        }
    }
    *ax = bx;
    *ay = by;
    *az = bz;
    return best;
}

void global_alignment() {
    if (!models_ready()) return;
    frame_t* A = pmA;
    frame_t* B = pmB;
    // One extra element, because the global lists are indexed by nucleotide number and element 0
    // stays unused.
    bp_ModelA.assign(static_cast<size_t>(A->len) + 1, xyz_pt{});
    bp_ModelB.assign(static_cast<size_t>(B->len) + 1, xyz_pt{});
    // A does not turn during the search, so its centred points are computed once; B's are
    // recomputed by each call of the error function.
    for (int s = 1; s <= A->len; s++) set_point(bp_ModelA[s], c1(A, s), A->view3d.com);
    const search_result r = do_search(B, global_matrix_test);
    bp_ModelA = {};
    bp_ModelB = {};
    report_search(r, std::min(A->len, B->len));
    // Set after the search, so an early return leaves the flag as the caller had it;
    // align_to_thisFrame clears it first for that reason.
    B->aligned = 1;
}

int local_alignment() {
    if (!frame_in_slots(pmA) || !frame_in_slots(pmB)) return 0;
    frame_t* A = pmA;
    frame_t* B = pmB;
    // A usable segment is marked as set and satisfies 1 <= first <= last <= len, so both lengths
    // below are at least 1 and the division by local_len is sound.
    auto segment_ok = [](const frame_t* f) {
        return f->align_seg_set != 0 && f->align_segment[0] >= 1 && f->align_segment[0] <= f->align_segment[1] &&
               f->align_segment[1] <= f->len;
    };
    if (!segment_ok(A)) {
        confirm_msg("Model A align segment undefined!");
        return 0;
    }
    if (!segment_ok(B)) {
        confirm_msg("Model B align segment undefined!");
        return 0;
    }
    if (!models_ready()) return 0;
    A->aligned = B->aligned = 1;
    A->align_kind = B->align_kind = 1;
    const int firstA = A->align_segment[0], firstB = B->align_segment[0];
    const int LA = A->align_segment[1] - firstA + 1;
    const int LB = B->align_segment[1] - firstB + 1;
    // The longer segment is cut at its end: A 10..19 and B 30..36 have lengths 10 and 7, so A's
    // 10..16 is laid against B's 30..36.
    local_len = std::min(LA, LB);
    // Each centre is the mean over the compared positions alone. Including the cut-off tail would
    // shift one model against the other, and the search, which only rotates, could not make up for
    // it.
    for (frame_t* f : {A, B}) {
        const int first = f->align_segment[0];
        double sum[3] = {0, 0, 0};
        for (int s = 0; s < local_len; s++) {
            for (int c = 0; c < 3; c++) sum[c] += c1(f, first + s)[c];
        }
        for (int c = 0; c < 3; c++) f->align_centre[c] = static_cast<float>(sum[c] / local_len);
    }
    bp_ModelA.assign(static_cast<size_t>(local_len), xyz_pt{});
    bp_ModelB.assign(static_cast<size_t>(local_len), xyz_pt{});
    for (int s = 0; s < local_len; s++) set_point(bp_ModelA[s], c1(A, firstA + s), A->align_centre);
    const search_result r = do_search(B, local_matrix_test);
    bp_ModelA = {};
    bp_ModelB = {};
    report_search(r, local_len);
    tell_align_type("LOCAL_SEGMENT");
    slot_changed(1, slot_change::aligned);
    return 1;
}

// Gives the three points of the template's second base in the axes of its first base, one row per
// point. place_bp_partner applies the same numbers to the axes of a real base.
bool bp_template_partner(float Q[3][3]) {
    if (!read_ref_bp_template()) return false;
    const bp_template_rec& t = ref_bp_template;
    float F1[3][3];
    if (!triad_frame(t.triad1[0], t.triad1[1], t.triad1[2], F1)) {
        confirm_msg("The base-pair template has no frame!");
        return false;
    }
    for (int e = 0; e < 3; e++) {
        const float d[3] = {t.triad2[e][0] - t.triad1[0][0], t.triad2[e][1] - t.triad1[0][1],
                            t.triad2[e][2] - t.triad1[0][2]};
        // Projection on each axis: a point lying 3 Å from the origin along the first axis alone
        // gets the row (3, 0, 0).
        for (int k = 0; k < 3; k++) Q[e][k] = scalar_prod(d, F1[k]);
    }
    return true;
}

void place_bp_partner(frame_t* X, int x, frame_t* Y, int q, const float Q[3][3]) {
    // The triads of x are refreshed first because the placement reads its axes. The origin and
    // axes are copied before writing, so the result does not depend on Y being a different frame
    // from X.
    get_triads(X, x, 'V');
    float p0[3], ax[3][3];
    std::memcpy(p0, X->basepos(0, x), sizeof p0);
    std::memcpy(ax, X->nucs[x].axes, sizeof ax);
    for (int e = 0; e < 3; e++) {
        float* p = Y->basepos(e, q);
        for (int m = 0; m < 3; m++) p[m] = p0[m] + Q[e][0] * ax[0][m] + Q[e][1] * ax[1][m] + Q[e][2] * ax[2][m];
    }
}

// Unlike the angle searches, which store a rotation in align_matrix, this rewrites B's
// coordinates. B's chosen base is put where the template's partner of A's base belongs, and the
// rest of B follows it rigidly.
void basepair_alignment() {
    if (!frame_in_slots(pmA) || !frame_in_slots(pmB)) return;
    frame_t* A = pmA;
    frame_t* B = pmB;
    auto base_ok = [](const frame_t* f) {
        return f->bp_align_set != 0 && f->bp_align_pair >= 1 && f->bp_align_pair <= f->len;
    };
    if (!base_ok(A)) {
        confirm_msg("Model A basepair base undefined!");
        return;
    }
    if (!base_ok(B)) {
        confirm_msg("Model B basepair base undefined!");
        return;
    }
    if (!models_ready()) return;
    float Q[3][3];
    // The template is worked out before any flag or coordinate changes, so a failure here leaves
    // both models as they were.
    if (!bp_template_partner(Q)) return;
    A->aligned = B->aligned = 1;
    A->align_kind = B->align_kind = 3;
    const int b = B->bp_align_pair;
    get_triads(B, b, 'V');
    // The relative coordinates of all B's nucleotides must be taken before base b moves;
    // afterwards they would mix the old positions with the new base.
    for (int i = 1; i <= B->len; i++) get_nuc_relcoords(i, b, B);
    place_bp_partner(A, A->bp_align_pair, B, b, Q);
    // The axes of b are computed again from its new points, since the nucleotides are regenerated
    // from them.
    get_triads(B, b, 'V');
    for (int i = 1; i <= B->len; i++) {
        generate_nuc(i, b, B);
        update_nuc(B, i);
    }
    tell_align_type("LOCAL_BASEPAIR");
    A->aligned = B->aligned = 1;
    A->align_kind = B->align_kind = 3;
    // The centre and the spline follow from the coordinates, so they are redone after all
    // nucleotides have moved and before the program is told to redraw.
    center_of_mass(B, 0);
    do_splinefit(B);
    slot_changed(1, slot_change::aligned);
}

int setup_local_alignment_picks() {
    if (!choose_alignment_frames()) return 0;
    // The two member pointers choose which pick flags are armed, so segment and base-pair picking
    // share one routine. Model A picks first.
    arm_alignment_picks(pmA, pmB, &frame_rec::align_seg_pick, &frame_rec::align_seg_set);
    set_status_text(status_line::mode, "LOCAL SEGMENT ALIGNMENT\n(Pick delimiting\nbases of Model A\nwith Mouse Btn1)");
    return 1;
}

int setup_basepair_alignment_picks() {
    if (!choose_alignment_frames()) return 0;
    arm_alignment_picks(pmA, pmB, &frame_rec::bp_align_mode, &frame_rec::bp_align_set);
    set_status_text(status_line::mode, "BASEPAIR ALIGNMENT\n(Pick first base from Model A\nwith Mouse Btn1)");
    return 1;
}

// One model takes picks at a time: the other's picking is switched off, and its count cleared. The
// picking model's earlier choice is marked unset, while the other's is kept, so the roles can be
// swapped without losing what was picked.
void arm_alignment_picks(frame_t* picking, frame_t* other, int frame_rec::*mode, int frame_rec::*set) {
    if (!picking || !other) return;
    picking->keep_picking = 1;
    picking->npicks = 0;
    picking->base_pick = 1;
    picking->*mode = 1;
    picking->*set = 0;
    other->keep_picking = 0;
    other->npicks = 0;
    other->base_pick = 0;
    other->*mode = 0;
}

int end_alignment_picks(frame_t* A, frame_t* B, int frame_rec::*mode, bool clear) {
    int shown = 0;
    for (frame_t* f : {A, B}) {
        if (!f) continue;
        f->keep_picking = f->npicks = f->base_pick = 0;
        f->*mode = 0;
        if (!clear) continue;
        // The flag must be read before the next line clears it. The result is 1 when clearing
        // removed an alignment from at least one frame, and 0 whenever `clear` is false.
        if (f->aligned) shown = 1;
        f->aligned = f->align_kind = 0;
    }
    return shown;
}

void no_alignment() {
    // Either frame may have gone with its slot since the alignment, so each is checked by itself.
    // Flags alone are reset here; coordinates moved by basepair_alignment stay where they are.
    if (frame_in_slots(pmA)) pmA->align_kind = 0;
    if (frame_in_slots(pmB)) {
        pmB->align_kind = 0;
        pmB->aligned = 0;
    }
    tell_align_type("NONE");
    slot_changed(1, slot_change::frames_changed);
}

void align_to_thisFrame(int slot) {
    if (slot < 0 || slot >= NSLOTS || !Model[slot] || nBPL[slot] < 2) {
        confirm_msg("Need more than one frame!");
        return;
    }
    // The current frame is the fixed reference, and pmB walks over the slot's frames because
    // global_alignment takes its pair from these globals.
    pmA = &Model[slot][Frame[slot]];
    pmA->aligned = 0;
    set_status_text(status_line::mode, "COMPUTING ALIGNMENTS");
    show_busy(true);
    for (int i = 0; i < nBPL[slot]; i++) {
        pmB = &Model[slot][i];
        // Cleared for the reference as well, which is then skipped, so it ends with aligned = 0
        // while the frames laid on it get 1.
        pmB->aligned = 0;
        if (i != Frame[slot]) global_alignment();  // aligned = 1 when it succeeds
    }
    show_busy(false);
}

void tell_align_type(const std::string& word) { set_status_text(status_line::alignment, "alignment:" + word); }
