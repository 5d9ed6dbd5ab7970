// Segment insertion and replacement between the current frames of A and B.
#include "modelling/segment_transplant.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/geometry.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"

namespace {

// Copies the 3D structure of picked segments of A onto the matching segments of B. Both entry
// points first test the segment pairs, and on a refusal show the reason and return 0 before any
// record is written. Insertion overwrites atom positions in B and then lets the remake segments
// follow their first-picked ends; replacement copies whole nucleotide records and rebuilds them
// from an anchor nucleotide in B. In both, relative coordinates have to be recorded before the
// copying and used after it, and the spline is refitted last.
struct span {
    int first, last;  // first <= last
};

span ordered(const color_segment_rec& s) { return {std::min(s.first, s.last), std::max(s.first, s.last)}; }

// Nucleotides count from 1 and index nucs directly, while sequence counts from 0. So i = 10 needs
// at least 11 entries in nucs but only 10 bases, hence < for one and <= for the other.
bool in_chain(const frame_t* f, int i) {
    return i >= 1 && i <= f->len && static_cast<std::size_t>(i) < f->nucs.size() &&
           static_cast<std::size_t>(i) <= f->sequence.size();
}

// Needs entries 0 to len + 1, one beyond each end of the chain.
bool has_model(const frame_t* f) {
    return f && f->has_3D && f->nucs.size() >= static_cast<std::size_t>(f->len) + 2;
}

// A negative count becomes 0, so loops over it do nothing; 25 becomes 20.
int bounded_count(int n) { return std::max(0, std::min(n, 20)); }

// The nucleotides of B's remake segment carried with its first-picked end
// f: those after f up to l, or before f down to l.
span carried_part(const color_segment_rec& s) {
    // Picked 5 then 9 gives 6..9; picked 9 then 5 gives 5..8. A single nucleotide, 5 and 5, gives
    // 6..5, which the loops treat as empty.
    return s.last >= s.first ? span{s.first + 1, s.last} : span{s.last, s.first - 1};
}

// Records (or puts back) the nucleotides of the span relative to ref.
void record_span(frame_t* f, int ref, span part) {
    // The triad of ref comes first because the coordinates recorded next are relative to it.
    get_triads(f, ref, 'V');
    for (int i = part.first; i <= part.last; i++) get_nuc_relcoords(i, ref, f);
}

void remake_span(frame_t* f, int ref, span part) {
    for (int i = part.first; i <= part.last; i++) {
        generate_nuc(i, ref, f);
        update_nuc(f, i);
    }
}

std::string remake_refusal(const frame_t* B) {
    // Either pick order passes here, since carried_part handles both. The test has to come before
    // record_span, which uses these numbers as they are.
    for (int k = 0; k < bounded_count(B->nremake_segments); k++) {
        const color_segment_rec& s = B->remake_segments[k];
        if (!in_chain(B, s.first) || !in_chain(B, s.last)) {
            return format("Remake segment %d of model B lies outside its chain.", k);
        }
    }
    return "";
}

// A's atoms copied onto B's nucleotide of the same base, matched by name.
void copy_atoms(const nuc_rec& from, nuc_rec& to) {
    // An atom without a namesake in B is dropped, and an atom of B that finds none in A keeps its
    // old position.
    for (int a = 0; a < std::min(from.atom_count, MAX_NUC_ATOMS); a++) {
        const atom_rec& src = from.atoms[a];
        for (int b = 0; b < std::min(to.atom_count, MAX_NUC_ATOMS); b++) {
            // With 5 atoms in B and a = 2 the order tried is 2, 3, 4, 0, 1, so equally ordered
            // atom lists match at the first try.
            const int t = (a + b) % std::min(to.atom_count, MAX_NUC_ATOMS);  // the same index first
            if (std::strncmp(src.name, to.atoms[t].name, sizeof src.name) != 0) continue;
            std::memcpy(to.atoms[t].pos, src.pos, sizeof src.pos);
            break;
        }
    }
    // The local coordinates still describe the old positions until this call.
    mk_local_coords(to);
}

}  // namespace

std::string segment_pairs_refusal(const frame_t* A, const color_segment_rec* a, int na, const frame_t* B,
                                  const color_segment_rec* b, int nb) {
    // The order of the tests matters: the models must exist before chain limits are read, and the
    // limits must hold before bases are indexed. Only the first reason found is returned.
    if (!has_model(A) || !has_model(B)) return "NO 3D Model loaded!";
    na = bounded_count(na);
    nb = bounded_count(nb);
    if (na == 0 || nb == 0) return "Define the segments of model A and of model B first.";
    if (na != nb) return format("Model A has %d segments and model B %d:\nthe numbers must be equal.", na, nb);
    for (int i = 0; i < na; i++) {
        // Pick direction is ignored here: 12 to 8 in A pairs with 3 to 7 in B, lowest with lowest.
        const span sa = ordered(a[i]), sb = ordered(b[i]);
        if (!in_chain(A, sa.first) || !in_chain(A, sa.last) || !in_chain(B, sb.first) || !in_chain(B, sb.last)) {
            return format("Segment %d lies outside the chain of model A or model B.", i);
        }
        if (sa.last - sa.first != sb.last - sb.first) {
            std::fprintf(stderr, "seg_index = %d: Acount != Bcount!\n", i);
            return format("Segment %d of model A and of model B differ in length.", i);
        }
        for (int j = 0; j <= sa.last - sa.first; j++) {
            if (A->sequence[sa.first + j - 1] != B->sequence[sb.first + j - 1]) {
                std::fprintf(stderr, "seg_index = %d: nucs not equal!\n", i);
                return format("Segment %d of model A and of model B differ in their bases.", i);
            }
        }
    }
    return "";
}

int do_segment_insertion(frame_t* A, frame_t* B) {
    if (!A || !B) return 0;
    std::string why = segment_pairs_refusal(A, A->insert_segments, A->ninsert_segments, B, B->insert_segments,
                                            B->ninsert_segments);
    // Asked only once the pairs are accepted, because that also proves B has a model.
    if (why.empty()) why = remake_refusal(B);
    if (!why.empty()) {
        confirm_msg(why);
        return 0;
    }
    const int nremake = bounded_count(B->nremake_segments);
    // Must precede the copying: a remake segment's first end may itself get new atoms, and its old
    // geometry is what the carried part keeps.
    for (int k = 0; k < nremake; k++) record_span(B, B->remake_segments[k].first, carried_part(B->remake_segments[k]));
    for (int i = 0; i < bounded_count(A->ninsert_segments); i++) {
        const span sa = ordered(A->insert_segments[i]), sb = ordered(B->insert_segments[i]);
        for (int j = 0; j <= sa.last - sa.first; j++) copy_atoms(A->nucs[sa.first + j], B->nucs[sb.first + j]);
    }
    for (int k = 0; k < nremake; k++) remake_span(B, B->remake_segments[k].first, carried_part(B->remake_segments[k]));
    do_splinefit(B);
    return 1;
}

int do_segment_replacement(frame_t* A, frame_t* B) {
    if (!A || !B) return 0;
    const std::string why = segment_pairs_refusal(A, A->replace_segments, A->nreplace_segments, B,
                                                  B->replace_segments, B->nreplace_segments);
    if (!why.empty()) {
        confirm_msg(why);
        return 0;
    }
    const int n = bounded_count(A->nreplace_segments);
    // A's nucleotides are recorded relative to the first of their segment, inside A's own records,
    // so the record copy below takes the coordinates along.
    for (int i = 0; i < n; i++) {
        const span sa = ordered(A->replace_segments[i]);
        record_span(A, sa.first, {sa.first + 1, sa.last});
    }
    for (int i = 0; i < n; i++) {
        const span sa = ordered(A->replace_segments[i]), sb = ordered(B->replace_segments[i]);
        // Starts at 1 because B's first nucleotide stays as the anchor; a segment of one
        // nucleotide therefore copies nothing.
        for (int j = 1; j <= sa.last - sa.first; j++) {
            nuc_rec& to = B->nucs[sb.first + j];
            // B's own marks (pairing, hidden stems, shown) and reset triad stay.
            const nuc_rec kept = to;
            to = A->nucs[sa.first + j];
            to.paired = kept.paired;
            to.tpaired = kept.tpaired;
            to.hidden_first = kept.hidden_first;
            to.hidden_last = kept.hidden_last;
            to.shown = kept.shown;
            std::memcpy(to.reset_triad, kept.reset_triad, sizeof to.reset_triad);
        }
        remake_span(B, sb.first, {sb.first + 1, sb.last});
    }
    do_splinefit(B);
    return 1;
}
