// Embedding of the 2D drawing in 3D and the 3D part of a BPL load.
#include "modelling/embedding.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/crossing_stems.h"
#include "model/geometry.h"
#include "model/layout_2d.h"
#include "model/ui_hooks.h"
#include "modelling/backbone_closure.h"
#include "modelling/centre_of_mass.h"
#include "modelling/coaxial_nicks.h"
#include "modelling/helix_submethod.h"
#include "modelling/nuc_show_mode.h"
#include "modelling/nucleotides.h"
#include "modelling/pseudoknot_docking.h"
#include "modelling/reference_data.h"

float helix_phase = 0.0f;

namespace {

bool is_sequence_letter(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'U' || c == 'V'; }

// Frame of the template points p0, p1, p2; a degenerate placement (two
// bases drawn on one spot) keeps the drawing's own axes rather than NaN.
void template_axes(const float* p0, const float* p1, const float* p2, float E[3][3]) {
    if (triad_frame(p0, p1, p2, E)) return;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) E[r][c] = r == c ? 1.0f : 0.0f;
    }
}

// Triad point t of nucleotide q = A0 + loc[t] along E.
void place_triad(frame_t* f, int q, const float* A0, const float E[3][3], const float loc[3][3]) {
    float origin[3];
    std::memcpy(origin, A0, sizeof origin);
    for (int t = 0; t < 3; t++) {
        float* p = f->basepos(t, q);
        for (int m = 0; m < 3; m++) {
            p[m] = origin[m] + loc[t][0] * E[0][m] + loc[t][1] * E[1][m] + loc[t][2] * E[2][m];
        }
    }
}

// The pair list check of the placement: the message of the first pair that
// names a base outside 0..len+1, or an empty text.
std::string pair_list_error(const frame_t* f) {
    char text[64];
    if (f->npairs < 0 || static_cast<size_t>(f->npairs) >= f->pairs.size()) {
        std::snprintf(text, sizeof text, "k = %d, k1 = %d", f->npairs, -1);
        return text;
    }
    for (int k = 0; k <= f->npairs; k++) {
        const int k1 = f->pairs[k].base5, k2 = f->pairs[k].base3;
        if (k1 < 0 || k1 > f->len + 1) {
            std::snprintf(text, sizeof text, "k = %d, k1 = %d", k, k1);
            return text;
        }
        if (k2 < 0 || k2 > f->len + 1) {
            std::snprintf(text, sizeof text, "k = %d, k2 = %d", k, k2);
            return text;
        }
    }
    return "";
}

}  // namespace

void substitute_bp_template_info(frame_t* f) {
    for (int p = 1; p <= f->npairs; p++) {
        const int a = f->pairs[p].base5, b = f->pairs[p].base3;
        float A0[3], A1[3], A2[3], E[3][3];
        std::memcpy(A0, f->basepos(0, a), sizeof A0);
        std::memcpy(A1, f->basepos(0, b), sizeof A1);
        for (int m = 0; m < 3; m++) A2[m] = A0[m] + (A1[m] - A0[m]) * 0.5f;
        A2[2] -= 1.0f;
        template_axes(A0, A1, A2, E);
        place_triad(f, a, A0, E, ref_bp_template.loc1);
        place_triad(f, b, A0, E, ref_bp_template.loc2);
    }
}

void substitute_b_template_info(frame_t* f) {
    const float theta = -(helix_phase + 1.5708f);
    for (int q = 0; q <= f->len + 1; q++) f->nucs[q].paired = 0;
    for (int p = 0; p <= f->npairs; p++) {
        f->nucs[f->pairs[p].base5].paired = 1;
        f->nucs[f->pairs[p].base3].paired = 1;
    }
    for (int q = 0; q <= f->len + 1; q++) {
        if (f->nucs[q].paired) continue;
        float A0[3], A1[3], A2[3], E[3][3];
        std::memcpy(A0, f->basepos(0, q), sizeof A0);
        const float* from = q < f->len ? f->basepos(0, q) : f->basepos(0, q - 1);
        const float* to = q < f->len ? f->basepos(0, q + 1) : f->basepos(0, q);
        float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        const float l = std::sqrt(scalar_prod(d, d));
        if (l > 1e-6f) {
            for (float& v : d) v /= l;
        } else {
            d[0] = 1.0f;  // a neighbour on the same spot: face along +x
            d[1] = d[2] = 0.0f;
        }
        float dr[2];
        rotate_vector(d, theta, dr);
        A1[0] = A0[0] + 6.873f * dr[0];
        A1[1] = A0[1] + 6.873f * dr[1];
        A1[2] = A0[2];
        std::memcpy(A2, A1, sizeof A2);
        A2[2] -= 1.0f;
        template_axes(A0, A1, A2, E);
        place_triad(f, q, A0, E, ref_b_template.loc);
    }
}

int do_embedding(frame_t* f) {
    const std::string error = pair_list_error(f);
    if (!error.empty()) {
        confirm_msg(error);
        return 0;
    }
    const size_t rows = static_cast<size_t>(f->len) + 2;
    if (f->nucs.size() < rows || f->xy.size() < rows) return 0;
    for (int i = 0; i <= f->len + 1; i++) {
        float* c1 = f->basepos(0, i);
        c1[0] = f->xy[i][0];
        c1[1] = f->xy[i][1];
        c1[2] = 0.0f;
        float* v = f->basevel(0, i);
        v[0] = v[1] = v[2] = 0.0f;
    }
    substitute_bp_template_info(f);
    substitute_b_template_info(f);
    return 1;
}

int embed_2Din3D(frame_t* f, int movie) {
    if (!phetrna_data_flag && !load_ref_data()) return 0;
    // Everything that can stop the build is checked before the old model is
    // replaced.
    for (int i = 1; i <= f->len; i++) {
        const char c = static_cast<size_t>(i - 1) < f->sequence.size() ? f->sequence[i - 1] : '\0';
        if (!is_sequence_letter(c)) {
            char text[64];
            std::snprintf(text, sizeof text, "Invalid base '%c' at position %d.", c, i);
            confirm_msg(text);
            return 0;
        }
    }
    const std::string error = pair_list_error(f);
    if (!error.empty()) {
        confirm_msg(error);
        return 0;
    }
    if (f->xy.size() < static_cast<size_t>(f->len) + 2) return 0;
    if (!get_3D_space(f)) return 0;
    if (!do_embedding(f)) return 0;
    f->has_3D = 1;
    for (int i = 0; i <= f->len + 1; i++) update_nuc(f, i);
    if (movie == 0) do_helixSubMethod(f);
    return 1;
}

bool close_built_backbones = true;

int rebuild_3D_model(frame_t* f) {
    if (!embed_2Din3D(f, 0)) return 0;
    finish_built_model(f);
    return 1;
}

void finish_built_model(frame_t* f) {
    if (close_built_backbones) {
        open_coaxial_nicks(f);
        close_backbone(f);
        define_reset_triangles(f);
    }
    center_of_mass(f, f->branch_stem);
    do_splinefit(f);
}

namespace {

// The 3D model built anew; *unplaced the pseudoknots no docking placed
// whose loops the build left beyond reach.
int rebuild_watching_dockings(frame_t* f, std::vector<unplaced_knot>* unplaced) {
    unplaced_watch watch(f);
    const int ok = rebuild_3D_model(f);
    *unplaced = ok ? watch.unplaced(f) : std::vector<unplaced_knot>{};
    return ok;
}

// Pseudoknots no docking places are demoted and the frame is built again
// without them, as long as that demotes something; a rebuild that fails
// leaves the frame as it was built before it.
void demote_unplaced(frame_t* f, std::vector<unplaced_knot> unplaced) {
    while (!unplaced.empty()) {
        const frame_t built = *f;
        std::string message;
        hold_layout_messages(true);
        const int laid_out = demote_unplaced_pseudoknots(f, unplaced, &message);
        hold_layout_messages(false);
        if (!laid_out || !rebuild_watching_dockings(f, &unplaced)) {
            *f = built;
            return;
        }
        confirm_msg(message);
    }
}

// Pairs the build cannot place (over too few bases to close, a lone
// crossing pair) are kept as tertiary pairs before the build; a layout that
// fails then leaves the frame as it was.
void drop_pairs(frame_t* f, bool (*found)(const frame_t*), int (*demote)(frame_t*, std::string*)) {
    if (!found(f)) return;
    const frame_t before = *f;
    std::string message;
    hold_layout_messages(true);
    const int laid_out = demote(f, &message);
    hold_layout_messages(false);
    if (laid_out)
        confirm_msg(message);
    else
        *f = before;
}

}  // namespace

// A frame being loaded is at molecule level: its branch is the whole model.
int build_full_atom_model(frame_t* f) {
    drop_pairs(f, has_short_hairpin, demote_short_hairpins);
    drop_pairs(f, has_lone_crossing_pair, demote_lone_crossing_pairs);
    std::vector<unplaced_knot> unplaced;
    if (!rebuild_watching_dockings(f, &unplaced)) return 0;
    demote_unplaced(f, unplaced);
    set_nucShowMode(f, 4);
    return 1;
}
