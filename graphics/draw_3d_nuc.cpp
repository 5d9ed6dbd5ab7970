// Full-atom nucleotide items and trace atoms of the 3D views.
#include "graphics/draw_3d_nuc.h"

#include <initializer_list>

#include "modelling/nucleotides.h"

namespace {

int role_of(const char* name) { return atom_role(name); }

bool in_record(const nuc_rec& nuc, int a) { return a >= 0 && a < MAX_NUC_ATOMS && a < nuc.atom_count; }

// Appends an item through atoms given by role names; dropped when the role
// table points outside the record.
void add_roles(std::vector<nuc_item>& out, const nuc_rec& nuc, bool hydrogen,
               std::initializer_list<const char*> names) {
    nuc_item item;
    item.hydrogen = hydrogen;
    for (const char* name : names) {
        const int r = role_of(name);
        if (r < 0) return;
        const int a = nuc.role[r];
        if (!in_record(nuc, a)) return;
        item.atoms.push_back(a);
    }
    out.push_back(std::move(item));
}

void add_ring(std::vector<nuc_item>& out, const nuc_rec& nuc, const std::int16_t* ring, int n) {
    nuc_item item;
    item.closed = true;
    for (int k = 0; k < n; k++) {
        if (!in_record(nuc, ring[k])) return;
        item.atoms.push_back(ring[k]);
    }
    out.push_back(std::move(item));
}

}  // namespace

std::vector<nuc_item> nuc_items(const nuc_rec& nuc, int n, int len, bool hydrogens) {
    std::vector<nuc_item> out;
    const char b = nuc.base;
    const bool purine = b == 'A' || b == 'G';
    const bool known = purine || b == 'C' || b == 'U';
    add_ring(out, nuc, nuc.sugar_ring, 5);
    if (known) {
        add_ring(out, nuc, nuc.base_ring, 6);
        if (purine) add_ring(out, nuc, nuc.base_ring + 6, 5);
        add_roles(out, nuc, false, {"C1'", purine ? "N9" : "N1"});
    }
    add_roles(out, nuc, false, {"C4'", "C5'", "O5'", "P"});
    add_roles(out, nuc, false, {"O1P", "P", "O2P"});
    add_roles(out, nuc, false, {"C3'", "O3'"});
    add_roles(out, nuc, false, {"C2'", "O2'"});
    switch (b) {
    case 'A': add_roles(out, nuc, false, {"C6", "N6"}); break;
    case 'G':
        add_roles(out, nuc, false, {"C6", "O6"});
        add_roles(out, nuc, false, {"C2", "N2"});
        break;
    case 'U':
        add_roles(out, nuc, false, {"C4", "O4"});
        add_roles(out, nuc, false, {"C2", "O2"});
        break;
    case 'C':
        add_roles(out, nuc, false, {"C4", "N4"});
        add_roles(out, nuc, false, {"C2", "O2"});
        break;
    default: break;
    }
    if (!hydrogens) return out;
    switch (b) {
    case 'A':
        add_roles(out, nuc, true, {"1H6", "N6", "2H6"});
        add_roles(out, nuc, true, {"C2", "H2"});
        add_roles(out, nuc, true, {"C8", "H8"});
        break;
    case 'G':
        add_roles(out, nuc, true, {"N1", "H1"});
        add_roles(out, nuc, true, {"1H2", "N2", "2H2"});
        add_roles(out, nuc, true, {"C8", "H8"});
        break;
    case 'U':
        add_roles(out, nuc, true, {"N3", "H3"});
        add_roles(out, nuc, true, {"C5", "H5"});
        add_roles(out, nuc, true, {"C6", "H6"});
        break;
    case 'C':
        add_roles(out, nuc, true, {"1H4", "N4", "2H4"});
        add_roles(out, nuc, true, {"C5", "H5"});
        add_roles(out, nuc, true, {"C6", "H6"});
        break;
    default: break;
    }
    add_roles(out, nuc, true, {"C1'", "H1'"});
    add_roles(out, nuc, true, {"C2'", "H2'"});
    add_roles(out, nuc, true, {"C3'", "H3'"});
    add_roles(out, nuc, true, {"C4'", "H4'"});
    add_roles(out, nuc, true, {"O2'", "HO2'"});
    add_roles(out, nuc, true, {"1H5'", "C5'", "2H5'"});
    if (n == 1) add_roles(out, nuc, true, {"O5'", "H5'"});
    if (n == len) add_roles(out, nuc, true, {"O3'", "HO3'"});
    return out;
}

bool base_letter_colour(char base, float rgb[3]) {
    float r = 0, g = 0, b = 0;
    switch (base) {
    case 'A': r = 1, b = 1; break;
    case 'C': g = 1, b = 1; break;
    case 'G': g = 1; break;
    case 'U': r = 1, g = 1; break;
    default: return false;
    }
    rgb[0] = r, rgb[1] = g, rgb[2] = b;
    return true;
}

const float* role_atom_pos(const frame_t* f, int n, int role) {
    if (n < 0 || static_cast<size_t>(n) >= f->nucs.size() || role < 0 || role >= NUM_ROLES) return nullptr;
    const nuc_rec& nuc = f->nucs[n];
    const int a = nuc.role[role];
    return a >= 0 && a < MAX_NUC_ATOMS ? nuc.atoms[a].pos : nullptr;
}

const float* trace_pos(const frame_t* f, int n) {
    const int role = f->spline_atom == 0 ? ROLE_C1 : f->spline_atom == 1 ? ROLE_C3 : ROLE_P;
    return role_atom_pos(f, n, role);
}

const float* atom_code_pos(const frame_t* f, int code) {
    if (code < 0) return nullptr;
    const int n = code / 100, a = code % 100;
    if (n < 1 || n > f->len || static_cast<size_t>(n) >= f->nucs.size()) return nullptr;
    const nuc_rec& nuc = f->nucs[n];
    return in_record(nuc, a) ? nuc.atoms[a].pos : nullptr;
}
