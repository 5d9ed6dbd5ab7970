// Measurements and view changes finished by base picks.
#include "graphics/pick_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/pick_news.h"
#include "graphics/views.h"
#include "model/ui_hooks.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/dihedral_constraints.h"
#include "modelling/build3d/nucleotides.h"

char dh_msg[5600];
int dh_segment_b1 = 0, dh_segment_b2 = 0, ndh_segment_bases = 0;

namespace {

void report_dihedral_rows(frame_t* f, std::vector<std::string> rows) {
    pick_report r{pick_news::dihedral_rows, f};
    r.rows = std::move(rows);
    report_pick(r);
}

// Tied to dh_msg: 20 bases at 280 characters each fill its 5600 exactly, so raising this limit
// needs a larger buffer too.
constexpr int max_segment_bases = 20;

// Nucleotides are indexed from 1 directly in nucs, hence the strict comparison with its size,
// whereas letter_of subtracts 1 and allows equality.
bool has_nuc(const frame_t* f, int n) { return n >= 1 && n <= f->len && static_cast<std::size_t>(n) < f->nucs.size(); }

char letter_of(const frame_t* f, int b) {
    return b >= 1 && static_cast<std::size_t>(b) <= f->sequence.size() ? f->sequence[b - 1] : '?';
}

// The atom of a role of nucleotide n; a role the form lacks gives atom 0.
const float* role_position(const frame_t* f, int n, int role) {
    if (!has_nuc(f, n)) return nullptr;
    const nuc_rec& nuc = f->nucs[n];
    const int a = nuc.role[role];
    return nuc.atoms[a >= 0 && a < MAX_NUC_ATOMS ? a : 0].pos;
}

float role_distance(const frame_t* f, int a, int b, int role) {
    const float* p = role_position(f, a, role);
    const float* q = role_position(f, b, role);
    // A base without a nucleotide record yields 0, which the distance message prints as 0.00.
    if (!p || !q) return 0.0f;
    const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void report_nuc_display(frame_t* f) {
    if (has_nuc(f, f->last_base)) {
        nuc_rec& n = f->nucs[f->last_base];
        n.shown = n.shown == 0 ? 1 : 0;
    }
    // The display mode and the pick are cleared even when last_base names no nucleotide, so one
    // pick always ends the mode.
    f->nuc_display_pick = f->npicks = f->last_base = 0;
    refresh_scene();
}

void report_base_distance(frame_t* f, int window) {
    refresh_picked_3D(window);
    const int a = f->pick1, b = f->pick2;
    char text[160];
    std::snprintf(text, sizeof text, "%c(%d) to %c(%d)\n\nC1'-C1':%6.2f\nC3'-C3':%6.2f\n    P-P:%6.2f",
                  letter_of(f, a), a, letter_of(f, b), b, role_distance(f, a, b, ROLE_C1),
                  role_distance(f, a, b, ROLE_C3), role_distance(f, a, b, ROLE_P));
    confirm_msg(text);
    f->npicks = f->last_base = 0;
}

void report_base_dihedrals(frame_t* f) {
    static const char* const formats[6] = {
        "%d:%c:alpha    (P-O5'):%-5.1f",   "%d:%c:beta   (O5'-C5'):%-5.1f",
        "%d:%c:gamma  (C5'-C4'):%-5.1f",   "%d:%c:delta  (C4'-C3'):%-5.1f",
        "%d:%c:epsilon(C3'-O3'):%-5.1f",   "%d:%c:zeta    (O3'-P'):%-5.1f"};
    const int b = f->last_base;
    std::string report;
    std::vector<std::string> items;
    for (int i = 0; i < 6; i++) {
        // Overwrites the shared dh entries, so they hold the torsions of the base measured last;
        // after a segment report that is the segment's last base.
        dh[i] = get_dihedral(i, b, f, dh_mpt[i]);
        char line[64];
        std::snprintf(line, sizeof line, formats[i], b, letter_of(f, b), dh[i]);
        report += std::string(line) + "\n";
        items.push_back(torsion_row(f, b, i, dh[i]));
    }
    refresh_scene();
    confirm_msg(report);
    report_dihedral_rows(f, std::move(items));
    f->npicks = 0;
}

void report_segment_dihedrals(frame_t* f) {
    const int b1 = std::min(f->pick1, f->pick2), b2 = std::max(f->pick1, f->pick2);
    dh_segment_b1 = b1;
    dh_segment_b2 = b2;
    // Both ends count: picks 12 and 5 give bases 5 to 12, which is 8.
    ndh_segment_bases = b2 - b1 + 1;
    // The oversized count stays in ndh_segment_bases after the refusal, and dh_segment_rows relies
    // on it to return nothing instead of rows from an earlier report.
    if (ndh_segment_bases > max_segment_bases) {
        confirm_msg("Sorry - max segment length\nis 20.");
        f->npicks = 0;
        refresh_scene();
        return;
    }
    std::vector<std::string> items;
    for (int k = 0; k < ndh_segment_bases; k++) {
        for (int j = 0; j < 6; j++) {
            dh[j] = get_dihedral(j, b1 + k, f, dh_mpt[j]);
            const std::string row = torsion_row(f, b1 + k, j, dh[j]);
            // Base k = 2, torsion j = 3 starts at 2 * 280 + 3 * 40 = 680. The slot takes 39
            // characters and the terminator, so a longer row is cut here, while the dihedral box
            // receives it whole.
            std::snprintf(dh_msg + k * 280 + j * 40, 40, "%s", row.c_str());
            items.push_back(row);
        }
    }
    report_dihedral_rows(f, std::move(items));
    f->npicks = f->last_base = 0;
}

std::vector<std::string> dh_segment_rows() {
    std::vector<std::string> rows;
    if (ndh_segment_bases < 1 || ndh_segment_bases > max_segment_bases) return rows;
    for (int k = 0; k < ndh_segment_bases; k++)
        for (int j = 0; j < 6; j++) rows.emplace_back(dh_msg + k * 280 + j * 40, strnlen(dh_msg + k * 280 + j * 40, 40));
    return rows;
}

int report_starting_dhc_motif_base(frame_t* f) {
    // Without a placement the function leaves before the report, so the constraint box is told to
    // refill its lists only after a change.
    if (!place_dhc_motif(f, f->last_base)) return 0;
    report_pick({pick_news::dihedral_lists, f});
    return 1;
}

void compute_specified_com(frame_t* f, int window) {
    const int b = f->last_base;
    if (has_nuc(f, b)) {
        const float* c1 = f->basepos(0, b);
        // At level 2 with a selected subset the centre and the fit belong to that subset;
        // otherwise they belong to the whole 3D view.
        subset_rec* sub = f->level == 2 ? f->selected_subset() : nullptr;
        float* centre = sub ? sub->com : f->view3d.com;
        // The new centre has to be stored before the fit, which works about it. If the window has
        // no canvas, the centre is kept and only the fit is skipped.
        std::copy(c1, c1 + 3, centre);
        if (auto c = open_canvas(window)) {
            if (sub) fit_subset3D_about_centre(f, c->width(), c->height());
            else fit3D_about_centre(f, c->width(), c->height());
        }
    }
    f->com_pick = f->npicks = f->last_base = 0;
}
