// Second pseudoknot stems built through other helices.
#include "modelling/build3d/crowded_knots.h"

#include <cstdlib>

#include "modelling/build3d/clash_grid.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/point_grid.h"

using namespace modelling_detail;

namespace {

constexpr double CONTACT = 2.2;  // Å

}  // namespace

// Paired heavy atoms go into one grid shared by all stems; each second stem then queries it with
// its own atoms. A null frame, one without a 3D model or one with no such atoms gives an empty
// list.
std::vector<unplaced_knot> crowded_knots(const frame_t* f) {
    std::vector<unplaced_knot> out;
    if (!f || !f->has_3D) return out;
    const std::vector<int> partner = pair_partners(f);
    // Heavy atoms of the paired nucleotides, with their nucleotide.
    std::vector<vec3> pts;
    // Runs parallel to pts: the index the grid hands back finds the nucleotide here.
    std::vector<int> who;
    for (int i = 1; i <= f->len && nuc_ok(f, i); i++) {
        if (!partner[size_t(i)]) continue;
        const nuc_rec& n = f->nucs[size_t(i)];
        for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++)
            if (atom_kind_of(n.atoms[a].name) & ATOM_HEAVY) {
                pts.push_back(to_vec(n.atoms[a].pos));
                who.push_back(i);
            }
    }
    if (pts.empty()) return out;
    point_grid grid;
    grid.build(pts, CONTACT);
    for (int s = 1; s <= f->nstems && stem_ok(f, s); s++) {
        const stem_t& S = f->stems[size_t(s)];
        if (!S.pk_second || !S.pk_partner) continue;
        // 1: the stem's nucleotides, 2: its partner's, which the docking
        // keeps apart on its own terms.
        std::vector<char> mine(size_t(f->len) + 2, 0);
        for (const int t : {s, S.pk_partner}) {
            if (!stem_ok(f, t)) continue;
            for (int k = f->stems[size_t(t)].first_pair; k <= f->stems[size_t(t)].last_pair; k++)
                for (int i : {base5(f, k), base3(f, k)})
                    if (i >= 1 && i <= f->len && !mine[size_t(i)]) mine[size_t(i)] = t == s ? 1 : 2;
        }
        int contacts = 0;
        // The count may pass the threshold within one atom's visit, hence >= below.
        for (size_t k = 0; k < pts.size() && contacts < CROWDED_CONTACTS; k++) {
            if (mine[size_t(who[k])] != 1) continue;
            grid.visit_within(pts[k], CONTACT, [&](int j, double) {
                const int other = who[size_t(j)];
                // Only unmarked nucleotides count, so no atom pair is counted from both ends.
                // Nucleotide 12 against 13 is skipped, against 14 counted.
                if (!mine[size_t(other)] && std::abs(other - who[k]) > 1) contacts++;
            });
        }
        if (contacts >= CROWDED_CONTACTS) out.push_back({s, S.pk_partner});
    }
    return out;
}
