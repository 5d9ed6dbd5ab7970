// Torsion-space backbone of a strand between two held anchors.
#include "modelling/build3d/backbone_chain.h"

#include <algorithm>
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

bool standard_link(const frame_t* f, int a, int b, const link_geometry& link) {
    constexpr double BOND = 0.02, ANGLE = 0.035;  // Å, radians
    vec3 c3, o3, p, o5;
    if (!atom_of(f, a, ROLE_C3, &c3) || !atom_of(f, a, ROLE_O3, &o3) || !atom_of(f, b, ROLE_P, &p) ||
        !atom_of(f, b, ROLE_O5, &o5))
        return false;
    return std::fabs(distance(o3, p) - link.o3_p) < BOND && std::fabs(bond_angle(c3, o3, p) - link.c3_o3_p) < ANGLE &&
           std::fabs(bond_angle(o3, p, o5) - link.o3_p_o5) < ANGLE;
}

namespace {

// Appends chain atoms with their internal coordinates, the steps and the
// riders of a chain.
struct chain_builder {
    backbone_chain* c;
    // Atom at bond length, bond angle and a torsion; returns its index.
    int add(double bond, double angle, double torsion, bool variable) {
        const int j = int(c->atom.size());
        c->atom.push_back({});
        c->along.push_back(-bond * std::cos(angle));
        c->across.push_back(bond * std::sin(angle));
        c->tcos.push_back(std::cos(torsion));
        c->tsin.push_back(std::sin(torsion));
        if (variable) c->variables.push_back(j);
        return j;
    }
    void rider(int nuc, int index, int f0, int f1 = -1, int f2 = -1, const vec3& local = {}) {
        // A rider on a frame turns with every torsion that turns all three
        // of its atoms as one, or leaves them on its bond.
        const int lo = f1 < 0 ? f0 : std::min({f0, f1, f2}), hi = f1 < 0 ? f0 : std::max({f0, f1, f2});
        c->riders.push_back({nuc, index, {f0, f1, f2}, local, f1 < 0 ? f0 : std::min(lo + 2, hi)});
    }
    void step(int nuc, int first_var, std::array<int, 3> sugar, int last) {
        c->steps.push_back({nuc, {first_var, first_var + 1, first_var + 2, first_var + 3, first_var + 4}, sugar, last,
                            c->riders.size()});
    }
    void close_step() { c->steps.back().riders_end = c->riders.size(); }
};

// The record atoms of nucleotide i by role, and their positions.
struct nuc_atoms {
    vec3 p, o5, c5, c4, c3, o3;
    bool ok = false;
};

nuc_atoms atoms_of(const frame_t* f, int i, bool need_p) {
    nuc_atoms a;
    a.ok = (!need_p || atom_of(f, i, ROLE_P, &a.p)) && atom_of(f, i, ROLE_O5, &a.o5) && atom_of(f, i, ROLE_C5, &a.c5) &&
           atom_of(f, i, ROLE_C4, &a.c4) && atom_of(f, i, ROLE_C3, &a.c3) && atom_of(f, i, ROLE_O3, &a.o3);
    return a;
}

// What of a nucleotide a chain carries.
enum rider_part { PHOSPHATE, SUGAR, BOTH, SUGAR_ALONE };

// The riders of nucleotide i: with its phosphate, P and O5' at chain atoms
// p and o5, O1P and O2P on the phosphate frame (p, o3_before, o5), the two
// H5' on the frame (c5, o5, c4); with its sugar, every other atom on the
// sugar frame (c4, c5, c3). SUGAR_ALONE (the far end of a 5' tail) carries
// its O5' and what hangs on it on the sugar frame too.
void add_riders(const frame_t* f, chain_builder* b, int i, rider_part part, int p, int o5, int o3_before, int c5,
                int c4, int c3) {
    const nuc_rec& nuc = f->nucs[size_t(i)];
    const nuc_atoms at = atoms_of(f, i, false);
    frame3 sf, hf;
    sugar_frame(at.c4, at.c5, at.c3, &sf);
    frame_of(at.c5, at.o5, at.c4, &hf);
    for (int a = 0; a < nuc.atom_count && a < MAX_NUC_ATOMS; a++) {
        const int role = atom_role(nuc.atoms[a].name);
        const vec3 x = to_vec(nuc.atoms[a].pos);
        const bool phosphate = is_phosphate_role(role);
        if (phosphate && part == SUGAR) continue;
        if (!phosphate && part == PHOSPHATE) continue;
        if (phosphate && part != SUGAR_ALONE && role == ROLE_P) {
            b->rider(i, a, p);
        } else if (phosphate && part != SUGAR_ALONE && role == ROLE_O5) {
            b->rider(i, a, o5);
        } else if (phosphate && part != SUGAR_ALONE && (role == ROLE_O1P || role == ROLE_O2P)) {
            b->rider(i, a, p, o3_before, o5, b->c->link.op[role == ROLE_O1P ? 0 : 1]);
        } else if (phosphate && part != SUGAR_ALONE) {
            b->rider(i, a, c5, o5, c4, hf.local(x - at.c5));
        } else {
            b->rider(i, a, c4, c5, c3, sf.local(x - at.c4));
        }
    }
}

// Nucleotide i after the chain so far, forward: the five atoms from the O3'
// before it to its C3' (A-form torsions), its O3' but for a loop's 3'
// anchor, its step and its riders (the anchor's phosphate alone). False when
// it lacks a backbone atom.
bool append_forward(const frame_t* f, chain_builder* b, int i, bool anchor) {
    const nuc_atoms at = atoms_of(f, i, true);
    if (!at.ok) return false;
    const link_geometry& link = b->c->link;
    const int o3_before = int(b->c->atom.size()) - 1;
    const int p = b->add(link.o3_p, link.c3_o3_p, link.aform[0], true);
    b->add(distance(at.p, at.o5), link.o3_p_o5, link.aform[1], true);
    b->add(distance(at.o5, at.c5), bond_angle(at.p, at.o5, at.c5), link.aform[2], true);
    b->add(distance(at.c5, at.c4), bond_angle(at.o5, at.c5, at.c4), link.aform[3], true);
    b->add(distance(at.c4, at.c3), bond_angle(at.c5, at.c4, at.c3), link.aform[4], true);
    const int last = anchor ? p + 4
                            : b->add(distance(at.c3, at.o3), bond_angle(at.c4, at.c3, at.o3),
                                     dihedral(at.c5, at.c4, at.c3, at.o3), false);
    b->step(i, p, {p + 2, p + 3, p + 4}, last);
    add_riders(f, b, i, anchor ? PHOSPHATE : BOTH, p, p + 1, o3_before, p + 2, p + 3, p + 4);
    b->close_step();
    if (anchor) {
        b->c->target[0] = at.c5;
        b->c->target[1] = at.c4;
        b->c->target[2] = at.c3;
    }
    return true;
}

std::array<double, 5> aform(const link_geometry& link) {
    return {link.aform[0], link.aform[1], link.aform[2], link.aform[3], link.aform[4]};
}

}  // namespace

bool make_backbone_chain(const frame_t* f, int a, int b, const link_geometry& link, backbone_chain* out) {
    if (a < 1 || b <= a || b > f->len || f->nucs.size() < size_t(b) + 1) return false;
    backbone_chain c;
    c.first = a;
    c.last = b;
    c.link = link;
    chain_builder bl{&c};
    const nuc_atoms an = atoms_of(f, a, false);
    if (!an.ok) return false;
    for (int k = 0; k < 3; k++) bl.add(0, 0, 0, false);
    c.atom[0] = an.c4;
    c.atom[1] = an.c3;
    c.atom[2] = an.o3;
    for (int i = a + 1; i <= b; i++)
        if (!append_forward(f, &bl, i, i == b)) return false;
    rebuild_chain(&c);
    *out = std::move(c);
    return true;
}

bool make_tail_chain(const frame_t* f, int anchor, int far, const link_geometry& link, backbone_chain* out) {
    if (anchor < 1 || far < 1 || anchor > f->len || far > f->len || far == anchor ||
        f->nucs.size() < size_t(std::max(anchor, far)) + 1)
        return false;
    backbone_chain c;
    c.first = anchor;
    c.last = far;
    c.closed = false;
    c.link = link;
    chain_builder bl{&c};
    const nuc_atoms an = atoms_of(f, anchor, far < anchor);
    if (!an.ok) return false;
    for (int k = 0; k < 3; k++) bl.add(0, 0, 0, false);
    const std::array<double, 5> t = aform(link);
    if (far > anchor) {
        c.atom[0] = an.c4;
        c.atom[1] = an.c3;
        c.atom[2] = an.o3;
        for (int i = anchor + 1; i <= far; i++)
            if (!append_forward(f, &bl, i, false)) return false;
    } else {
        // Backward: from the anchor's C3', C4', C5' through its O5' and P to
        // the O3', C3', C4' and C5' of the nucleotide before, and so on.
        c.atom[0] = an.c3;
        c.atom[1] = an.c4;
        c.atom[2] = an.c5;
        int c4_at = 1, c5_at = 2;  // the C4' and C5' of nucleotide i in the chain
        for (int i = anchor; i > far; i--) {
            const nuc_atoms at = atoms_of(f, i, true), before = atoms_of(f, i - 1, false);
            if (!at.ok || !before.ok) return false;
            // Torsions in chain order: gamma(i), beta(i), alpha(i), zeta and
            // epsilon of i-1.
            const int o5 = bl.add(distance(at.c5, at.o5), bond_angle(at.c4, at.c5, at.o5), t[4], true);
            const int p = bl.add(distance(at.o5, at.p), bond_angle(at.c5, at.o5, at.p), t[3], true);
            const int o3 = bl.add(link.o3_p, link.o3_p_o5, t[2], true);
            const int c3 = bl.add(distance(before.o3, before.c3), link.c3_o3_p, t[1], true);
            const int c4 = bl.add(distance(before.c3, before.c4), bond_angle(before.o3, before.c3, before.c4), t[0], true);
            const int c5 = bl.add(distance(before.c4, before.c5), bond_angle(before.c3, before.c4, before.c5),
                                  dihedral(before.o3, before.c3, before.c4, before.c5), false);
            bl.step(i - 1, o5, {c5, c4, c3}, c5);
            add_riders(f, &bl, i, PHOSPHATE, p, o5, o3, c5_at, c4_at, -1);
            // The 5' end's O5' and what hangs on it keep the sugar's form.
            add_riders(f, &bl, i - 1, i - 1 == far ? SUGAR_ALONE : SUGAR, -1, -1, -1, c5, c4, c3);
            bl.close_step();
            c4_at = c4;
            c5_at = c5;
        }
    }
    rebuild_chain(&c);
    *out = std::move(c);
    return true;
}

bool make_ring_chain(const frame_t* f, int a, const std::vector<std::pair<int, int>>& blocks, int b,
                     const link_geometry& link, backbone_chain* out, bool free_start) {
    if (a < 1 || b <= a || b > f->len || f->nucs.size() < size_t(b) + 1) return false;
    if (free_start && blocks.empty()) return false;
    backbone_chain c;
    c.first = a;
    c.last = b;
    c.link = link;
    chain_builder bl{&c};
    nuc_atoms an = atoms_of(f, a, false);
    if (free_start) {
        // Where the C4', C3' and O3' before the first block stand for an
        // A-form link into it as it stands.
        const nuc_atoms x = atoms_of(f, blocks[0].first, true);
        if (!x.ok) return false;
        an.o3 = place_atom(x.c5, x.o5, x.p, link.o3_p, link.o3_p_o5, link.aform[2]);
        an.c3 = place_atom(x.o5, x.p, an.o3, distance(x.c3, x.o3), link.c3_o3_p, link.aform[1]);
        an.c4 = place_atom(x.p, an.o3, an.c3, distance(x.c4, x.c3), bond_angle(x.c4, x.c3, x.o3), link.aform[0]);
        an.ok = true;
    }
    if (!an.ok) return false;
    for (int k = 0; k < 3; k++) bl.add(0, 0, 0, false);
    c.atom[0] = an.c4;
    c.atom[1] = an.c3;
    c.atom[2] = an.o3;
    vec3 c4 = an.c4, c3 = an.c3, o3 = an.o3;  // the exit before the next link, as it stands
    for (size_t k = 0; k <= blocks.size(); k++) {
        const int x = k < blocks.size() ? blocks[k].first : b;
        const nuc_atoms at = atoms_of(f, x, true);
        if (!at.ok) return false;
        // The link into x with the torsions it has now.
        const int o3_before = int(c.atom.size()) - 1;
        const int p = bl.add(link.o3_p, link.c3_o3_p, dihedral(c4, c3, o3, at.p), true);
        bl.add(distance(at.p, at.o5), link.o3_p_o5, dihedral(c3, o3, at.p, at.o5), true);
        bl.add(distance(at.o5, at.c5), bond_angle(at.p, at.o5, at.c5), dihedral(o3, at.p, at.o5, at.c5), true);
        bl.add(distance(at.c5, at.c4), bond_angle(at.o5, at.c5, at.c4), dihedral(at.p, at.o5, at.c5, at.c4), true);
        bl.add(distance(at.c4, at.c3), bond_angle(at.c5, at.c4, at.c3), dihedral(at.o5, at.c5, at.c4, at.c3), true);
        if (k == blocks.size()) {
            bl.step(x, p, {p + 2, p + 3, p + 4}, p + 4);
            add_riders(f, &bl, x, PHOSPHATE, p, p + 1, o3_before, p + 2, p + 3, p + 4);
            bl.close_step();
            c.target[0] = at.c5;
            c.target[1] = at.c4;
            c.target[2] = at.c3;
            break;
        }
        // The block is rigid: its last nucleotide's C4', C3', O3' (the exit)
        // hang on x's sugar with the internal coordinates they have now.
        const int y = blocks[k].second;
        const nuc_atoms ey = atoms_of(f, y, false);
        if (!ey.ok) return false;
        bl.add(distance(ey.c4, at.c3), bond_angle(at.c4, at.c3, ey.c4), dihedral(at.c5, at.c4, at.c3, ey.c4), false);
        bl.add(distance(ey.c3, ey.c4), bond_angle(at.c3, ey.c4, ey.c3), dihedral(at.c4, at.c3, ey.c4, ey.c3), false);
        const int exit = bl.add(distance(ey.o3, ey.c3), bond_angle(ey.c4, ey.c3, ey.o3),
                                dihedral(at.c3, ey.c4, ey.c3, ey.o3), false);
        bl.step(x, p, {p + 2, p + 3, p + 4}, exit);
        add_riders(f, &bl, x, BOTH, p, p + 1, o3_before, p + 2, p + 3, p + 4);
        frame3 sf;
        sugar_frame(at.c4, at.c5, at.c3, &sf);
        for (int i = x + 1; i <= y; i++) {
            const nuc_rec& nuc = f->nucs[size_t(i)];
            for (int m = 0; m < nuc.atom_count && m < MAX_NUC_ATOMS; m++)
                bl.rider(i, m, p + 3, p + 2, p + 4, sf.local(to_vec(nuc.atoms[m].pos) - at.c4));
        }
        bl.close_step();
        c4 = ey.c4;
        c3 = ey.c3;
        o3 = ey.o3;
    }
    rebuild_chain(&c);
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

void set_step(backbone_chain* c, size_t k, const std::array<double, 5>& t) {
    for (size_t m = 0; m < 5; m++) c->set_torsion(size_t(c->steps[k].vars[m]), t[m]);
}

void set_torsions(backbone_chain* c, const std::vector<std::array<double, 5>>& steps) {
    for (size_t k = 0; k < c->steps.size() && k < steps.size(); k++) set_step(c, k, steps[k]);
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

void turn_variable(backbone_chain* c, size_t v, double radians) {
    c->turn_torsion(size_t(c->variables[v]), std::cos(radians), std::sin(radians));
}

void end_jacobian(const backbone_chain& c, std::vector<double>* jac) {
    const size_t n = c.variables.size();
    jac->assign(9 * n, 0.0);
    const vec3* e = c.end();
    for (size_t v = 0; v < n; v++) {
        const size_t j = size_t(c.variables[v]);
        const vec3 o = c.atom[j - 1], u = unit(c.atom[j - 1] - c.atom[j - 2]);
        for (size_t m = 0; m < 3; m++) {
            const vec3 d = cross(u, e[m] - o);
            for (size_t k = 0; k < 3; k++) (*jac)[(3 * m + k) * n + v] = d[k];
        }
    }
}

void torsion_gradient(const backbone_chain& c, const std::vector<vec3>& pos, const std::vector<vec3>& grad,
                      std::vector<double>* out) {
    // Per chain atom, the sums of the gradients and of their moments of the
    // riders it is the reach of; from the end back, the sums of all riders
    // a torsion turns.
    std::vector<vec3> force(c.atom.size(), vec3{}), moment(c.atom.size(), vec3{});
    for (size_t r = 0; r < c.riders.size() && r < pos.size(); r++) {
        const size_t k = size_t(c.riders[r].reach);
        force[k] = force[k] + grad[r];
        moment[k] = moment[k] + cross(pos[r], grad[r]);
    }
    out->assign(c.variables.size(), 0.0);
    vec3 sf{}, sm{};
    size_t v = c.variables.size();
    for (size_t j = c.atom.size(); j-- > 3 && v > 0;) {
        sf = sf + force[j];
        sm = sm + moment[j];
        if (size_t(c.variables[v - 1]) != j) continue;
        v--;
        const vec3 o = c.atom[j - 1], u = unit(c.atom[j - 1] - c.atom[j - 2]);
        (*out)[v] = dot(u, sm - cross(o, sf));
    }
}

double end_error(const backbone_chain& c) {
    if (!c.closed) return 0;
    const vec3* e = c.end();
    double s = 0;
    for (int m = 0; m < 3; m++) s += distance2(e[m], c.target[m]);
    return std::sqrt(s / 3);
}

void place_riders(const backbone_chain& c, std::vector<vec3>* out, size_t from, size_t to) {
    out->resize(c.riders.size());
    int f0 = -1, f1 = -1, f2 = -1;
    frame3 fr;
    for (size_t r = from; r < c.riders.size() && r < to; r++) {
        const chain_rider& x = c.riders[r];
        if (x.frame[1] < 0) {
            (*out)[r] = c.atom[size_t(x.frame[0])];
            continue;
        }
        if (x.frame[0] != f0 || x.frame[1] != f1 || x.frame[2] != f2) {
            f0 = x.frame[0];
            f1 = x.frame[1];
            f2 = x.frame[2];
            frame_of(c.atom[size_t(f0)], c.atom[size_t(f1)], c.atom[size_t(f2)], &fr);
        }
        (*out)[r] = c.atom[size_t(f0)] + fr.world(x.local);
    }
}

vec3 rider_at(const backbone_chain& c, size_t r) {
    const chain_rider& x = c.riders[r];
    if (x.frame[1] < 0) return c.atom[size_t(x.frame[0])];
    frame3 fr;
    frame_of(c.atom[size_t(x.frame[0])], c.atom[size_t(x.frame[1])], c.atom[size_t(x.frame[2])], &fr);
    return c.atom[size_t(x.frame[0])] + fr.world(x.local);
}

void write_strand(frame_t* f, const backbone_chain& c, double open_within) {
    std::vector<vec3> pos;
    place_riders(c, &pos);
    // A loop's b keeps its sugar and takes the chain's phosphate: what is
    // left of a closure's error lies in its O5'-C5' bond, the links keep
    // their geometry. An open loop's b keeps its own: the gap stays in the
    // link.
    const bool keep_b = c.closed && end_error(c) > open_within;
    std::vector<int> touched;
    for (size_t r = 0; r < c.riders.size(); r++) {
        const chain_rider& x = c.riders[r];
        if (keep_b && x.nuc == c.last) continue;
        store(pos[r], f->nucs[size_t(x.nuc)].atoms[x.index].pos);
        if (touched.empty() || touched.back() != x.nuc) touched.push_back(x.nuc);
    }
    // Each record's local coordinates from the atoms as placed: the
    // conformation stays with the nucleotide through later moves.
    for (int i : touched) {
        mk_local_coords(f->nucs[size_t(i)]);
        update_nuc(f, i);
    }
}
