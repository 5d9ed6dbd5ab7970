// Helices turned at their junctions: joins closed, helices kept clear.
#include "modelling/build3d/helix_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "modelling/build3d/ccd.h"
#include "modelling/build3d/cell_steps.h"
#include "modelling/build3d/clash_grid.h"
#include "modelling/build3d/nucleotides.h"

namespace {

constexpr double CLEAR = 4.5;         // coarse points of two helices closer than this overlap (Å)
constexpr double LIGHT = 1.0;         // an overlap of the coarse points a helix may keep (Å²)
constexpr double REACH_WEIGHT = 10;   // of a strand's shortfall (per Å²) against overlap
constexpr double MOVE_WEIGHT = 0.01;  // of the mean square move (per Å²): the least move among equals
constexpr double TOUCH = 2.5;         // Å, heavy atoms of two helices nearer than this are costed atom by atom
constexpr double TOUCH_WEIGHT = 10;   // of their clash against a join's: a light touch of the coarse points moves for it
constexpr double TOUCH_REACH = 0.01;  // Å², the shortfall a move for touching atoms may add to a helix's strands
constexpr double JOIN_WEIGHT = 3;     // of the clash of a join's nucleotides (per Å²): heavy atoms under 2 Å are more than a light touch
constexpr double DEG = M_PI / 180.0;
constexpr int PASSES = 2;             // over all helices
constexpr int RANDOM_JOINS = 40;      // torsion sets drawn at random for a join, beside the staggered ones
constexpr int REFINED = 2;            // best places of a search refined down the cost's gradient
constexpr int DESCENT_STEPS = 30;
constexpr double DESCENT_MOVE = 1.0;  // Å, the most a point moves in the first step of a descent
constexpr size_t SAMPLE = 8;         // a search ranks its places by every SAMPLE-th coarse point
constexpr double SKIN = 4.0;          // Å, a descent's points near the other side are marked this much beyond CLEAR
constexpr double SKIN_USED = 3.9;     // Å, the most a move may shift them from where marked (rounding aside)
constexpr size_t WIDE_ALL = 16;       // a run this many times smaller than the model marks in the grid of all points

// A rigid move x -> R x + t.
struct rigid_move {
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vec3 t{};
    vec3 turn(const vec3& x) const {
        vec3 y;
        for (size_t i = 0; i < 3; i++) y[i] = r[i][0] * x[0] + r[i][1] * x[1] + r[i][2] * x[2];
        return y;
    }
    vec3 apply(const vec3& x) const { return turn(x) + t; }
};

rigid_move inverse(const rigid_move& m) {
    rigid_move i;
    for (size_t a = 0; a < 3; a++)
        for (size_t b = 0; b < 3; b++) i.r[a][b] = m.r[b][a];
    i.t = -1.0 * i.turn(m.t);
    return i;
}

// a after b.
rigid_move compose(const rigid_move& a, const rigid_move& b) {
    rigid_move m;
    for (size_t i = 0; i < 3; i++)
        for (size_t j = 0; j < 3; j++) m.r[i][j] = a.r[i][0] * b.r[0][j] + a.r[i][1] * b.r[1][j] + a.r[i][2] * b.r[2][j];
    m.t = a.apply(b.t);
    return m;
}

// The move that takes the frame `from` at o_from to the frame `to` at o_to.
rigid_move frame_move(const vec3& o_from, const frame3& from, const vec3& o_to, const frame3& to) {
    rigid_move m;
    for (size_t i = 0; i < 3; i++)
        for (size_t j = 0; j < 3; j++)
            m.r[i][j] = to.e[0][i] * from.e[0][j] + to.e[1][i] * from.e[1][j] + to.e[2][i] * from.e[2][j];
    m.t = o_to - m.turn(o_from);
    return m;
}

// The turn by `angle` about the unit axis u through pivot.
rigid_move turn_move(const vec3& pivot, const vec3& u, double angle) {
    frame3 id, turned;
    for (int k = 0; k < 3; k++) turned.e[k] = turn_about(id.e[k], u, angle);
    // Frame rows are the turned axes: x = sum c_k e_k goes to sum c_k R e_k.
    rigid_move m;
    for (size_t i = 0; i < 3; i++)
        for (size_t j = 0; j < 3; j++) m.r[i][j] = turned.e[j][i];
    m.t = pivot - m.turn(pivot);
    return m;
}

// The turn by the rotation vector w (its length the angle) about the point
// c, then the shift s.
rigid_move small_move(const vec3& c, const vec3& w, const vec3& s) {
    const double a = norm(w);
    rigid_move m;
    if (a > 1e-12) m = turn_move(c, (1.0 / a) * w, a);
    m.t = m.t + s;
    return m;
}

// The move that takes the sugar atoms (C4', C5', C3') `from` onto `to`.
bool sugar_move(const vec3* from, const vec3* to, rigid_move* m) {
    frame3 a, b;
    if (!frame_of(from[1], from[0], from[2], &a) || !frame_of(to[1], to[0], to[2], &b)) return false;
    *m = frame_move(from[1], a, to[1], b);
    return true;
}

vec3 atom(const frame_t* f, int i, int role) {
    const float* p = role_atom_pos(f, i, role);
    return p ? to_vec(p) : to_vec(f->basepos(0, i));
}

// Five points of each nucleotide (P, C1', C4', base N, the base's far end);
// the unpaired ones stand for the room their loops take.
constexpr size_t POINTS = 5;
std::array<vec3, POINTS> points_of(const frame_t* f, int i) {
    // The base's far end: N1 of a purine, C4 of a pyrimidine.
    const char b = f->nucs[size_t(i)].base;
    const int tip = b == 'A' || b == 'G' ? ROLE_N1 : ROLE_C4B;
    return {atom(f, i, ROLE_P), to_vec(f->basepos(0, i)), to_vec(f->basepos(1, i)), to_vec(f->basepos(2, i)),
            atom(f, i, tip)};
}

// A set of points in a grid of cubic cells (CLEAR wide or wider) over
// their box. The placement queries each side's grid many thousand times,
// where direct cells answer in about half the time of point_grid's hashed
// ones.
class coarse_grid {
public:
    void build(const std::vector<vec3>& pts, double size = CLEAR) {
        pts_ = &pts;
        cell_ = size;
        inv_cell_ = 1.0 / size;
        vec3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
        for (const vec3& p : pts)
            for (size_t m = 0; m < 3; m++) {
                lo[m] = std::min(lo[m], p[m]);
                hi[m] = std::max(hi[m], p[m]);
            }
        if (pts.empty()) lo = hi = vec3{};
        for (size_t m = 0; m < 3; m++) {
            origin_[m] = lo_[m] = lo[m];
            hi_[m] = hi[m];
            dim_[m] = std::min(int((hi[m] - lo[m]) / cell_) + 1, 1024);
        }
        around_ = cell_steps(dim_);
        // Only the cells the last build filled are emptied.
        for (size_t k : filled_) head_[k] = -1;
        filled_.clear();
        const size_t cells = size_t(dim_[0]) * size_t(dim_[1]) * size_t(dim_[2]);
        if (head_.size() < cells) head_.resize(cells, -1);
        next_.assign(pts.size(), -1);
        at_.resize(pts.size());
        for (size_t j = 0; j < pts.size(); j++) insert(j);
    }

    // Point j, changed in the set, goes to the cell of its new place (one
    // outside the box built over falls into a border cell).
    void moved(size_t j) {
        int* link = &head_[at_[j]];
        while (*link != int(j)) link = &next_[size_t(*link)];
        *link = next_[j];
        const vec3& p = (*pts_)[j];
        for (size_t m = 0; m < 3; m++) {
            lo_[m] = std::min(lo_[m], p[m]);
            hi_[m] = std::max(hi_[m], p[m]);
        }
        insert(j);
    }

    // Whether a point lies within r (at most a cell) of p, those of indices first..last-1 aside.
    bool any_within(const vec3& p, double r, size_t first = 0, size_t last = 0) const {
        return scan(p, r, [&](size_t j, const vec3& q) { return (j < first || j >= last) && distance2(p, q) <= r * r; });
    }

    // fn(index) for every point within CLEAR of p.
    template <class Fn>
    void near_index(const vec3& p, Fn fn) const {
        scan(p, CLEAR, [&](size_t j, const vec3& q) {
            if (distance2(p, q) < CLEAR * CLEAR) fn(j);
            return false;
        });
    }

    // fn(point) for every point within CLEAR of p, those of indices first..last-1 aside.
    template <class Fn>
    void near(const vec3& p, Fn fn, size_t first = 0, size_t last = 0) const {
        scan(p, CLEAR, [&](size_t j, const vec3& q) {
            if ((j < first || j >= last) && distance2(p, q) < CLEAR * CLEAR) fn(q);
            return false;
        });
    }

private:
    void insert(size_t j) {
        int c[3];
        cell((*pts_)[j], c);
        const size_t k = (size_t(c[2]) * size_t(dim_[1]) + size_t(c[1])) * size_t(dim_[0]) + size_t(c[0]);
        if (head_[k] < 0) filled_.push_back(k);
        next_[j] = head_[k];
        head_[k] = int(j);
        at_[j] = k;
    }
    // stop(index, point) for the points of the 27 cells about p's (none
    // when p lies farther than r, at most a cell, outside the points' box),
    // until it returns true; whether it did.
    template <class Stop>
    bool scan(const vec3& p, double r, Stop stop) const {
        for (size_t m = 0; m < 3; m++)
            if (p[m] < lo_[m] - r || p[m] > hi_[m] + r) return false;
        int c[3];
        cell(p, c);
        // Inside the border the 27 cells are fixed steps from p's, in the same order.
        if (inner_cell(c, dim_)) {
            const std::ptrdiff_t k = (std::ptrdiff_t(c[2]) * dim_[1] + c[1]) * dim_[0] + c[0];
            for (const std::ptrdiff_t o : around_)
                for (int j = head_[size_t(k + o)]; j >= 0; j = next_[size_t(j)])
                    if (stop(size_t(j), (*pts_)[size_t(j)])) return true;
            return false;
        }
        for (int z = std::max(c[2] - 1, 0); z <= std::min(c[2] + 1, dim_[2] - 1); z++)
            for (int y = std::max(c[1] - 1, 0); y <= std::min(c[1] + 1, dim_[1] - 1); y++)
                for (int x = std::max(c[0] - 1, 0); x <= std::min(c[0] + 1, dim_[0] - 1); x++)
                    for (int j = head_[(size_t(z) * size_t(dim_[1]) + size_t(y)) * size_t(dim_[0]) + size_t(x)];
                         j >= 0; j = next_[size_t(j)])
                        if (stop(size_t(j), (*pts_)[size_t(j)])) return true;
        return false;
    }
    // Clamping keeps points within a cell of each other in neighbouring cells.
    void cell(const vec3& p, int c[3]) const {
        for (size_t m = 0; m < 3; m++) c[m] = std::clamp(int((p[m] - origin_[m]) * inv_cell_), 0, dim_[m] - 1);
    }
    const std::vector<vec3>* pts_ = nullptr;
    double cell_ = CLEAR, inv_cell_ = 1.0 / CLEAR;
    vec3 origin_{};    // of the cells
    vec3 lo_{}, hi_{};  // the points' box
    int dim_[3] = {1, 1, 1};
    std::vector<int> head_, next_;
    std::vector<std::ptrdiff_t> around_;  // cell_steps of the grid
    std::vector<size_t> at_;  // each point's cell
    std::vector<size_t> filled_;
};

// One helix and the run that moves with it.
struct helix {
    int x, y;      // the run x..y: from the outer pair's 5' base to its 3' base, or past the pairs that cross it
    int size;      // stacked pairs
    int p5 = 0;    // paired nucleotide before x (0: a free 5' end)
    int n3 = 0;    // paired nucleotide after y (0: a free 3' end)
};

// What a place of a helix costs: its overlap with the rest, its strands'
// shortfall and its move.
struct place_cost {
    double overlap = 0, shortfall = 0, move = 0;
    double join = 0;  // the clash of the nucleotides of its joins
    double total() const { return overlap + JOIN_WEIGHT * join + REACH_WEIGHT * shortfall + MOVE_WEIGHT * move; }
    bool clear() const { return overlap == 0 && join == 0 && shortfall == 0; }
    // A light touch of the coarse points, strands within reach: no move needed.
    bool fine() const { return overlap + JOIN_WEIGHT * join < LIGHT && shortfall == 0; }
};

// A cost and, when asked for, the gradient of its overlap and shortfall by
// the moved run's points, as the sum of the gradients (force) and of their
// moments about the origin (torque).
struct place_eval {
    place_cost cost;
    vec3 force{}, torque{};
};

// The coarse points of the helix's run and of the rest (the run's chain
// neighbours aside), and the sums that give the mean square move of the
// run's points under a move.
struct sides {
    std::vector<vec3> run, rest;
    // The heavy atoms of the two nucleotides of each of the run's joins and
    // of their paired neighbours: the run's side moves; the join's 3' one's
    // P, OP1, OP2 and O5' go where the link's torsions put them.
    struct join_atom {
        vec3 pos;
        int nuc, index;
        std::uint8_t kind;
    };
    struct join_atoms {
        int a = 0, b = 0;  // the link a -> b = a + 1, or the loop a -> b = a + 2
        std::vector<join_atom> moving, fixed, link;
        vec3 centre{};        // of the fixed atoms,
        double radius = 0;    // all within this of it
        void enclose() {
            for (const join_atom& x : fixed) centre = centre + (1.0 / double(fixed.size())) * x.pos;
            for (const join_atom& x : fixed) radius = std::max(radius, distance(x.pos, centre));
        }
    };
    std::vector<join_atoms> joins;
    // The same of the two anchors of a loop of one base at an end of the
    // run: the coarse points miss an O3' on the sugar beyond the base.
    std::vector<join_atoms> gaps;
    // The same of two paired nucleotides, one on each side, whose heavy
    // atoms clash where the helix stands: coarse points a light touch apart
    // can hide an O3' on a phosphate.
    std::vector<join_atoms> touches;
    // The points of every nucleotide (the placer's, in one grid); those of
    // the run and its chain neighbours are all[aside_first..aside_last-1].
    const std::vector<vec3>* all = nullptr;
    size_t aside_first = 0, aside_last = 0;
    bool run_smaller = true;
    bool rest_ready = false;
    coarse_grid stays;  // of the run where it is the larger side, which the rest's points are taken to
    // The larger side in cells CLEAR + SKIN wide: the placer's grid of all
    // points where the run is much smaller than the rest (passing over the
    // run's own points there costs less than building a grid of the rest),
    // else one built when first marked.
    const coarse_grid* all_wide = nullptr;
    coarse_grid wide;
    bool wide_all() const { return run_moves() && run.size() * WIDE_ALL < all->size(); }
    // The rest's points, gathered when first needed.
    const std::vector<vec3>& rest_points() {
        if (!rest_ready) {
            rest.assign(all->begin(), all->begin() + std::ptrdiff_t(aside_first));
            rest.insert(rest.end(), all->begin() + std::ptrdiff_t(aside_last), all->end());
            rest_ready = true;
        }
        return rest;
    }
    vec3 sum{};
    double second[3][3] = {};  // sum of p p^T
    double mean_move(const rigid_move& m) const {
        // sum |(R - I) p + t|^2 = tr(A^T A S) + 2 t.A sum + n |t|^2
        double a[3][3];
        for (size_t i = 0; i < 3; i++)
            for (size_t j = 0; j < 3; j++) a[i][j] = m.r[i][j] - (i == j ? 1 : 0);
        double s = 0;
        for (size_t i = 0; i < 3; i++)
            for (size_t j = 0; j < 3; j++)
                for (size_t k = 0; k < 3; k++) s += a[k][i] * a[k][j] * second[j][i];
        for (size_t k = 0; k < 3; k++)
            s += 2 * m.t[k] * (a[k][0] * sum[0] + a[k][1] * sum[1] + a[k][2] * sum[2]) +
                 double(run.size()) * m.t[k] * m.t[k];
        return run.empty() ? 0 : std::max(s, 0.0) / double(run.size());
    }
    vec3 centre() const { return (1.0 / double(std::max<size_t>(run.size(), 1))) * sum; }
    // The largest distance of a run point from c.
    double radius(const vec3& c) const {
        double r = 0;
        for (const vec3& p : run) r = std::max(r, distance2(p, c));
        return std::sqrt(r);
    }

    // A descent's moves stay near one another: the points of the smaller
    // side that come within CLEAR + SKIN of the larger at the move `base`
    // are the only ones that can overlap at a move shifting no point more
    // than SKIN from where `base` puts it.
    bool run_moves() const { return run_smaller; }
    std::vector<size_t> near;
    rigid_move base;
    bool marked = false;
    double run_radius = 0;  // about centre()
    // The most a point of the smaller side shifts between `base` and m,
    // as it is taken to the larger side's grid.
    double shift(const rigid_move& m) const {
        const vec3 c = centre();
        auto angle_part = [](const rigid_move& d) {  // |R - I| = 2 sin(angle / 2)
            return std::sqrt(std::max(0.0, 3.0 - (d.r[0][0] + d.r[1][1] + d.r[2][2])));
        };
        if (run_moves()) {
            // Run points go to m(p) = d(base(p)), d = m base^-1.
            const rigid_move d = compose(m, inverse(base));
            const vec3 c0 = base.apply(c);
            return distance(d.apply(c0), c0) + angle_part(d) * run_radius;
        }
        // Rest points go to m^-1(q) = e(base^-1(q)), e = m^-1 base; those
        // farther than run_radius + CLEAR + |e(c) - c| from c stay clear.
        const rigid_move e = compose(inverse(m), base);
        const double at_c = distance(e.apply(c), c);
        return at_c + angle_part(e) * (run_radius + CLEAR + at_c);
    }
    bool covers(const rigid_move& m) const { return marked && shift(m) <= SKIN_USED; }
    void mark(const rigid_move& m) {
        if (!marked && !wide_all()) wide.build(run_moves() ? rest_points() : run, CLEAR + SKIN);
        near.clear();
        base = m;
        marked = true;
        if (run_moves()) {
            for (size_t k = 0; k < run.size(); k++)
                if (wide_all() ? all_wide->any_within(m.apply(run[k]), CLEAR + SKIN, aside_first, aside_last)
                               : wide.any_within(m.apply(run[k]), CLEAR + SKIN))
                    near.push_back(k);
        } else {
            const rigid_move back = inverse(m);
            for (size_t k = 0; k < rest.size(); k++)
                if (wide.any_within(back.apply(rest[k]), CLEAR + SKIN)) near.push_back(k);
        }
    }
};

class placer {
public:
    placer(frame_t* f, const link_geometry& link) : f_(f), link_(link), partner_(size_t(f->len) + 2, 0) {
        for (int k = 1; k <= f->npairs; k++) {
            const int a = f->pairs[size_t(k)].base5, b = f->pairs[size_t(k)].base3;
            if (a < 1 || b < 1 || a > f->len || b > f->len) continue;
            partner_[size_t(a)] = b;
            partner_[size_t(b)] = a;
        }
    }

    placement_result run() {
        placement_result res;
        const std::vector<helix> all = helices();
        res.helices = int(all.size());
        // Later passes let a helix answer the moves of those after it; a
        // helix that stayed, and whose place costs what it did then, would
        // stay again.
        std::vector<double> stayed(all.size(), -1);
        sides sd;
        pts_.clear();
        for (int i = 1; i <= f_->len; i++)
            for (const vec3& p : points_of(f_, i)) pts_.push_back(p);
        all_.build(pts_);
        all_wide_.build(pts_, CLEAR + SKIN);
        for (int pass = 0; pass < PASSES; pass++) {
            for (size_t k = 0; k < all.size(); k++) {
                const helix& h = all[k];
                const bool join5 = h.p5 && h.p5 == h.x - 1, join3 = h.n3 && h.n3 == h.y + 1;
                sides_of(h, &sd);
                const place_cost now = evaluate(h, rigid_move{}, sd).cost;
                const double here = now.total();
                if (stayed[k] >= 0 && std::fabs(here - stayed[k]) <= 1e-9 * (1 + here)) continue;
                bool moved = false;
                if (join5 || join3) {
                    if (hang_on_join(h, join5, sd, &moved)) res.joined++;
                } else if ((moved = turn_at_junction(h, sd, now))) {
                    res.turned++;
                }
                stayed[k] = moved ? -1 : here;
                if (moved) moved_points(h);
            }
        }
        for (const helix& h : all) {
            sides_of(h, &sd);
            if (relieve_touches(h, sd)) moved_points(h);
        }
        return res;
    }

private:
    // The helices, outermost first and 5' to 3' (an outer helix starts
    // before every helix it encloses).
    std::vector<helix> helices() const {
        std::vector<helix> out;
        for (int i = 1; i <= f_->len; i++) {
            const int j = partner_[size_t(i)];
            if (j <= i) continue;
            if (i > 1 && partner_[size_t(i) - 1] == j + 1) continue;  // inside a run of stacked pairs
            helix h{i, j, 1};
            while (partner_[size_t(i + h.size)] == j - h.size && i + h.size < j - h.size) h.size++;
            // A pseudoknot moves whole: the run reaches over every pair
            // that crosses it; one crossed from before belongs to the run
            // of an earlier helix.
            bool crossed = false;
            for (int k = i; k <= h.y && !crossed; k++) {
                const int q = partner_[size_t(k)];
                if (q && q < i) crossed = true;
                h.y = std::max(h.y, q);
            }
            if (crossed) continue;
            for (int k = i - 1; k >= 1 && !h.p5; k--)
                if (partner_[size_t(k)]) h.p5 = k;
            for (int k = h.y + 1; k <= f_->len && !h.n3; k++)
                if (partner_[size_t(k)]) h.n3 = k;
            out.push_back(h);
        }
        return out;
    }

    static size_t first_point(int i) { return POINTS * size_t(i - 1); }

    // A helix's turn moves its run and the links to its chain neighbours.
    void moved_points(const helix& h) {
        for (int i = std::max(h.x - 1, 1); i <= std::min(h.y + 1, f_->len); i++) {
            const std::array<vec3, POINTS> p = points_of(f_, i);
            for (size_t k = 0; k < POINTS; k++) {
                pts_[first_point(i) + k] = p[k];
                all_.moved(first_point(i) + k);
                all_wide_.moved(first_point(i) + k);
            }
        }
    }

    void sides_of(const helix& h, sides* out) const {
        out->all = &pts_;
        out->all_wide = &all_wide_;
        out->run.assign(pts_.begin() + std::ptrdiff_t(first_point(h.x)), pts_.begin() + std::ptrdiff_t(first_point(h.y + 1)));
        out->aside_first = first_point(std::max(h.x - 1, 1));
        out->aside_last = first_point(std::min(h.y + 1, f_->len) + 1);
        out->rest.clear();
        out->rest_ready = false;
        out->run_smaller = out->run.size() <= pts_.size() - (out->aside_last - out->aside_first);
        // The rest's points go to the grid of them all, the run's points
        // aside; a larger run has a grid of its own.
        if (!out->run_smaller) {
            out->rest_points();
            out->stays.build(out->run);
        }
        out->sum = vec3{};
        for (auto& row : out->second)
            for (double& x : row) x = 0;
        for (const vec3& p : out->run) {
            out->sum = out->sum + p;
            for (size_t a = 0; a < 3; a++)
                for (size_t b = 0; b < 3; b++) out->second[a][b] += p[a] * p[b];
        }
        out->marked = false;
        out->run_radius = out->radius(out->centre());
        out->joins.clear();
        if (h.p5 && h.p5 == h.x - 1) out->joins.push_back(join_atoms_of(h.p5, h.x, false));
        if (h.n3 && h.n3 == h.y + 1) out->joins.push_back(join_atoms_of(h.y, h.n3, true));
        out->gaps.clear();
        if (h.p5 && h.p5 == h.x - 2) out->gaps.push_back(join_atoms_of(h.p5, h.x, false));
        if (h.n3 && h.n3 == h.y + 2) out->gaps.push_back(join_atoms_of(h.y, h.n3, true));
        out->touches.clear();
    }

    // The heavy atoms of paired nucleotide i that stay as the helix is
    // placed: a loop's closure places the phosphate of its 3' anchor.
    void held_atoms_of(int i, bool moving, sides::join_atoms* j) const {
        const nuc_rec& n = f_->nucs[size_t(i)];
        const bool anchor3 = i > 1 && !f_->nucs[size_t(i) - 1].paired;
        for (int k = 0; k < n.atom_count && k < MAX_NUC_ATOMS; k++) {
            const std::uint8_t kind = atom_kind_of(n.atoms[k].name);
            if (!(kind & ATOM_HEAVY)) continue;
            if (anchor3 && is_phosphate_role(atom_role(n.atoms[k].name))) continue;
            (moving ? j->moving : j->fixed).push_back({to_vec(n.atoms[k].pos), i, k, kind});
        }
    }

    // The pairs of paired nucleotides, one in the run at the move m and
    // one in the rest (not chain neighbours, nor two of one join's), whose
    // coarse points touch and whose heavy atoms come nearer than TOUCH.
    std::vector<sides::join_atoms> touches_at(const helix& h, const sides& sd, const rigid_move& m) const {
        const size_t run_first = first_point(h.x), run_last = first_point(h.y + 1);
        auto in_join = [&](int i, int j) {
            for (const std::vector<sides::join_atoms>* list : {&sd.joins, &sd.gaps})
                for (const sides::join_atoms& g : *list)
                    if (i >= g.a - 1 && i <= g.b + 1 && j >= g.a - 1 && j <= g.b + 1) return true;
            return false;
        };
        std::vector<std::pair<int, int>> seen;  // (run nucleotide, rest nucleotide)
        for (int i = h.x; i <= h.y; i++) {
            if (!f_->nucs[size_t(i)].paired) continue;
            for (size_t k = 0; k < POINTS; k++)
                all_.near_index(m.apply(pts_[first_point(i) + k]), [&](size_t q) {
                    if (q >= run_first && q < run_last) return;
                    const int j = int(q / POINTS) + 1;
                    if (std::abs(j - i) <= 1 || !f_->nucs[size_t(j)].paired || in_join(i, j)) return;
                    const std::pair<int, int> ij{i, j};
                    if (std::find(seen.begin(), seen.end(), ij) == seen.end()) seen.push_back(ij);
                });
        }
        std::vector<sides::join_atoms> out;
        for (const auto& [i, j] : seen) {
            sides::join_atoms t;
            t.a = t.b = -1;
            held_atoms_of(i, true, &t);
            held_atoms_of(j, false, &t);
            t.enclose();
            if (join_clash(t, m, nullptr, TOUCH) > 0) out.push_back(std::move(t));
        }
        return out;
    }

    // Whether the run at m meets the rest's helices atom by atom more than
    // where it stands: the cost sees only the pairs touching there.
    bool touches_worse(const helix& h, const sides& sd, const rigid_move& m) const {
        double now = 0, there = 0;
        for (const sides::join_atoms& t : sd.touches) now += join_clash(t, rigid_move{}, nullptr, TOUCH);
        for (const sides::join_atoms& t : touches_at(h, sd, m)) there += join_clash(t, m, nullptr, TOUCH);
        return there > now + 1e-9;
    }

    // The heavy atoms of a join's nucleotides a, b = a + 1 (or of the
    // anchors a, b = a + 2 of a loop of one base) and of their paired
    // neighbours a - 1, b + 1; the run's side (a's when a_moves) as moving,
    // b's linked ones (P, OP1, OP2, O5': the link's, or the loop's) apart.
    sides::join_atoms join_atoms_of(int a, int b, bool a_moves) const {
        sides::join_atoms j;
        j.a = a;
        j.b = b;
        for (int i : {a - 1, a, b, b + 1}) {
            // The paired neighbours beyond the join move with their side.
            if ((i == a - 1 || i == b + 1) && (i < 1 || i > f_->len || !f_->nucs[size_t(i)].paired)) continue;
            const nuc_rec& n = f_->nucs[size_t(i)];
            for (int k = 0; k < n.atom_count && k < MAX_NUC_ATOMS; k++) {
                const std::uint8_t kind = atom_kind_of(n.atoms[k].name);
                if (!(kind & ATOM_HEAVY)) continue;
                const int role = atom_role(n.atoms[k].name);
                const bool linked = role == ROLE_P || role == ROLE_O1P || role == ROLE_O2P || role == ROLE_O5;
                std::vector<sides::join_atom>& to = i == b && linked ? j.link : (i <= a) == a_moves ? j.moving : j.fixed;
                to.push_back({to_vec(n.atoms[k].pos), i, k, kind});
            }
        }
        j.enclose();
        return j;
    }

    // The clash of a join's nucleotides at the move m of the run, as
    // chain neighbours and one nucleotide's atoms clash; with `link`, of
    // its link's atoms placed there too (a move of the run leaves the link
    // of a join it does not hang on to be closed again).
    static double join_clash(const sides::join_atoms& j, const rigid_move& m, const std::vector<vec3>* link,
                             double cap = CLASH_REACH) {
        double sum = 0;
        auto pair = [&](const sides::join_atom& x, const vec3& px, const sides::join_atom& y, const vec3& py) {
            const double d2 = distance2(px, py);
            if (d2 >= cap * cap) return;
            const double least = std::min(cap, least_distance(x.nuc, x.kind, y.nuc, y.kind));
            if (d2 >= least * least) return;
            const double d = least - std::sqrt(d2);
            sum += d * d;
        };
        // A moved atom beyond the fixed ones' sphere by a clash's reach meets none.
        const double reach = j.radius + cap;
        for (const sides::join_atom& x : j.moving) {
            const vec3 px = m.apply(x.pos);
            if (distance2(px, j.centre) >= reach * reach) continue;
            for (const sides::join_atom& y : j.fixed) pair(x, px, y, y.pos);
        }
        for (size_t k = 0; link && k < j.link.size(); k++) {
            const vec3& pk = (*link)[k];
            for (const sides::join_atom& y : j.moving) pair(j.link[k], pk, y, m.apply(y.pos));
            for (const sides::join_atom& y : j.fixed) pair(j.link[k], pk, y, y.pos);
        }
        return sum;
    }

    // The cost of the move for the helix and, with `gradient`, its
    // gradient. The overlap is summed over the smaller side (the rest's
    // points taken back by the move onto the run as it stands); without a
    // gradient the sum stops once it passes `bound`.
    place_eval evaluate(const helix& h, const rigid_move& m, const sides& sd, bool gradient = false,
                        double bound = 1e300, size_t sample = 1, const sides::join_atoms* hung = nullptr,
                        const std::vector<vec3>* link_pos = nullptr) const {
        place_eval e;
        place_cost& c = e.cost;
        // A run point y at the move, a point q of the rest at distance d:
        // (CLEAR - d)^2, whose gradient by y is -2 (CLEAR - d) (y - q) / d.
        auto pair = [&](const vec3& y, const vec3& towards_q, double d) {
            c.overlap += (CLEAR - d) * (CLEAR - d);
            if (!gradient || d < 1e-9) return;
            const vec3 g = (-2 * (CLEAR - d) / d) * (-1.0 * towards_q);
            e.force = e.force + g;
            e.torque = e.torque + cross(y, g);
        };
        // Points that cannot overlap add nothing: leaving them out keeps
        // the sum as it is.
        const bool near_only = sd.covers(m);
        const std::vector<vec3>& moving = sd.run_moves() ? sd.run : sd.rest;
        const size_t count = near_only ? sd.near.size() : moving.size();
        const rigid_move back = inverse(m);
        // The overlap of points first, first + stride, ... until it passes stop.
        auto overlap_of = [&](size_t first, size_t stride, double stop) {
            for (size_t k = first; k < count; k += stride) {
                const vec3& x = moving[near_only ? sd.near[k] : k];
                if (sd.run_moves()) {
                    const vec3 y = m.apply(x);
                    all_.near(
                        y, [&](const vec3& q) { pair(y, q - y, distance(q, y)); }, sd.aside_first, sd.aside_last);
                } else {
                    const vec3 qb = back.apply(x);
                    sd.stays.near(qb, [&](const vec3& p) { pair(m.apply(p), m.turn(qb - p), distance(qb, p)); });
                }
                if (c.overlap > stop) return;
            }
        };
        // A search's many places are ranked by every sample-th point, their
        // overlap scaled up to the whole.
        const size_t stride = count > 4 * sample ? sample : 1;
        overlap_of(0, stride, gradient ? 1e300 : bound / double(stride));
        c.overlap *= double(stride);
        c.move = sd.mean_move(m);
        // A strand's shortfall beyond its reach: W d^2 at the moved end.
        auto reach = [&](const vec3& moved, const vec3& fixed, double most, bool squared_both_ways) {
            const double l = distance(moved, fixed), d = l - most;
            if (d <= 0 && !squared_both_ways) return;
            c.shortfall += d * d;
            if (!gradient || l < 1e-9) return;
            const vec3 g = (2 * REACH_WEIGHT * d / l) * (moved - fixed);
            e.force = e.force + g;
            e.torque = e.torque + cross(moved, g);
        };
        if (h.p5 && h.p5 < h.x - 1)
            reach(m.apply(atom(f_, h.x, ROLE_P)), atom(f_, h.p5, ROLE_O3), strand_reach(h.x - h.p5 - 1), false);
        if (h.n3 && h.n3 > h.y + 1)
            reach(m.apply(atom(f_, h.y, ROLE_O3)), atom(f_, h.n3, ROLE_P), strand_reach(h.n3 - h.y - 1), false);
        // A helix joined on both sides hangs on its 5' join; its 3' join
        // closes as nearly as a place allows (in a ring of joins, the last).
        if (h.p5 && h.p5 == h.x - 1 && h.n3 == h.y + 1)
            reach(m.apply(atom(f_, h.y, ROLE_O3)), atom(f_, h.n3, ROLE_P), link_.o3_p, true);
        // A join's two nucleotides kept apart as chain neighbours are (the
        // coarse points leave chain neighbours aside); the link a hanging
        // helix's chain places is costed with the chain.
        for (const sides::join_atoms& j : sd.joins)
            if (!hung || j.a != hung->a) c.join += join_clash(j, m, nullptr);
        if (hung) c.join += join_clash(*hung, m, link_pos);
        for (const sides::join_atoms& j : sd.gaps) c.join += join_clash(j, m, nullptr);
        for (const sides::join_atoms& j : sd.touches) c.join += TOUCH_WEIGHT * join_clash(j, m, nullptr, TOUCH);
        return e;
    }

    void apply(const helix& h, const rigid_move& m) {
        for (int i = h.x; i <= h.y; i++) {
            for (int k = 0; k < 3; k++) {
                float* p = f_->basepos(k, i);
                store(m.apply(to_vec(p)), p);
            }
            update_nuc(f_, i);
        }
    }

    // A join's link as a chain from a to b; the helix hangs on it, on b's
    // side (five) or on a's.
    struct hanging {
        vec3 now[3];  // b's C4', C5', C3' as they stand
        bool five;
        const sides::join_atoms* join = nullptr;  // its atoms, when the run's sides have them
        std::vector<size_t> rider;                // the chain's rider of each of join->link
        // The move of the helix for the link as the chain c stands.
        rigid_move move_for(const backbone_chain& c) const {
            const vec3* e = c.end();
            const vec3 placed[3] = {e[1], e[0], e[2]};
            rigid_move m;
            if (five) {
                sugar_move(now, placed, &m);  // b, in the helix, onto the chain's b
            } else {
                sugar_move(placed, now, &m);  // the chain's b onto b: the helix of a follows
            }
            return m;
        }
    };

    // A hanging helix's cost at the place the chain c gives it, the link's
    // atoms where c puts them.
    place_eval evaluate(const helix& h, const hanging& hg, const backbone_chain& c, const sides& sd,
                        bool gradient = false, double bound = 1e300, size_t sample = 1) const {
        const rigid_move m = hg.move_for(c);
        if (!hg.join) return evaluate(h, m, sd, gradient, bound, sample);
        std::vector<vec3> riders, link;
        place_riders(c, &riders);
        for (size_t r : hg.rider) link.push_back(hg.five ? riders[r] : m.apply(riders[r]));
        return evaluate(h, m, sd, gradient, bound, sample, hg.join, &link);
    }

    // The join atoms of the link a -> b among the run's sides, and the
    // chain's rider of each of its linked atoms (none: the link costed as
    // it stands).
    static void hang_link(const sides& sd, const backbone_chain& c, int a, hanging* hg) {
        for (const sides::join_atoms& j : sd.joins)
            if (j.a == a) hg->join = &j;
        if (!hg->join) return;
        for (const sides::join_atom& x : hg->join->link) {
            size_t r = 0;
            while (r < c.riders.size() && !(c.riders[r].nuc == x.nuc && c.riders[r].index == x.index)) r++;
            if (r == c.riders.size()) {
                hg->join = nullptr;
                hg->rider.clear();
                return;
            }
            hg->rider.push_back(r);
        }
    }

    // The descent of a hanging helix's cost over the link's torsions: a
    // torsion turns the helix about its bond (the other way round when the
    // helix is on a's side, seen through the move). Returns the chain.
    backbone_chain descend_join(const helix& h, const hanging& hg, sides& sd, backbone_chain c,
                                place_cost* best) const {
        const double r = std::max(sd.run_radius, 1.0);
        double step = DESCENT_MOVE / r;  // radians per unit of the largest gradient
        if (!sd.covers(hg.move_for(c))) sd.mark(hg.move_for(c));
        place_eval e = evaluate(h, hg, c, sd, true);
        *best = e.cost;
        for (int it = 0; it < DESCENT_STEPS && !best->clear(); it++) {
            const rigid_move m = hg.move_for(c);
            std::vector<double> grad(c.variables.size());
            double big = 0;
            for (size_t v = 0; v < c.variables.size(); v++) {
                const size_t j = size_t(c.variables[v]);
                vec3 o = c.atom[j - 1], u = unit(c.atom[j - 1] - c.atom[j - 2]);
                double sign = 1;
                if (!hg.five) {
                    o = m.apply(o);
                    u = m.turn(u);
                    sign = -1;
                }
                grad[v] = sign * dot(u, e.torque - cross(o, e.force));
                big = std::max(big, std::fabs(grad[v]));
            }
            if (big < 1e-12) break;
            backbone_chain trial = c;
            for (size_t v = 0; v < grad.size(); v++) turn_variable(&trial, v, -step * grad[v] / big);
            rebuild_chain(&trial);
            const rigid_move tm = hg.move_for(trial);
            const place_eval t = evaluate(h, hg, trial, sd, true);
            if (t.cost.total() < best->total()) {
                c = std::move(trial);
                e = t;
                *best = t.cost;
                step *= 1.5;
                if (sd.shift(tm) > 0.5 * SKIN_USED) sd.mark(tm);
            } else {
                step *= 0.4;
                if (step * r < 0.01) break;
            }
        }
        return c;
    }

    // Step 3: the helix hangs on its join (5' side: the link p5 -> x, else
    // y -> n3). Returns true when the join was open and is now closed.
    bool hang_on_join(const helix& h, bool five, sides& sd, bool* moved) {
        const int a = five ? h.p5 : h.y, b = five ? h.x : h.n3;
        backbone_chain chain;
        if (!make_backbone_chain(f_, a, b, link_, &chain)) return false;
        const bool open = !standard_link(f_, a, b, link_);
        hanging hg{{chain.target[1], chain.target[0], chain.target[2]}, five, nullptr, {}};
        hang_link(sd, chain, a, &hg);
        std::vector<vec3> link_now;
        if (hg.join)
            for (const sides::join_atom& x : hg.join->link) link_now.push_back(x.pos);
        const place_cost here = evaluate(h, rigid_move{}, sd, false, 1e300, 1, hg.join, &link_now).cost;
        // A closed join whose helix is clear and whose strands reach stays.
        if (!open && here.fine()) return false;
        // The nearest place; where it is clear and its strands reach, the
        // least move is the one. Else also the A-form stack, common torsions
        // and torsions drawn anywhere, the best few refined down the cost.
        backbone_chain nearest = chain;
        ccd_options opt;
        opt.tolerance = 0.01;
        close_by_ccd(&nearest, opt);
        struct start {
            backbone_chain chain;
            place_cost cost;
        };
        std::vector<start> starts;
        starts.push_back({nearest, evaluate(h, hg, nearest, sd).cost});
        if (!starts[0].cost.fine()) starts[0].chain = descend_join(h, hg, sd, starts[0].chain, &starts[0].cost);
        if (!starts[0].cost.fine()) {
            std::vector<std::array<double, 5>> sets;
            static const double eps[] = {-150, -90}, zeta[] = {-70, 70, 180}, alpha[] = {-68, 68, 180},
                                beta[] = {180, 120, -120}, gamma[] = {54, 180, -60};
                        for (double e : eps)
                for (double z : zeta)
                    for (double al : alpha)
                        for (double be : beta)
                            for (double g : gamma) sets.push_back({e * DEG, z * DEG, al * DEG, be * DEG, g * DEG});
            std::uint64_t seed = std::uint64_t(a) * 0x9e3779b97f4a7c15ULL + std::uint64_t(b);
            for (int k = 0; k < RANDOM_JOINS; k++) {
                std::array<double, 5> t;
                for (double& x : t) {
                    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                    x = (double(seed >> 11) * (1.0 / 9007199254740992.0) * 2 - 1) * M_PI;
                }
                sets.push_back(t);
            }
            const start descended = starts[0];
            starts.assign(1, {chain, evaluate(h, hg, chain, sd, false, 1e300, SAMPLE).cost});
            for (const std::array<double, 5>& t : sets) {
                backbone_chain c = chain;
                set_torsions(&c, {t});
                // Bounded by the worst of the best kept so far.
                double bound = 1e300;
                if (starts.size() >= size_t(REFINED)) {
                    std::vector<double> tot;
                    for (const start& s : starts) tot.push_back(s.cost.total());
                    std::nth_element(tot.begin(), tot.begin() + (REFINED - 1), tot.end());
                    bound = tot[REFINED - 1];
                }
                const place_cost pc = evaluate(h, hg, c, sd, false, bound, SAMPLE).cost;
                if (pc.total() < bound) starts.push_back({std::move(c), pc});
            }
            std::sort(starts.begin(), starts.end(),
                      [](const start& x, const start& y) { return x.cost.total() < y.cost.total(); });
            if (starts.size() > size_t(REFINED)) starts.resize(REFINED);
            for (start& s : starts) s.chain = descend_join(h, hg, sd, s.chain, &s.cost);
            starts.push_back(descended);
            std::sort(starts.begin(), starts.end(),
                      [](const start& x, const start& y) { return x.cost.total() < y.cost.total(); });
        }
        const start& best = starts[0];
        // A closed join whose helix is as clear as any stays.
        if (!open && here.total() <= best.cost.total() + 1e-9) return false;
        hang_at(h, hg, chain, best.chain);
        *moved = true;
        return open;
    }

    // The helix moved to where the link's chain c puts it (chain: the
    // link as it stood).
    void hang_at(const helix& h, const hanging& hg, const backbone_chain& chain, backbone_chain c) {
        const rigid_move m = hg.move_for(c);
        apply(h, m);
        // The chain as placed: its torsions hold, its ends moved with the
        // helix (the 3' side) or not at all.
        if (!hg.five) {
            for (int k = 0; k < 3; k++) c.atom[size_t(k)] = m.apply(c.atom[size_t(k)]);
            rebuild_chain(&c);
        } else {
            for (int k = 0; k < 3; k++) c.target[k] = m.apply(chain.target[k]);
        }
        write_strand(f_, c);
    }

    // Step 6: a helix whose coarse points touch the rest's lightly where
    // its heavy atoms meet theirs moves down the cost with those atoms in
    // it, from where it stands (a hanging helix over its link's torsions as
    // they stand); kept where its atoms come out clearer, its strands within
    // reach and its coarse points no more than lightly touching.
    bool relieve_touches(const helix& h, sides& sd) {
        if (!evaluate(h, rigid_move{}, sd).cost.fine()) return false;
        sd.touches = touches_at(h, sd, rigid_move{});
        if (sd.touches.empty()) return false;
        const bool join5 = h.p5 && h.p5 == h.x - 1, join3 = h.n3 && h.n3 == h.y + 1;
        auto kept = [&](const place_cost& here, const place_cost& c, const rigid_move& m) {
            return c.total() < here.total() && c.shortfall <= here.shortfall + TOUCH_REACH &&
                   c.overlap <= std::max(here.overlap, LIGHT) && !touches_worse(h, sd, m);
        };
        bool moved = false;
        if (join5 || join3) {
            const int a = join5 ? h.p5 : h.y, b = join5 ? h.x : h.n3;
            backbone_chain chain;
            // The link's chain as it stands (a ring of no blocks).
            if (standard_link(f_, a, b, link_) && make_ring_chain(f_, a, {}, b, link_, &chain)) {
                hanging hg{{chain.target[1], chain.target[0], chain.target[2]}, join5, nullptr, {}};
                hang_link(sd, chain, a, &hg);
                const place_cost here = evaluate(h, hg, chain, sd).cost;
                place_cost c;
                const backbone_chain to = descend_join(h, hg, sd, chain, &c);
                if (kept(here, c, hg.move_for(to))) {
                    hang_at(h, hg, chain, to);
                    moved = true;
                }
            }
        } else if (h.p5 || h.n3) {
            const place_cost here = evaluate(h, rigid_move{}, sd).cost;
            place_cost c;
            const rigid_move m = descend_rigid(h, sd, rigid_move{}, &c);
            if (kept(here, c, m)) {
                apply(h, m);
                moved = true;
            }
        }
        sd.touches.clear();
        return moved;
    }

    // The descent of a helix's cost over its rigid moves from m: a turn
    // about the run's centre and a shift, down the torque and the force.
    rigid_move descend_rigid(const helix& h, sides& sd, rigid_move m, place_cost* best) const {
        const vec3 centre = sd.centre();
        const double r = std::max(sd.run_radius, 1.0);
        double step = DESCENT_MOVE;  // Å the farthest point moves, per unit of the gradient's largest part
        if (!sd.covers(m)) sd.mark(m);
        place_eval e = evaluate(h, m, sd, true);
        *best = e.cost;
        for (int it = 0; it < DESCENT_STEPS && !best->clear(); it++) {
            const vec3 c = m.apply(centre);
            const vec3 torque = e.torque - cross(c, e.force);  // about the moved centre
            const double tn = norm(torque) / r, fn = norm(e.force), big = std::max(tn, fn);
            if (big < 1e-12) break;
            const rigid_move d = small_move(c, (-step / (big * r)) * torque, (-step / big) * e.force);
            const rigid_move trial = compose(d, m);
            const place_eval t = evaluate(h, trial, sd, true);
            if (t.cost.total() < best->total()) {
                m = trial;
                e = t;
                *best = t.cost;
                step *= 1.5;
                if (sd.shift(m) > 0.5 * SKIN_USED) sd.mark(m);
            } else {
                step *= 0.4;
                if (step < 0.01) break;
            }
        }
        return m;
    }

    // Step 4: the helix turned about the middle of its outer pair, and
    // moved on down its cost from `here`, its cost where it stands.
    bool turn_at_junction(const helix& h, sides& sd, const place_cost& here) {
        if (!h.p5 && !h.n3) return false;  // the whole chain: nothing to turn against
        if (here.fine()) return false;
        struct start {
            rigid_move m;
            place_cost cost;
        };
        // The least move down the cost from where it stands; where that
        // leaves it unclear, also turns about the middle of its outer pair.
        start descended{rigid_move{}, here};
        descended.m = descend_rigid(h, sd, descended.m, &descended.cost);
        if (descended.cost.fine()) {
            apply(h, descended.m);
            return true;
        }
        const vec3 pivot = 0.5 * (to_vec(f_->basepos(0, h.x)) + to_vec(f_->basepos(0, h.y)));
        static const double angles[] = {15, 30, 50, 75, 105, 140};
        std::vector<start> starts;
        for (int dx = 0; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                for (int dz = -1; dz <= 1; dz++) {
                    if (dx == 0 && (dy < 0 || (dy == 0 && dz <= 0))) continue;  // one of each pair of opposite axes
                    const vec3 u = unit(vec3{double(dx), double(dy), double(dz)});
                    for (double a : angles)
                        for (double sign : {1.0, -1.0}) {
                            const rigid_move m = turn_move(pivot, u, sign * a * DEG);
                            const place_cost c = evaluate(h, m, sd, false, descended.cost.total(), SAMPLE).cost;
                            if (c.total() < descended.cost.total()) starts.push_back({m, c});
                        }
                }
        std::sort(starts.begin(), starts.end(),
                  [](const start& x, const start& y) { return x.cost.total() < y.cost.total(); });
        if (starts.size() > size_t(REFINED)) starts.resize(REFINED);
        for (start& s : starts) s.m = descend_rigid(h, sd, s.m, &s.cost);
        starts.push_back(descended);
        const start& best = *std::min_element(
            starts.begin(), starts.end(), [](const start& x, const start& y) { return x.cost.total() < y.cost.total(); });
        if (best.cost.total() >= here.total()) return false;
        apply(h, best.m);
        return true;
    }

    frame_t* f_;
    link_geometry link_;
    std::vector<int> partner_;
    std::vector<vec3> pts_;  // points_of each nucleotide as the helices stand
    coarse_grid all_;        // of pts_
    coarse_grid all_wide_;   // of pts_, in cells CLEAR + SKIN wide
};

}  // namespace

double strand_reach(int n) { return 6.2 * double(n) + 1.6; }

placement_result place_helices(frame_t* f, const link_geometry& link) {
    if (!f || !f->has_3D || f->len < 2) return {};
    return placer(f, link).run();
}
