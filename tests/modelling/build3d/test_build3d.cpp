// The 3D build's door and its grid of points: what a loaded model keeps and
// gains from the build.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/build_fixtures.h"
#include "model/model_store.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/point_grid.h"

namespace {

bool is_heavy(const char* name) {
    while (*name >= '0' && *name <= '9') name++;
    return *name != '\0' && *name != 'H';
}

// Closest atoms of two different nucleotides (the O3'-P of a link aside):
// heavy atoms, or with `hydrogens` pairs of which one is a hydrogen.
double closest_atoms(frame_t* f, bool hydrogens, std::string* where) {
    double best = 1e9;
    for (int i = 1; i <= f->len; i++) {
        for (int j = i + 1; j <= f->len; j++) {
            const nuc_rec& a = f->nucs[i];
            const nuc_rec& b = f->nucs[j];
            for (int x = 0; x < a.atom_count; x++) {
                for (int y = 0; y < b.atom_count; y++) {
                    const bool heavy = is_heavy(a.atoms[x].name) && is_heavy(b.atoms[y].name);
                    if (heavy == hydrogens) continue;
                    if (j == i + 1 && x == a.role[ROLE_O3] && y == b.role[ROLE_P]) continue;
                    const double d = dist3(a.atoms[x].pos, b.atoms[y].pos);
                    if (d < best) {
                        best = d;
                        *where = std::to_string(i) + " " + a.atoms[x].name + " - " + std::to_string(j) + " " +
                                 b.atoms[y].name;
                    }
                }
            }
        }
    }
    return best;
}

class Build3dTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensure_reference_data()); }
    void TearDown() override { clear_slot0(); }
};

}  // namespace

TEST(PointGrid, VisitWithinFindsExactlyThePointsInRange) {
    std::vector<vec3> pts;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) % 100000) / 100000.0;
    };
    for (int i = 0; i < 400; i++) pts.push_back({20 * next() - 10, 20 * next() - 10, 20 * next() - 10});
    pts.push_back({9.0, 0.0, 0.0});  // on a cell face (cells of 4.5)
    pts.push_back({NAN, 0.0, 0.0});
    point_grid grid;
    grid.build(pts, 4.5);
    std::vector<vec3> queries = {{0, 0, 0}, {9.0, 0.0, 0.0}, {4.5, 4.5, 4.5}, {8.99, -4.51, 0.01}, {100, 100, 100}};
    for (int i = 0; i < 60; i++) queries.push_back({24 * next() - 12, 24 * next() - 12, 24 * next() - 12});
    for (const double radius : {1.0, 2.7, 4.5}) {
        for (const vec3& q : queries) {
            std::vector<int> seen(pts.size(), 0);
            grid.visit_within(q, radius, [&](int j, double l2) {
                seen[size_t(j)]++;
                EXPECT_LT(l2, radius * radius);
            });
            for (size_t j = 0; j < pts.size(); j++) {
                const vec3 d = q - pts[j];
                EXPECT_EQ(seen[j], dot(d, d) < radius * radius ? 1 : 0) << "point " << j << " radius " << radius;
            }
        }
    }
}

// Two hairpins joined without a base and a tail: every link closes, no atoms
// of two nucleotides overlap (hydrogens included), and the pairs keep their
// A-form width.
TEST_F(Build3dTest, LoadedModelHasClosedLinksAndNoOverlaps) {
    frame_t* f = load_bpl_text("closure", bpl_text("GGCGAAAGCCGCAGUUCCUGCAAA",
                                                   {{1, 10}, {2, 9}, {3, 8}, {11, 21}, {12, 20}, {13, 19}, {14, 18}}));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->has_3D, 1);
    for (int i = 1; i < f->len; i++) {
        const float* o3 = atom_of(f, i, ROLE_O3);
        const float* p = atom_of(f, i + 1, ROLE_P);
        ASSERT_TRUE(o3 && p) << i;
        EXPECT_LT(dist3(o3, p), 2.0f) << "O3'(" << i << ")-P(" << i + 1 << ")";
    }
    std::string where;
    EXPECT_GE(closest_atoms(f, false, &where), 1.0) << where;
    EXPECT_GE(closest_atoms(f, true, &where), 1.0) << where;
    for (int k = 1; k <= f->npairs; k++) {
        const float d = dist3(atom_of(f, f->pairs[k].base5, ROLE_C1), atom_of(f, f->pairs[k].base3, ROLE_C1));
        EXPECT_GE(d, 10.4f) << k;
        EXPECT_LE(d, 11.0f) << k;
    }
}
