// Grid of held atoms and clash scores.
#include "modelling/build3d/clash_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "modelling/build3d/cell_steps.h"

namespace {

constexpr double CONTACT = CLASH_REACH;   // heavy atoms, not chain neighbours (Å)
constexpr double CONTACT_NEXT = 2.6;      // heavy atoms of chain neighbours
constexpr double CONTACT_H = 2.0;         // a hydrogen and a heavy atom
constexpr double CONTACT_HH = 1.6;        // two hydrogens
constexpr double FARTHEST = CONTACT * CONTACT;  // no two atoms clash this far apart (Å²)
constexpr double CLOSE = 2.2;             // heavy atoms this close are counted as a contact
constexpr double OVERLAP = 1.0;           // any two atoms this close overlap
constexpr double MARGIN = 30.0;           // room about the model's box (Å)
constexpr long long MAX_CELLS = 1 << 24;  // beyond this the cells grow

// The rule of least distances is tabled by the two nucleotides' relation
// and the two kinds; the table holds an index into LEAST.
enum relation { APART, SAME, BEFORE, AFTER };  // i to j
enum least_index { FREE, HEAVY, HEAVY_NEXT, WITH_H, HH };
constexpr double LEAST[5] = {0, CONTACT, CONTACT_NEXT, CONTACT_H, CONTACT_HH};

least_index least_rule(relation rel, std::uint8_t ki, std::uint8_t kj) {
    const bool hi = ki & ATOM_HEAVY, hj = kj & ATOM_HEAVY;
    const least_index pair = hi && hj ? HEAVY : hi || hj ? WITH_H : HH;
    const least_index next = pair == HEAVY ? HEAVY_NEXT : pair;
    if (rel == SAME) {
        const std::uint8_t other = ki & ATOM_PHOSPHATE ? kj : kj & ATOM_PHOSPHATE ? ki : 0;
        if (other & ATOM_BASE) return pair;
        if (other & ATOM_SUGAR) return next;
        return FREE;
    }
    if (rel == BEFORE || rel == AFTER) {
        const std::uint8_t k5 = rel == BEFORE ? ki : kj, k3 = rel == BEFORE ? kj : ki;
        if ((k5 & ATOM_LINK5) && (k3 & ATOM_LINK3)) return FREE;
        return next;
    }
    return pair;
}

struct least_table {
    std::uint8_t index[4][64][64];  // kinds have six bits
    least_table() {
        for (int r = 0; r < 4; r++)
            for (int a = 0; a < 64; a++)
                for (int b = 0; b < 64; b++)
                    index[r][a][b] = std::uint8_t(least_rule(relation(r), std::uint8_t(a), std::uint8_t(b)));
    }
};
const least_table LEAST_INDEX;

inline double least_of(int i, std::uint8_t ki, int j, std::uint8_t kj) {
    const int d = j - i;
    const relation rel = d == 0 ? SAME : d == 1 ? BEFORE : d == -1 ? AFTER : APART;
    return LEAST[LEAST_INDEX.index[rel][ki & 63][kj & 63]];
}

}  // namespace

double least_distance(int i, std::uint8_t ki, int j, std::uint8_t kj) { return least_of(i, ki, j, kj); }

std::uint8_t atom_kind_of(const char* name) {
    const char* c = name;
    while (*c >= '0' && *c <= '9') c++;
    std::uint8_t k = *c != '\0' && *c != 'H' ? ATOM_HEAVY : 0;
    // C4', C3', C2', O3', H3' and O5', C5' by their letters; P, O1P, O2P.
    const size_t n = std::strlen(name);
    const char a = n > 0 ? name[0] : '\0', b = n > 1 ? name[1] : '\0';
    if (n == 3 && name[2] == '\'') {
        if ((a == 'C' && (b == '4' || b == '3' || b == '2')) || ((a == 'O' || a == 'H') && b == '3')) k |= ATOM_LINK5;
        if ((a == 'O' || a == 'C') && b == '5') k |= ATOM_LINK3;
    }
    // The sugar beyond C4': primed names but C4' and those of the 5' side.
    if ((std::strchr(c, '\'') || std::strchr(c, '*')) && !std::strchr(c, '5') && !(c[0] == 'C' && c[1] == '4'))
        k |= ATOM_SUGAR;
    if ((n == 1 && a == 'P') || (n == 3 && a == 'O' && (b == '1' || b == '2') && name[2] == 'P'))
        k |= ATOM_LINK3 | ATOM_PHOSPHATE;
    if (!(k & ATOM_PHOSPHATE) && !std::strchr(name, '\'') && !std::strchr(name, '*') && *name) k |= ATOM_BASE;
    return k;
}

void clash_grid::reset(const frame_t* f) {
    vec3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
    for (int i = 1; i <= f->len; i++) {
        const nuc_rec& n = f->nucs[size_t(i)];
        for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++)
            for (int m = 0; m < 3; m++) {
                const double v = n.atoms[a].pos[m];
                if (!std::isfinite(v)) continue;
                lo[size_t(m)] = std::min(lo[size_t(m)], v);
                hi[size_t(m)] = std::max(hi[size_t(m)], v);
            }
    }
    if (lo[0] > hi[0]) lo = hi = vec3{};
    cell_ = CONTACT;
    long long cells;
    do {
        cells = 1;
        for (int m = 0; m < 3; m++) {
            origin_[size_t(m)] = lo[size_t(m)] - MARGIN;
            dim_[m] = int((hi[size_t(m)] - lo[size_t(m)] + 2 * MARGIN) / cell_) + 1;
            cells *= dim_[m];
        }
        if (cells > MAX_CELLS) cell_ *= 1.5;
    } while (cells > MAX_CELLS);
    inv_cell_ = 1.0 / cell_;
    around_ = cell_steps(dim_);
    head_.assign(size_t(cells), -1);
    head_heavy_.assign(size_t(cells), -1);
    held_.clear();
}

int clash_grid::cell_of(const vec3& p, int c[3]) const {
    for (int m = 0; m < 3; m++) {
        // Within the grid the offset is positive: truncation is the floor.
        const double x = (p[size_t(m)] - origin_[size_t(m)]) * inv_cell_;
        c[m] = x >= 0 ? (x < double(dim_[m] - 1) ? int(x) : dim_[m] - 1) : 0;
    }
    return (c[2] * dim_[1] + c[1]) * dim_[0] + c[0];
}

void clash_grid::push(int nuc, std::uint8_t kind, const vec3& p) {
    int c[3];
    push_at(nuc, kind, p, cell_of(p, c));
}

void clash_grid::push_at(int nuc, std::uint8_t kind, const vec3& p, int k) {
    held_.push_back({p, head_[size_t(k)], head_heavy_[size_t(k)], nuc, k, kind});
    head_[size_t(k)] = int(held_.size()) - 1;
    if (kind & ATOM_HEAVY) head_heavy_[size_t(k)] = int(held_.size()) - 1;
}

void clash_grid::pop() {
    const held_atom& h = held_.back();
    head_[size_t(h.cell)] = h.next;
    if (h.kind & ATOM_HEAVY) head_heavy_[size_t(h.cell)] = h.next_heavy;
    held_.pop_back();
}

void clash_grid::add_nucleotide(const frame_t* f, int i, const std::vector<char>* skip) {
    const nuc_rec& n = f->nucs[size_t(i)];
    for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++) {
        if (skip && (*skip)[size_t(a)]) continue;
        push(i, atom_kind_of(n.atoms[a].name), to_vec(n.atoms[a].pos));
    }
}

template <class Fn>
int clash_grid::visit(const vec3& p, bool heavy_only, Fn fn) const {
    int c[3];
    const int k = cell_of(p, c);
    // Inside the grid's border the 27 cells are fixed steps from the middle;
    // at the border they are listed. One loop, so that fn is inlined once.
    std::ptrdiff_t border[27];
    const std::ptrdiff_t* cells = around_.data();
    std::ptrdiff_t base = k;
    size_t n = around_.size();
    if (!inner_cell(c, dim_)) {
        base = 0;
        n = 0;
        for (int z = std::max(c[2] - 1, 0); z <= std::min(c[2] + 1, dim_[2] - 1); z++)
            for (int y = std::max(c[1] - 1, 0); y <= std::min(c[1] + 1, dim_[1] - 1); y++)
                for (int x = std::max(c[0] - 1, 0); x <= std::min(c[0] + 1, dim_[0] - 1); x++)
                    border[n++] = (std::ptrdiff_t(z) * dim_[1] + y) * dim_[0] + x;
        cells = border;
    }
    // Heavy atoms alone along their own lists.
    if (heavy_only)
        for (size_t q = 0; q < n; q++)
            for (int j = head_heavy_[size_t(base + cells[q])]; j >= 0; j = held_[size_t(j)].next_heavy) fn(j);
    else
        for (size_t q = 0; q < n; q++)
            for (int j = head_[size_t(base + cells[q])]; j >= 0; j = held_[size_t(j)].next) fn(j);
    return k;
}

// Every clashing pair of a strand atom r (at p) with a held atom or an
// earlier strand atom (at q; its strand index, or SIZE_MAX for a held atom)
// goes to on_pair(r, p, q, strand index, depth, distance); the stats are
// summed here.
template <class Pair>
clash_stats clash_grid::pairs(const std::vector<int>& nuc, const std::vector<std::uint8_t>& kind,
                              const std::vector<vec3>& pos, size_t first, size_t last, bool heavy_only, double bound,
                              Pair on_pair) {
    clash_stats st;
    // Strand atom r (at p) and another atom (at q, d2 away; strand index
    // s), counted where they clash.
    auto meet = [&](size_t r, const vec3& p, double d2, int other_nuc, std::uint8_t other_kind, const vec3& q,
                    size_t s) {
        const double least = least_of(nuc[r], kind[r], other_nuc, other_kind);
        if (least == 0 || d2 >= least * least) return;
        const double d = std::sqrt(d2);
        st.score += (least - d) * (least - d);
        if (d < CLOSE && (kind[r] & other_kind & ATOM_HEAVY)) st.contacts++;
        if (d < OVERLAP) st.overlaps++;
        on_pair(r, p, q, s, least - d, d);
    };
    // The strand's atoms join the grid for the count, each pair once (from
    // its later atom), and leave it again. The atoms of one nucleotide join
    // once it is scored: among themselves only its phosphate clashes, and
    // those few pairs are taken here rather than passed in every cell.
    const size_t held = held_.size();
    std::vector<size_t>& strand_index = scratch_.index;  // of the strand atoms pushed
    std::vector<size_t>& own = scratch_.own;  // this nucleotide's atoms scored so far
    std::vector<size_t>& own_phosphate = scratch_.own_phosphate;  // ... of its phosphate
    std::vector<int>& own_cell = scratch_.own_cell;
    strand_index.clear();
    own.clear();
    own_phosphate.clear();
    own_cell.clear();
    auto join = [&]() {
        for (size_t k = 0; k < own.size(); k++) {
            push_at(nuc[own[k]], kind[own[k]], pos[own[k]], own_cell[k]);
            strand_index.push_back(own[k]);
        }
        own.clear();
        own_phosphate.clear();
        own_cell.clear();
    };
    for (size_t r = first; r < pos.size() && r < last; r++) {
        if (heavy_only && !(kind[r] & ATOM_HEAVY)) continue;
        if (!own.empty() && nuc[own[0]] != nuc[r]) join();
        const vec3 p = pos[r];
        const int cell = visit(p, heavy_only, [&](int j) {
            const held_atom& h = held_[size_t(j)];
            const double d2 = distance2(p, h.pos);
            if (d2 >= FARTHEST) return;
            meet(r, p, d2, h.nuc, h.kind, h.pos, size_t(j) < held ? SIZE_MAX : strand_index[size_t(j) - held]);
        });
        for (const size_t q : kind[r] & ATOM_PHOSPHATE ? own : own_phosphate) {
            const double d2 = distance2(p, pos[q]);
            if (d2 < FARTHEST) meet(r, p, d2, nuc[q], kind[q], pos[q], q);
        }
        own.push_back(r);
        own_cell.push_back(cell);
        if (kind[r] & ATOM_PHOSPHATE) own_phosphate.push_back(r);
        if (st.score > bound && !st.sound()) break;
    }
    truncate(held);
    return st;
}

clash_stats clash_grid::score(const std::vector<int>& nuc, const std::vector<std::uint8_t>& kind,
                              const std::vector<vec3>& pos, size_t first, size_t last, bool heavy_only) {
    return pairs(nuc, kind, pos, first, last, heavy_only, HUGE_VAL,
                 [](size_t, const vec3&, const vec3&, size_t, double, double) {});
}

clash_stats clash_grid::score_gradient(const std::vector<int>& nuc, const std::vector<std::uint8_t>& kind,
                                       const std::vector<vec3>& pos, std::vector<vec3>* grad, size_t first,
                                       size_t last, double bound, bool heavy_only) {
    grad->assign(pos.size(), vec3{});
    auto on_pair = [&](size_t r, const vec3& p, const vec3& q, size_t s, double depth, double d) {
        // d/dx_r of depth^2 = -2 depth (x_r - x_q) / d
        if (d < 1e-9) return;
        const vec3 g = (-2 * depth / d) * (p - q);
        (*grad)[r] = (*grad)[r] + g;
        if (s != SIZE_MAX) (*grad)[s] = (*grad)[s] - g;
    };
    return pairs(nuc, kind, pos, first, last, heavy_only, bound, on_pair);
}
