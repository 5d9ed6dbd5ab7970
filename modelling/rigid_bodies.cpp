// Rigid-body transforms and distance constraints.
#include "modelling/rigid_bodies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Represents rigid bodies by a unit quaternion and a shift, fits them onto target points and pulls
// them towards distance constraints. A fit gives a turn and two centroids that `place_body`
// converts into a placement. A constraint measures two points, derives one impulse along their
// line and applies it with opposite signs, so each body shifts and turns according to its inverse
// mass and inertia. Changes of turn pass through `set_turn`, which keeps the quaternion and its
// matrix in step.
quat quat_from_rotation_vector(const vec3& v) {
    const double angle = norm(v);
    if (!(angle > 1e-12)) return {1, 0, 0, 0};
    // v has length angle, so this factor scales it to sin(angle/2). For v = (0, 0, pi) it is 1/pi
    // and the result is (0, 0, 0, 1), a half turn about z.
    const double s = std::sin(0.5 * angle) / angle;
    return {std::cos(0.5 * angle), s * v[0], s * v[1], s * v[2]};
}

quat quat_mul(const quat& a, const quat& b) {
    quat q = quat_product(a, b);
    // Products of unit quaternions drift off the unit sphere by rounding.
    const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& c : q) c /= l;
    return q;
}

vec3 quat_rotate(const quat& q, const vec3& v) {
    const vec3 u = {q[1], q[2], q[3]};
    // Two cross products replace the full product q v q*, which holds for unit q only. With q =
    // (0, 0, 0, 1) and v = (1, 0, 0), t is (0, 2, 0) and the result (-1, 0, 0).
    const vec3 t = 2.0 * cross(u, v);
    return v + q[0] * t + cross(u, t);
}

// q and -q are the same turn, so the absolute value keeps the angle within 0 to pi. The cap at 1
// stops rounding from making acos return NaN.
double quat_angle(const quat& q) { return 2.0 * std::acos(std::min(1.0, std::fabs(q[0]))); }

namespace {

// Unit eigenvector of the largest eigenvalue of a symmetric 4x4 matrix
// (cyclic Jacobi rotations).
quat largest_eigenvector(const double M[4][4]) {
    // a is driven towards diagonal form while v collects the same rotations, so column k of v ends
    // as the eigenvector for a[k][k].
    double a[4][4], v[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    std::memcpy(a, M, sizeof a);
    for (int sweep = 0; sweep < 50; sweep++) {
        double off = 0;
        for (int p = 0; p < 4; p++)
            for (int r = p + 1; r < 4; r++) off += a[p][r] * a[p][r];
        if (off < 1e-30) break;
        for (int p = 0; p < 4; p++)
            for (int r = p + 1; r < 4; r++) {
                // Skipping a vanished element avoids the division by zero in theta.
                if (std::fabs(a[p][r]) < 1e-300) continue;
                const double theta = (a[r][r] - a[p][p]) / (2 * a[p][r]);
                // This is the smaller root for the tangent, at most 1 in size, so no rotation
                // exceeds 45 degrees. Equal diagonals 2 and 2 with off-diagonal 1 give theta 0 and
                // t 1, and the diagonals become 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 4; k++) {
                    const double akp = a[k][p], akr = a[k][r];
                    a[k][p] = c * akp - s * akr;
                    a[k][r] = s * akp + c * akr;
                }
                // The rows must follow the columns: only both together keep a symmetric with its
                // eigenvalues unchanged.
                for (int k = 0; k < 4; k++) {
                    const double apk = a[p][k], ark = a[r][k];
                    a[p][k] = c * apk - s * ark;
                    a[r][k] = s * apk + c * ark;
                }
                for (int k = 0; k < 4; k++) {
                    const double vkp = v[k][p], vkr = v[k][r];
                    v[k][p] = c * vkp - s * vkr;
                    v[k][r] = s * vkp + c * vkr;
                }
            }
    }
    int best = 0;
    for (int k = 1; k < 4; k++)
        if (a[k][k] > a[best][best]) best = k;
    quat q = {v[0][best], v[1][best], v[2][best], v[3][best]};
    const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!(l > 0)) return {1, 0, 0, 0};
    for (double& x : q) x /= l;
    return q;
}

}  // namespace

bool best_fit_turn(const vec3* from, const vec3* to, const double* weight, int n, quat* q, vec3* c_from,
                   vec3* c_to) {
    double wsum = 0;
    vec3 cf{}, ct{};
    for (int k = 0; k < n; k++) {
        wsum += weight[k];
        cf = cf + weight[k] * from[k];
        ct = ct + weight[k] * to[k];
    }
    // No points or no total weight leaves the outputs unwritten.
    if (!(wsum > 0)) return false;
    cf = (1.0 / wsum) * cf;
    ct = (1.0 / wsum) * ct;
    // Cross-covariance S and Horn's symmetric 4x4 matrix N, whose
    // eigenvector of the largest eigenvalue is the best turn.
    double S[3][3] = {};
    for (int k = 0; k < n; k++) {
        const vec3 a = from[k] - cf, b = to[k] - ct;
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++) S[r][c] += weight[k] * a[size_t(r)] * b[size_t(c)];
    }
    // For S equal to the identity, N is diagonal with 3, -1, -1, -1, so the largest eigenvalue
    // picks (1, 0, 0, 0), no turn.
    const double N[4][4] = {
        {S[0][0] + S[1][1] + S[2][2], S[1][2] - S[2][1], S[2][0] - S[0][2], S[0][1] - S[1][0]},
        {S[1][2] - S[2][1], S[0][0] - S[1][1] - S[2][2], S[0][1] + S[1][0], S[2][0] + S[0][2]},
        {S[2][0] - S[0][2], S[0][1] + S[1][0], -S[0][0] + S[1][1] - S[2][2], S[1][2] + S[2][1]},
        {S[0][1] - S[1][0], S[2][0] + S[0][2], S[1][2] + S[2][1], -S[0][0] - S[1][1] + S[2][2]}};
    *q = largest_eigenvector(N);
    *c_from = cf;
    *c_to = ct;
    return true;
}

void set_turn(rigid_body* b, const quat& q) {
    b->turn = q;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                            {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                            {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    std::memcpy(b->rot, m, sizeof m);
}

void place_body(rigid_body* b, const quat& q, const vec3& c_from, const vec3& c_to) {
    set_turn(b, q);
    // The shift is the displacement of the body's own centre, which need not be the fitted
    // centroid c_from. Without a turn it reduces to c_to - c_from.
    b->shift = c_to + quat_rotate(q, b->centre0 - c_from) - b->centre0;
}

rigid_body make_body(const vec3* points, int n, double mass) {
    rigid_body b;
    if (n <= 0) return b;
    vec3 c{};
    for (int i = 0; i < n; i++) c = c + points[i];
    c = (1.0 / n) * c;
    double r2 = 0;
    for (int i = 0; i < n; i++) r2 += dot(points[i] - c, points[i] - c);
    b.centre0 = c;
    if (mass > 0) {
        b.inv_mass = 1.0 / mass;
        // The added 1.0 keeps the inertia above zero for a single point. Mass 2 with two points 2
        // apart has a mean square radius of 1, hence inertia 4 and inverse 0.25.
        b.inv_inertia = 1.0 / (mass * (r2 / n + 1.0));
    }
    return b;
}

namespace {

// Moves body b by the impulse j applied at lever r from its centre.
void apply_impulse(rigid_body* b, const vec3& r, const vec3& j) {
    b->shift = b->shift + b->inv_mass * j;
    const vec3 turn = b->inv_inertia * cross(r, j);
    // The increment is the left factor because r and j are given for the body as it is already
    // placed. Renormalising in `quat_mul` keeps many small impulses from distorting the matrix.
    set_turn(b, quat_mul(quat_from_rotation_vector(turn), b->turn));
}

}  // namespace

double project_distance(rigid_body* a, const vec3& pa0, rigid_body* b, const vec3& pb0, double target,
                        bool at_least) {
    // A null body stands for a fixed point, whose coordinates are used as they are.
    return project_between(a, a ? body_point(*a, pa0) : pa0, b, b ? body_point(*b, pb0) : pb0, target, at_least);
}

double project_between(rigid_body* a, const vec3& pa, rigid_body* b, const vec3& pb, double target,
                       bool at_least) {
    const vec3 d = pa - pb;
    const double len = norm(d);
    // Coinciding points give no direction to push along, so nothing moves.
    if (!(len > 1e-9) || !std::isfinite(len)) return len;
    if (at_least && len >= target) return len;
    const vec3 n = (1.0 / len) * d;
    vec3 ra{}, rb{};
    double w = 0;
    if (a) {
        ra = pa - body_centre(*a);
        const vec3 t = cross(ra, n);
        // Adds how readily this end yields along n; a lever parallel to n contributes no turning.
        w += a->inv_mass + a->inv_inertia * dot(t, t);
    }
    if (b) {
        rb = pb - body_centre(*b);
        const vec3 t = cross(rb, n);
        w += b->inv_mass + b->inv_inertia * dot(t, t);
    }
    if (!(w > 0)) return len;
    // n points from b to a. With length 5, target 3 and two bodies of inverse mass 1 without
    // turning, w is 2 and lambda -1, so each moves 1 inwards. When bodies turn, the target is met
    // only approximately.
    const double lambda = (target - len) / w;
    if (a) apply_impulse(a, ra, lambda * n);
    if (b) apply_impulse(b, rb, -lambda * n);
    // The result is the length before the correction, which shows how far the constraint was off.
    return len;
}
