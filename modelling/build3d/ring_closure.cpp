// Rings of joins closed by turning all their joins at once.
#include "modelling/build3d/ring_closure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modelling/build3d/ccd.h"
#include "modelling/build3d/clash_grid.h"
#include "modelling/build3d/loop_closure.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/point_grid.h"

namespace {

constexpr double CONTACT = 2.2;     // heavy atoms this close are in contact (Å)
constexpr int CROWDING_SLACK = 10; // atoms a closure may bring into contact beyond those there were
constexpr int RING_SWEEPS = 400;
constexpr int LSQ_STEPS = 60;
constexpr double CLOSE_WEIGHT = 30;  // of the end's distance against a block atom's move
constexpr double DIFF = 1e-4;        // radians, for the Jacobian
constexpr size_t FREE_SAMPLES = 200;  // atoms of blocks that hang free whose moves are weighed

// True when the run first..last holds every partner of its nucleotides.
bool closed_run(const std::vector<int>& partner, int first, int last) {
    for (int i = first; i <= last; i++) {
        const int q = partner[size_t(i)];
        if (q && (q < first || q > last)) return false;
    }
    return true;
}

// Step 1 for the open join a -> a+1: the ring's start and its blocks, 5'
// to 3'; with a strand before the first block the blocks hang free, the
// start the strand's last nucleotide. False when there is no ring.
bool ring_of(const std::vector<int>& partner, int a, int* start, std::vector<std::pair<int, int>>* blocks,
             bool* free) {
    blocks->clear();
    int y = a;
    while (true) {
        const int x = partner[size_t(y)];
        if (x <= 0 || x >= y || !closed_run(partner, x, y)) return false;
        blocks->insert(blocks->begin(), {x, y});
        const int q = x - 1;
        if (q < 1) return false;
        *start = q;
        *free = partner[size_t(q)] == 0;
        if (*free || partner[size_t(q)] > q) return true;
        y = q;
    }
}

// A rigid move of the whole chain: its three start atoms shifted along axis
// k (k < 3, Å) or turned about axis k - 3 through `about` (radians).
void move_start(backbone_chain* c, int k, double amount, const vec3& about) {
    for (int a = 0; a < 3; a++) {
        vec3& x = c->atom[size_t(a)];
        if (k < 3) {
            x[size_t(k)] += amount;
        } else {
            vec3 axis{};
            axis[size_t(k - 3)] = 1;
            x = about + turn_about(x - about, axis, amount);
        }
    }
}

// The points that stand for where the blocks are: every chain atom that is
// not the 3' anchor's (the end, which must move), and the riders `sampled`
// (blocks that hang free move as a whole: their atoms weigh their move).
std::vector<vec3> block_points(const backbone_chain& c, const std::vector<size_t>& sampled) {
    std::vector<vec3> out(c.atom.begin() + 3, c.atom.end() - 5);
    for (size_t r : sampled) out.push_back(rider_at(c, r));
    return out;
}

// Residuals of the chain as it stands: the end's distance from the target,
// weighted, and the block atoms' moves from `home`.
std::vector<double> residuals(const backbone_chain& c, const std::vector<vec3>& home, const std::vector<size_t>& sampled) {
    std::vector<double> r;
    for (int m = 0; m < 3; m++)
        for (int k = 0; k < 3; k++) r.push_back(CLOSE_WEIGHT * (c.end()[m][size_t(k)] - c.target[m][size_t(k)]));
    const std::vector<vec3> now = block_points(c, sampled);
    for (size_t q = 0; q < now.size(); q++)
        for (int k = 0; k < 3; k++) r.push_back(now[q][size_t(k)] - home[q][size_t(k)]);
    return r;
}

double sum_squares(const std::vector<double>& r) {
    double s = 0;
    for (double x : r) s += x * x;
    return s;
}

// Solves the n x n system a x = b (Gaussian elimination, partial pivots).
bool solve(std::vector<double> a, std::vector<double> b, size_t n, std::vector<double>* x) {
    for (size_t c = 0; c < n; c++) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; r++)
            if (std::fabs(a[r * n + c]) > std::fabs(a[piv * n + c])) piv = r;
        if (std::fabs(a[piv * n + c]) < 1e-14) return false;
        for (size_t k = 0; k < n; k++) std::swap(a[c * n + k], a[piv * n + k]);
        std::swap(b[c], b[piv]);
        for (size_t r = c + 1; r < n; r++) {
            const double m = a[r * n + c] / a[c * n + c];
            for (size_t k = c; k < n; k++) a[r * n + k] -= m * a[c * n + k];
            b[r] -= m * b[c];
        }
    }
    x->assign(n, 0);
    for (size_t c = n; c-- > 0;) {
        double s = b[c];
        for (size_t k = c + 1; k < n; k++) s -= a[c * n + k] * (*x)[k];
        (*x)[c] = s / a[c * n + c];
    }
    return true;
}

// Step 3: the ring closed by the least move of its blocks (damped least
// squares over the joins' torsions, and a rigid move of the whole where the
// blocks hang free: the end weighs heavily, each block atom's move a
// little), then closed the rest of the way by descent. Returns the end
// error.
double close_with_least_move(backbone_chain* c, bool free) {
    std::vector<size_t> sampled;
    if (free)
        for (size_t r = 0; r < c->riders.size(); r += std::max<size_t>(1, c->riders.size() / FREE_SAMPLES)) sampled.push_back(r);
    const std::vector<vec3> home = block_points(*c, sampled);
    vec3 about{};
    for (const vec3& p : home) about = about + (1.0 / double(home.size())) * p;
    const size_t torsions = c->variables.size(), n = torsions + (free ? 6 : 0);
    // Variable v: a torsion, or a part of the rigid move.
    auto turn = [&](size_t v, double amount) {
        if (v < torsions)
            c->turn_torsion(size_t(c->variables[v]), std::cos(amount), std::sin(amount));
        else
            move_start(c, int(v - torsions), amount, about);
    };
    double lambda = 1e-2;
    std::vector<double> r = residuals(*c, home, sampled);
    double cost = sum_squares(r);
    for (int it = 0; it < LSQ_STEPS && end_error(*c) > 0.05; it++) {
        // The Jacobian by differences.
        std::vector<std::vector<double>> jac(n);
        for (size_t v = 0; v < n; v++) {
            turn(v, DIFF);
            rebuild_chain(c);
            const std::vector<double> rv = residuals(*c, home, sampled);
            turn(v, -DIFF);
            jac[v].resize(r.size());
            for (size_t k = 0; k < r.size(); k++) jac[v][k] = (rv[k] - r[k]) / DIFF;
        }
        rebuild_chain(c);
        std::vector<double> jtj(n * n, 0), jtr(n, 0);
        for (size_t a = 0; a < n; a++) {
            for (size_t b = a; b < n; b++) {
                double s = 0;
                for (size_t k = 0; k < r.size(); k++) s += jac[a][k] * jac[b][k];
                jtj[a * n + b] = jtj[b * n + a] = s;
            }
            for (size_t k = 0; k < r.size(); k++) jtr[a] -= jac[a][k] * r[k];
        }
        bool stepped = false;
        for (int tries = 0; tries < 8 && !stepped; tries++) {
            std::vector<double> damped = jtj, step;
            for (size_t a = 0; a < n; a++) damped[a * n + a] += lambda * (1 + jtj[a * n + a]);
            if (!solve(damped, jtr, n, &step)) break;
            const std::vector<double> keep_c = c->tcos, keep_s = c->tsin;
            const vec3 keep_start[3] = {c->atom[0], c->atom[1], c->atom[2]};
            for (size_t v = 0; v < n; v++) turn(v, std::clamp(step[v], -0.3, 0.3));
            rebuild_chain(c);
            const std::vector<double> r2 = residuals(*c, home, sampled);
            const double cost2 = sum_squares(r2);
            if (cost2 < cost) {
                r = r2;
                cost = cost2;
                lambda = std::max(lambda * 0.3, 1e-6);
                stepped = true;
            } else {
                c->tcos = keep_c;
                c->tsin = keep_s;
                for (int a = 0; a < 3; a++) c->atom[size_t(a)] = keep_start[a];
                rebuild_chain(c);
                lambda *= 10;
            }
        }
        if (!stepped) break;
    }
    ccd_options opt;
    opt.max_sweeps = RING_SWEEPS;
    return end_error(*c) <= 1.0 ? close_by_ccd(c, opt).error : end_error(*c);
}

// Heavy atoms of the chain's riders (as placed, or as they stand when
// placed is null) within a contact of a heavy atom of a paired nucleotide
// the chain does not move (the loops are built after).
int crowding(const frame_t* f, const backbone_chain& c, const std::vector<vec3>* placed) {
    std::vector<char> moves(size_t(f->len) + 2, 0);
    for (const chain_rider& x : c.riders) moves[size_t(x.nuc)] = 1;
    std::vector<vec3> others;
    for (int i = 1; i <= f->len; i++) {
        if (moves[size_t(i)] || !f->nucs[size_t(i)].paired) continue;
        const nuc_rec& n = f->nucs[size_t(i)];
        for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++)
            if (atom_kind_of(n.atoms[a].name) & ATOM_HEAVY) others.push_back(to_vec(n.atoms[a].pos));
    }
    point_grid grid;
    grid.build(others, CONTACT);
    int n = 0;
    for (size_t r = 0; r < c.riders.size(); r++) {
        const chain_rider& x = c.riders[r];
        const atom_rec& at = f->nucs[size_t(x.nuc)].atoms[x.index];
        if (!(atom_kind_of(at.name) & ATOM_HEAVY) || !f->nucs[size_t(x.nuc)].paired) continue;
        const vec3 p = placed ? (*placed)[r] : to_vec(at.pos);
        bool near = false;
        grid.visit_within(p, CONTACT, [&near](int, double) { near = true; });
        n += near;
    }
    return n;
}

}  // namespace

int close_rings(frame_t* f, const link_geometry& link) {
    if (!f || !f->has_3D || f->len < 4) return 0;
    std::vector<int> partner(size_t(f->len) + 2, 0);
    for (int k = 1; k <= f->npairs; k++) {
        const int a = f->pairs[size_t(k)].base5, b = f->pairs[size_t(k)].base3;
        if (a < 1 || b < 1 || a > f->len || b > f->len) continue;
        partner[size_t(a)] = b;
        partner[size_t(b)] = a;
    }
    int closed = 0;
    for (const loop_span& l : find_loops(f, link)) {
        if (l.length() != 0) continue;
        int start = 0;
        bool free = false;
        std::vector<std::pair<int, int>> blocks;
        if (!ring_of(partner, l.first, &start, &blocks, &free) || blocks.size() < 1) continue;
        // Blocks that hang free start from where an A-form link into the
        // first would leave the nucleotide before it; that link is the
        // strand's, closed with it later.
        backbone_chain chain;
        if (!make_ring_chain(f, start, blocks, l.last, link, &chain, free)) continue;
        if (close_with_least_move(&chain, free) > LOOP_CLOSED) continue;
        // Step 3: the closure keeps the stems clear of the rest as they were.
        std::vector<vec3> placed;
        place_riders(chain, &placed);
        const int before = crowding(f, chain, nullptr), after = crowding(f, chain, &placed);
        if (after > before + CROWDING_SLACK) continue;
        write_strand(f, chain, LOOP_CLOSED);
        closed++;
    }
    return closed;
}
