// Backbone closure by rigid-body constraint projection.
#include "modelling/backbone_closure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "modelling/frame_access.h"
#include "modelling/nucleotides.h"
#include "modelling/point_grid.h"
#include "modelling/rigid_bodies.h"
#include "modelling/union_find.h"

using namespace modelling_detail;

namespace {

constexpr double BOND = 1.6;          // O3'-P (Å)
constexpr double SPAN_SHARE = 0.9;    // of a short loop's strand_end_to_end
constexpr int SPAN_LOOP = 12;         // loops of at most this many nucleotides are held
constexpr double LINK_JOINS = 2.0;    // a link this short joins two paired nucleotides into one body
constexpr double LINK_TOL = 0.05;     // a link within this of BOND is closed
constexpr double CONTACT = 3.0;       // least distance of heavy atoms of two bodies
constexpr double CONTACT_NEXT = 2.2;  // ... of chain neighbours (their link aside)
constexpr double CONTACT_TOL = 0.05;
constexpr double CLASH = 1.5;         // stems whose atoms come this close are not one body
constexpr double SKIN = 1.5;          // contacts are listed this much beyond their least distance
constexpr int MAX_PASSES = 400;
// The links are closed first with atoms free to pass through each other
// (a loop folded onto its stem cannot otherwise turn out of it); then the
// least distance of contacts grows to its full value.
constexpr int LINKS_ONLY = 50;
constexpr double CONTACT_RAMP = 100;
constexpr int STALL_PASSES = 60;
constexpr int FINAL_PASSES = 40;
constexpr int PARTING_PASSES = 200;  // where links cannot all close, with the open ones set aside
constexpr double OPEN_LINK = 0.4;    // a link this far from BOND is open
constexpr double NO_CAP = 1e9;
constexpr double CLOSE = 2.2;        // heavy atoms of two bodies this close are in contact
constexpr double OVERLAP = 1.0;      // ... this close overlap
constexpr double PARTED = 1.2;        // overlapping atoms are parted this far at the end
constexpr double CLEAR = 1.05;        // ... and a body wedged among others shifted this clear
constexpr size_t SMALL_BODY = 48;     // atoms of a body compared one by one, without a grid
constexpr double NARROW = 15;         // bodies of at most this radius are found by their centres' x (Å)
// Least distance of a hydrogen from an atom of another body: hydrogens are
// rebuilt from their heavy atoms, and two that coincide would start a
// minimisation at an enormous energy.
constexpr double CONTACT_H = 1.2;
// A link that passes this close to a heavy atom of a third nucleotide
// threads it: the first passes, with atoms free to pass through each other,
// can draw a strand between two stacked bases, and no later pass pulls it
// out. The loop is then swung about the axis of its two anchors (which
// keeps every link's length) in SWING_STEPS steps, and the SWINGS_TRIED
// best places are met again with the rest held still.
constexpr double THREAD_GAP = 1.5;
constexpr int SWING_STEPS = 24;
constexpr int SWINGS_TRIED = 6;
constexpr int SWING_PASSES = 40;  // with full contacts, then as many with contacts of CLOSE, then of PARTED

bool is_heavy(const char* name) {
    const char* c = name;
    while (*c >= '0' && *c <= '9') c++;
    return *c != '\0' && *c != 'H';
}

// The atom of a role of nucleotide i when the record holds it, else -1.
int role_atom(const nuc_rec& n, int role) {
    const int a = n.role[role];
    if (a < 0 || a >= n.atom_count || a >= MAX_NUC_ATOMS) return -1;
    return std::strncmp(n.atoms[a].name, role_name[role], sizeof n.atoms[a].name) == 0 ? a : -1;
}

struct atom_ref {
    int nuc;
    int body;
    vec3 p0;   // position at the start
    bool heavy;
};

// A distance to keep between two atoms: a link's (equal to BOND) or a
// contact's (at least its least distance).
struct constraint {
    int a, b;
    double target;  // (Å)
};

// What a pass reads of every constraint, kept apart from the rest so that a
// pass over constraints that need nothing reads little memory. A constraint
// found met with some slack stays met until its two atoms have moved that
// far between them (and, for a contact, its least distance has grown that
// much): until then it is not looked at. Two bounds on the atoms' moves
// are kept: their bodies' travel summed over all moves, and, for contacts,
// how far the bodies are now from where they were when the contact was
// listed (a body that is pushed to and fro travels far but stays near).
struct watch {
    int body_a, body_b;  // the bodies of a and b
    float grows;         // growth of the least distance per unit of the contacts' scale (Å)
    double budget = -1;  // met while the bodies' travel stays below this; -1 = look
    double near = -1;    // met while the bodies' distance from their listed places stays below this
};

struct constraint_list {
    bool at_least;  // contacts; else links
    std::vector<watch> state;
    std::vector<constraint> spec;

    explicit constraint_list(bool contacts) : at_least(contacts) {}
    size_t size() const { return spec.size(); }
    void add(const constraint& c, int body_a, int body_b) {
        spec.push_back(c);
        state.push_back({body_a, body_b, at_least ? float(c.target * (1 + 1e-6)) : 0.0f});
    }
    // Removes, in order, the constraints that `drop` (state, constraint) picks.
    template <class Drop>
    void drop_if(Drop drop) {
        size_t kept = 0;
        for (size_t k = 0; k < spec.size(); k++) {
            if (drop(state[k], spec[k])) continue;
            if (kept != k) {
                state[kept] = state[k];
                spec[kept] = spec[k];
            }
            kept++;
        }
        state.resize(kept);
        spec.resize(kept);
    }
};

struct closure {
    frame_t* f;
    std::vector<atom_ref> atoms;          // atoms of nucleotides 1..len
    std::vector<vec3> rel;                // per atom, p0 less its body's start centre
    std::vector<int> o3_of, p_of, c1_of;  // per nucleotide, -1 = none
    std::vector<int> body_of;             // per nucleotide
    std::vector<int> partner;             // per nucleotide, 0 = unpaired
    std::vector<rigid_body> bodies;
    // Each body's atoms, with their start positions in a grid when there
    // are many (else in a list): a body is rigid, so a point is compared
    // with a body's atoms in the body's start frame.
    struct atom_set {
        std::vector<int> index;
        std::vector<double> x0, y0, z0;  // their start positions, axis by axis
        std::vector<char> heavy;
        point_grid grid;
    };
    std::vector<atom_set> body_atoms;
    std::vector<double> radius;           // of each body's atoms about its centre
    // Per body, a bound on how far any of its atoms has moved, summed over
    // all its moves, and on how far any is from its place when the body's
    // contacts were last listed (Å).
    std::vector<double> travel, away;
    // How far the contacts' scale has grown in all, and the scale of the
    // last pass.
    double growth = 0, last_scale = 0;
    constraint_list links{false}, contacts{true};
    // Each short loop between two bodies: the O3' before it and the P after
    // it at most a share of what its nucleotides and links reach end to end
    // (rigid nucleotides close a loop by straightening its links, which a
    // refined strand cannot); kept while the links and contacts are first
    // met, not counted in their errors.
    std::vector<constraint> spans;
    bool use_spans = false;
    std::vector<constraint> open_links;  // links set aside
    // Each body's transform when its contacts were last listed.
    std::vector<quat> turn_listed;
    std::vector<vec3> shift_listed;
    std::vector<char> listed;
    // Scratch of relist.
    std::vector<double> centre_now;
    std::vector<int> by_x, wide, near_bodies;

    explicit closure(frame_t* frame) : f(frame) {}

    void add_constraint(constraint_list* to, int a, int b, double target) const {
        to->add({a, b, target}, atoms[size_t(a)].body, atoms[size_t(b)].body);
    }

    vec3 now(int a) const { return body_point_rel(bodies[size_t(atoms[size_t(a)].body)], rel[size_t(a)]); }

    void collect_atoms() {
        const int n = f->len;
        o3_of.assign(size_t(n) + 2, -1);
        p_of.assign(size_t(n) + 2, -1);
        c1_of.assign(size_t(n) + 2, -1);
        size_t count = 0;
        for (int i = 1; i <= n; i++)
            count += size_t(std::min(std::max(f->nucs[size_t(i)].atom_count, 0), MAX_NUC_ATOMS));
        atoms.reserve(count);
        for (int i = 1; i <= n; i++) {
            const nuc_rec& nuc = f->nucs[size_t(i)];
            const int o3 = role_atom(nuc, ROLE_O3), p = role_atom(nuc, ROLE_P), c1 = role_atom(nuc, ROLE_C1);
            for (int a = 0; a < nuc.atom_count && a < MAX_NUC_ATOMS; a++) {
                const bool heavy = is_heavy(nuc.atoms[a].name);
                if (heavy && a == o3) o3_of[size_t(i)] = int(atoms.size());
                if (heavy && a == p) p_of[size_t(i)] = int(atoms.size());
                if (heavy && a == c1) c1_of[size_t(i)] = int(atoms.size());
                atoms.push_back({i, -1, to_vec(nuc.atoms[a].pos), heavy});
            }
        }
    }

    double link_length(int i) const {
        const int a = o3_of[size_t(i)], b = p_of[size_t(i) + 1];
        return a < 0 || b < 0 ? 0.0 : norm(atoms[size_t(a)].p0 - atoms[size_t(b)].p0);
    }

    // True when a heavy atom of the body of nucleotide i lies within CLASH
    // of one of the body of i + 1 (the atoms `close` lists), their link aside.
    bool clashes_across(union_find& uf, const std::vector<std::pair<int, int>>& close, int i) {
        const int ra = uf.root(i), rb = uf.root(i + 1);
        for (const auto& c : close) {
            const int x = uf.root(atoms[size_t(c.first)].nuc), y = uf.root(atoms[size_t(c.second)].nuc);
            if ((x == ra && y == rb) || (x == rb && y == ra)) return true;
        }
        return false;
    }

    void form_bodies() {
        const int n = f->len;
        union_find uf(n + 2);
        partner = pair_partners(f);
        for (int i = 1; i <= n; i++)
            if (partner[size_t(i)] > i) uf.join(i, partner[size_t(i)]);
        // Stacked pairs of a stem are one body; stems joined by a closed link
        // too, unless their atoms overlap (a join built into its neighbour
        // stem is then closed by moving the stems apart).
        std::vector<int> joins;
        for (int i = 1; i < n; i++) {
            if (!partner[size_t(i)] || !partner[size_t(i) + 1] || link_length(i) <= 0 || link_length(i) > LINK_JOINS)
                continue;
            if (partner[size_t(i) + 1] == partner[size_t(i)] - 1)
                uf.join(i, i + 1);
            else
                joins.push_back(i);
        }
        if (!joins.empty()) {
            // The heavy atoms of paired nucleotides.
            std::vector<int> which;
            std::vector<vec3> p0;
            for (size_t a = 0; a < atoms.size(); a++) {
                if (!atoms[a].heavy || partner[size_t(atoms[a].nuc)] == 0) continue;
                which.push_back(int(a));
                p0.push_back(atoms[a].p0);
            }
            point_grid grid;
            grid.build(p0, CLASH);
            std::vector<std::pair<int, int>> close;
            grid.visit_close_pairs([&](int i, int j, double) {
                const int a = which[size_t(i)], b = which[size_t(j)];
                const int x = atoms[size_t(a)].nuc, y = atoms[size_t(b)].nuc;
                if (x == y) return;
                const int lo = std::min(x, y);
                const bool link = std::abs(x - y) == 1 && ((a == o3_of[size_t(lo)] && b == p_of[size_t(lo) + 1]) ||
                                                           (b == o3_of[size_t(lo)] && a == p_of[size_t(lo) + 1]));
                if (!link) close.push_back({a, b});
            });
            for (int i : joins)
                if (!clashes_across(uf, close, i)) uf.join(i, i + 1);
        }
        std::vector<int> index(size_t(n) + 2, -1);
        body_of.assign(size_t(n) + 2, -1);
        int nb = 0;
        for (int i = 1; i <= n; i++) {
            const int r = uf.root(i);
            if (index[size_t(r)] < 0) index[size_t(r)] = nb++;
            body_of[size_t(i)] = index[size_t(r)];
        }
        std::vector<int> count(size_t(nb), 0);
        for (int i = 1; i <= n; i++) count[size_t(body_of[size_t(i)])]++;
        body_atoms.assign(size_t(nb), {});
        for (size_t a = 0; a < atoms.size(); a++) {
            atoms[a].body = body_of[size_t(atoms[a].nuc)];
            body_atoms[size_t(atoms[a].body)].index.push_back(int(a));
        }
        const int largest = int(std::max_element(count.begin(), count.end()) - count.begin());
        bodies.resize(size_t(nb));
        radius.assign(size_t(nb), 0.0);
        rel.resize(atoms.size());
        std::vector<vec3> heavy, all;
        for (int b = 0; b < nb; b++) {
            heavy.clear();
            all.clear();
            atom_set& set = body_atoms[size_t(b)];
            for (int a : set.index) {
                all.push_back(atoms[size_t(a)].p0);
                set.heavy.push_back(atoms[size_t(a)].heavy);
                if (atoms[size_t(a)].heavy) heavy.push_back(atoms[size_t(a)].p0);
            }
            rigid_body& r = bodies[size_t(b)];
            r = make_body(heavy.data(), int(heavy.size()), b == largest ? 0.0 : double(count[size_t(b)]));
            for (int a : set.index) rel[size_t(a)] = atoms[size_t(a)].p0 - r.centre0;
            for (const vec3& q : all) radius[size_t(b)] = std::max(radius[size_t(b)], norm(q - r.centre0));
            if (all.size() > SMALL_BODY) {
                set.grid.build(all, CONTACT + SKIN);
                continue;
            }
            for (const vec3& q : all) {
                set.x0.push_back(q[0]);
                set.y0.push_back(q[1]);
                set.z0.push_back(q[2]);
            }
        }
        travel.assign(size_t(nb), 0.0);
        away.assign(size_t(nb), 0.0);
        turn_listed.assign(size_t(nb), quat{1, 0, 0, 0});
        shift_listed.assign(size_t(nb), vec3{});
        listed.assign(size_t(nb), 0);
        for (int i = 1; i < n; i++) {
            const int a = o3_of[size_t(i)], b = p_of[size_t(i) + 1];
            if (a >= 0 && b >= 0 && body_of[size_t(i)] != body_of[size_t(i) + 1]) add_constraint(&links, a, b, BOND);
        }
        for (int i = 1; i < n; i++) {
            if (!partner[size_t(i)]) continue;
            int j = i + 1;
            while (j <= n && !partner[size_t(j)]) j++;
            const int free = j - i - 1;
            if (j > n || free < 1 || free > SPAN_LOOP || body_of[size_t(i)] == body_of[size_t(j)]) continue;
            const int a = o3_of[size_t(i)], b = p_of[size_t(j)];
            if (a < 0 || b < 0) continue;
            spans.push_back({a, b, SPAN_SHARE * strand_end_to_end(free)});
        }
    }

    // Turns each nucleotide that is a body of its own, about its place,
    // so that its phosphate faces the O3' before it and its O3' the
    // phosphate after it: the links of a loop then start nearly closed,
    // whatever way the flat drawing left its bases.
    void face_neighbours() {
        const int n = f->len;
        for (int sweep = 0; sweep < 3; sweep++) {
            for (int k = 1; k <= n; k++) {
                const int i = sweep % 2 == 0 ? k : n + 1 - k;
                rigid_body& b = bodies[size_t(body_of[size_t(i)])];
                if (body_atoms[size_t(body_of[size_t(i)])].index.empty() || b.inv_mass < 1.0 || c1_of[size_t(i)] < 0) continue;
                vec3 from[3], to[3];
                const double w[3] = {1, 1, 1};
                int m = 0;
                from[m] = atoms[size_t(c1_of[size_t(i)])].p0;
                to[m++] = now(c1_of[size_t(i)]);
                if (p_of[size_t(i)] >= 0 && i > 1 && o3_of[size_t(i) - 1] >= 0) {
                    from[m] = atoms[size_t(p_of[size_t(i)])].p0;
                    to[m++] = now(o3_of[size_t(i) - 1]);
                }
                if (o3_of[size_t(i)] >= 0 && i < n && p_of[size_t(i) + 1] >= 0) {
                    from[m] = atoms[size_t(o3_of[size_t(i)])].p0;
                    to[m++] = now(p_of[size_t(i) + 1]);
                }
                quat q;
                vec3 cf, ct;
                if (m > 1 && best_fit_turn(from, to, w, m, &q, &cf, &ct)) place_body(&b, q, cf, ct);
            }
        }
    }

    // Least distance of two atoms of different bodies; 0 for the two atoms
    // of a link.
    double least_distance(int a, int b) const {
        const atom_ref& x = atoms[size_t(a)];
        const atom_ref& y = atoms[size_t(b)];
        if (!x.heavy || !y.heavy) return CONTACT_H;
        if (std::abs(x.nuc - y.nuc) != 1) return CONTACT;
        const int lo = std::min(x.nuc, y.nuc);
        const int o3 = o3_of[size_t(lo)], p = p_of[size_t(lo) + 1];
        if ((a == o3 && b == p) || (a == p && b == o3)) return 0;
        return CONTACT_NEXT;
    }

    // Lists the contacts between bodies A and B: each atom of the smaller
    // is taken into the start frame of the larger and compared there with
    // the atoms within its least distance plus the skin (a hydrogen's is
    // shorter than a heavy atom's).
    void list_pair(int A, int B) {
        if (body_atoms[size_t(A)].index.size() > body_atoms[size_t(B)].index.size()) std::swap(A, B);
        const rigid_body &M = bodies[size_t(A)], &L = bodies[size_t(B)];
        // x = T r + t carries a point of A at r from A's start centre into
        // L's start frame.
        double T[3][3];
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) T[i][j] = L.rot[0][i] * M.rot[0][j] + L.rot[1][i] * M.rot[1][j] + L.rot[2][i] * M.rot[2][j];
        const vec3 e = body_centre(M) - body_centre(L);
        const vec3 t = {L.centre0[0] + L.rot[0][0] * e[0] + L.rot[1][0] * e[1] + L.rot[2][0] * e[2],
                        L.centre0[1] + L.rot[0][1] * e[0] + L.rot[1][1] * e[1] + L.rot[2][1] * e[2],
                        L.centre0[2] + L.rot[0][2] * e[0] + L.rot[1][2] * e[1] + L.rot[2][2] * e[2]};
        const atom_set& theirs = body_atoms[size_t(B)];
        const bool small = theirs.index.size() <= SMALL_BODY;
        // Distances are compared exactly below: these bounds only sort out
        // the atoms too far to matter, with room for rounding.
        const double heavy_cut = CONTACT + SKIN + 1e-9, h_cut = CONTACT_H + SKIN + 1e-9;
        const double h_cut2 = h_cut * h_cut;
        for (int a : body_atoms[size_t(A)].index) {
            const atom_ref& mine = atoms[size_t(a)];
            const vec3& r = rel[size_t(a)];
            const vec3 x = {T[0][0] * r[0] + T[0][1] * r[1] + T[0][2] * r[2] + t[0],
                            T[1][0] * r[0] + T[1][1] * r[1] + T[1][2] * r[2] + t[1],
                            T[2][0] * r[0] + T[2][1] * r[1] + T[2][2] * r[2] + t[2]};
            const vec3 off = x - L.centre0;
            const double cut = mine.heavy ? heavy_cut : h_cut;
            const double reach = radius[size_t(B)] + cut;
            if (dot(off, off) > reach * reach) continue;
            auto consider = [&](int k, double l2) {
                if (!theirs.heavy[size_t(k)] && l2 >= h_cut2) return;
                const int j = theirs.index[size_t(k)];
                const double least = least_distance(a, j);
                if (least > 0 && std::sqrt(l2) < least + SKIN) add_constraint(&contacts, a, j, least);
            };
            if (small) {
                // All distances first, in a loop without branches.
                const double cut2 = cut * cut;
                const size_t m = theirs.x0.size();
                double l2[SMALL_BODY];
                for (size_t k = 0; k < m; k++) {
                    const double dx = x[0] - theirs.x0[k], dy = x[1] - theirs.y0[k], dz = x[2] - theirs.z0[k];
                    l2[k] = dx * dx + dy * dy + dz * dz;
                }
                for (size_t k = 0; k < m; k++)
                    if (l2[k] < cut2) consider(int(k), l2[k]);
            } else {
                theirs.grid.visit_within(x, cut, consider);
            }
        }
    }

    // Lists anew the contacts of every body that has moved more than half
    // the skin since its own last listing (every body the first time): a
    // pair left out was then farther apart than its least distance plus the
    // skin, and neither of its bodies has moved half of that since.
    void relist() {
        std::vector<char> again(bodies.size(), 0);
        bool any = false;
        for (size_t b = 0; b < bodies.size(); b++) {
            if (listed[b] && bodies[b].inv_mass == 0) continue;
            bool stale = !listed[b];
            if (!stale) {
                const quat& q0 = turn_listed[b];
                const quat back = {q0[0], -q0[1], -q0[2], -q0[3]};
                const rigid_body& r = bodies[b];
                stale = norm(r.shift - shift_listed[b]) + quat_angle(quat_mul(r.turn, back)) * radius[b] > 0.5 * SKIN;
            }
            if (stale) again[b] = any = 1;
        }
        if (!any) return;
        contacts.drop_if([&](const watch& w, const constraint&) { return again[size_t(w.body_a)] || again[size_t(w.body_b)]; });
        const size_t nb = bodies.size();
        // The bodies' centres now, axis by axis, for a tight loop below.
        centre_now.resize(3 * nb);
        for (size_t b = 0; b < nb; b++) {
            const vec3 c = body_centre(bodies[b]);
            for (size_t k = 0; k < 3; k++) centre_now[k * nb + b] = c[k];
        }
        const double *cx = centre_now.data(), *cy = cx + nb, *cz = cy + nb;
        // The bodies of at most NARROW radius by the x of their centres, so
        // that those near a body are looked for within a window of x; the
        // wider ones, and those placed off the finite numbers, are all
        // looked at.
        by_x.clear();
        wide.clear();
        double narrow_radius = 0;
        for (size_t b = 0; b < nb; b++) {
            if (radius[b] <= NARROW && std::isfinite(cx[b]) && std::isfinite(cy[b]) && std::isfinite(cz[b])) {
                by_x.push_back(int(b));
                narrow_radius = std::max(narrow_radius, radius[b]);
            } else {
                wide.push_back(int(b));
            }
        }
        std::sort(by_x.begin(), by_x.end(), [cx](int i, int j) { return cx[i] < cx[j]; });
        for (size_t b = 0; b < nb; b++) {
            if (!again[b]) continue;
            const double x = cx[b], y = cy[b], z = cz[b], rb = radius[b];
            auto near = [&](size_t B) {
                const double reach = rb + radius[B] + CONTACT + SKIN;
                const double dx = cx[B] - x, dy = cy[B] - y, dz = cz[B] - z;
                return dx * dx + dy * dy + dz * dz < reach * reach;
            };
            near_bodies.clear();
            // A narrow body near b has |dx| below its reach, at most this:
            // the window holds it (dx rounds monotonically in cx).
            const double window = rb + narrow_radius + CONTACT + SKIN;
            auto first = std::partition_point(by_x.begin(), by_x.end(), [&](int B) { return !(cx[B] - x > -window); });
            for (auto k = first; k != by_x.end() && cx[*k] - x < window; ++k)
                if (near(size_t(*k))) near_bodies.push_back(*k);
            for (int B : wide)
                if (near(size_t(B))) near_bodies.push_back(B);
            std::sort(near_bodies.begin(), near_bodies.end());
            for (int nB : near_bodies) {
                const size_t B = size_t(nB);
                if (B == b || (again[B] && B < b)) continue;
                if (bodies[b].inv_mass == 0 && bodies[B].inv_mass == 0) continue;
                list_pair(int(b), int(B));
            }
            listed[b] = 1;
            turn_listed[b] = bodies[b].turn;
            shift_listed[b] = bodies[b].shift;
            away[b] = 0;
        }
    }

    // How far any atom of body b may be from its place under (shift, turn).
    double distance_from(size_t b, const vec3& shift, const quat& turn) const {
        const rigid_body& r = bodies[b];
        const quat back = {turn[0], -turn[1], -turn[2], -turn[3]};
        const quat q = quat_product(r.turn, back);
        // A turn by angle t moves a point at distance R by 2 R sin(t / 2).
        return norm(r.shift - shift) + 2.0 * std::sqrt(q[1] * q[1] + q[2] * q[2] + q[3] * q[3]) * radius[b];
    }

    // Body b has moved from (shift, turn).
    void moved(size_t b, const vec3& shift, const quat& turn) {
        travel[b] += distance_from(b, shift, turn);
        away[b] = distance_from(b, shift_listed[b], turn_listed[b]);
    }

    // True while a constraint found met keeps its slack.
    bool resting(const watch& w) const {
        const size_t A = size_t(w.body_a), B = size_t(w.body_b);
        const double grown = w.grows * growth;
        return travel[A] + travel[B] + grown < w.budget || away[A] + away[B] + grown < w.near;
    }

    // Meets constraint k of the list (a contact's least distance scaled by
    // `scale`, at most `cap`); returns by how much it was not met. A
    // constraint met with some slack is left alone while its atoms travel
    // and its least distance grows less than that between them.
    double meet(constraint_list& list, size_t k, double scale, double cap) {
        watch& w = list.state[k];
        const size_t A = size_t(w.body_a), B = size_t(w.body_b);
        const constraint& c = list.spec[k];
        const bool at_least = list.at_least;
        const double target = at_least ? std::min(cap, scale * c.target) : c.target;
        const vec3 pa_now = body_point_rel(bodies[A], rel[size_t(c.a)]);
        const vec3 pb_now = body_point_rel(bodies[B], rel[size_t(c.b)]);
        const double d = norm(pa_now - pb_now);
        const double error = at_least ? target - d - CONTACT_TOL : std::fabs(d - target) - LINK_TOL;
        if (error <= 0) {
            // The atoms are within away[A] + away[B] of their listed places
            // now and will be within as much again later.
            const double grown = w.grows * growth;
            w.budget = travel[A] + travel[B] + grown - error;
            if (at_least) w.near = grown - error - away[A] - away[B];
            return 0;
        }
        w.budget = w.near = -1;
        push(A, pa_now, B, pb_now, target, at_least);
        return error;
    }

    // Moves bodies A and B so that the points now at pa and pb come `target`
    // apart (at least, with `at_least`); fixed bodies stay. Kept out of line:
    // most checks need no move, and the check is then short enough to run
    // inside the pass's loop.
    [[gnu::noinline]] void push(size_t A, const vec3& pa, size_t B, const vec3& pb, double target, bool at_least) {
        rigid_body* a = bodies[A].inv_mass > 0 ? &bodies[A] : nullptr;
        rigid_body* b = bodies[B].inv_mass > 0 ? &bodies[B] : nullptr;
        const vec3 sa = bodies[A].shift, sb = bodies[B].shift;
        const quat ta = bodies[A].turn, tb = bodies[B].turn;
        project_between(a, pa, b, pb, target, at_least);
        if (a) moved(A, sa, ta);
        if (b) moved(B, sb, tb);
    }

    // One pass over the links and the contacts (scaled, at most `cap`).
    double pass(int number, double scale, double cap = NO_CAP) {
        double worst = 0;
        const size_t nl = links.size();
        const bool reverse = number % 2 == 1;
        for (size_t k = 0; k < nl; k++) {
            const size_t i = reverse ? nl - 1 - k : k;
            if (!resting(links.state[i])) worst = std::max(worst, meet(links, i, 1.0, NO_CAP));
        }
        if (use_spans) {
            for (const constraint& c : spans) {
                const size_t A = size_t(atoms[size_t(c.a)].body), B = size_t(atoms[size_t(c.b)].body);
                const vec3 pa = body_point_rel(bodies[A], rel[size_t(c.a)]);
                const vec3 pb = body_point_rel(bodies[B], rel[size_t(c.b)]);
                if (norm(pa - pb) > c.target + LINK_TOL) push(A, pa, B, pb, c.target, false);
            }
        }
        if (scale > 0) {
            if (scale > last_scale) growth += scale - last_scale;
            last_scale = scale;
            const size_t nc = contacts.size();
            for (size_t k = 0; k < nc; k++)
                if (!resting(contacts.state[k])) worst = std::max(worst, meet(contacts, k, scale, cap));
        }
        return worst;
    }

    // Links first, then contacts growing to their full least distance,
    // until every constraint is met, the largest error stalls, or
    // MAX_PASSES have run. Returns the last pass run.
    int run_mixed() {
        double best = 1e300;
        int best_pass = 1, number = 1, ramp_start = LINKS_ONLY;
        for (; number <= MAX_PASSES; number++) {
            const double scale = std::min(1.0, std::max(0.0, double(number - ramp_start) / CONTACT_RAMP));
            // Contacts are listed anew every third pass only: a pair that
            // comes close in between is met a pass or two late.
            if (scale > 0 && (number - ramp_start) % 3 == 1) relist();
            const double worst = pass(number, scale);
            if (scale <= 0) {
                if (worst <= 0) ramp_start = number;  // the links are closed: let the contacts in
                continue;
            }
            if (scale < 1) continue;
            if (worst <= 0) break;
            if (worst < 0.99 * best) {
                best = worst;
                best_pass = number;
            } else if (number - best_pass > STALL_PASSES) {
                break;
            }
        }
        return std::min(number, MAX_PASSES);
    }

    // Links and contacts at most `cap` apart until all are met (true) or
    // `passes` have run.
    bool run_contacts(int* number, double cap, int passes) {
        for (int k = 0; k < passes; k++) {
            relist();
            if (pass(++*number, 1.0, cap) <= 0) return true;
        }
        return false;
    }

    // Sets aside the links more than `slack` from a bond's length (all of
    // them for a negative slack).
    void set_aside_links(double slack) {
        links.drop_if([&](const watch&, const constraint& l) {
            if (std::fabs(norm(now(l.a) - now(l.b)) - BOND) <= slack) return false;
            open_links.push_back(l);
            return true;
        });
    }

    // What the bodies' places leave to be wished: links longer than
    // LINK_JOINS, heavy atoms of nucleotides that are not neighbours closer
    // than CLOSE, heavy atoms closer than OVERLAP, and atoms with a hydrogen
    // closer than OVERLAP.
    struct flaws {
        int long_links = 0, close = 0, overlaps = 0, h_overlaps = 0;
        int threaded = 0;  // links between bodies not long that pass through a third nucleotide's atoms
        bool none() const { return long_links + threaded + overlaps + h_overlaps == 0; }
        // Links long or threading first (no refinement of a strand pulls a
        // threading link out), then overlaps, then close contacts.
        bool fewer_than(const flaws& o) const {
            const int mine[4] = {long_links + threaded, overlaps, h_overlaps, close};
            const int theirs[4] = {o.long_links + o.threaded, o.overlaps, o.h_overlaps, o.close};
            return std::lexicographical_compare(mine, mine + 4, theirs, theirs + 4);
        }
    };
    flaws find_flaws() {
        flaws w;
        for (const constraint& l : links.spec) w.long_links += norm(now(l.a) - now(l.b)) > LINK_JOINS;
        for (const constraint& l : open_links) w.long_links += norm(now(l.a) - now(l.b)) > LINK_JOINS;
        relist();
        for (const constraint& c : contacts.spec) {
            const double d = norm(now(c.a) - now(c.b));
            if (!atoms[size_t(c.a)].heavy || !atoms[size_t(c.b)].heavy) {
                w.h_overlaps += d < OVERLAP;
                continue;
            }
            w.overlaps += d < OVERLAP;
            w.close += std::abs(atoms[size_t(c.a)].nuc - atoms[size_t(c.b)].nuc) != 1 && d < CLOSE;
        }
        return w;
    }

    // Atoms now of the bodies `skip` does not pick (heavy atoms only, unless
    // `hydrogens`), in a grid of cell CLOSE.
    struct atoms_now {
        std::vector<int> which;
        std::vector<vec3> at;
        point_grid grid;
    };
    // Scratch of the swings, kept for its storage: every heavy atom, the
    // atoms of all bodies but a loop's, the loop's.
    atoms_now all_heavy, others, own;
    template <class Skip>
    void gather(atoms_now* h, bool hydrogens, Skip skip) const {
        h->which.clear();
        h->at.clear();
        for (size_t a = 0; a < atoms.size(); a++) {
            if ((!hydrogens && !atoms[a].heavy) || skip(atoms[a].body)) continue;
            h->which.push_back(int(a));
            h->at.push_back(now(int(a)));
        }
        h->grid.build(h->at, CLOSE);
    }

    static double to_segment(const vec3& x, const vec3& p, const vec3& q) {
        const vec3 d = q - p;
        const double l2 = dot(d, d);
        const double t = l2 > 0 ? std::min(1.0, std::max(0.0, dot(x - p, d) / l2)) : 0.0;
        return norm(x - (p + t * d));
    }

    // True when the link from nucleotide i to i + 1 is longer than
    // LINK_JOINS or passes within THREAD_GAP of a heavy atom of h (other
    // than those of i and i + 1).
    bool link_flawed(const atoms_now& h, int i) const {
        const vec3 p = now(o3_of[size_t(i)]), q = now(p_of[size_t(i) + 1]);
        if (norm(q - p) > LINK_JOINS) return true;
        // Its ends and middle, at most 1 Å apart: an atom within THREAD_GAP
        // of the link is within 1.6 Å of one of them.
        bool found = false;
        for (int s = 0; s <= 2 && !found; s++) {
            h.grid.visit_within(p + (0.5 * s) * (q - p), 1.8, [&](int k, double) {
                const int a = h.which[size_t(k)], nuc = atoms[size_t(a)].nuc;
                if (atoms[size_t(a)].heavy && nuc != i && nuc != i + 1 &&
                    to_segment(h.at[size_t(k)], p, q) < THREAD_GAP)
                    found = true;
            });
        }
        return found;
    }

    // The flaws of the bodies' places, links that thread a nucleotide
    // counted.
    flaws final_flaws() {
        flaws w = find_flaws();
        gather(&all_heavy, false, [](int) { return false; });
        for (int i = 1; i < f->len; i++) {
            if (o3_of[size_t(i)] < 0 || p_of[size_t(i) + 1] < 0 || body_of[size_t(i)] == body_of[size_t(i) + 1]) continue;
            w.threaded += norm(now(p_of[size_t(i) + 1]) - now(o3_of[size_t(i)])) <= LINK_JOINS && link_flawed(all_heavy, i);
        }
        return w;
    }

    // Puts the bodies where `kept` has them, as a move.
    void put_back(const std::vector<rigid_body>& kept) {
        for (size_t b = 0; b < bodies.size(); b++) {
            const vec3 shift = bodies[b].shift;
            const quat turn = bodies[b].turn;
            set_turn(&bodies[b], kept[b].turn);
            bodies[b].shift = kept[b].shift;
            moved(b, shift, turn);
        }
    }

    // Swings each loop (the unpaired nucleotides between two paired ones)
    // with a link that is long or threads an atom.
    void swing_threaded_loops(int* number) {
        const int n = f->len;
        std::vector<char> in_loop(bodies.size(), 0);
        bool stale = true;
        for (int i = 1; i < n; i++) {
            if (!partner[size_t(i)] || partner[size_t(i) + 1]) continue;
            int j = i + 1;
            while (j <= n && !partner[size_t(j)]) j++;
            if (j > n) break;
            const int first = i, last = j;
            i = j - 1;
            bool movable = true;
            for (int k = first; k < last && movable; k++) movable = o3_of[size_t(k)] >= 0 && p_of[size_t(k) + 1] >= 0;
            for (int k = first + 1; k < last && movable; k++) movable = bodies[size_t(body_of[size_t(k)])].inv_mass > 0;
            if (!movable) continue;
            if (stale) gather(&all_heavy, false, [](int) { return false; });
            stale = false;
            bool flawed = false;
            for (int k = first; k < last && !flawed; k++) flawed = link_flawed(all_heavy, k);
            // A loop put back where it was leaves every atom in its place.
            if (flawed) stale = swing_loop(first, last, number, &in_loop);
        }
    }

    // What a loop leaves to be wished: its links long or threading an atom;
    // its heavy atoms near heavy atoms of other nucleotides (under CLOSE, the
    // link aside), close (the same, of nucleotides that are not neighbours)
    // or overlapping; its atoms overlapping others where a hydrogen is one.
    struct loop_flaws {
        int links = 0, near = 0, close = 0, overlaps = 0, h_overlaps = 0;
    };

    // Swings the loop between paired nucleotides `first` and `last` about
    // the axis from the O3' of `first` to the P of `last`, to the places
    // where its links thread least and its atoms come least near others',
    // and meets its links and contacts there with every other body held.
    // The loop stays where that leaves fewer of its links long or
    // threading and none of its atoms closer to others' (true).
    bool swing_loop(int first, int last, int* number, std::vector<char>* in_loop) {
        const vec3 a = now(o3_of[size_t(first)]), axis = now(p_of[size_t(last)]) - a;
        if (norm(axis) < 1e-6) return false;
        std::fill(in_loop->begin(), in_loop->end(), 0);
        for (int k = first + 1; k < last; k++) (*in_loop)[size_t(body_of[size_t(k)])] = 1;
        auto in_run = [&](int body) { return (*in_loop)[size_t(body)] != 0; };
        // The other bodies are held: their atoms' places are known once.
        gather(&others, true, in_run);
        std::vector<int> mine;
        for (int k = first + 1; k < last; k++)
            for (int x : body_atoms[size_t(body_of[size_t(k)])].index) mine.push_back(x);
        own.which = mine;
        auto flaws_now = [&]() {
            own.at.clear();
            for (int x : mine) own.at.push_back(now(x));
            own.grid.build(own.at, CLOSE);
            loop_flaws w;
            for (int k = first; k < last; k++) w.links += link_flawed(others, k) || link_flawed(own, k);
            auto count = [&](int x, int y, double l2) {
                if (atoms[size_t(x)].nuc == atoms[size_t(y)].nuc || least_distance(x, y) == 0) return;
                if (!atoms[size_t(x)].heavy || !atoms[size_t(y)].heavy) {
                    w.h_overlaps += l2 < OVERLAP * OVERLAP;
                    return;
                }
                w.near++;
                w.overlaps += l2 < OVERLAP * OVERLAP;
                w.close += std::abs(atoms[size_t(x)].nuc - atoms[size_t(y)].nuc) != 1;
            };
            for (size_t m = 0; m < mine.size(); m++) {
                others.grid.visit_within(own.at[m], CLOSE,
                                         [&](int o, double l2) { count(mine[m], others.which[size_t(o)], l2); });
                own.grid.visit_within(own.at[m], CLOSE, [&](int o, double l2) {
                    if (size_t(o) > m) count(mine[m], mine[size_t(o)], l2);
                });
            }
            return w;
        };
        const std::vector<rigid_body> start = bodies;
        auto swing = [&](int step) {
            const quat q = quat_from_rotation_vector((2 * M_PI * step / SWING_STEPS / norm(axis)) * axis);
            for (int k = first + 1; k < last; k++) {
                const size_t b = size_t(body_of[size_t(k)]);
                const vec3 shift = bodies[b].shift;
                const quat turn = bodies[b].turn;
                set_turn(&bodies[b], quat_mul(q, start[b].turn));
                bodies[b].shift = a + quat_rotate(q, body_centre(start[b]) - a) - bodies[b].centre0;
                moved(b, shift, turn);
            }
        };
        const loop_flaws before = flaws_now();
        std::vector<std::pair<int, int>> tried;  // (score, step)
        for (int step = 1; step < SWING_STEPS; step++) {
            swing(step);
            const loop_flaws w = flaws_now();
            tried.push_back({1000 * w.links + w.near, step});
        }
        put_back(start);
        std::sort(tried.begin(), tried.end());
        // The loop's links and contacts alone are met, its links set aside
        // among them; the others are kept apart meanwhile.
        constraint_list kept_links{false}, kept_contacts{true};
        std::swap(links, kept_links);
        std::swap(contacts, kept_contacts);
        auto take = [&](constraint_list* to, const constraint_list& from) {
            for (size_t k = 0; k < from.size(); k++) {
                const watch& w = from.state[k];
                if (in_run(w.body_a) || in_run(w.body_b)) to->add(from.spec[k], w.body_a, w.body_b);
            }
        };
        take(&links, kept_links);
        take(&contacts, kept_contacts);
        std::vector<constraint> set_aside;
        for (const constraint& l : open_links)
            if (in_run(atoms[size_t(l.a)].body) || in_run(atoms[size_t(l.b)].body)) set_aside.push_back(l);
        for (const constraint& l : set_aside) add_constraint(&links, l.a, l.b, BOND);
        std::vector<double> mass(bodies.size());
        for (size_t b = 0; b < bodies.size(); b++) {
            mass[b] = bodies[b].inv_mass;
            if (!in_run(int(b))) bodies[b].inv_mass = 0;
        }
        std::vector<rigid_body> best;
        int best_links = before.links;
        const int score_now = 1000 * before.links + before.near;
        for (int t = 0; t < SWINGS_TRIED && t < int(tried.size()) && tried[size_t(t)].first < score_now; t++) {
            swing(tried[size_t(t)].second);
            // As at the closure's end: where the loop's links and contacts
            // hold each other in a deadlock, contacts of little more than a
            // bond let the links close.
            if (!run_contacts(number, NO_CAP, SWING_PASSES) && !run_contacts(number, CLOSE, SWING_PASSES))
                run_contacts(number, PARTED, SWING_PASSES);
            const loop_flaws after = flaws_now();
            if (after.links < best_links && after.close <= before.close && after.overlaps <= before.overlaps &&
                after.h_overlaps <= before.h_overlaps) {
                best = bodies;
                best_links = after.links;
            }
        }
        for (size_t b = 0; b < bodies.size(); b++) bodies[b].inv_mass = mass[b];
        put_back(best.empty() ? start : best);
        std::swap(links, kept_links);
        std::swap(contacts, kept_contacts);
        if (!best.empty()) {
            // The loop's links set aside count among the links again.
            open_links.erase(std::remove_if(open_links.begin(), open_links.end(), [&](const constraint& l) {
                                 return in_run(atoms[size_t(l.a)].body) || in_run(atoms[size_t(l.b)].body);
                             }),
                             open_links.end());
            for (const constraint& l : set_aside) add_constraint(&links, l.a, l.b, BOND);
        }
        // The loop's contacts are listed anew.
        for (size_t b = 0; b < bodies.size(); b++)
            if (in_run(int(b))) listed[b] = 0;
        return !best.empty();
    }

    // Shifts each body that still lies on another (held there by contacts
    // that push it to and fro) to the nearest place where none of its atoms
    // is within CLEAR of a heavy atom of another body (OVERLAP where a
    // hydrogen is one of the two), links aside. Of two movable bodies the
    // smaller is tried first.
    void shift_out_of_overlaps() {
        relist();
        std::vector<std::pair<int, int>> wedged;  // the body to shift, then the other (-1: fixed)
        for (const constraint& c : contacts.spec) {
            if (norm(now(c.a) - now(c.b)) >= OVERLAP) continue;
            const int A = atoms[size_t(c.a)].body, B = atoms[size_t(c.b)].body;
            const bool a_moves = bodies[size_t(A)].inv_mass > 0, b_moves = bodies[size_t(B)].inv_mass > 0;
            const bool a_first = a_moves && (!b_moves || body_atoms[size_t(A)].index.size() <= body_atoms[size_t(B)].index.size());
            const std::pair<int, int> w = {a_first ? A : B, a_moves && b_moves ? (a_first ? B : A) : -1};
            if (std::find(wedged.begin(), wedged.end(), w) == wedged.end()) wedged.push_back(w);
        }
        for (const auto& w : wedged)
            if (!shift_body_out(size_t(w.first)) && w.second >= 0) shift_body_out(size_t(w.second));
    }

    // Shifts body b by the shortest step (0.25 Å apart, along 26
    // directions, at most 8 Å) that leaves it clear of every other body;
    // of the shortest that serve, the one that stretches its links least.
    // False when none serves.
    bool shift_body_out(size_t b) {
        std::vector<vec3> others;
        std::vector<int> which;
        for (size_t a = 0; a < atoms.size(); a++) {
            if (size_t(atoms[a].body) == b) continue;
            which.push_back(int(a));
            others.push_back(now(int(a)));
        }
        point_grid grid;
        grid.build(others, CLEAR);
        const std::vector<int>& mine = body_atoms[b].index;
        std::vector<vec3> here;
        for (int a : mine) here.push_back(now(a));
        auto clear = [&](const vec3& s) {
            bool ok = true;
            for (size_t k = 0; k < mine.size() && ok; k++) {
                const int a = mine[k];
                grid.visit_within(here[k] + s, CLEAR, [&](int j, double l2) {
                    const int o = which[size_t(j)];
                    const double least = atoms[size_t(a)].heavy && atoms[size_t(o)].heavy ? CLEAR : OVERLAP;
                    if (l2 < least * least && least_distance(a, o) > 0) ok = false;
                });
            }
            return ok;
        };
        auto stretch = [&](const vec3& s) {
            double sum = 0;
            auto add = [&](const constraint& l) {
                const bool a_in = size_t(atoms[size_t(l.a)].body) == b, b_in = size_t(atoms[size_t(l.b)].body) == b;
                if (a_in != b_in) sum += std::fabs(norm(now(l.a) + (a_in ? s : vec3{}) - now(l.b) - (b_in ? s : vec3{})) - BOND);
            };
            for (const constraint& l : links.spec) add(l);
            for (const constraint& l : open_links) add(l);
            return sum;
        };
        constexpr double STEP = 0.25, FARTHEST = 8.0;
        for (int step = 1; step * STEP <= FARTHEST; step++) {
            bool found = false;
            vec3 best{};
            double least_stretch = 0;
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++)
                    for (int dz = -1; dz <= 1; dz++) {
                        const vec3 d = {double(dx), double(dy), double(dz)};
                        if (dot(d, d) == 0) continue;
                        const vec3 s = (step * STEP / norm(d)) * d;
                        if (!clear(s)) continue;
                        const double st = stretch(s);
                        if (!found || st < least_stretch) {
                            found = true;
                            best = s;
                            least_stretch = st;
                        }
                    }
            if (found) {
                const vec3 shift = bodies[b].shift;
                bodies[b].shift = shift + best;
                moved(b, shift, bodies[b].turn);
                return true;
            }
        }
        return false;
    }

    // Takes the links set aside back and meets everything once more; the
    // bodies keep where that leaves them only when fewer links stay long
    // and no more atoms come close or overlap.
    void take_back_links(int* number) {
        const flaws before = find_flaws();
        if (before.long_links == 0) return;
        const std::vector<rigid_body> kept_bodies = bodies;
        const constraint_list kept_links = links;
        const std::vector<constraint> kept_open = open_links;
        for (const constraint& l : open_links) links.add(l, atoms[size_t(l.a)].body, atoms[size_t(l.b)].body);
        open_links.clear();
        run_contacts(number, PARTED, FINAL_PASSES);
        const flaws after = find_flaws();
        if (after.long_links < before.long_links && after.close <= before.close && after.overlaps <= before.overlaps &&
            after.h_overlaps <= before.h_overlaps)
            return;
        bodies = kept_bodies;
        links = kept_links;
        open_links = kept_open;
    }

    void apply() {
        const int n = f->len;
        for (int i = 1; i <= n; i++) {
            const rigid_body& b = bodies[size_t(body_of[size_t(i)])];
            if (b.inv_mass == 0) continue;
            for (int k = 0; k < 3; k++) {
                float* p = f->basepos(k, i);
                const vec3 q = body_point(b, to_vec(p));
                for (int m = 0; m < 3; m++) p[m] = float(q[m]);
            }
            update_nuc(f, i);
        }
    }

    closure_result result(int passes) {
        closure_result r;
        r.bodies = int(bodies.size());
        r.passes = passes;
        for (const constraint& l : links.spec) r.link_max = std::max(r.link_max, norm(now(l.a) - now(l.b)));
        for (const constraint& l : open_links) r.link_max = std::max(r.link_max, norm(now(l.a) - now(l.b)));
        relist();
        for (const constraint& c : contacts.spec) {
            if (!atoms[size_t(c.a)].heavy || !atoms[size_t(c.b)].heavy) continue;
            const double d = norm(now(c.a) - now(c.b));
            if (d < c.target + SKIN && (r.contact_min == 0 || d < r.contact_min)) r.contact_min = d;
        }
        return r;
    }
};

// The closure's steps; `face` first turns the single nucleotides towards
// their neighbours. Returns the passes run.
int run_closure(closure* c, bool face) {
    c->collect_atoms();
    c->form_bodies();
    if (face) c->face_neighbours();
    c->use_spans = true;
    int pass = c->run_mixed();
    c->use_spans = false;
    // Where stems built into each other hold links and contacts in a
    // deadlock, contacts of a bond's length let the links close and part
    // atoms that overlap.
    // A loop too short to reach its anchors keeps its links open and would
    // pull its nucleotides into the stems: those links are set aside and
    // the others and the contacts are met once more.
    // Atoms still on atoms after that are parted whatever links it opens;
    // a body that stays wedged among others is shifted out of them.
    // The links set aside are then met once more with the rest, and the
    // bodies stay where that leaves them if fewer links are left long and
    // no more atoms come close.
    if (!c->run_contacts(&pass, PARTED, FINAL_PASSES)) {
        c->set_aside_links(OPEN_LINK);
        if (!c->run_contacts(&pass, PARTED, PARTING_PASSES)) {
            c->set_aside_links(-1);
            c->run_contacts(&pass, PARTED, PARTING_PASSES);
        }
        c->shift_out_of_overlaps();
        c->take_back_links(&pass);
    }
    c->swing_threaded_loops(&pass);
    return pass;
}

}  // namespace

closure_result close_backbone(frame_t* f) {
    if (!f || !f->has_3D || f->len < 2 || f->nucs.size() < size_t(f->len) + 2) return {};
    closure c(f);
    int passes = run_closure(&c, true);
    closure* kept = &c;
    // Where loops end depends on the path the bodies take out of the
    // start's overlaps: where links stay long or threading or atoms
    // overlap, the closure is run again from the same start without the
    // first turn of the single nucleotides, and the end with fewer flaws
    // is kept.
    const closure::flaws first = c.final_flaws();
    closure again(f);
    if (!first.none()) {
        passes += run_closure(&again, false);
        if (again.final_flaws().fewer_than(first)) kept = &again;
    }
    const closure_result r = kept->result(passes);
    kept->apply();
    return r;
}
