// Base-pair placement of one tecto monomer or of a group of monomers.
#include "modelling/tecto_align.h"

#include <cstring>
#include <functional>

#include "model/geometry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/alignment.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"

// Moves a monomer or a run of monomers rigidly so that one nucleotide of pmY lands opposite one of
// pmX. Both moves store nucleotides relative to the old frame of nucleotide q, let
// place_bp_partner put q in its new place, then rebuild the rest from q's new frame. Callers set
// pmX, pmY and both bp_align_pair values first, and the Ygroup range for a group. The tests come
// before the first write to a coordinate, so a return of 0 leaves the monomers where they were.
frame_t* pmX = nullptr;
frame_t* pmY = nullptr;
int Ygroup_start = 0, Ygroup_end = 0;

namespace {

using modelling_detail::nuc_ok;

bool pair_ok(const frame_t* X, const frame_t* Y) {
    if (!X || !Y || !X->has_3D || !Y->has_3D) return false;
    const int x = X->bp_align_pair, q = Y->bp_align_pair;
    // The two spare records are needed because basepair_alignmentCDEF rebuilds 0..len+1: a monomer
    // of 10 nucleotides needs 12.
    return x >= 1 && x <= X->len && nuc_ok(X, x) && q >= 1 && q <= Y->len && nuc_ok(Y, q) &&
           Y->nucs.size() >= static_cast<size_t>(Y->len) + 2;
}

}  // namespace

// Row r holds triad atom r, column k its projection on axis k of nucleotide j. An atom at (5,1,0)
// seen from an origin at (2,1,0) with axes along x, y and z gives (3,0,0).
void my_get_nuc_relcoords(int i, int j, frame_t* s, frame_t* y) {
    if (!nuc_ok(s, i) || !nuc_ok(y, j)) return;
    const float* p0 = y->basepos(0, j);
    const float(*ax)[3] = y->nucs[j].axes;
    float rel[3][3];
    for (int r = 0; r < 3; r++) {
        const float* p = s->basepos(r, i);
        const float d[3] = {p[0] - p0[0], p[1] - p0[1], p[2] - p0[2]};
        for (int k = 0; k < 3; k++) rel[r][k] = scalar_prod(d, ax[k]);
    }
    std::memcpy(s->nucs[i].rel_triad, rel, sizeof rel);
}

void my_generate_nuc(int i, int j, frame_t* s, frame_t* y) {
    if (!nuc_ok(s, i) || !nuc_ok(y, j)) return;
    get_triads(y, j, 'V');
    // Copies are taken because s and y can be one frame with i equal to j, where the loop would
    // otherwise overwrite the origin it still reads.
    float p0[3], ax[3][3], c[3][3];
    std::memcpy(p0, y->basepos(0, j), sizeof p0);
    std::memcpy(ax, y->nucs[j].axes, sizeof ax);
    std::memcpy(c, s->nucs[i].rel_triad, sizeof c);
    for (int r = 0; r < 3; r++) {
        float* p = s->basepos(r, i);
        for (int m = 0; m < 3; m++) p[m] = p0[m] + c[r][0] * ax[0][m] + c[r][1] * ax[1][m] + c[r][2] * ax[2][m];
    }
}

int basepair_alignmentCDEF() {
    frame_t* X = pmX;
    frame_t* Y = pmY;
    if (!pair_ok(X, Y)) return 0;
    float Q[3][3];
    if (!bp_template_partner(Q)) return 0;
    X->aligned = Y->aligned = 1;
    X->align_kind = Y->align_kind = 3;
    const int q = Y->bp_align_pair;
    get_triads(Y, q, 'V');
    for (int i = 1; i <= Y->len; i++) get_nuc_relcoords(i, q, Y);
    place_bp_partner(X, X->bp_align_pair, Y, q, Q);
    get_triads(Y, q, 'V');
    // The chain ends 0 and len+1 follow with the relative triads they hold.
    for (int i = 0; i <= Y->len + 1; i++) {
        generate_nuc(i, q, Y);
        update_nuc(Y, i);
    }
    tell_align_type("LOCAL_BASEPAIR");
    X->aligned = Y->aligned = 1;
    X->align_kind = Y->align_kind = 3;
    center_of_mass(Y, 0);
    do_splinefit(Y);
    return 1;
}

int align_monomer_group(frame_t* frames, int nframes) {
    frame_t* X = pmX;
    frame_t* Y = pmY;
    if (!pair_ok(X, Y) || !frames) return 0;
    if (Ygroup_start < 1 || Ygroup_end < Ygroup_start || Ygroup_end > nframes - 1) return 0;
    // std::less orders pointers even when Y lies outside this array, where a plain < has no
    // specified result.
    const std::less<const frame_t*> before;
    if (before(Y, &frames[Ygroup_start]) || before(&frames[Ygroup_end], Y)) return 0;
    float Q[3][3];
    if (!bp_template_partner(Q)) return 0;
    const int q = Y->bp_align_pair;
    get_triads(Y, q, 'V');
    for (int s = Ygroup_start; s <= Ygroup_end; s++) {
        frame_t* S = &frames[s];
        if (!S->has_3D) continue;
        for (int i = 1; i <= S->len; i++) my_get_nuc_relcoords(i, q, S, Y);
    }
    place_bp_partner(X, X->bp_align_pair, Y, q, Q);
    for (int s = Ygroup_start; s <= Ygroup_end; s++) {
        frame_t* S = &frames[s];
        if (!S->has_3D) continue;
        // When S is Y, nucleotide q is rebuilt from itself and stays put, so the monomers after it
        // still find the right frame.
        for (int i = 1; i <= S->len; i++) {
            my_generate_nuc(i, q, S, Y);
            update_nuc(S, i);
        }
        do_splinefit(S);
    }
    return 1;
}

int frame_alignmentCDEF() {
    if (!align_monomer_group(Model[2], nBPL[2])) return 0;
    slot_changed(2, slot_change::aligned);
    return 1;
}
