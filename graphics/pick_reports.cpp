// Measurements and view changes finished by base picks.
#include "graphics/pick_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/pick_hooks.h"
#include "graphics/views.h"
#include "model/ui_hooks.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/nucleotides.h"

char dh_msg[5600];
int dh_segment_b1 = 0, dh_segment_b2 = 0, ndh_segment_bases = 0;

namespace {

constexpr int max_segment_bases = 20;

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
    if (!p || !q) return 0.0f;
    const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// "%d:%c:%s:%-5.1f": a torsion as a list item and a motif row.
void torsion_item(char* out, std::size_t size, const frame_t* f, int n, int code, float value) {
    std::snprintf(out, size, "%d:%c:%s:%-5.1f", n, letter_of(f, n), dihedral_names[code], value);
}

}  // namespace

void report_nuc_display(frame_t* f) {
    if (has_nuc(f, f->last_base)) {
        nuc_rec& n = f->nucs[f->last_base];
        n.shown = n.shown == 0 ? 1 : 0;
    }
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
        dh[i] = get_dihedral(i, b, f, dh_mpt[i]);
        char line[64];
        std::snprintf(line, sizeof line, formats[i], b, letter_of(f, b), dh[i]);
        report += std::string(line) + "\n";
        torsion_item(line, sizeof line, f, b, i, dh[i]);
        items.push_back(line);
    }
    refresh_scene();
    confirm_msg(report);
    hooks::call(pick_hooks::dihedral_list, items);
    f->npicks = 0;
}

void report_segment_dihedrals(frame_t* f) {
    const int b1 = std::min(f->pick1, f->pick2), b2 = std::max(f->pick1, f->pick2);
    dh_segment_b1 = b1;
    dh_segment_b2 = b2;
    ndh_segment_bases = b2 - b1 + 1;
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
            char* row = dh_msg + k * 280 + j * 40;
            torsion_item(row, 40, f, b1 + k, j, dh[j]);
            items.push_back(row);
        }
    }
    hooks::call(pick_hooks::dihedral_list, items);
    f->npicks = f->last_base = 0;
}

int report_starting_dhc_motif_base(frame_t* f) {
    const int b = f->last_base;
    const std::string motif(f->dhc_text, strnlen(f->dhc_text, sizeof f->dhc_text));
    const int n = static_cast<int>(motif.size());
    const bool fits = b >= 1 && b + n - 1 <= f->len && static_cast<std::size_t>(b - 1 + n) <= f->sequence.size();
    if (!fits || motif.compare(0, n, f->sequence.data() + b - 1, n) != 0) {
        confirm_msg("Error in motif segment starting base!");
        return 0;
    }
    const int max_dihedrals = static_cast<int>(std::size(f->dihedrals));
    const int pending = std::max(0, std::min(f->npending_dihedrals, static_cast<int>(std::size(f->pending_dihedrals))));
    const int have = std::max(0, std::min(f->ndihedrals, max_dihedrals));
    if (have + pending > max_dihedrals) {
        confirm_msg("No room for the motif's dihedral constraints:\nthe frame holds 100.");
        return 0;
    }
    char text[128];
    std::snprintf(text, sizeof text, "starting base is '%c'", letter_of(f, b));
    confirm_msg(text);
    // Six entries (alpha..zeta) per motif nucleotide: a new number every six.
    for (int i = 0; i < pending; i++) {
        dihedral_rec& d = f->pending_dihedrals[i];
        const char* colon = static_cast<const char*>(std::memchr(d.text, ':', sizeof d.text));
        const std::string rest = colon ? std::string(colon, strnlen(colon, d.text + sizeof d.text - colon)) : "";
        d.nucleotide = b + i / 6;
        std::snprintf(d.text, sizeof d.text, "%d%s", d.nucleotide, rest.c_str());
        f->dihedrals[have + i] = d;
    }
    f->ndihedrals = have + pending;
    f->npending_dihedrals = 0;
    hooks::call(pick_hooks::dihedral_lists_changed, f);
    f->dhc_motif_pick = f->keep_picking = f->base_pick = f->npicks = 0;
    std::snprintf(text, sizeof text, "Dihedral motif sequence\n'%s' accepted\nat base # %d", motif.c_str(), b);
    set_status_text(status_line::mode, text);
    return 1;
}

void compute_specified_com(frame_t* f, int window) {
    const int b = f->last_base;
    if (has_nuc(f, b)) {
        const float* c1 = f->basepos(0, b);
        subset_rec* sub = f->level == 2 ? f->selected_subset() : nullptr;
        float* centre = sub ? sub->com : f->view3d.com;
        std::copy(c1, c1 + 3, centre);
        if (auto c = open_canvas(window)) {
            if (sub) fit_subset3D_about_centre(f, c->width(), c->height());
            else fit3D_about_centre(f, c->width(), c->height());
        }
    }
    f->com_pick = f->npicks = f->last_base = 0;
}
