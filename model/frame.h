// In-memory model records: the fixed images of records.h plus the containers
// that their pointer slots stand for. Each frame owns all its arrays; a copy of
// a frame is a deep copy. References into the model are indices.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/records.h"

// Bounds of the models built from text (BPL files, the GA feed), checked
// before anything is built: each frame costs its record and one nucleotide
// record per base, whatever few bytes of text stand for it.
constexpr int MAX_BPL_LISTS = 500;                // base-pair lists of one file
constexpr long long MAX_MODEL_NUCLEOTIDES = 100000;  // lists x sequence length

using xy_row = std::array<float, 2>;
using xyz_pt = std::array<float, 3>;
using aux_rec = std::array<std::uint8_t, 20>;  // 20-byte work record

struct stem_t : stem_rec {
    std::vector<region_rec> regions;  // nregions entries, outermost first
};

struct bpl_t : bpl_rec {
    // entry 0 left empty, entries 1..count sorted by 5' base
    std::vector<pair_rec> pairs, pairs_saved, tpairs, tpairs_saved;
};

struct frame_t : frame_rec {
    std::vector<char> sequence;       // len + 52 bytes, base i at [i-1]
    std::vector<char> sequence_orig;  // len + 52 bytes
    std::vector<pair_rec> pairs, pairs_saved;    // pair_cap entries
    std::vector<pair_rec> tpairs, tpairs_saved;  // tpair_cap entries
    std::vector<xy_row> xy, xy_saved;  // rows 0..len+51; 0 and len+1 the chain ends
    std::vector<stem_t> stems;         // 0..nstems, with room after the last
    std::vector<nuc_rec> nucs;         // len + 52 records
    std::vector<xyz_pt> spline_pts;    // 6 len + 300
    std::vector<xyz_pt> nuc_pts;       // len + 51
    std::vector<xyz_pt> nuc_vecs[3];   // len + 51 each
    std::vector<aux_rec> nuc_aux;      // len + 51
    std::vector<aux_rec> pair_aux;     // npairs + 50
    std::vector<aux_rec> tpair_aux;    // ntpairs + 50
    int cur_subset = -1;               // index into subset_list, -1 = none

    // Triad point k (0 C1', 1 C4', 2 N9 or N1) of nucleotide i.
    float* basepos(int k, int i) {
        nuc_rec& n = nucs[i];
        return n.atoms[n.triad_atom[k]].pos;
    }
    const float* basepos(int k, int i) const {
        const nuc_rec& n = nucs[i];
        return n.atoms[n.triad_atom[k]].pos;
    }
    float* basevel(int k, int i) {
        nuc_rec& n = nucs[i];
        return n.atoms[n.triad_atom[k]].vel;
    }
    subset_rec* selected_subset() {
        return cur_subset >= 0 && cur_subset < 20 ? &subset_list[cur_subset] : nullptr;
    }
    const subset_rec* selected_subset() const {
        return cur_subset >= 0 && cur_subset < 20 ? &subset_list[cur_subset] : nullptr;
    }
    frame_rec& image() { return *this; }
    const frame_rec& image() const { return *this; }
};
