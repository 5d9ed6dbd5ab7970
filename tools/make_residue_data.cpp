// Generates the residue data of residue.dir: the trinucleotide PDB files
// A_nuc.pdb, C_nuc.pdb, G_nuc.pdb, U_nuc.pdb (one strand of an A-form RNA
// helix, residues 1, 2, 3 = 5'-end, inner, 3'-end form) and the 24 residue
// templates <form>_biosym and <form>_amber.
//
//   make_residue_data <output folder>
//
// The strand is the 11-fold A-RNA helix about the z axis (rise 2.81 Å, twist
// 32.7°) whose triads (C1', C4', N9/N1) are the built-in A_triad and U_triad;
// a paired partner is the same nucleotide turned 180° about x. Each
// nucleotide is built from internal coordinates of standard geometry
// (bases: Clowney et al. 1996; ribose C3'-endo and phosphate: Gelbin et al.
// 1996, Parkinson et al. 1996; A-RNA backbone torsions), its triad atoms put on
// the triad, and the rest refined by least squares on bond lengths, angles and
// torsion targets, together with the O3'-P link to the screw copy. The base
// rotations about the glycosidic bonds are refined on the Watson-Crick
// hydrogen bonds of the A-U and G-C pairs. A geometry report goes to standard
// error; the exit status is 1 when a check fails.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- vectors ----------------------------------------------------------------

struct V {
    double x = 0, y = 0, z = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(double s, V a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norm(V a) { return std::sqrt(dot(a, a)); }
V unit(V a) { return (1.0 / norm(a)) * a; }
double dist(V a, V b) { return norm(a - b); }

const double DEG = M_PI / 180.0;

double angle(V a, V b, V c) {
    const V u = unit(a - b), w = unit(c - b);
    return std::acos(std::max(-1.0, std::min(1.0, dot(u, w)))) / DEG;
}

// IUPAC sign: positive when, looking from b to c, a turns clockwise onto d.
double dihedral(V a, V b, V c, V d) {
    const V b1 = b - a, b2 = c - b, b3 = d - c;
    const V n1 = cross(b1, b2), n2 = cross(b2, b3);
    return std::atan2(dot(unit(b2), cross(n1, n2)), dot(n1, n2)) / DEG;
}

double wrap(double a) {
    while (a > 180) a -= 360;
    while (a <= -180) a += 360;
    return a;
}

// Places d from a, b, c: |cd| = bond, angle bcd, torsion abcd (NeRF).
V place(V a, V b, V c, double bond, double ang, double tor) {
    const V bc = unit(c - b);
    const V n = unit(cross(b - a, bc));
    const V m = cross(n, bc);
    const double t = ang * DEG, p = tor * DEG;
    const V d2 = {-bond * std::cos(t), bond * std::sin(t) * std::cos(p), bond * std::sin(t) * std::sin(p)};
    return c + d2.x * bc + d2.y * m + d2.z * n;
}

V rotate_about(V v, V axis, double deg) {  // Rodrigues, axis a unit vector
    const double c = std::cos(deg * DEG), s = std::sin(deg * DEG);
    return c * v + s * cross(axis, v) + (dot(axis, v) * (1 - c)) * axis;
}

// ---- the helix --------------------------------------------------------------

const double RISE = 2.81, TWIST = 32.7;

V screw(V p, int k) {  // k screw steps along the strand (k < 0: backwards)
    const double t = k * TWIST * DEG;
    return {p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t), p.z + k * RISE};
}
V dyad(V p) { return {p.x, -p.y, -p.z}; }  // the 180° turn about x

const V TRIAD_C1 = {6.837, -5.134, 1.770};
const V TRIAD_C4 = {6.614, -7.068, 3.100};
const V TRIAD_N = {5.671, -4.305, 1.390};

// ---- Levenberg-Marquardt least squares ---------------------------------------

using Residuals = std::function<void(const std::vector<double>&, std::vector<double>&)>;

bool solve(std::vector<double> a, std::vector<double> b, int n, std::vector<double>& x) {
    for (int c = 0; c < n; c++) {
        int p = c;
        for (int r = c + 1; r < n; r++) {
            if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
        }
        if (std::fabs(a[p * n + c]) < 1e-300) return false;
        for (int k = 0; k < n; k++) std::swap(a[c * n + k], a[p * n + k]);
        std::swap(b[c], b[p]);
        for (int r = c + 1; r < n; r++) {
            const double f = a[r * n + c] / a[c * n + c];
            for (int k = c; k < n; k++) a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    x.assign(n, 0);
    for (int r = n - 1; r >= 0; r--) {
        double s = b[r];
        for (int k = r + 1; k < n; k++) s -= a[r * n + k] * x[k];
        x[r] = s / a[r * n + r];
    }
    return true;
}

double sumsq(const std::vector<double>& r) {
    double s = 0;
    for (double v : r) s += v * v;
    return s;
}

double least_squares(std::vector<double>& x, const Residuals& f, int max_iter = 400) {
    const int n = static_cast<int>(x.size());
    std::vector<double> r, rp, rm;
    f(x, r);
    const int m = static_cast<int>(r.size());
    double cost = sumsq(r), lambda = 1e-3;
    for (int it = 0; it < max_iter; it++) {
        std::vector<double> jac(static_cast<size_t>(m) * n);
        for (int j = 0; j < n; j++) {
            const double h = 1e-6;
            std::vector<double> xp = x, xm = x;
            xp[j] += h;
            xm[j] -= h;
            f(xp, rp);
            f(xm, rm);
            for (int i = 0; i < m; i++) jac[static_cast<size_t>(i) * n + j] = (rp[i] - rm[i]) / (2 * h);
        }
        std::vector<double> jtj(static_cast<size_t>(n) * n, 0), jtr(n, 0);
        for (int i = 0; i < m; i++) {
            const double* row = &jac[static_cast<size_t>(i) * n];
            for (int a = 0; a < n; a++) {
                if (row[a] == 0) continue;
                jtr[a] -= row[a] * r[i];
                for (int b = 0; b < n; b++) jtj[a * n + b] += row[a] * row[b];
            }
        }
        bool improved = false;
        for (int tries = 0; tries < 20 && !improved; tries++) {
            std::vector<double> damped = jtj, step;
            for (int a = 0; a < n; a++) damped[a * n + a] += lambda * (jtj[a * n + a] + 1e-9);
            if (!solve(damped, jtr, n, step)) {
                lambda *= 10;
                continue;
            }
            std::vector<double> xn = x;
            for (int a = 0; a < n; a++) xn[a] += step[a];
            std::vector<double> rn;
            f(xn, rn);
            const double cn = sumsq(rn);
            if (cn < cost) {
                const bool converged = cost - cn < 1e-12 * (1 + cost);
                x = xn;
                r = rn;
                cost = cn;
                lambda = std::max(lambda / 3, 1e-12);
                improved = true;
                if (converged) return cost;
            } else {
                lambda *= 4;
            }
        }
        if (!improved) break;
    }
    return cost;
}

// ---- the sugar-phosphate unit ---------------------------------------------------

// Atoms of the backbone unit; C1', C4' and N (the glycosidic nitrogen) are
// the triad and stay fixed.
enum BB { P, O1P, O2P, O5, C5, C4, O4, C3, O3, C2, O2, C1, N, NBB };
const char* const bb_name[NBB] = {"P", "O1P", "O2P", "O5'", "C5'", "C4'", "O4'", "C3'", "O3'", "C2'", "O2'", "C1'", "N"};

// An atom of the unit in screw copy k (-1 the nucleotide before, +1 after).
struct Ref {
    int atom;
    int copy;
};

struct Term {
    enum Kind { Bond, Angle, Torsion } kind;
    std::vector<Ref> atoms;
    double target;  // Å or degrees
    double sigma;
    const char* label;
};

V at(const std::vector<V>& unit_atoms, Ref r) { return screw(unit_atoms[r.atom], r.copy); }

double measure(const std::vector<V>& a, const Term& t) {
    switch (t.kind) {
        case Term::Bond: return dist(at(a, t.atoms[0]), at(a, t.atoms[1]));
        case Term::Angle: return angle(at(a, t.atoms[0]), at(a, t.atoms[1]), at(a, t.atoms[2]));
        case Term::Torsion:
            return dihedral(at(a, t.atoms[0]), at(a, t.atoms[1]), at(a, t.atoms[2]), at(a, t.atoms[3]));
    }
    return 0;
}

double deviation(const std::vector<V>& a, const Term& t) {
    const double v = measure(a, t);
    return t.kind == Term::Torsion ? wrap(v - t.target) : v - t.target;
}

Term bond(int a, int b, double d, const char* l, int cb = 0) { return {Term::Bond, {{a, 0}, {b, cb}}, d, 0.005, l}; }
Term ang(Ref a, Ref b, Ref c, double v, const char* l) { return {Term::Angle, {a, b, c}, v, 1.5, l}; }
Term ang(int a, int b, int c, double v, const char* l) { return ang({a, 0}, {b, 0}, {c, 0}, v, l); }
Term tor(Ref a, Ref b, Ref c, Ref d, double v, double s, const char* l) {
    return {Term::Torsion, {a, b, c, d}, v, s, l};
}

// Standard geometry of the C3'-endo ribose phosphate and the A-RNA torsions.
std::vector<Term> backbone_terms() {
    const Ref p0{P, 0}, p1{P, 1}, o5{O5, 0}, o5n{O5, 1}, o1n{O1P, 1}, o2n{O2P, 1}, o3{O3, 0}, o3p{O3, -1};
    const Ref c5{C5, 0}, c4{C4, 0}, c3{C3, 0}, c2{C2, 0}, c1{C1, 0};
    return {
        bond(P, O1P, 1.485, "P-O1P"),
        bond(P, O2P, 1.485, "P-O2P"),
        bond(P, O5, 1.593, "P-O5'"),
        bond(O5, C5, 1.440, "O5'-C5'"),
        bond(C5, C4, 1.510, "C5'-C4'"),
        bond(C4, O4, 1.453, "C4'-O4'"),
        bond(O4, C1, 1.414, "O4'-C1'"),
        bond(C1, C2, 1.528, "C1'-C2'"),
        bond(C2, C3, 1.525, "C2'-C3'"),
        bond(C3, C4, 1.524, "C3'-C4'"),
        bond(C3, O3, 1.423, "C3'-O3'"),
        bond(C2, O2, 1.413, "C2'-O2'"),
        bond(O3, P, 1.607, "O3'-P(next)", 1),
        ang(C4, O4, C1, 109.7, "C4'-O4'-C1'"),
        ang(O4, C1, C2, 106.4, "O4'-C1'-C2'"),
        ang(C1, C2, C3, 101.5, "C1'-C2'-C3'"),
        ang(C2, C3, C4, 102.7, "C2'-C3'-C4'"),
        ang(C3, C4, O4, 105.5, "C3'-C4'-O4'"),
        ang(O4, C1, N, 108.2, "O4'-C1'-N"),
        ang(C2, C1, N, 113.4, "C2'-C1'-N"),
        ang(C1, C2, O2, 110.6, "C1'-C2'-O2'"),
        ang(C3, C2, O2, 113.3, "C3'-C2'-O2'"),
        ang(C2, C3, O3, 113.7, "C2'-C3'-O3'"),
        ang(C4, C3, O3, 110.6, "C4'-C3'-O3'"),
        ang(C3, C4, C5, 115.2, "C3'-C4'-C5'"),
        ang(O4, C4, C5, 109.4, "O4'-C4'-C5'"),
        ang(C4, C5, O5, 111.6, "C4'-C5'-O5'"),
        ang(C5, O5, P, 120.9, "C5'-O5'-P"),
        ang(O5, P, O1P, 108.1, "O5'-P-O1P"),
        ang(O5, P, O2P, 108.1, "O5'-P-O2P"),
        ang(O1P, P, O2P, 119.6, "O1P-P-O2P"),
        ang(c3, o3, p1, 119.7, "C3'-O3'-P(next)"),
        ang(o3, p1, o5n, 104.0, "O3'-P-O5'(next)"),
        ang(o3, p1, o1n, 108.1, "O3'-P-O1P(next)"),
        ang(o3, p1, o2n, 108.1, "O3'-P-O2P(next)"),
        tor(o3p, p0, o5, c5, -68, 10, "alpha"),
        tor(p0, o5, c5, c4, 178, 10, "beta"),
        tor(o5, c5, c4, c3, 54, 10, "gamma"),
        tor(c5, c4, c3, o3, 82, 10, "delta"),
        tor(c4, c3, o3, p1, -153, 10, "epsilon"),
        tor(c3, o3, p1, o5n, -71, 10, "zeta"),
        tor(c1, c2, c3, c4, 37, 5, "nu2"),
    };
}

// CIP-style handedness of a centre: R when, seen with the lowest substituent
// away, the first three turn clockwise.
char handedness(V centre, V s1, V s2, V s3) {
    return dot(cross(s1 - centre, s2 - centre), s3 - centre) < 0 ? 'R' : 'S';
}

// The two free tetrahedral directions at x bonded to a and b.
std::array<V, 2> tetra_dirs(V x, V a, V b) {
    const V ua = unit(a - x), ub = unit(b - x);
    const V bis = -1.0 * unit(ua + ub), n = unit(cross(ua, ub));
    const double h = 54.75 * DEG;
    return {{unit(std::cos(h) * bis + std::sin(h) * n), unit(std::cos(h) * bis - std::sin(h) * n)}};
}

// Direction of the hydrogen on a centre with three heavy neighbours.
V methine_dir(V x, V a, V b, V c) { return -1.0 * unit(unit(a - x) + unit(b - x) + unit(c - x)); }

// Exocyclic heavy atom on ring atom x (ring neighbours a, b) on the side that
// gives the centre handedness `want`; `order` lists the priorities 1..3 with
// -1 standing for the new atom.
V exocyclic(V x, V a, V b, double len, char want, std::array<int, 3> order, const std::vector<V>& named) {
    for (const V& d : tetra_dirs(x, a, b)) {
        const V s = x + len * d;
        V pr[3];
        for (int k = 0; k < 3; k++) pr[k] = order[k] < 0 ? s : named[order[k]];
        if (handedness(x, pr[0], pr[1], pr[2]) == want) return s;
    }
    return x;
}

// Maps points so that the triad frame of (s0, s1, s2) goes onto that of
// (t0, t1, t2).
struct FrameMap {
    V s0, t0, es[3], et[3];
    static void frame(V p0, V p1, V p2, V e[3]) {
        e[1] = unit(p2 - p0);
        e[2] = unit(cross(unit(p1 - p0), e[1]));
        e[0] = unit(cross(e[1], e[2]));
    }
    FrameMap(V a0, V a1, V a2, V b0, V b1, V b2) : s0(a0), t0(b0) {
        frame(a0, a1, a2, es);
        frame(b0, b1, b2, et);
    }
    V operator()(V p) const {
        const V d = p - s0;
        return t0 + dot(d, es[0]) * et[0] + dot(d, es[1]) * et[1] + dot(d, es[2]) * et[2];
    }
};

std::vector<V> build_backbone(const std::vector<Term>& terms) {
    // Internal-coordinate start: the ring from C4', O4', C1' with the C3'-endo
    // pseudorotation torsions (P = 18°, amplitude 38°), then the exocyclic
    // atoms on the sides of D-ribose and the chain C5'-O5'-P.
    std::vector<V> a(NBB);
    a[C4] = {0, 0, 0};
    a[O4] = {1.453, 0, 0};
    a[C1] = a[O4] + 1.414 * V{std::cos((180 - 109.7) * DEG), std::sin((180 - 109.7) * DEG), 0};
    auto nu = [](int j) { return 38.0 * std::cos((18.0 + 144.0 * (j - 2)) * DEG); };
    a[C2] = place(a[C4], a[O4], a[C1], 1.528, 106.4, nu(0));
    a[C3] = place(a[O4], a[C1], a[C2], 1.525, 101.5, nu(1));
    // Priorities: C1' O4' > N > C2' (R); C2' O2' > C1' > C3' (R);
    // C3' O3' > C4' > C2' (S); C4' O4' > C3' > C5' (R).
    a[N] = exocyclic(a[C1], a[O4], a[C2], 1.480, 'R', {O4, -1, C2}, a);
    a[O2] = exocyclic(a[C2], a[C1], a[C3], 1.413, 'R', {-1, C1, C3}, a);
    a[O3] = exocyclic(a[C3], a[C2], a[C4], 1.423, 'S', {-1, C4, C2}, a);
    a[C5] = exocyclic(a[C4], a[C3], a[O4], 1.510, 'R', {O4, C3, -1}, a);
    a[O5] = place(a[C3], a[C4], a[C5], 1.440, 111.6, 54);
    a[P] = place(a[C4], a[C5], a[O5], 1.593, 120.9, 178);
    a[O1P] = place(a[C5], a[O5], a[P], 1.485, 108.1, -68 + 120);
    a[O2P] = place(a[C5], a[O5], a[P], 1.485, 108.1, -68 - 120);

    const FrameMap fit(a[C1], a[C4], a[N], TRIAD_C1, TRIAD_C4, TRIAD_N);
    for (V& p : a) p = fit(p);
    a[C1] = TRIAD_C1;
    a[C4] = TRIAD_C4;
    a[N] = TRIAD_N;

    static const int free_atoms[] = {P, O1P, O2P, O5, C5, O4, C3, O3, C2, O2};
    std::vector<double> x;
    for (int i : free_atoms) x.insert(x.end(), {a[i].x, a[i].y, a[i].z});
    auto unpack = [&](const std::vector<double>& v) {
        std::vector<V> b = a;
        for (size_t k = 0; k < std::size(free_atoms); k++) b[free_atoms[k]] = {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
        return b;
    };
    least_squares(x, [&](const std::vector<double>& v, std::vector<double>& r) {
        const std::vector<V> b = unpack(v);
        r.clear();
        for (const Term& t : terms) r.push_back(deviation(b, t) / t.sigma);
    });
    a = unpack(x);

    // O1P is the pro-R oxygen: ranked O1P* > O2P > O3' > O5'.
    const V o3p = screw(a[O3], -1);
    if (handedness(a[P], a[O1P], a[O2P], o3p) != 'R') std::swap(a[O1P], a[O2P]);
    return a;
}

// ---- bases --------------------------------------------------------------------

struct BaseAtom {
    const char* name;
    bool hydrogen;
};

struct BaseGeom {
    char letter;
    std::vector<BaseAtom> atoms;                              // "C1'" first, then the base
    std::vector<std::tuple<int, int, double>> bonds;          // Å
    std::vector<std::tuple<int, int, int, double>> angles;    // degrees
    std::vector<std::array<double, 2>> xy;                    // planar coordinates
    int glyco_n;      // N9 or N1
    int chi_atom;     // C4 (purines) or C2 (pyrimidines)
};

// Builds the planar coordinates of a base from its bond lengths and angles.
struct BaseBuilder {
    BaseGeom g;
    std::map<std::string, int> id;

    BaseBuilder(char letter, std::vector<BaseAtom> atoms) {
        g.letter = letter;
        g.atoms = std::move(atoms);
        for (size_t i = 0; i < g.atoms.size(); i++) id[g.atoms[i].name] = static_cast<int>(i);
    }
    int operator[](const char* n) const { return id.at(n); }
    void b(const char* a, const char* c, double d) { g.bonds.emplace_back(id.at(a), id.at(c), d); }
    void a(const char* x, const char* y, const char* z, double v) {
        g.angles.emplace_back(id.at(x), id.at(y), id.at(z), v);
    }
    // Hydrogen bisecting the outer angle of a ring atom.
    void ring_h(const char* h, const char* x, const char* n1, const char* n2, double inner, double len) {
        b(x, h, len);
        a(n1, x, h, (360 - inner) / 2);
        a(n2, x, h, (360 - inner) / 2);
    }
    // Amino group: two hydrogens at 120°, h_cis on the side of `cis`.
    void amino(const char* n, const char* c, const char* h_cis, const char* h_trans) {
        b(n, h_cis, 1.01);
        b(n, h_trans, 1.01);
        a(c, n, h_cis, 120);
        a(c, n, h_trans, 120);
        a(h_cis, n, h_trans, 120);
    }
};

// Start coordinates: a regular hexagon, the imidazole fused on C4-C5, each
// substituent radially outward; then least squares on the targets.
void solve_base(BaseGeom& g, const std::vector<const char*>& six, const std::vector<const char*>& five,
                const std::map<std::string, std::string>& attached,
                const std::map<std::string, std::string>& cis_of, const BaseBuilder& bb) {
    std::vector<std::array<double, 2>> xy(g.atoms.size(), {0, 0});
    std::vector<bool> set(g.atoms.size(), false);
    for (size_t k = 0; k < six.size(); k++) {
        const double t = (90 + 60.0 * k) * DEG;
        xy[bb[six[k]]] = {1.39 * std::cos(t), 1.39 * std::sin(t)};
        set[bb[six[k]]] = true;
    }
    if (!five.empty()) {
        // five = {C4, C5, N7, C8, N9}: pentagon on the C4-C5 edge, outside the hexagon.
        const auto p4 = xy[bb[five[0]]], p5 = xy[bb[five[1]]];
        const double mx = (p4[0] + p5[0]) / 2, my = (p4[1] + p5[1]) / 2;
        const double ox = mx, oy = my;  // hexagon centre is the origin
        const double ol = std::hypot(ox, oy);
        const double ux = ox / ol, uy = oy / ol;
        const double apothem = 1.39 / (2 * std::tan(36 * DEG));
        const double cx = mx + apothem * ux, cy = my + apothem * uy;
        const double r = 1.39 / (2 * std::sin(36 * DEG));
        const double a4 = std::atan2(p4[1] - cy, p4[0] - cx), a5 = std::atan2(p5[1] - cy, p5[0] - cx);
        double step = 72 * DEG;
        if (std::sin(a4 - a5) > 0) step = -step;  // walk from C5 away from C4
        for (int k = 2; k < 5; k++) {
            const double t = a5 + (k - 1) * step;
            xy[bb[five[k]]] = {cx + r * std::cos(t), cy + r * std::sin(t)};
            set[bb[five[k]]] = true;
        }
    }
    // Each ring atom's substituents point away from the centre of its ring.
    std::vector<std::array<double, 2>> centre_of(g.atoms.size(), {0, 0});
    if (!five.empty()) {
        std::array<double, 2> c5 = {0, 0};
        for (const char* n : five) c5 = {c5[0] + xy[bb[n]][0] / 5, c5[1] + xy[bb[n]][1] / 5};
        for (size_t k = 2; k < five.size(); k++) centre_of[bb[five[k]]] = c5;
    }
    for (int pass = 0; pass < 2; pass++) {
        for (const auto& [atom, host] : attached) {
            const int i = bb[atom.c_str()], h = bb[host.c_str()];
            if (set[i] || !set[h]) continue;
            // Radial from the ring centre, or along the host's own bond for a
            // substituent of a substituent.
            auto ref = centre_of[h];
            for (const auto& [a2, h2] : attached) {
                if (a2 == host) ref = xy[bb[h2.c_str()]];
            }
            double dx = xy[h][0] - ref[0], dy = xy[h][1] - ref[1];
            const double l = std::hypot(dx, dy);
            dx /= l;
            dy /= l;
            auto it = cis_of.find(atom);
            if (it != cis_of.end()) {
                // One of two amino hydrogens: ±60° off the bond direction,
                // the cis one on the side of its reference atom.
                const auto cis_ref = xy[bb[it->second.c_str()]];
                const bool want_cis = it->first.front() == '1';
                std::array<double, 2> best{};
                double best_d = want_cis ? 1e9 : -1;
                for (double s : {60.0, -60.0}) {
                    const double c = std::cos(s * DEG), sn = std::sin(s * DEG);
                    const std::array<double, 2> p = {xy[h][0] + 1.0 * (c * dx - sn * dy),
                                                     xy[h][1] + 1.0 * (sn * dx + c * dy)};
                    const double d = std::hypot(p[0] - cis_ref[0], p[1] - cis_ref[1]);
                    if (want_cis ? d < best_d : d > best_d) best_d = d, best = p;
                }
                xy[i] = best;
            } else {
                xy[i] = {xy[h][0] + 1.3 * dx, xy[h][1] + 1.3 * dy};
            }
            set[i] = true;
        }
    }
    std::vector<double> x;
    for (const auto& p : xy) x.insert(x.end(), {p[0], p[1]});
    least_squares(x, [&](const std::vector<double>& v, std::vector<double>& r) {
        r.clear();
        auto P = [&](int i) { return V{v[2 * i], v[2 * i + 1], 0}; };
        for (const auto& [i, j, d] : g.bonds) r.push_back((dist(P(i), P(j)) - d) / 0.005);
        for (const auto& [i, j, k, t] : g.angles) r.push_back((angle(P(i), P(j), P(k)) - t) / 1.0);
    });
    g.xy.resize(g.atoms.size());
    for (size_t i = 0; i < g.atoms.size(); i++) g.xy[i] = {x[2 * i], x[2 * i + 1]};
}

BaseGeom adenine() {
    BaseBuilder b('A', {{"C1'", false}, {"N9", false}, {"C8", false}, {"N7", false}, {"C5", false}, {"C6", false},
                        {"N6", false}, {"N1", false}, {"C2", false}, {"N3", false}, {"C4", false}, {"H8", true},
                        {"1H6", true}, {"2H6", true}, {"H2", true}});
    b.b("C1'", "N9", 1.480);
    b.b("N9", "C8", 1.373); b.b("C8", "N7", 1.311); b.b("N7", "C5", 1.388); b.b("C5", "C4", 1.383);
    b.b("C4", "N9", 1.374); b.b("C5", "C6", 1.406); b.b("C6", "N1", 1.351); b.b("N1", "C2", 1.339);
    b.b("C2", "N3", 1.331); b.b("N3", "C4", 1.344); b.b("C6", "N6", 1.335);
    b.a("C4", "N9", "C8", 105.8); b.a("N9", "C8", "N7", 113.8); b.a("C8", "N7", "C5", 103.9);
    b.a("N7", "C5", "C4", 110.7); b.a("C5", "C4", "N9", 105.8);
    b.a("C6", "N1", "C2", 118.6); b.a("N1", "C2", "N3", 129.3); b.a("C2", "N3", "C4", 110.6);
    b.a("N3", "C4", "C5", 126.8); b.a("C4", "C5", "C6", 117.0); b.a("C5", "C6", "N1", 117.7);
    b.a("N3", "C4", "N9", 127.4); b.a("C6", "C5", "N7", 132.3);
    b.a("N6", "C6", "N1", 118.6); b.a("N6", "C6", "C5", 123.7);
    b.a("C1'", "N9", "C8", 127.7); b.a("C1'", "N9", "C4", 126.3);
    b.ring_h("H8", "C8", "N9", "N7", 113.8, 1.08);
    b.ring_h("H2", "C2", "N1", "N3", 129.3, 1.08);
    b.amino("N6", "C6", "1H6", "2H6");
    solve_base(b.g, {"N1", "C2", "N3", "C4", "C5", "C6"}, {"C4", "C5", "N7", "C8", "N9"},
               {{"C1'", "N9"}, {"N6", "C6"}, {"H8", "C8"}, {"H2", "C2"}, {"1H6", "N6"}, {"2H6", "N6"}},
               {{"1H6", "N1"}, {"2H6", "N1"}}, b);
    b.g.glyco_n = b["N9"];
    b.g.chi_atom = b["C4"];
    return b.g;
}

BaseGeom guanine() {
    BaseBuilder b('G', {{"C1'", false}, {"N9", false}, {"C8", false}, {"N7", false}, {"C5", false}, {"C6", false},
                        {"O6", false}, {"N1", false}, {"C2", false}, {"N2", false}, {"N3", false}, {"C4", false},
                        {"H8", true}, {"H1", true}, {"1H2", true}, {"2H2", true}});
    b.b("C1'", "N9", 1.480);
    b.b("N9", "C8", 1.374); b.b("C8", "N7", 1.305); b.b("N7", "C5", 1.389); b.b("C5", "C4", 1.379);
    b.b("C4", "N9", 1.375); b.b("C5", "C6", 1.419); b.b("C6", "N1", 1.391); b.b("N1", "C2", 1.373);
    b.b("C2", "N3", 1.323); b.b("N3", "C4", 1.350); b.b("C6", "O6", 1.237); b.b("C2", "N2", 1.341);
    b.a("C4", "N9", "C8", 106.4); b.a("N9", "C8", "N7", 113.1); b.a("C8", "N7", "C5", 104.3);
    b.a("N7", "C5", "C4", 110.8); b.a("C5", "C4", "N9", 105.4);
    b.a("C6", "N1", "C2", 125.1); b.a("N1", "C2", "N3", 123.9); b.a("C2", "N3", "C4", 111.9);
    b.a("N3", "C4", "C5", 128.6); b.a("C4", "C5", "C6", 118.8); b.a("C5", "C6", "N1", 111.5);
    b.a("N3", "C4", "N9", 126.0); b.a("C6", "C5", "N7", 130.4);
    b.a("O6", "C6", "N1", 119.9); b.a("O6", "C6", "C5", 128.6);
    b.a("N2", "C2", "N1", 116.2); b.a("N2", "C2", "N3", 119.9);
    b.a("C1'", "N9", "C8", 127.0); b.a("C1'", "N9", "C4", 126.5);
    b.ring_h("H8", "C8", "N9", "N7", 113.1, 1.08);
    b.ring_h("H1", "N1", "C6", "C2", 125.1, 1.01);
    b.amino("N2", "C2", "1H2", "2H2");
    solve_base(b.g, {"N1", "C2", "N3", "C4", "C5", "C6"}, {"C4", "C5", "N7", "C8", "N9"},
               {{"C1'", "N9"}, {"O6", "C6"}, {"N2", "C2"}, {"H8", "C8"}, {"H1", "N1"}, {"1H2", "N2"}, {"2H2", "N2"}},
               {{"1H2", "N1"}, {"2H2", "N1"}}, b);
    b.g.glyco_n = b["N9"];
    b.g.chi_atom = b["C4"];
    return b.g;
}

BaseGeom cytosine() {
    BaseBuilder b('C', {{"C1'", false}, {"N1", false}, {"C2", false}, {"O2", false}, {"N3", false}, {"C4", false},
                        {"N4", false}, {"C5", false}, {"C6", false}, {"1H4", true}, {"2H4", true}, {"H5", true},
                        {"H6", true}});
    b.b("C1'", "N1", 1.480);
    b.b("N1", "C2", 1.397); b.b("C2", "O2", 1.240); b.b("C2", "N3", 1.353); b.b("N3", "C4", 1.335);
    b.b("C4", "N4", 1.335); b.b("C4", "C5", 1.425); b.b("C5", "C6", 1.339); b.b("C6", "N1", 1.367);
    b.a("C6", "N1", "C2", 120.3); b.a("N1", "C2", "N3", 119.2); b.a("C2", "N3", "C4", 119.9);
    b.a("N3", "C4", "C5", 121.9); b.a("C4", "C5", "C6", 117.4); b.a("C5", "C6", "N1", 121.0);
    b.a("O2", "C2", "N1", 118.9); b.a("O2", "C2", "N3", 121.9);
    b.a("N4", "C4", "N3", 118.0); b.a("N4", "C4", "C5", 120.2);
    b.a("C1'", "N1", "C2", 118.8); b.a("C1'", "N1", "C6", 120.8);
    b.ring_h("H5", "C5", "C4", "C6", 117.4, 1.08);
    b.ring_h("H6", "C6", "C5", "N1", 121.0, 1.08);
    b.amino("N4", "C4", "1H4", "2H4");
    solve_base(b.g, {"N1", "C2", "N3", "C4", "C5", "C6"}, {},
               {{"C1'", "N1"}, {"O2", "C2"}, {"N4", "C4"}, {"H5", "C5"}, {"H6", "C6"}, {"1H4", "N4"}, {"2H4", "N4"}},
               {{"1H4", "N3"}, {"2H4", "N3"}}, b);
    b.g.glyco_n = b["N1"];
    b.g.chi_atom = b["C2"];
    return b.g;
}

BaseGeom uracil() {
    BaseBuilder b('U', {{"C1'", false}, {"N1", false}, {"C2", false}, {"O2", false}, {"N3", false}, {"C4", false},
                        {"O4", false}, {"C5", false}, {"C6", false}, {"H3", true}, {"H5", true}, {"H6", true}});
    b.b("C1'", "N1", 1.480);
    b.b("N1", "C2", 1.381); b.b("C2", "O2", 1.219); b.b("C2", "N3", 1.373); b.b("N3", "C4", 1.380);
    b.b("C4", "O4", 1.232); b.b("C4", "C5", 1.431); b.b("C5", "C6", 1.337); b.b("C6", "N1", 1.375);
    b.a("C6", "N1", "C2", 121.0); b.a("N1", "C2", "N3", 114.9); b.a("C2", "N3", "C4", 127.0);
    b.a("N3", "C4", "C5", 114.6); b.a("C4", "C5", "C6", 119.7); b.a("C5", "C6", "N1", 122.7);
    b.a("O2", "C2", "N1", 122.8); b.a("O2", "C2", "N3", 122.3);
    b.a("O4", "C4", "N3", 119.4); b.a("O4", "C4", "C5", 125.9);
    b.a("C1'", "N1", "C2", 117.7); b.a("C1'", "N1", "C6", 121.2);
    b.ring_h("H3", "N3", "C2", "C4", 127.0, 1.01);
    b.ring_h("H5", "C5", "C4", "C6", 119.7, 1.08);
    b.ring_h("H6", "C6", "C5", "N1", 122.7, 1.08);
    solve_base(b.g, {"N1", "C2", "N3", "C4", "C5", "C6"}, {},
               {{"C1'", "N1"}, {"O2", "C2"}, {"O4", "C4"}, {"H3", "N3"}, {"H5", "C5"}, {"H6", "C6"}}, {}, b);
    b.g.glyco_n = b["N1"];
    b.g.chi_atom = b["C2"];
    return b.g;
}

// Base atoms in 3D for rotation phi (degrees) about the C1'-N bond.
std::vector<V> place_base(const BaseGeom& g, const std::vector<V>& bb, double phi) {
    const auto n2 = g.xy[g.glyco_n], c2 = g.xy[0];
    double ux = n2[0] - c2[0], uy = n2[1] - c2[1];
    const double l = std::hypot(ux, uy);
    ux /= l;
    uy /= l;
    const double vx = -uy, vy = ux;
    const V U = unit(bb[N] - bb[C1]);
    const V w0 = bb[O4] - bb[C1];
    const V W = rotate_about(unit(w0 - dot(w0, U) * U), U, phi);
    std::vector<V> out(g.atoms.size());
    for (size_t i = 0; i < g.atoms.size(); i++) {
        const double dx = g.xy[i][0] - n2[0], dy = g.xy[i][1] - n2[1];
        out[i] = bb[N] + (dx * ux + dy * uy) * U + (dx * vx + dy * vy) * W;
    }
    return out;
}

double chi_of(const BaseGeom& g, const std::vector<V>& bb, const std::vector<V>& base) {
    return dihedral(bb[O4], bb[C1], base[g.glyco_n], base[g.chi_atom]);
}

int index_of(const BaseGeom& g, const char* n) {
    for (size_t i = 0; i < g.atoms.size(); i++) {
        if (std::string(g.atoms[i].name) == n) return static_cast<int>(i);
    }
    std::fprintf(stderr, "no atom %s in base %c\n", n, g.letter);
    std::exit(1);
}

// Hydrogen-bond targets of a Watson-Crick pair (purine atom, pyrimidine atom, Å).
struct HBond {
    const char* pur;
    const char* pyr;
    double d;
};

// Rotations of the purine and the pyrimidine about their glycosidic bonds
// that make the Watson-Crick pair, the pyrimidine being the partner (dyad).
std::array<double, 2> pair_rotations(const BaseGeom& pur, const BaseGeom& pyr, const std::vector<V>& bb,
                                     const std::vector<HBond>& hb) {
    // Start from chi = -160 for both.
    auto phi_for = [&](const BaseGeom& g) {
        double best = 0, bd = 1e9;
        for (double p = 0; p < 360; p += 1) {
            const double d = std::fabs(wrap(chi_of(g, bb, place_base(g, bb, p)) + 160));
            if (d < bd) bd = d, best = p;
        }
        return best;
    };
    std::vector<double> x = {phi_for(pur), phi_for(pyr)};
    const V sugar_h2 = bb[C2] + 1.09 * methine_dir(bb[C2], bb[C1], bb[C3], bb[O2]);
    least_squares(x, [&](const std::vector<double>& v, std::vector<double>& r) {
        r.clear();
        const auto a = place_base(pur, bb, v[0]);
        auto b = place_base(pyr, bb, v[1]);
        for (V& p : b) p = dyad(p);
        for (const HBond& h : hb) {
            const bool hyd = h.d < 2.5;
            r.push_back((dist(a[index_of(pur, h.pur)], b[index_of(pyr, h.pyr)]) - h.d) / (hyd ? 0.1 : 0.05));
        }
        r.push_back(wrap(chi_of(pur, bb, a) + 158) / 15);
        const auto b0 = place_base(pyr, bb, v[1]);
        r.push_back(wrap(chi_of(pyr, bb, b0) + 158) / 15);
        // The H8/H6 of a base stays clear of the H2' of the nucleotide
        // before it in the strand.
        r.push_back(std::max(0.0, 2.0 - dist(sugar_h2, screw(a[index_of(pur, "H8")], 1))) / 0.05);
        r.push_back(std::max(0.0, 2.0 - dist(sugar_h2, screw(b0[index_of(pyr, "H6")], 1))) / 0.05);
        // Across the strands, the purines of a pyrimidine-purine step meet in
        // the major groove: keep their heavy atoms apart.
        double close = 9;
        for (size_t i = 1; i < a.size(); i++) {
            if (pur.atoms[i].hydrogen) continue;
            for (size_t j = 1; j < a.size(); j++) {
                if (!pur.atoms[j].hydrogen) close = std::min(close, dist(a[i], screw(dyad(a[j]), -1)));
            }
        }
        r.push_back(std::max(0.0, 2.9 - close) / 0.05);
    });
    return {x[0], x[1]};
}

// ---- nucleotides ------------------------------------------------------------------

struct Atom {
    std::string name;
    V pos;
    bool hydrogen;
};

struct Nucleotide {
    char letter;
    std::vector<Atom> atoms;  // the inner form, in output order
    V o5_h, o3_h;             // the 5'-end O5' hydrogen and the 3'-end O3' hydrogen
};

const Atom* find(const std::vector<Atom>& atoms, const std::string& n) {
    for (const Atom& a : atoms) {
        if (a.name == n) return &a;
    }
    return nullptr;
}

// Hydroxyl hydrogen on o (bonded to c, with b bonded to c), turned to keep
// farthest from every atom of `env`.
V hydroxyl(V b, V c, V o, double ang_c_o_h, const std::vector<V>& env) {
    V best{};
    double best_min = -1;
    for (double t = -180; t < 180; t += 5) {
        const V h = place(b, c, o, 0.96, ang_c_o_h, t);
        double m = 1e9;
        for (const V& e : env) {
            if (dist(e, o) < 1e-6 || dist(e, c) < 1e-6) continue;
            m = std::min(m, dist(e, h));
        }
        if (m > best_min) best_min = m, best = h;
    }
    return best;
}

Nucleotide make_nucleotide(const BaseGeom& g, const std::vector<V>& bb, double phi) {
    Nucleotide n;
    n.letter = g.letter;
    const std::vector<V> base = place_base(g, bb, phi);
    auto add = [&](const char* name, V p, bool h) { n.atoms.push_back({name, p, h}); };
    add("P", bb[P], false);
    add("O1P", bb[O1P], false);
    add("O2P", bb[O2P], false);
    add("O5'", bb[O5], false);
    add("O3'", bb[O3], false);
    add("C5'", bb[C5], false);
    add("C4'", bb[C4], false);
    add("O4'", bb[O4], false);
    add("C3'", bb[C3], false);
    add("C2'", bb[C2], false);
    add("O2'", bb[O2], false);
    add("C1'", bb[C1], false);
    for (size_t i = 1; i < g.atoms.size(); i++) {
        if (!g.atoms[i].hydrogen) add(g.atoms[i].name, base[i], false);
    }
    // Methylene hydrogens of C5': 1H5' pro-S, 2H5' pro-R (ranked O5' > C4' > H* > H).
    const auto d5 = tetra_dirs(bb[C5], bb[C4], bb[O5]);
    V h5a = bb[C5] + 1.09 * d5[0], h5b = bb[C5] + 1.09 * d5[1];
    if (handedness(bb[C5], bb[O5], bb[C4], h5a) != 'S') std::swap(h5a, h5b);
    add("1H5'", h5a, true);
    add("2H5'", h5b, true);
    add("H4'", bb[C4] + 1.09 * methine_dir(bb[C4], bb[C3], bb[C5], bb[O4]), true);
    add("H3'", bb[C3] + 1.09 * methine_dir(bb[C3], bb[C2], bb[C4], bb[O3]), true);
    add("H2'", bb[C2] + 1.09 * methine_dir(bb[C2], bb[C1], bb[C3], bb[O2]), true);
    add("HO2'", V{}, true);
    add("H1'", bb[C1] + 1.09 * methine_dir(bb[C1], bb[C2], bb[O4], bb[N]), true);
    for (size_t i = 1; i < g.atoms.size(); i++) {
        if (g.atoms[i].hydrogen) add(g.atoms[i].name, base[i], true);
    }

    // Hydroxyl hydrogens, away from the neighbours in the strand.
    std::vector<V> env;
    for (int k = -1; k <= 1; k++) {
        for (const Atom& a : n.atoms) {
            if (a.name != "HO2'") env.push_back(screw(a.pos, k));
        }
    }
    for (Atom& a : n.atoms) {
        if (a.name == "HO2'") a.pos = hydroxyl(bb[C1], bb[C2], bb[O2], 107.0, env);
    }
    std::vector<V> env5, env3;
    for (const Atom& a : n.atoms) {
        const bool phosphate = a.name == "P" || a.name == "O1P" || a.name == "O2P";
        if (!phosphate) env5.push_back(a.pos);
        env5.push_back(screw(a.pos, 1));
        env3.push_back(a.pos);
        env3.push_back(screw(a.pos, -1));
    }
    n.o5_h = hydroxyl(bb[C4], bb[C5], bb[O5], 108.5, env5);
    n.o3_h = hydroxyl(bb[C4], bb[C3], bb[O3], 109.0, env3);
    return n;
}

// The atoms of residue form 0 (5' end), 1 (inner) or 2 (3' end), in file order.
std::vector<Atom> form_atoms(const Nucleotide& n, int form) {
    std::vector<Atom> out;
    if (form == 0) {
        // O3' at index 4 like the inner form: O5' C5' C4' C3' O3' ...
        for (const char* name : {"O5'", "C5'", "C4'", "C3'", "O3'", "O4'", "C2'", "O2'", "C1'"}) {
            out.push_back(*find(n.atoms, name));
        }
        for (const Atom& a : n.atoms) {
            const bool done = find(out, a.name) != nullptr;
            const bool phosphate = a.name == "P" || a.name == "O1P" || a.name == "O2P";
            if (!done && !phosphate && !a.hydrogen) out.push_back(a);
        }
        out.push_back({"H5'", n.o5_h, true});
        for (const Atom& a : n.atoms) {
            if (a.hydrogen) out.push_back(a);
        }
        return out;
    }
    out = n.atoms;
    if (form == 2) out.push_back({"HO3'", n.o3_h, true});
    return out;
}

// ---- checks ---------------------------------------------------------------------

int failures = 0;

void check(bool ok, const char* fmt, double v) {
    if (!ok) {
        std::fprintf(stderr, "CHECK FAILED: ");
        std::fprintf(stderr, fmt, v);
        std::fprintf(stderr, "\n");
        failures++;
    }
}

// Bonds of one nucleotide by name (heavy atoms), for the clash check.
bool bonded_names(const std::string& a, const std::string& b,
                  const std::vector<std::pair<std::string, std::string>>& bonds) {
    for (const auto& [x, y] : bonds) {
        if ((x == a && y == b) || (x == b && y == a)) return true;
    }
    return false;
}

// A 10-pair duplex from the inner forms: strand 1 by the screw, strand 2 its
// Watson-Crick partners turned about x; checks links, pairs and contacts.
void check_duplex(const std::map<char, Nucleotide>& nucs, const std::string& seq) {
    const int len = static_cast<int>(seq.size());
    const std::map<char, char> partner = {{'A', 'U'}, {'U', 'A'}, {'G', 'C'}, {'C', 'G'}};
    struct Res {
        int strand, index;
        std::vector<Atom> atoms;
    };
    std::vector<Res> res;
    for (int s = 0; s < 2; s++) {
        for (int j = 0; j < len; j++) {
            const char c = s == 0 ? seq[j] : partner.at(seq[j]);
            Res r{s, j, nucs.at(c).atoms};
            for (Atom& a : r.atoms) a.pos = s == 0 ? screw(a.pos, j) : screw(dyad(a.pos), j);
            res.push_back(r);
        }
    }
    auto pos = [&](int s, int j, const char* n) { return find(res[s * len + j].atoms, n)->pos; };
    double lmin = 9, lmax = 0;
    for (int j = 0; j + 1 < len; j++) {
        const double d1 = dist(pos(0, j, "O3'"), pos(0, j + 1, "P"));
        const double d2 = dist(pos(1, j + 1, "O3'"), pos(1, j, "P"));
        lmin = std::min({lmin, d1, d2});
        lmax = std::max({lmax, d1, d2});
    }
    std::fprintf(stderr, "duplex O3'-P links %.3f .. %.3f\n", lmin, lmax);
    check(lmin >= 1.55 && lmax <= 1.65, "O3'-P link %.3f", lmin < 1.55 ? lmin : lmax);
    for (int j = 0; j < len; j++) {
        const char c = seq[j];
        std::vector<std::pair<const char*, const char*>> hb;
        if (c == 'A') hb = {{"N6", "O4"}, {"N1", "N3"}};
        if (c == 'U') hb = {{"O4", "N6"}, {"N3", "N1"}};
        if (c == 'G') hb = {{"O6", "N4"}, {"N1", "N3"}, {"N2", "O2"}};
        if (c == 'C') hb = {{"N4", "O6"}, {"N3", "N1"}, {"O2", "N2"}};
        for (const auto& [a, b] : hb) {
            const double d = dist(pos(0, j, a), pos(1, j, b));
            if (j < 2) std::fprintf(stderr, "pair %c%d %s-%s %.3f\n", c, j + 1, a, b, d);
            check(d >= 2.6 && d <= 3.4, "Watson-Crick distance %.3f", d);
        }
    }
    const std::vector<std::pair<std::string, std::string>> link = {{"O3'", "P"}};
    double closest = 99, closest_h = 99;
    std::string what, what_h;
    for (size_t a = 0; a < res.size(); a++) {
        for (size_t b = a + 1; b < res.size(); b++) {
            const bool neighbours = res[a].strand == res[b].strand && std::abs(res[a].index - res[b].index) == 1;
            for (const Atom& x : res[a].atoms) {
                for (const Atom& y : res[b].atoms) {
                    if (x.hydrogen || y.hydrogen) {
                        const double d = dist(x.pos, y.pos);
                        if (d < closest_h) {
                            closest_h = d;
                            what_h = x.name + "/" + y.name;
                        }
                        continue;
                    }
                    if (neighbours && bonded_names(x.name, y.name, link)) continue;
                    // Atoms two bonds apart across the link (O3' and the next
                    // O5', O1P, O2P; C3' and the next P) are angle partners.
                    if (neighbours && ((x.name == "O3'" && (y.name == "O5'" || y.name == "O1P" || y.name == "O2P")) ||
                                       (y.name == "O3'" && (x.name == "O5'" || x.name == "O1P" || x.name == "O2P")) ||
                                       (x.name == "C3'" && y.name == "P") || (y.name == "C3'" && x.name == "P"))) {
                        continue;
                    }
                    const double d = dist(x.pos, y.pos);
                    if (d < closest) {
                        closest = d;
                        what = x.name + std::to_string(res[a].strand) + ":" + std::to_string(res[a].index) + "/" +
                               y.name + std::to_string(res[b].strand) + ":" + std::to_string(res[b].index);
                    }
                }
            }
        }
    }
    std::fprintf(stderr, "closest non-bonded heavy atoms of two residues: %.3f (%s)\n", closest, what.c_str());
    std::fprintf(stderr, "closest contact with a hydrogen: %.3f (%s)\n", closest_h, what_h.c_str());
    check(closest >= 2.5, "closest contact %.3f", closest);
    check(closest_h >= 1.7, "closest hydrogen contact %.3f", closest_h);
}

// ---- output ------------------------------------------------------------------------

std::string pdb_name(const std::string& n) {
    // Four-character name field: a name starting with a letter starts in the
    // second column unless it fills all four.
    if (n.size() < 4 && !(n[0] >= '0' && n[0] <= '9')) return " " + n;
    return n;
}

bool write_text(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string amber_name(const std::string& n) {
    if (n == "H5'") return "H5T";
    if (n == "HO2'") return "2HO'";
    if (n == "H2'") return "1H2'";
    if (n == "HO3'") return "H3T";
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_residue_data <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    mkdir(out.c_str(), 0755);

    // Conventions of the helpers, checked once.
    const V ta = place({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1.0, 90.0, 40.0);
    if (std::fabs(dihedral({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, ta) - 40.0) > 1e-9 ||
        std::fabs(dihedral({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {std::cos(0.5), std::sin(0.5), 1}) - 0.5 / DEG) > 1e-9) {
        std::fprintf(stderr, "torsion convention check failed\n");
        return 1;
    }

    const std::vector<Term> terms = backbone_terms();
    const std::vector<V> bb = build_backbone(terms);
    std::fprintf(stderr, "backbone:\n");
    for (const Term& t : terms) {
        const double dv = deviation(bb, t);
        std::fprintf(stderr, "  %-18s %9.3f  (target %8.3f)\n", t.label, measure(bb, t), t.target);
        if (t.kind == Term::Bond) check(std::fabs(dv) < 0.02, "bond deviation %.3f", dv);
        if (t.kind == Term::Angle) check(std::fabs(dv) < 3.0, "angle deviation %.2f", dv);
        if (t.kind == Term::Torsion) check(std::fabs(dv) < 25.0, "torsion deviation %.1f", dv);
    }
    // D-ribose: C1' R, C2' R, C3' S, C4' R.
    const V h1 = bb[C1] + methine_dir(bb[C1], bb[C2], bb[O4], bb[N]);
    (void)h1;
    check(handedness(bb[C1], bb[O4], bb[N], bb[C2]) == 'R', "C1' handedness %g", 0);
    check(handedness(bb[C2], bb[O2], bb[C1], bb[C3]) == 'R', "C2' handedness %g", 0);
    check(handedness(bb[C3], bb[O3], bb[C4], bb[C2]) == 'S', "C3' handedness %g", 0);
    check(handedness(bb[C4], bb[O4], bb[C3], bb[C5]) == 'R', "C4' handedness %g", 0);

    const BaseGeom ga = adenine(), gg = guanine(), gc = cytosine(), gu = uracil();
    for (const BaseGeom* g : {&ga, &gg, &gc, &gu}) {
        double worst_b = 0, worst_a = 0;
        for (const auto& [i, j, d] : g->bonds) {
            const V a{g->xy[i][0], g->xy[i][1], 0}, b{g->xy[j][0], g->xy[j][1], 0};
            worst_b = std::max(worst_b, std::fabs(dist(a, b) - d));
        }
        for (const auto& [i, j, k, t] : g->angles) {
            const V a{g->xy[i][0], g->xy[i][1], 0}, b{g->xy[j][0], g->xy[j][1], 0}, c{g->xy[k][0], g->xy[k][1], 0};
            worst_a = std::max(worst_a, std::fabs(angle(a, b, c) - t));
        }
        std::fprintf(stderr, "base %c: worst bond deviation %.4f, angle %.2f\n", g->letter, worst_b, worst_a);
        check(worst_b < 0.02 && worst_a < 2.0, "base geometry %g", 0);
    }

    const auto au = pair_rotations(ga, gu, bb, {{"N6", "O4", 2.95}, {"N1", "N3", 2.82}, {"1H6", "O4", 1.94},
                                                 {"N1", "H3", 1.81}});
    const auto gcr = pair_rotations(gg, gc, bb, {{"O6", "N4", 2.91}, {"N1", "N3", 2.90}, {"N2", "O2", 2.86},
                                                  {"O6", "1H4", 1.90}, {"H1", "N3", 1.89}, {"1H2", "O2", 1.85}});
    std::map<char, Nucleotide> nucs;
    nucs['A'] = make_nucleotide(ga, bb, au[0]);
    nucs['U'] = make_nucleotide(gu, bb, au[1]);
    nucs['G'] = make_nucleotide(gg, bb, gcr[0]);
    nucs['C'] = make_nucleotide(gc, bb, gcr[1]);
    for (const BaseGeom* g : {&ga, &gu, &gg, &gc}) {
        const double phi = g == &ga ? au[0] : g == &gu ? au[1] : g == &gg ? gcr[0] : gcr[1];
        const double chi = chi_of(*g, bb, place_base(*g, bb, phi));
        std::fprintf(stderr, "chi %c %.1f\n", g->letter, chi);
        check(chi < -140 && chi > -180, "chi %.1f", chi);
    }
    check_duplex(nucs, "GACUAGCUUC");
    check_duplex(nucs, "AACAGAUCCGCUGGUUA");  // every dinucleotide step

    // Trinucleotide files and residue templates.
    const char* const form_suffix[3] = {"5", "", "3"};
    bool ok = true;
    for (char c : {'A', 'C', 'G', 'U'}) {
        const Nucleotide& n = nucs[c];
        std::string pdb;
        int serial = 1;
        for (int form = 0; form < 3; form++) {
            const std::vector<Atom> atoms = form_atoms(n, form);
            std::string biosym, amber;
            int k = 1;
            for (const Atom& a : atoms) {
                const V p = screw(a.pos, form);
                char line[128];
                std::snprintf(line, sizeof line, "ATOM  %5d %-4s %3c  %4d    %8.3f%8.3f%8.3f\n", serial++,
                              pdb_name(a.name).c_str(), c, form + 1, p.x, p.y, p.z);
                pdb += line;
                const std::string label = std::string(1, c) + form_suffix[form];
                std::snprintf(line, sizeof line, "%4d  %-5s %s\n", k, a.name.c_str(), label.c_str());
                biosym += line;
                std::snprintf(line, sizeof line, "%4d  %-5s %s\n", k, amber_name(a.name).c_str(), label.c_str());
                amber += line;
                k++;
            }
            const std::string stem = out + "/" + c + form_suffix[form];
            ok = write_text(stem + "_biosym", biosym) && ok;
            ok = write_text(stem + "_amber", amber) && ok;
        }
        pdb += "TER\n";
        ok = write_text(out + "/" + c + "_nuc.pdb", pdb) && ok;
    }
    if (!ok) return 1;
    std::fprintf(stderr, failures ? "%d checks failed\n" : "all checks passed\n", failures);
    return failures ? 1 : 0;
}
