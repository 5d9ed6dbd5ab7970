// Torsion-space backbone of a strand between two held anchors.
#include "modelling/build3d/backbone_chain.h"

#include <cmath>

#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"

namespace {

constexpr int ROLE_1H5 = 34, ROLE_2H5 = 35;

bool atom_of(const nuc_rec& n, int role, vec3* out) {
    const int a = n.role[role];
    if (a < 0 || a >= n.atom_count || a >= MAX_NUC_ATOMS) return false;
    *out = to_vec(n.atoms[a].pos);
    return true;
}

bool atom_of(const frame_t* f, int i, int role, vec3* out) { return atom_of(f->nucs[size_t(i)], role, out); }

// Frame of a sugar: C4', towards C5', in the plane of C3'.
bool sugar_frame(const vec3& c4, const vec3& c5, const vec3& c3, frame3* out) { return frame_of(c4, c5, c3, out); }

// Frame of a phosphate: P, towards O3', in the plane of O5'.
bool phosphate_frame(const vec3& p, const vec3& o3, const vec3& o5, frame3* out) { return frame_of(p, o3, o5, out); }

}  // namespace

bool is_phosphate_role(int role) {
    return role == ROLE_P || role == ROLE_O1P || role == ROLE_O2P || role == ROLE_O5 || role == ROLE_1H5 ||
           role == ROLE_2H5;
}

bool reference_link_geometry(link_geometry* out) {
    // The 5'-end and inner forms are the first two residues of one A-form
    // trinucleotide, in its coordinates: their link is a helical step.
    const nuc_rec &r1 = refnuc[0], &r2 = refnuc[1];
    vec3 c4, c3, o3, p, o1p, o2p, o5, c5, c4b, c3b;
    if (!atom_of(r1, ROLE_C4, &c4) || !atom_of(r1, ROLE_C3, &c3) || !atom_of(r1, ROLE_O3, &o3) ||
        !atom_of(r2, ROLE_P, &p) || !atom_of(r2, ROLE_O1P, &o1p) || !atom_of(r2, ROLE_O2P, &o2p) ||
        !atom_of(r2, ROLE_O5, &o5) || !atom_of(r2, ROLE_C5, &c5) || !atom_of(r2, ROLE_C4, &c4b) ||
        !atom_of(r2, ROLE_C3, &c3b))
        return false;
    link_geometry g;
    g.o3_p = distance(o3, p);
    g.c3_o3_p = bond_angle(c3, o3, p);
    g.o3_p_o5 = bond_angle(o3, p, o5);
    frame3 e;
    if (g.o3_p < 1.0 || g.o3_p > 2.0 || !phosphate_frame(p, o3, o5, &e)) return false;
    g.op[0] = e.local(o1p - p);
    g.op[1] = e.local(o2p - p);
    g.aform[0] = dihedral(c4, c3, o3, p);
    g.aform[1] = dihedral(c3, o3, p, o5);
    g.aform[2] = dihedral(o3, p, o5, c5);
    g.aform[3] = dihedral(p, o5, c5, c4b);
    g.aform[4] = dihedral(o5, c5, c4b, c3b);
    *out = g;
    return true;
}

namespace {

// The three chain atoms whose frame carries a rider of nucleotide i.
struct rider_frames {
    frame3 sugar, phosphate, c5;
    vec3 c4, p, c5_at;
};

rider_frames frames_at(const backbone_chain& c, int i) {
    rider_frames r;
    const vec3 p = c.atom[size_t(c.index(i, CH_P))], o5 = c.atom[size_t(c.index(i, CH_O5))];
    const vec3 c5 = c.atom[size_t(c.index(i, CH_C5))], c4 = c.atom[size_t(c.index(i, CH_C4))];
    const vec3 c3 = c.atom[size_t(c.index(i, CH_C3))];
    const vec3 o3_before = i == c.first + 1 ? c.atom[2] : c.atom[size_t(c.index(i - 1, CH_O3))];
    sugar_frame(c4, c5, c3, &r.sugar);
    phosphate_frame(p, o3_before, o5, &r.phosphate);
    frame_of(c5, o5, c4, &r.c5);
    r.c4 = c4;
    r.p = p;
    r.c5_at = c5;
    return r;
}

// The riders of nucleotide i as its record holds it now.
bool add_riders(const frame_t* f, backbone_chain* c, int i) {
    const nuc_rec& nuc = f->nucs[size_t(i)];
    vec3 c4, c5, c3, o5;
    if (!atom_of(nuc, ROLE_C4, &c4) || !atom_of(nuc, ROLE_C5, &c5) || !atom_of(nuc, ROLE_C3, &c3) ||
        !atom_of(nuc, ROLE_O5, &o5))
        return false;
    frame3 sugar, at_c5;
    if (!sugar_frame(c4, c5, c3, &sugar) || !frame_of(c5, o5, c4, &at_c5)) return false;
    const bool anchor = i == c->last;
    for (int a = 0; a < nuc.atom_count && a < MAX_NUC_ATOMS; a++) {
        const int role = atom_role(nuc.atoms[a].name);
        const vec3 at = to_vec(nuc.atoms[a].pos);
        if (role == ROLE_P) {
            c->riders.push_back({i, a, ON_P, {}});
        } else if (role == ROLE_O5) {
            c->riders.push_back({i, a, ON_O5, {}});
        } else if (role == ROLE_O1P || role == ROLE_O2P) {
            c->riders.push_back({i, a, ON_PHOSPHATE, c->link.op[role == ROLE_O1P ? 0 : 1]});
        } else if (role == ROLE_1H5 || role == ROLE_2H5) {
            c->riders.push_back({i, a, ON_C5, at_c5.local(at - c5)});
        } else if (!anchor) {
            c->riders.push_back({i, a, ON_SUGAR, sugar.local(at - c4)});
        }
    }
    return true;
}

}  // namespace

bool make_backbone_chain(const frame_t* f, int a, int b, const link_geometry& link, backbone_chain* out) {
    if (a < 1 || b <= a || b > f->len || f->nucs.size() < size_t(b) + 1) return false;
    backbone_chain c;
    c.first = a;
    c.last = b;
    c.link = link;
    const int k = b - a - 1;
    const size_t n = size_t(3 + CH_ATOMS * k + 5);
    c.atom.assign(n, vec3{});
    c.along.assign(n, 0);
    c.across.assign(n, 0);
    c.tcos.assign(n, 1);
    c.tsin.assign(n, 0);
    // Internal coordinates of atom j: bond length and angle.
    auto geometry = [&c](size_t j, double bond, double angle) {
        c.along[j] = -bond * std::cos(angle);
        c.across[j] = bond * std::sin(angle);
    };
    if (!atom_of(f, a, ROLE_C4, &c.atom[0]) || !atom_of(f, a, ROLE_C3, &c.atom[1]) ||
        !atom_of(f, a, ROLE_O3, &c.atom[2]))
        return false;
    for (int i = a + 1; i <= b; i++) {
        vec3 p, o5, c5, c4, c3, o3;
        c.rider_start.push_back(c.riders.size());
        if (!atom_of(f, i, ROLE_P, &p) || !atom_of(f, i, ROLE_O5, &o5) || !atom_of(f, i, ROLE_C5, &c5) ||
            !atom_of(f, i, ROLE_C4, &c4) || !atom_of(f, i, ROLE_C3, &c3) || !atom_of(f, i, ROLE_O3, &o3) ||
            !add_riders(f, &c, i))
            return false;
        const int s = c.index(i, CH_P);
        // P and O5' hang on the link before the nucleotide; the rest is the
        // nucleotide's own geometry.
        const size_t j = size_t(s);
        geometry(j, link.o3_p, link.c3_o3_p);
        geometry(j + 1, distance(p, o5), link.o3_p_o5);
        geometry(j + 2, distance(o5, c5), bond_angle(p, o5, c5));
        geometry(j + 3, distance(c5, c4), bond_angle(o5, c5, c4));
        geometry(j + 4, distance(c4, c3), bond_angle(c5, c4, c3));
        for (int m = 0; m < 5; m++) c.variables.push_back(s + m);
        if (i < b) {
            geometry(j + 5, distance(c3, o3), bond_angle(c4, c3, o3));
            c.set_torsion(j + 5, dihedral(c5, c4, c3, o3));  // delta, held
        } else {
            c.target[0] = c5;
            c.target[1] = c4;
            c.target[2] = c3;
        }
    }
    c.rider_start.push_back(c.riders.size());
    set_torsions(&c, std::vector<std::array<double, 5>>(size_t(k) + 1, {link.aform[0], link.aform[1], link.aform[2],
                                                                          link.aform[3], link.aform[4]}));
    *out = std::move(c);
    return true;
}

double backbone_chain::torsion(size_t j) const { return std::atan2(tsin[j], tcos[j]); }

void backbone_chain::set_torsion(size_t j, double radians) {
    tcos[j] = std::cos(radians);
    tsin[j] = std::sin(radians);
}

void backbone_chain::turn_torsion(size_t j, double c, double s) {
    const double x = tcos[j] * c - tsin[j] * s, y = tsin[j] * c + tcos[j] * s;
    // Held on the unit circle against the drift of many small turns.
    const double l = std::sqrt(x * x + y * y);
    tcos[j] = x / l;
    tsin[j] = y / l;
}

void set_torsions(backbone_chain* c, const std::vector<std::array<double, 5>>& steps) {
    for (size_t v = 0; v < c->variables.size(); v++) {
        const size_t step = v / 5;
        if (step < steps.size()) c->set_torsion(size_t(c->variables[v]), steps[step][v % 5]);
    }
    rebuild_chain(c);
}

void rebuild_chain(backbone_chain* c, size_t from, size_t to) {
    for (size_t j = from; j < c->atom.size() && j <= to; j++) {
        const vec3 &a = c->atom[j - 3], &b = c->atom[j - 2], &p = c->atom[j - 1];
        const vec3 bc = unit(p - b);
        const vec3 n = unit(cross(b - a, bc));
        const vec3 m = cross(n, bc);
        c->atom[j] = p + c->along[j] * bc + (c->across[j] * c->tcos[j]) * m + (c->across[j] * c->tsin[j]) * n;
    }
}

double end_error(const backbone_chain& c) {
    const vec3* e = c.end();
    double s = 0;
    for (int m = 0; m < 3; m++) s += distance2(e[m], c.target[m]);
    return std::sqrt(s / 3);
}

void place_riders_of(const backbone_chain& c, int i, std::vector<vec3>* out) {
    out->resize(c.riders.size());
    const size_t k = size_t(i - c.first - 1);
    const rider_frames fr = frames_at(c, i);
    for (size_t r = c.rider_start[k]; r < c.rider_start[k + 1]; r++) {
        const chain_rider& x = c.riders[r];
        vec3& p = (*out)[r];
        switch (x.on) {
            case ON_P: p = fr.p; break;
            case ON_O5: p = c.atom[size_t(c.index(x.nuc, CH_O5))]; break;
            case ON_PHOSPHATE: p = fr.p + fr.phosphate.world(x.local); break;
            case ON_C5: p = fr.c5_at + fr.c5.world(x.local); break;
            case ON_SUGAR: p = fr.c4 + fr.sugar.world(x.local); break;
        }
    }
}

void place_riders(const backbone_chain& c, std::vector<vec3>* out) {
    for (int i = c.first + 1; i <= c.last; i++) place_riders_of(c, i, out);
}

void write_strand(frame_t* f, const backbone_chain& c) {
    std::vector<vec3> pos;
    place_riders(c, &pos);
    // b keeps its sugar: its phosphate is carried from the chain's sugar of
    // b onto b's own, which takes up what is left of the closure's error.
    frame3 chain_sugar, own;
    const vec3* e = c.end();
    sugar_frame(e[1], e[0], e[2], &chain_sugar);
    sugar_frame(c.target[1], c.target[0], c.target[2], &own);
    for (size_t r = 0; r < c.riders.size(); r++) {
        const chain_rider& x = c.riders[r];
        vec3 p = pos[r];
        if (x.nuc == c.last) p = c.target[1] + own.world(chain_sugar.local(p - e[1]));
        store(p, f->nucs[size_t(x.nuc)].atoms[x.index].pos);
    }
    // Each record's local coordinates from the atoms as placed: the
    // conformation stays with the nucleotide through later moves.
    for (int i = c.first + 1; i <= c.last; i++) {
        mk_local_coords(f->nucs[size_t(i)]);
        update_nuc(f, i);
    }
}
