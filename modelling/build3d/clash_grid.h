// The atoms held in place while loops are closed, sorted into a grid of
// cubic cells, and the clash score of a strand's atoms against them and
// against each other.
//
// Two atoms clash when they come closer than a contact: 3.0 Å for heavy
// atoms of nucleotides that are not chain neighbours, 2.6 Å for chain
// neighbours (the atoms about the O3'-P link between them aside, which
// bonds hold), less with a hydrogen. Within a nucleotide only its
// phosphate clashes: with its base as nucleotides apart, with the far side
// of its sugar as chain neighbours. A clash scores the square of its
// depth; the score of a strand is the sum over its atoms.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/frame.h"
#include "modelling/build3d/vec3.h"

// Kind bits of an atom.
enum atom_kind : std::uint8_t {
    ATOM_HEAVY = 1,
    ATOM_LINK5 = 2,  // C4', C3', C2', O3', H3': the side of the link to the next nucleotide
    ATOM_LINK3 = 4,  // P, O1P, O2P, O5', C5': the side of the link from the one before
    ATOM_PHOSPHATE = 8,  // P, O1P, O2P
    ATOM_BASE = 16,      // the base's atoms (no prime in their names)
    ATOM_SUGAR = 32,     // C3', O3', C2', O2', O4', C1' and their hydrogens, H4': beyond C4' from the phosphate
};
std::uint8_t atom_kind_of(const char* name);

// The least distance two atoms of nucleotides i and j keep, by their kinds;
// 0 when they may come as near as they like. It is at most CLASH_REACH.
double least_distance(int i, std::uint8_t ki, int j, std::uint8_t kj);
constexpr double CLASH_REACH = 3.0;  // Å

struct clash_stats {
    double score = 0;  // sum of squared depths (Å²)
    int contacts = 0;  // heavy atoms that clash closer than 2.2 Å
    int overlaps = 0;  // atoms (a hydrogen too) closer than 1.0 Å
    bool sound() const { return contacts == 0 && overlaps == 0; }
};

class clash_grid {
public:
    // A grid over the box of the model's atoms (with room around them);
    // atoms outside it fall into its border cells.
    void reset(const frame_t* frame);
    // Holds atom `index` of nucleotide nuc at p.
    void add(int nuc, std::uint8_t kind, const vec3& p) { push(nuc, kind, p); }
    // Holds every atom of nucleotide i as it stands.
    void add_nucleotide(const frame_t* frame, int i, const std::vector<char>* skip = nullptr);

    // The clash score of atoms first..last-1 of a strand (nucleotide, kind,
    // position) against the held atoms and against each other; with
    // heavy_only, of their heavy atoms against the heavy atoms alone.
    clash_stats score(const std::vector<int>& nuc, const std::vector<std::uint8_t>& kind,
                      const std::vector<vec3>& pos, size_t first = 0, size_t last = SIZE_MAX,
                      bool heavy_only = false);
    // The same score and its gradient by each atom's position, in grad
    // (sized as pos; zero outside first..last-1). Once the score passes
    // `bound` with a clash counted the sums stop: the stats and the
    // gradient are then partial, the score over the bound, not sound.
    clash_stats score_gradient(const std::vector<int>& nuc, const std::vector<std::uint8_t>& kind,
                               const std::vector<vec3>& pos, std::vector<vec3>* grad, size_t first = 0,
                               size_t last = SIZE_MAX, double bound = HUGE_VAL, bool heavy_only = false);
    size_t size() const { return held_.size(); }
    // Atoms added after a size() is taken back.
    void truncate(size_t size) {
        while (held_.size() > size) pop();
    }

private:
    template <class Pair>
    clash_stats pairs(const std::vector<int>& nuc, const std::vector<std::uint8_t>& kind, const std::vector<vec3>& pos,
                      size_t first, size_t last, bool heavy_only, double bound, Pair on_pair);
    // The cell of p (its coordinates in c).
    int cell_of(const vec3& p, int c[3]) const;
    void push(int nuc, std::uint8_t kind, const vec3& p);
    void push_at(int nuc, std::uint8_t kind, const vec3& p, int cell);
    void pop();
    // fn(j) for every held atom j (heavy atom, with heavy_only) in the 27
    // cells about p's; returns p's cell.
    template <class Fn>
    int visit(const vec3& p, bool heavy_only, Fn fn) const;

    double cell_ = 3.0, inv_cell_ = 1.0 / 3.0;
    vec3 origin_{};
    int dim_[3] = {1, 1, 1};
    // A held atom, the one held before it in its cell and the heavy atom
    // held before it there (-1: none).
    struct held_atom {
        vec3 pos;
        int next;
        int next_heavy;
        int nuc;
        int cell;
        std::uint8_t kind;
    };
    std::vector<int> head_, head_heavy_;
    std::vector<std::ptrdiff_t> around_;  // cell_steps of the grid
    std::vector<held_atom> held_;
    // A score's lists (pairs): the strand atoms pushed, those of the
    // nucleotide being scored, its phosphate's and their cells.
    struct scan_lists {
        std::vector<size_t> index, own, own_phosphate;
        std::vector<int> own_cell;
    } scratch_;
};
