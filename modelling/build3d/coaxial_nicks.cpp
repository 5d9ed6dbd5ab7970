// Coaxial stacks opened at their nick by a small turn of one stem.
#include "modelling/build3d/coaxial_nicks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/vec3.h"
#include "modelling/build3d/union_find.h"

using namespace modelling_detail;

namespace {

constexpr double LINK_CLOSED = 2.0;  // a link this short joins two stems
constexpr double NICK = 2.0;         // an O3' this close to a P not its next is on it
constexpr double TURN_STEP = 0.5;    // degrees

bool atom_at(const frame_t* f, int i, int role, vec3* out) {
    const float* p = role_atom_pos(f, i, role);
    if (!p) return false;
    *out = to_vec(p);
    return true;
}

double link_length(const frame_t* f, int a, int b) {
    vec3 o3, p;
    return atom_at(f, a, ROLE_O3, &o3) && atom_at(f, b, ROLE_P, &p) ? norm(o3 - p) : 1e9;
}

// The helices: paired nucleotides joined by their pairs and by stacked
// pairs (a stem record of the layout is not always one such run).
struct stems {
    std::vector<int> partner, stem_of;
    std::vector<std::vector<int>> members;

    explicit stems(const frame_t* f) : partner(pair_partners(f)), stem_of(size_t(f->len) + 2, -1) {
        const int n = f->len;
        union_find uf(n + 2);
        for (int i = 1; i <= n; i++) {
            if (partner[size_t(i)]) uf.join(i, partner[size_t(i)]);
            if (i < n && partner[size_t(i)] && partner[size_t(i) + 1] == partner[size_t(i)] - 1) uf.join(i, i + 1);
        }
        std::vector<int> index(size_t(n) + 2, -1);
        for (int i = 1; i <= n; i++) {
            if (!partner[size_t(i)]) continue;
            const int r = uf.root(i);
            if (index[size_t(r)] < 0) {
                index[size_t(r)] = int(members.size());
                members.emplace_back();
            }
            stem_of[size_t(i)] = index[size_t(r)];
            members[size_t(index[size_t(r)])].push_back(i);
        }
    }
};

struct join {
    int link;        // the closed link from `link` to link + 1
    int a, b;        // the nick: O3' of a on P of b
};

// The closed links between two stems of the frame, each with its nick.
std::vector<join> nicked_joins(const frame_t* f, const stems& s) {
    std::vector<join> out;
    for (int i = 1; i < f->len; i++) {
        const int x = s.stem_of[size_t(i)], y = s.stem_of[size_t(i) + 1];
        if (x < 0 || y < 0 || x == y || link_length(f, i, i + 1) > LINK_CLOSED) continue;
        for (int a : s.members[size_t(x)])
            for (int b : s.members[size_t(y)]) {
                if (b != a + 1 && link_length(f, a, b) < NICK) out.push_back({i, a, b});
                if (a != b + 1 && link_length(f, b, a) < NICK) out.push_back({i, b, a});
            }
    }
    return out;
}

// The run of stem t: from its outer 5' base to its outer 3' base, with all
// it encloses. False when a pair crosses into it from outside, or when it
// holds both sides of `link`.
bool run_of(const stems& s, int t, int link, int* lo, int* hi) {
    const std::vector<int>& m = s.members[size_t(t)];
    *lo = *std::min_element(m.begin(), m.end());
    *hi = *std::max_element(m.begin(), m.end());
    for (int i = *lo; i <= *hi; i++) {
        const int q = s.partner[size_t(i)];
        if (q && (q < *lo || q > *hi)) return false;
    }
    return !(link >= *lo && link + 1 <= *hi);
}

// True when the run lo..hi meets another stem across a closed link other
// than `link`.
bool joins_another(const frame_t* f, const stems& s, int lo, int hi, int link) {
    for (const int a : {lo - 1, hi}) {
        if (a < 1 || a + 1 > f->len || a == link) continue;
        const int out = a == hi ? a + 1 : a;
        if (s.stem_of[size_t(out)] >= 0 && link_length(f, a, a + 1) <= LINK_CLOSED) return true;
    }
    return false;
}

vec3 turned(const vec3& p, const vec3& axis, double radians, const vec3& pivot) {
    return pivot + turn_about(p - pivot, axis, radians);
}

}  // namespace

int open_coaxial_nicks(frame_t* f) {
    if (!f || !f->has_3D || f->len < 3 || f->nucs.size() < size_t(f->len) + 2) return 0;
    const stems s(f);
    int opened = 0;
    for (const join& j : nicked_joins(f, s)) {
        // Earlier turns may have opened this nick already.
        if (link_length(f, j.a, j.b) >= NICK) continue;
        const int x = s.stem_of[size_t(j.link)], y = s.stem_of[size_t(j.link) + 1];
        // A stem turns with all it encloses; of the two, one whose run
        // meets no other stem across a closed link, the shorter when both.
        int t = -1, lo = 0, hi = 0;
        for (const int c : {x, y}) {
            int l, h;
            if (!run_of(s, c, j.link, &l, &h) || joins_another(f, s, l, h, j.link)) continue;
            if (t < 0 || h - l < hi - lo) {
                t = c;
                lo = l;
                hi = h;
            }
        }
        if (t < 0) continue;
        vec3 o3, p, nick_o3, nick_p;
        if (!atom_at(f, j.link, ROLE_O3, &o3) || !atom_at(f, j.link + 1, ROLE_P, &p) ||
            !atom_at(f, j.a, ROLE_O3, &nick_o3) || !atom_at(f, j.b, ROLE_P, &nick_p))
            continue;
        // The turn is about an axis through the closed link, across the
        // line from it to the nick and across the stack (the line between
        // the two stems' centres).
        const vec3 pivot = 0.5 * (o3 + p);
        vec3 centre[2] = {{}, {}};
        for (int side = 0; side < 2; side++) {
            const std::vector<int>& m = s.members[size_t(side == 0 ? x : y)];
            for (int i : m) centre[side] = centre[side] + to_vec(f->basepos(0, i));
            centre[side] = (1.0 / double(m.size())) * centre[side];
        }
        const vec3 axis = cross(centre[1] - centre[0], 0.5 * (nick_o3 + nick_p) - pivot);
        if (norm(axis) < 1e-6) continue;
        const vec3 u = unit(axis);
        // The moving end of the nick is the atom on the turned stem.
        const bool o3_moves = s.stem_of[size_t(j.a)] == t;
        const vec3 moving = o3_moves ? nick_o3 : nick_p, still = o3_moves ? nick_p : nick_o3;
        double best = 0;
        bool found = false;
        for (double deg = TURN_STEP; deg <= NICK_TURN + 1e-9 && !found; deg += TURN_STEP) {
            for (double sign : {1.0, -1.0}) {
                const double radians = sign * deg * M_PI / 180.0;
                if (norm(turned(moving, u, radians, pivot) - still) >= NICK_GAP) {
                    best = radians;
                    found = true;
                    break;
                }
            }
        }
        if (!found) continue;
        for (int i = lo; i <= hi; i++) {
            for (int k = 0; k < 3; k++) {
                float* b = f->basepos(k, i);
                const vec3 q = turned(to_vec(b), u, best, pivot);
                for (int m = 0; m < 3; m++) b[m] = float(q[m]);
            }
            update_nuc(f, i);
        }
        opened++;
    }
    return opened;
}
