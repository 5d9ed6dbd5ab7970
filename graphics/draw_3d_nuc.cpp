// Full-atom nucleotide items and trace atoms of the 3D views.
#include "graphics/draw_3d_nuc.h"

#include <initializer_list>

#include "modelling/build3d/nucleotides.h"

namespace {

// Turns one nucleotide record into drawable line items and looks up the atoms that stand for it in
// other lines. nuc_items builds closed loops from the record's ring index tables, and open strips
// from role numbers that nuc.role maps to atom indices. Ring, role and atom-code lookups share one
// bounds test, so an index outside the record drops the item or yields null. Items hold indices
// and no coordinates, so they must be used with the record they were built from.
bool in_record(const nuc_rec& nuc, int a) { return a >= 0 && a < MAX_NUC_ATOMS && a < nuc.atom_count; }

// Role numbers of the atom names, looked up once.
struct role_numbers {
    // Plain names such as O2, C2 and C4 are the primed sugar atoms, while a trailing b marks the
    // base atom of the same name: O2 is "O2'" and O2b is "O2". The hydrogens differ in the same
    // way, with H5 for "H5'" and H5c for "H5".
    int P, O1P, O2P, O5, O3, O2, C1, C2, C3, C4, C5, N1, N2, N3, N4, N6, N9, O2b, O4b, O6, C2b, C4b, C5b,
        C6b, C8b, H5, HO3, H1s, H2s, H3s, H4s, H5a, H5b, HO2, H61, H62, H8, H2, H41, H42, H6, H5c, H21, H22,
        H1, H3;
    role_numbers()
        : P(atom_role("P")), O1P(atom_role("O1P")), O2P(atom_role("O2P")), O5(atom_role("O5'")),
          O3(atom_role("O3'")), O2(atom_role("O2'")), C1(atom_role("C1'")), C2(atom_role("C2'")),
          C3(atom_role("C3'")), C4(atom_role("C4'")), C5(atom_role("C5'")), N1(atom_role("N1")),
          N2(atom_role("N2")), N3(atom_role("N3")), N4(atom_role("N4")), N6(atom_role("N6")),
          N9(atom_role("N9")), O2b(atom_role("O2")), O4b(atom_role("O4")), O6(atom_role("O6")),
          C2b(atom_role("C2")), C4b(atom_role("C4")), C5b(atom_role("C5")), C6b(atom_role("C6")),
          C8b(atom_role("C8")), H5(atom_role("H5'")), HO3(atom_role("HO3'")), H1s(atom_role("H1'")),
          H2s(atom_role("H2'")), H3s(atom_role("H3'")), H4s(atom_role("H4'")), H5a(atom_role("1H5'")),
          H5b(atom_role("2H5'")), HO2(atom_role("HO2'")), H61(atom_role("1H6")), H62(atom_role("2H6")),
          H8(atom_role("H8")), H2(atom_role("H2")), H41(atom_role("1H4")), H42(atom_role("2H4")),
          H6(atom_role("H6")), H5c(atom_role("H5")), H21(atom_role("1H2")), H22(atom_role("2H2")),
          H1(atom_role("H1")), H3(atom_role("H3")) {}
};

const role_numbers& R() {
    // Built on the first call, so the name lookups run once however many nucleotides are drawn.
    static const role_numbers r;
    return r;
}

// Appends an item through atoms given by role; dropped when the role table
// points outside the record.
void add_roles(std::vector<nuc_item>& out, const nuc_rec& nuc, bool hydrogen, std::initializer_list<int> roles) {
    // The item is appended only after the whole list has passed, so a missing atom never leaves a
    // half-built strip in out. A list may hold at most six roles, the size of item.atoms; the
    // longest one here has four.
    nuc_item item;
    item.hydrogen = hydrogen;
    for (int r : roles) {
        // A negative role must be caught before it is used to index nuc.role.
        if (r < 0) return;
        const int a = nuc.role[r];
        if (!in_record(nuc, a)) return;
        item.atoms[item.count++] = a;
    }
    out.push_back(item);
}

// One bad index drops the whole ring, since a loop closed over a gap would draw a false bond. n
// must not exceed six.
void add_ring(std::vector<nuc_item>& out, const nuc_rec& nuc, const std::int16_t* ring, int n) {
    nuc_item item;
    item.closed = true;
    for (int k = 0; k < n; k++) {
        if (!in_record(nuc, ring[k])) return;
        item.atoms[item.count++] = ring[k];
    }
    out.push_back(item);
}

}  // namespace

std::vector<nuc_item> nuc_items(const nuc_rec& nuc, int n, int len, bool hydrogens) {
    const role_numbers& r = R();
    std::vector<nuc_item> out;
    // The largest result, a G with hydrogens in a chain of length 1, has 21 items, so the vector
    // does not grow again.
    out.reserve(32);
    const char b = nuc.base;
    const bool purine = b == 'A' || b == 'G';
    const bool known = purine || b == 'C' || b == 'U';
    add_ring(out, nuc, nuc.sugar_ring, 5);
    if (known) {
        add_ring(out, nuc, nuc.base_ring, 6);
        // The five-membered ring of a purine is stored behind the six-membered one, so its indices
        // start at entry 6 of base_ring.
        if (purine) add_ring(out, nuc, nuc.base_ring + 6, 5);
        add_roles(out, nuc, false, {r.C1, purine ? r.N9 : r.N1});
    }
    // One strip covers three bonds, so a record without P also loses C4'-C5' and C5'-O5' here.
    add_roles(out, nuc, false, {r.C4, r.C5, r.O5, r.P});
    add_roles(out, nuc, false, {r.O1P, r.P, r.O2P});
    add_roles(out, nuc, false, {r.C3, r.O3});
    add_roles(out, nuc, false, {r.C2, r.O2});
    switch (b) {
    case 'A': add_roles(out, nuc, false, {r.C6b, r.N6}); break;
    case 'G':
        add_roles(out, nuc, false, {r.C6b, r.O6});
        add_roles(out, nuc, false, {r.C2b, r.N2});
        break;
    case 'U':
        add_roles(out, nuc, false, {r.C4b, r.O4b});
        add_roles(out, nuc, false, {r.C2b, r.O2b});
        break;
    case 'C':
        add_roles(out, nuc, false, {r.C4b, r.N4});
        add_roles(out, nuc, false, {r.C2b, r.O2b});
        break;
    default: break;
    }
    // All heavy-atom items are in the list by now, which keeps the hydrogens behind them.
    if (!hydrogens) return out;
    switch (b) {
    case 'A':
        // Running the strip through N6 draws both N-H bonds as one item; if either hydrogen is
        // missing, both bonds go.
        add_roles(out, nuc, true, {r.H61, r.N6, r.H62});
        add_roles(out, nuc, true, {r.C2b, r.H2});
        add_roles(out, nuc, true, {r.C8b, r.H8});
        break;
    case 'G':
        add_roles(out, nuc, true, {r.N1, r.H1});
        add_roles(out, nuc, true, {r.H21, r.N2, r.H22});
        add_roles(out, nuc, true, {r.C8b, r.H8});
        break;
    case 'U':
        add_roles(out, nuc, true, {r.N3, r.H3});
        add_roles(out, nuc, true, {r.C5b, r.H5c});
        add_roles(out, nuc, true, {r.C6b, r.H6});
        break;
    case 'C':
        add_roles(out, nuc, true, {r.H41, r.N4, r.H42});
        add_roles(out, nuc, true, {r.C5b, r.H5c});
        add_roles(out, nuc, true, {r.C6b, r.H6});
        break;
    default: break;
    }
    add_roles(out, nuc, true, {r.C1, r.H1s});
    add_roles(out, nuc, true, {r.C2, r.H2s});
    add_roles(out, nuc, true, {r.C3, r.H3s});
    add_roles(out, nuc, true, {r.C4, r.H4s});
    add_roles(out, nuc, true, {r.O2, r.HO2});
    add_roles(out, nuc, true, {r.H5a, r.C5, r.H5b});
    // The two end tests are independent, so a chain of length 1 gets both end hydrogens.
    if (n == 1) add_roles(out, nuc, true, {r.O5, r.H5});
    if (n == len) add_roles(out, nuc, true, {r.O3, r.HO3});
    return out;
}

bool base_letter_colour(char base, float rgb[3]) {
    float r = 0, g = 0, b = 0;
    switch (base) {
    case 'A': r = 1, b = 1; break;
    case 'C': g = 1, b = 1; break;
    case 'G': g = 1; break;
    case 'U': r = 1, g = 1; break;
    // rgb is left untouched here, so the caller must test the result before using it.
    default: return false;
    }
    rgb[0] = r, rgb[1] = g, rgb[2] = b;
    return true;
}

const float* trace_pos(const frame_t* f, int n) {
    // Any value of spline_atom other than 0 and 1 selects P.
    const int role = f->spline_atom == 0 ? ROLE_C1 : f->spline_atom == 1 ? ROLE_C3 : ROLE_P;
    return role_atom_pos(f, n, role);
}

const float* atom_code_pos(const frame_t* f, int code) {
    if (code < 0) return nullptr;
    // Code 1207 splits into nucleotide 12 and atom index 7. Codes 0 to 99 give nucleotide 0 and
    // are turned away below, because nucleotides count from 1.
    const int n = code / 100, a = code % 100;
    // The size test is needed besides len, because nucs is indexed by n itself and must hold len +
    // 1 entries to cover the last nucleotide.
    if (n < 1 || n > f->len || static_cast<size_t>(n) >= f->nucs.size()) return nullptr;
    const nuc_rec& nuc = f->nucs[n];
    return in_record(nuc, a) ? nuc.atoms[a].pos : nullptr;
}
