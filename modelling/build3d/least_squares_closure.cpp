// Loop chains closed by damped least squares.
#include "modelling/build3d/least_squares_closure.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LAMBDA0 = 0.01;    // Å², the damping a closure starts with
constexpr double LAMBDA_MIN = 1e-6;
constexpr double LAMBDA_MAX = 1e4;
constexpr double GAIN = 0.999;      // a step must bring the error below this share of it

// Solves the symmetric positive 9 x 9 system a x = b in place (Cholesky);
// false when a is not positive.
bool solve9(double a[81], double b[9]) {
    for (int j = 0; j < 9; j++) {
        double d = a[j * 9 + j];
        for (int k = 0; k < j; k++) d -= a[j * 9 + k] * a[j * 9 + k];
        if (d <= 1e-14) return false;
        d = std::sqrt(d);
        a[j * 9 + j] = d;
        for (int i = j + 1; i < 9; i++) {
            double s = a[i * 9 + j];
            for (int k = 0; k < j; k++) s -= a[i * 9 + k] * a[j * 9 + k];
            a[i * 9 + j] = s / d;
        }
    }
    for (int i = 0; i < 9; i++) {
        double s = b[i];
        for (int k = 0; k < i; k++) s -= a[i * 9 + k] * b[k];
        b[i] = s / a[i * 9 + i];
    }
    for (int i = 9; i-- > 0;) {
        double s = b[i];
        for (int k = i + 1; k < 9; k++) s -= a[k * 9 + i] * b[k];
        b[i] = s / a[i * 9 + i];
    }
    return true;
}

// The normal matrix J J^T (9 x 9) of the end's Jacobian.
void normal_matrix(const std::vector<double>& jac, size_t n, double a[81]) {
    for (size_t i = 0; i < 9; i++)
        for (size_t k = i; k < 9; k++) {
            double s = 0;
            const double *ji = &jac[i * n], *jk = &jac[k * n];
            for (size_t v = 0; v < n; v++) s += ji[v] * jk[v];
            a[i * 9 + k] = a[k * 9 + i] = s;
        }
}

// y = (J J^T + lambda I)^-1 r from J J^T; false when the system has no solution.
bool damped_solve(const double jjt[81], double lambda, const double r[9], double y[9]) {
    double a[81];
    std::copy(jjt, jjt + 81, a);
    for (size_t i = 0; i < 9; i++) a[i * 9 + i] += lambda;
    for (int i = 0; i < 9; i++) y[i] = r[i];
    return solve9(a, y);
}

// step += J^T y.
void add_transposed(const std::vector<double>& jac, size_t n, const double y[9], std::vector<double>* step) {
    for (size_t v = 0; v < n; v++) {
        double s = 0;
        for (size_t i = 0; i < 9; i++) s += jac[i * n + v] * y[i];
        (*step)[v] += s;
    }
}

void end_residual(const backbone_chain& c, double r[9]) {
    const vec3* e = c.end();
    for (size_t m = 0; m < 3; m++)
        for (size_t k = 0; k < 3; k++) r[3 * m + k] = c.target[m][k] - e[m][k];
}

// Scales the step so that no torsion turns by more than max_turn.
void cap(std::vector<double>* step, double max_turn) {
    double big = 0;
    for (double x : *step) big = std::max(big, std::fabs(x));
    if (big > max_turn)
        for (double& x : *step) x *= max_turn / big;
}

void apply(backbone_chain* c, const std::vector<double>& step) {
    for (size_t v = 0; v < step.size(); v++)
        if (step[v] != 0) turn_variable(c, v, step[v]);
    rebuild_chain(c);
}

// Per variable, 1 / sqrt of the sum of the squared distances from its axis
// of the riders it turns (the atoms' squared move per radian), scaled to a
// root mean square of 1. From the end back, the riders' count, sum and
// second moments give each sum at once.
std::vector<double> atom_scales(const backbone_chain& c) {
    std::vector<vec3> pos;
    place_riders(c, &pos);
    struct moments {
        double n = 0;
        vec3 s{};
        double ss[3][3] = {};
        void add(const vec3& p) {
            n += 1;
            s = s + p;
            for (size_t a = 0; a < 3; a++)
                for (size_t b = 0; b < 3; b++) ss[a][b] += p[a] * p[b];
        }
        void add(const moments& o) {
            n += o.n;
            s = s + o.s;
            for (size_t a = 0; a < 3; a++)
                for (size_t b = 0; b < 3; b++) ss[a][b] += o.ss[a][b];
        }
    };
    std::vector<moments> at(c.atom.size());
    for (size_t r = 0; r < c.riders.size(); r++) at[size_t(c.riders[r].reach)].add(pos[r]);
    std::vector<double> out(c.variables.size(), 1.0);
    moments m;
    size_t v = c.variables.size();
    for (size_t j = c.atom.size(); j-- > 3 && v > 0;) {
        m.add(at[j]);
        if (size_t(c.variables[v - 1]) != j) continue;
        v--;
        // sum |p - o|^2 - (u.(p - o))^2 over the riders p, o on the axis u.
        const vec3 o = c.atom[j - 1], u = unit(c.atom[j - 1] - c.atom[j - 2]);
        const double uo = dot(u, o);
        double all = m.ss[0][0] + m.ss[1][1] + m.ss[2][2] - 2 * dot(o, m.s) + m.n * dot(o, o), along = 0;
        for (size_t a = 0; a < 3; a++)
            for (size_t b = 0; b < 3; b++) along += u[a] * m.ss[a][b] * u[b];
        along += -2 * uo * dot(u, m.s) + m.n * uo * uo;
        out[v] = 1 / std::sqrt(std::max(all - along, 1.0));
    }
    double sum = 0;
    for (double x : out) sum += x * x;
    const double rms_one = std::sqrt(double(out.size()) / sum);
    for (double& x : out) x *= rms_one;
    return out;
}

}  // namespace

lsq_result close_by_least_squares(backbone_chain* c, const lsq_options& opt) {
    lsq_result res;
    res.error = end_error(*c);
    if (!c->closed || c->variables.empty()) return res;
    const size_t n = c->variables.size();
    const std::vector<double> scale = opt.weigh_atoms ? atom_scales(*c) : std::vector<double>(n, 1.0);
    std::vector<double> jac, step(n);
    kept_chain kept;  // the chain before a step
    double lambda = LAMBDA0;
    while (res.error > opt.tolerance && res.steps < opt.max_steps) {
        res.steps++;
        end_jacobian(*c, &jac);
        if (opt.weigh_atoms)
            for (size_t i = 0; i < 9; i++)
                for (size_t v = 0; v < n; v++) jac[i * n + v] *= scale[v];
        double r[9], y[9], jjt[81];
        end_residual(*c, r);
        normal_matrix(jac, n, jjt);
        bool gained = false;
        while (!gained && lambda <= LAMBDA_MAX) {
            if (!damped_solve(jjt, lambda, r, y)) {
                lambda *= 10;
                continue;
            }
            std::fill(step.begin(), step.end(), 0.0);
            add_transposed(jac, n, y, &step);
            if (opt.weigh_atoms)
                for (size_t v = 0; v < n; v++) step[v] *= scale[v];
            cap(&step, opt.max_turn);
            kept.take(*c);
            apply(c, step);
            const double e = end_error(*c);
            if (e < GAIN * res.error) {
                res.error = e;
                lambda = std::max(lambda * 0.1, LAMBDA_MIN);
                gained = true;
            } else {
                kept.give(c);
                lambda *= 10;
            }
        }
        if (!gained) break;
    }
    return res;
}

std::vector<double> null_space_step(const backbone_chain& c, const std::vector<double>& jac,
                                    const std::vector<double>& gradient, double eta, double max_turn) {
    const size_t n = c.variables.size();
    std::vector<double> step(n, 0.0);
    for (size_t v = 0; v < n && v < gradient.size(); v++) step[v] = -eta * gradient[v];
    if (c.closed) {
        // r = e - J step: the end's error less what the gradient step
        // would add to it; the least change that also meets r.
        double r[9], y[9];
        end_residual(c, r);
        for (size_t i = 0; i < 9; i++) {
            double s = 0;
            for (size_t v = 0; v < n; v++) s += jac[i * n + v] * step[v];
            r[i] -= s;
        }
        double jjt[81];
        normal_matrix(jac, n, jjt);
        if (damped_solve(jjt, 1e-4, r, y)) add_transposed(jac, n, y, &step);
    }
    cap(&step, max_turn);
    return step;
}
