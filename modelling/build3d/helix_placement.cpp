// Helices turned at their junctions: joins closed, helices kept clear.
#include "modelling/build3d/helix_placement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <vector>

#include "modelling/build3d/ccd.h"
#include "modelling/build3d/nucleotides.h"

namespace {

constexpr double CLEAR = 4.5;        // coarse points of two helices closer than this overlap (Å)
constexpr double CELL = 4.0;         // grid cell (Å)
constexpr double JOIN_TOL = 0.1;     // a join this close to its bond's length is closed (Å)
constexpr double REACH_WEIGHT = 10;  // of a strand's shortfall (per Å²) against overlap
constexpr double MOVE_WEIGHT = 0.01; // of the mean square move (per Å²): the least move among equals
constexpr double DEG = M_PI / 180.0;
constexpr int PASSES = 3;             // over all helices
constexpr int RANDOM_JOINS = 300;    // torsion sets drawn at random for a join, beside the staggered ones

// A rigid move x -> R x + t.
struct rigid_move {
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vec3 t{};
    vec3 apply(const vec3& x) const {
        vec3 y;
        for (size_t i = 0; i < 3; i++) y[i] = r[i][0] * x[0] + r[i][1] * x[1] + r[i][2] * x[2] + t[i];
        return y;
    }
};

rigid_move identity_move() { return rigid_move{}; }

// The move that takes the frame `from` at o_from to the frame `to` at o_to.
rigid_move frame_move(const vec3& o_from, const frame3& from, const vec3& o_to, const frame3& to) {
    rigid_move m;
    for (size_t i = 0; i < 3; i++)
        for (size_t j = 0; j < 3; j++)
            m.r[i][j] = to.e[0][i] * from.e[0][j] + to.e[1][i] * from.e[1][j] + to.e[2][i] * from.e[2][j];
    const vec3 turned = {m.r[0][0] * o_from[0] + m.r[0][1] * o_from[1] + m.r[0][2] * o_from[2],
                         m.r[1][0] * o_from[0] + m.r[1][1] * o_from[1] + m.r[1][2] * o_from[2],
                         m.r[2][0] * o_from[0] + m.r[2][1] * o_from[1] + m.r[2][2] * o_from[2]};
    m.t = o_to - turned;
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
    m.t = pivot - m.apply(pivot) + m.t;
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

// Four points of each nucleotide (P, C1', C4', base N) in a grid of cells,
// rebuilt when the model has moved. The unpaired ones stand for the room
// their loops take.
class coarse_grid {
public:
    void build(const frame_t* f) {
        pts_.clear();
        nuc_.clear();
        vec3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
        for (int i = 1; i <= f->len; i++) {
            for (const vec3& p : points_of(f, i)) {
                pts_.push_back(p);
                nuc_.push_back(i);
                for (size_t m = 0; m < 3; m++) {
                    lo[m] = std::min(lo[m], p[m]);
                    hi[m] = std::max(hi[m], p[m]);
                }
            }
        }
        if (pts_.empty()) lo = hi = vec3{};
        for (size_t m = 0; m < 3; m++) {
            lo_[m] = lo[m] - CELL;
            dim_[m] = std::min(int((hi[m] - lo[m]) / CELL) + 3, 1024);
        }
        head_.assign(size_t(dim_[0]) * size_t(dim_[1]) * size_t(dim_[2]), -1);
        next_.assign(pts_.size(), -1);
        for (size_t j = 0; j < pts_.size(); j++) {
            const size_t c = cell(pts_[j]);
            next_[j] = head_[c];
            head_[c] = int(j);
        }
    }

    static std::array<vec3, 4> points_of(const frame_t* f, int i) {
        return {atom(f, i, ROLE_P), to_vec(f->basepos(0, i)), to_vec(f->basepos(1, i)), to_vec(f->basepos(2, i))};
    }

    // Sum of squared overlaps of p with the points of nucleotides outside
    // first..last.
    double overlap(const vec3& p, int first, int last) const {
        int c[3];
        for (size_t m = 0; m < 3; m++) c[m] = std::clamp(int((p[m] - lo_[m]) / CELL), 0, dim_[m] - 1);
        double s = 0;
        for (int z = std::max(c[2] - 1, 0); z <= std::min(c[2] + 1, dim_[2] - 1); z++)
            for (int y = std::max(c[1] - 1, 0); y <= std::min(c[1] + 1, dim_[1] - 1); y++)
                for (int x = std::max(c[0] - 1, 0); x <= std::min(c[0] + 1, dim_[0] - 1); x++)
                    for (int j = head_[(size_t(z) * size_t(dim_[1]) + size_t(y)) * size_t(dim_[0]) + size_t(x)];
                         j >= 0; j = next_[size_t(j)]) {
                        const int n = nuc_[size_t(j)];
                        if (n >= first && n <= last) continue;
                        const double d2 = distance2(p, pts_[size_t(j)]);
                        if (d2 < CLEAR * CLEAR) {
                            const double d = CLEAR - std::sqrt(d2);
                            s += d * d;
                        }
                    }
        return s;
    }

private:
    size_t cell(const vec3& p) const {
        size_t c[3];
        for (size_t m = 0; m < 3; m++) c[m] = size_t(std::clamp(int((p[m] - lo_[m]) / CELL), 0, dim_[m] - 1));
        return (c[2] * size_t(dim_[1]) + c[1]) * size_t(dim_[0]) + c[0];
    }
    std::vector<vec3> pts_;
    std::vector<int> nuc_;
    vec3 lo_{};
    int dim_[3] = {1, 1, 1};
    std::vector<int> head_, next_;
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
    double total() const { return overlap + REACH_WEIGHT * shortfall + MOVE_WEIGHT * move; }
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
        // Later passes let a helix answer the moves of those after it.
        for (int pass = 0; pass < PASSES; pass++) {
            for (const helix& h : all) {
                const bool join5 = h.p5 && h.p5 == h.x - 1, join3 = h.n3 && h.n3 == h.y + 1;
                if (dirty_) {
                    grid_.build(f_);
                    dirty_ = false;
                }
                if (join5 || join3) {
                    if (hang_on_join(h, join5)) res.joined++;
                } else if (turn_at_junction(h)) {
                    res.turned++;
                }
            }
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

    // The nucleotides that move with the helix.
    static std::vector<int> own(const helix& h) {
        std::vector<int> out;
        for (int i = h.x; i <= h.y; i++) out.push_back(i);
        return out;
    }

    // The shortfall of the strand of n nucleotides from the O3' at o3 to
    // the P at p (Å², 0 when it reaches).
    static double shortfall(const vec3& o3, const vec3& p, int n) {
        const double d = distance(o3, p) - strand_reach(n);
        return d > 0 ? d * d : 0;
    }

    // The coarse points of nucleotides `mine`.
    std::vector<vec3> points(const std::vector<int>& mine) const {
        std::vector<vec3> out;
        for (int i : mine)
            for (const vec3& p : coarse_grid::points_of(f_, i)) out.push_back(p);
        return out;
    }

    // The cost of the move for the helix whose run has the points `pts`;
    // the count stops once it passes `bound`.
    place_cost cost(const helix& h, const rigid_move& m, const std::vector<vec3>& pts, double bound = 1e300) const {
        place_cost c;
        for (const vec3& p : pts) {
            const vec3 q = m.apply(p);
            c.overlap += grid_.overlap(q, h.x, h.y);
            c.move += distance2(q, p);
            if (c.overlap > bound) break;
        }
        c.move /= double(pts.size() > 0 ? pts.size() : 1);
        if (h.p5 && h.p5 < h.x - 1)
            c.shortfall += shortfall(atom(f_, h.p5, ROLE_O3), m.apply(atom(f_, h.x, ROLE_P)), h.x - h.p5 - 1);
        if (h.n3 && h.n3 > h.y + 1)
            c.shortfall += shortfall(m.apply(atom(f_, h.y, ROLE_O3)), atom(f_, h.n3, ROLE_P), h.n3 - h.y - 1);
        // A helix joined on both sides hangs on its 5' join; its 3' join
        // closes as nearly as a place allows (in a ring of joins, the last).
        if (h.p5 && h.p5 == h.x - 1 && h.n3 == h.y + 1) {
            const double d = distance(m.apply(atom(f_, h.y, ROLE_O3)), atom(f_, h.n3, ROLE_P)) - link_.o3_p;
            c.shortfall += d * d;
        }
        return c;
    }

    void apply(const helix& h, const rigid_move& m) {
        for (int i = h.x; i <= h.y; i++) {
            for (int k = 0; k < 3; k++) {
                float* p = f_->basepos(k, i);
                store(m.apply(to_vec(p)), p);
            }
            update_nuc(f_, i);
        }
        dirty_ = true;
    }

    // Step 2: the helix hangs on its join (5' side: the link p5 -> x, else
    // y -> n3). Returns true when the join was open and is now closed.
    bool hang_on_join(const helix& h, bool five) {
        const int a = five ? h.p5 : h.y, b = five ? h.x : h.n3;
        backbone_chain chain;
        if (!make_backbone_chain(f_, a, b, link_, &chain)) return false;
        const double open = std::fabs(distance(atom(f_, a, ROLE_O3), atom(f_, b, ROLE_P)) - link_.o3_p);
        const std::vector<vec3> mine = points(own(h));
        const vec3 now[3] = {chain.target[1], chain.target[0], chain.target[2]};  // C4', C5', C3' of b
        // The move of the helix for the link as the chain now stands.
        auto move_for = [&](const backbone_chain& c) {
            const vec3* e = c.end();
            const vec3 placed[3] = {e[1], e[0], e[2]};
            rigid_move m;
            if (five) {
                sugar_move(now, placed, &m);  // b, in the helix, onto the chain's b
            } else {
                sugar_move(placed, now, &m);  // the chain's b onto b: the helix of a follows
            }
            return m;
        };
        std::vector<backbone_chain> starts;
        // The nearest place, the A-form stack, and common torsions.
        backbone_chain nearest = chain;
        ccd_options opt;
        opt.tolerance = 0.01;
        close_by_ccd(&nearest, opt);
        starts.push_back(nearest);
        starts.push_back(chain);
        static const double eps[] = {-150, -90}, zeta[] = {-70, 70, 180}, alpha[] = {-68, 68, 180},
                            beta[] = {180, 120, -120}, gamma[] = {54, 180, -60};
        for (double e : eps)
            for (double z : zeta)
                for (double al : alpha)
                    for (double be : beta)
                        for (double g : gamma) {
                            backbone_chain c = chain;
                            set_torsions(&c, {{e * DEG, z * DEG, al * DEG, be * DEG, g * DEG}});
                            starts.push_back(c);
                        }
        // And torsions drawn anywhere, for a place the staggered ones miss.
        std::uint64_t seed = std::uint64_t(a) * 0x9e3779b97f4a7c15ULL + std::uint64_t(b);
        for (int k = 0; k < RANDOM_JOINS; k++) {
            std::array<double, 5> t;
            for (double& x : t) {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                x = (double(seed >> 11) * (1.0 / 9007199254740992.0) * 2 - 1) * M_PI;
            }
            backbone_chain c = chain;
            set_torsions(&c, {t});
            starts.push_back(c);
        }
        const place_cost here = cost(h, identity_move(), mine);
        size_t best = starts.size();
        place_cost best_cost;
        for (size_t s = 0; s < starts.size(); s++) {
            const place_cost c = cost(h, move_for(starts[s]), mine, best == starts.size() ? 1e300 : best_cost.total());
            if (best == starts.size() || c.total() < best_cost.total()) {
                best = s;
                best_cost = c;
            }
        }
        // The best place refined torsion by torsion, in shrinking turns.
        backbone_chain refined = starts[best];
        for (const double turn : {20.0, 8.0, 3.0}) {
            bool better = true;
            for (int round = 0; round < 3 && better; round++) {
                better = false;
                const std::vector<int> vars = refined.variables;
                for (int v : vars)
                    for (const double sign : {1.0, -1.0}) {
                        backbone_chain c = refined;
                        c.turn_torsion(size_t(v), std::cos(sign * turn * DEG), std::sin(sign * turn * DEG));
                        rebuild_chain(&c);
                        const place_cost pc = cost(h, move_for(c), mine, best_cost.total());
                        if (pc.total() < best_cost.total()) {
                            refined = std::move(c);
                            best_cost = pc;
                            better = true;
                        }
                    }
            }
        }
        starts[best] = refined;
        // A closed join whose helix is as clear as any stays.
        if (open < JOIN_TOL && here.total() <= best_cost.total() + 1e-9) return false;
        const rigid_move m = move_for(starts[best]);
        apply(h, m);
        // The chain as placed: its torsions hold, its ends moved with the
        // helix (the 3' side) or not at all.
        backbone_chain c = starts[best];
        if (!five) {
            for (int k = 0; k < 3; k++) c.atom[size_t(k)] = m.apply(c.atom[size_t(k)]);
            rebuild_chain(&c);
        } else {
            const vec3 t[3] = {chain.target[0], chain.target[1], chain.target[2]};
            for (int k = 0; k < 3; k++) c.target[k] = m.apply(t[k]);
        }
        write_strand(f_, c);
        return open >= JOIN_TOL;
    }

    // Step 3: the helix turned about the middle of its outer pair.
    bool turn_at_junction(const helix& h) {
        if (!h.p5 && !h.n3) return false;  // the whole chain: nothing to turn against
        const std::vector<vec3> mine = points(own(h));
        const place_cost here = cost(h, identity_move(), mine);
        if (here.overlap == 0 && here.shortfall == 0) return false;
        const vec3 pivot = 0.5 * (to_vec(f_->basepos(0, h.x)) + to_vec(f_->basepos(0, h.y)));
        static const double angles[] = {15, 30, 50, 75, 105, 140};
        rigid_move best = identity_move();
        place_cost best_cost = here;
        for (int dx = 0; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                for (int dz = -1; dz <= 1; dz++) {
                    if (dx == 0 && (dy < 0 || (dy == 0 && dz <= 0))) continue;  // one of each pair of opposite axes
                    const vec3 u = unit(vec3{double(dx), double(dy), double(dz)});
                    for (double a : angles)
                        for (double sign : {1.0, -1.0}) {
                            const rigid_move m = turn_move(pivot, u, sign * a * DEG);
                            const place_cost c = cost(h, m, mine, best_cost.total());
                            if (c.total() < best_cost.total()) {
                                best = m;
                                best_cost = c;
                            }
                        }
                }
        if (best_cost.total() >= here.total()) return false;
        apply(h, best);
        return true;
    }

    frame_t* f_;
    link_geometry link_;
    std::vector<int> partner_;
    coarse_grid grid_;
    bool dirty_ = true;
};

}  // namespace

double strand_reach(int n) { return 6.2 * double(n) + 1.6; }

placement_result place_helices(frame_t* f, const link_geometry& link) {
    if (!f || !f->has_3D || f->len < 2) return {};
    return placer(f, link).run();
}
