// Nucleotide array of a frame, triad frames and the atom rebuild.
#include "modelling/build3d/nucleotides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/reference_data.h"

// Gives a frame its nucleotide records and keeps their atoms in step with their triads.
// get_3D_space_part1 copies one reference nucleotide per sequence letter, and get_3D_space_part2
// sizes the buffers that go with them. After that, three triad atoms stand for a whole nucleotide:
// their positions give the axes, and every atom is the first triad point plus its stored loc along
// those axes. Code that moves only triad atoms must therefore call update_nuc or xupdate_nuc
// before the other atoms are read. mk_local_coords is the reverse step, deriving loc from
// positions.
const char* const role_name[NUM_ROLES] = {
    "P",    "O1P",  "O2P",  "O5'",  "O4'",  "O3'", "O2'", "C1'", "C2'", "C3'",
    "C4'",  "C5'",  "N1",   "N9",   "N3",   "N2",  "O2",  "N4",  "O4",  "N6",
    "N7",   "O6",   "C2",   "C4",   "C5",   "C6",  "C8",  "H5'", "HO3'", "HO5'",
    "H1'",  "H2'",  "H3'",  "H4'",  "1H5'", "2H5'", "HO2'", "1H6", "2H6", "H8",
    "H2",   "1H4",  "2H4",  "H6",   "H5",   "1H2", "2H2", "H1",  "H3"};

// The result is the name's place in role_name, so reordering that table renumbers the roles. The
// match is exact, case and primes included; an unknown name gives -1.
int atom_role(const char* name) {
    for (int r = 0; r < NUM_ROLES; r++) {
        if (std::strcmp(role_name[r], name) == 0) return r;
    }
    return -1;
}

// Null when the nucleotide or role is out of range or the nucleotide has no such atom. The pointer
// leads into the frame's own record, so it dies when get_3D_space_part1 replaces the array.
const float* role_atom_pos(const frame_t* f, int n, int role) {
    if (n < 0 || static_cast<size_t>(n) >= f->nucs.size() || role < 0 || role >= NUM_ROLES) return nullptr;
    const nuc_rec& nuc = f->nucs[n];
    const int a = nuc.role[role];
    return a >= 0 && a < MAX_NUC_ATOMS ? nuc.atoms[a].pos : nullptr;
}

// Each base has three consecutive reference entries: first, interior and last in the strand. With
// n = 20, a G at 5 gives 6 + 1 = 7 and a G at 20 gives 8. Other letters, lower case included, give
// -1.
int ref_form_index(char c, int i, int n) {
    int base;
    switch (c) {
        case 'A': base = 0; break;
        case 'C': base = 3; break;
        case 'G': base = 6; break;
        case 'U':
        case 'V': base = 9; break;
        default: return -1;
    }
    // Tested before the last position, so a strand of one nucleotide takes the first form.
    if (i == 1) return base;
    if (i == n) return base + 2;
    return base + 1;
}

namespace {

bool triad_atoms_valid(const nuc_rec& n) {
    for (int k = 0; k < 3; k++) {
        if (n.triad_atom[k] < 0 || n.triad_atom[k] >= MAX_NUC_ATOMS) return false;
    }
    return true;
}

int atom_limit(const nuc_rec& n) {
    if (n.atom_count < 0) return 0;
    return n.atom_count > MAX_NUC_ATOMS ? MAX_NUC_ATOMS : n.atom_count;
}

bool finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A stored frame is usable when its rows are finite unit vectors.
bool axes_usable(const float a[3][3]) {
    for (int k = 0; k < 3; k++) {
        // Must precede the length test: a NaN length would compare false there and pass.
        if (!finite3(a[k])) return false;
        const float l = scalar_prod(a[k], a[k]);
        if (std::fabs(l - 1.0f) > 1e-3f) return false;
    }
    return true;
}

void set_identity(float a[3][3]) {
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) a[r][c] = r == c ? 1.0f : 0.0f;
    }
}

// Atom rebuild about p0 with the record's axes.
void rebuild_atoms(nuc_rec& n, const float* p0) {
    const float* e1 = n.axes[0];
    const float* e2 = n.axes[1];
    const float* e3 = n.axes[2];
    const int count = atom_limit(n);
    for (int a = 0; a < count; a++) {
        const float* loc = n.atoms[a].loc;
        float* pos = n.atoms[a].pos;
        // p0 must not point into this record's atoms, because pos is overwritten while p0 is still
        // being added.
        for (int c = 0; c < 3; c++) pos[c] = p0[c] + loc[0] * e1[c] + loc[1] * e2[c] + loc[2] * e3[c];
    }
}

// Axes from three triad points, falling back on the stored (or identity)
// axes for a triad without a frame.
void axes_or_fallback(nuc_rec& n, const float* p0, const float* p1, const float* p2) {
    if (triad_frame(p0, p1, p2, n.axes)) return;
    if (!axes_usable(n.axes)) set_identity(n.axes);
}

// A negative count is taken as zero, so the extra slots are still there.
size_t count_of(int n, int extra) { return static_cast<size_t>(n > 0 ? n : 0) + static_cast<size_t>(extra); }

}  // namespace

int get_3D_space_part1(frame_t* frame, int rebind) {
    (void)rebind;  // the nucleotide array is always made anew
    const int n = frame->len;
    if (n < 0) return 0;
    if (!phetrna_data_flag && !load_ref_data()) return 0;

    // Check the whole sequence before anything is replaced.
    for (int i = 1; i <= n; i++) {
        // The sequence counts from 0 and the nucleotides from 1. A sequence shorter than len
        // yields '\0' here, which is refused as an invalid base.
        const char c = static_cast<size_t>(i - 1) < frame->sequence.size() ? frame->sequence[i - 1] : '\0';
        if (ref_form_index(c, i, n) < 0) {
            char text[64];
            std::snprintf(text, sizeof text, "Invalid base '%c' at position %d.", c, i);
            // Interactively the frame keeps its old nucleotides and the caller gets 0; otherwise
            // the process ends.
            if (interactive_mode_flag) {
                confirm_msg(text);
                return 0;
            }
            std::fputs(text, stderr);
            std::exit(1);
        }
    }

    // For n = 4 this makes slots 0 to 55: 1 to 4 hold the sequence, while 0 and 5 take reference
    // entries as end neighbours, so code may look one past either end.
    std::vector<nuc_rec> nucs(count_of(n, 52));
    nucs[0] = refnuc[0];
    nucs[n + 1] = refnuc[2];
    for (int i = 1; i <= n; i++) {
        nucs[i] = refnuc[ref_form_index(frame->sequence[i - 1], i, n)];
        nucs[i].hidden_first = 0;
        nucs[i].hidden_last = 0;
    }
    frame->nucs.swap(nucs);
    return 1;
}

void get_3D_space_part2(frame_t* frame, int rebind) {
    const int n = frame->len;
    auto size_to = [rebind](auto& v, size_t count) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        // A rebind of 0 resets every element; any other value keeps the contents and only ever
        // grows the buffer.
        if (rebind == 0) v.assign(count, T{});
        else if (v.size() < count) v.resize(count, T{});
    };
    if (rebind == 0 && frame->has_3D && frame->stem_length_pick == 0) free_3D_space_part2(frame);
    size_to(frame->spline_pts, 6 * count_of(n, 0) + 300);
    size_to(frame->nuc_pts, count_of(n, 51));
    size_to(frame->nuc_aux, count_of(n, 51));
    size_to(frame->pair_aux, count_of(frame->npairs, 50));
    size_to(frame->tpair_aux, count_of(frame->ntpairs, 50));
    for (auto& v : frame->nuc_vecs) size_to(v, count_of(n, 51));
}

int get_3D_space(frame_t* frame) {
    if (!get_3D_space_part1(frame, 0)) return 0;
    get_3D_space_part2(frame, 0);
    return 1;
}

void free_3D_space_part2(frame_t* frame) {
    frame->spline_pts = {};
    frame->nuc_pts = {};
    frame->nuc_aux = {};
    frame->pair_aux = {};
    frame->tpair_aux = {};
    for (auto& v : frame->nuc_vecs) v = {};
}

// Refreshes only the axes. Unlike update_nuc it moves no atoms, and it reports a triad without a
// frame as 0.
int get_triads(frame_t* frame, int i, char kind) {
    (void)kind;
    if (i < 0 || static_cast<size_t>(i) >= frame->nucs.size()) return 0;
    nuc_rec& n = frame->nucs[i];
    if (!triad_atoms_valid(n)) return 0;
    return triad_frame(frame->basepos(0, i), frame->basepos(1, i), frame->basepos(2, i), n.axes) ? 1 : 0;
}

int my_get_triads(frame_t* frame, int i, char kind) { return get_triads(frame, i, kind); }

void update_nuc(frame_t* frame, int i) {
    if (i < 0 || static_cast<size_t>(i) >= frame->nucs.size()) return;
    nuc_rec& n = frame->nucs[i];
    if (!triad_atoms_valid(n)) return;
    float p0[3];
    // Copied because the rebuild writes every atom, the first triad atom among them.
    std::memcpy(p0, frame->basepos(0, i), sizeof p0);
    // A nucleotide without a finite origin keeps its atoms and axes as they were.
    if (!finite3(p0)) return;
    axes_or_fallback(n, p0, frame->basepos(1, i), frame->basepos(2, i));
    rebuild_atoms(n, p0);
}

void update_all_nucs(frame_t* frame) {
    for (int i = 1; i <= frame->len; i++) update_nuc(frame, i);
}

// Snapshots the present triad points into reset_triad; records without valid triad atoms keep
// their old snapshot.
void define_reset_triangles(frame_t* frame) {
    const int last = std::min<int>(frame->len, static_cast<int>(frame->nucs.size()) - 1);
    for (int i = 1; i <= last; i++) {
        nuc_rec& n = frame->nucs[i];
        if (!triad_atoms_valid(n)) continue;
        for (int k = 0; k < 3; k++) std::memcpy(n.reset_triad[k], frame->basepos(k, i), 3 * sizeof(float));
    }
}

// Projects each atom's offset from the first triad point onto the triad's axes, which
// rebuild_atoms later undoes. The record's own axes are not changed.
int mk_local_coords(nuc_rec& nuc) {
    if (!triad_atoms_valid(nuc)) return 0;
    float p[3][3];
    for (int k = 0; k < 3; k++) std::memcpy(p[k], nuc.atoms[nuc.triad_atom[k]].pos, sizeof p[k]);
    for (int q = 0; q < 3; q++) {
        const float* a = p[q];
        const float* b = p[(q + 1) % 3];
        const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        nuc.triad_dist[q] = std::sqrt(scalar_prod(d, d));
    }
    float e[3][3];
    // Without a frame the identity stays, so loc equals rel; the coordinates are still filled
    // although the result is 0.
    set_identity(e);
    const bool framed = triad_frame(p[0], p[1], p[2], e);
    const int count = atom_limit(nuc);
    for (int a = 0; a < count; a++) {
        atom_rec& at = nuc.atoms[a];
        for (int c = 0; c < 3; c++) at.rel[c] = at.pos[c] - p[0][c];
        for (int k = 0; k < 3; k++) at.loc[k] = scalar_prod(at.rel, e[k]);
    }
    return framed ? 1 : 0;
}

// Reads rel, so mk_local_coords must have run first. An edge of (3, 4, 0) gets length 5 and
// direction (0.6, 0.8, 0).
void init_abondvecs(nuc_rec& nuc) {
    if (!triad_atoms_valid(nuc)) return;
    for (int t = 0; t < 3; t++) {
        const float* a = nuc.atoms[nuc.triad_atom[t]].rel;
        const float* b = nuc.atoms[nuc.triad_atom[(t + 1) % 3]].rel;
        const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float l = std::sqrt(scalar_prod(d, d));
        nuc.edge_len[t] = l;
        // Two triad atoms on one spot have no edge direction.
        for (int c = 0; c < 3; c++) nuc.edge_dir[t][c] = l > 0.0f ? d[c] / l : 0.0f;
    }
}

// As update_nuc, for a record that need not belong to a frame.
void xupdate_nuc(nuc_rec& nuc) {
    if (!triad_atoms_valid(nuc)) return;
    float p[3][3];
    for (int k = 0; k < 3; k++) std::memcpy(p[k], nuc.atoms[nuc.triad_atom[k]].pos, sizeof p[k]);
    if (!finite3(p[0])) return;
    axes_or_fallback(nuc, p[0], p[1], p[2]);
    rebuild_atoms(nuc, p[0]);
}

// Turns the three triad points about the line through o along axis. The stored axes and the
// remaining atoms stay behind until update_nuc is called.
void turn_triad(frame_t* f, int i, const float o[3], const float axis[3], double radians) {
    if (i < 0 || static_cast<std::size_t>(i) >= f->nucs.size()) return;
    for (int k = 0; k < 3; k++) {
        float* p = f->basepos(k, i);
        const float v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
        float w[3];
        rotate_3Dvector(v, radians, axis, w);
        for (int m = 0; m < 3; m++) p[m] = o[m] + w[m];
    }
}
