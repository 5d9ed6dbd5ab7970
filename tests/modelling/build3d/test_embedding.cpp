// Embedding of the 2D drawing in 3D: the flat placement from the templates,
// the checks before a build, degenerate drawings, the 3D part of a BPL load,
// and the full-atom models of every sample BPL file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "modelling/build_fixtures.h"
#include "model/model_store.h"
#include "modelling/build3d/embedding.h"
#include "modelling/frame_build.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "support/test_support.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

const std::string seq30 = "GGCAAAAGCCGAAAGGCCUUCCGGCUUUGC";

bool all_atoms_finite(frame_t* f, std::string* where) {
    for (int i = 0; i <= f->len + 1; i++) {
        const nuc_rec& n = f->nucs[i];
        for (int a = 0; a < n.atom_count; a++) {
            for (float v : n.atoms[a].pos) {
                if (!std::isfinite(v)) {
                    *where = std::to_string(i) + ":" + n.atoms[a].name;
                    return false;
                }
            }
        }
    }
    return true;
}

// z of the cross product of the chain direction and C1'->N: negative when N
// lies to the right of the chain.
float side_of_base(frame_t* f, int q) {
    const float* c = f->basepos(0, q);
    const float* n = f->basepos(2, q);
    const float* a = q < f->len ? f->basepos(0, q) : f->basepos(0, q - 1);
    const float* b = q < f->len ? f->basepos(0, q + 1) : f->basepos(0, q);
    const float d[2] = {b[0] - a[0], b[1] - a[1]};
    const float v[2] = {n[0] - c[0], n[1] - c[1]};
    return d[0] * v[1] - d[1] * v[0];
}

class EmbeddingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensure_reference_data()); }
    void TearDown() override { clear_slot0(); }
};

}  // namespace

TEST_F(EmbeddingTest, FlatPlacementFromTheTemplates) {
    const pairs_t pairs = {{2, 19}, {3, 18}, {4, 17}, {5, 16}};
    frame_t* f = load_bpl_text("flat", bpl_text(seq30.substr(0, 22), pairs));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(embed_2Din3D(f, 1));  // no helix rebuild
    EXPECT_EQ(f->has_3D, 1);
    for (const auto& p : pairs) {
        const float* a = f->basepos(0, p.first);
        EXPECT_FLOAT_EQ(a[0], f->xy[p.first][0]);
        EXPECT_FLOAT_EQ(a[1], f->xy[p.first][1]);
        EXPECT_FLOAT_EQ(a[2], 0.0f);
        EXPECT_NEAR(dist3(a, f->basepos(0, p.second)), 10.861f, 1e-3f);
        EXPECT_EQ(f->nucs[p.first].paired, 1);
        EXPECT_EQ(f->nucs[p.second].paired, 1);
    }
    // Unpaired bases and the chain ends keep their C1' on the drawing; the
    // chain ends count as paired.
    for (int q = 0; q <= f->len + 1; q++) {
        if (q >= 2 && q <= 5) continue;
        if (q >= 16 && q <= 19) continue;
        const float* c = f->basepos(0, q);
        EXPECT_FLOAT_EQ(c[0], f->xy[q][0]) << q;
        EXPECT_FLOAT_EQ(c[1], f->xy[q][1]) << q;
        EXPECT_FLOAT_EQ(c[2], 0.0f) << q;
        EXPECT_EQ(f->nucs[q].paired, (q == 0 || q == f->len + 1) ? 1 : 0) << q;
        if (q >= 1 && q <= f->len) {
            EXPECT_LT(side_of_base(f, q), 0.0f) << "base " << q << " faces right";
        }
    }
    // Atoms are rebuilt about the placed triads.
    for (int i = 1; i <= f->len; i++) {
        const float* c1 = atom_of(f, i, ROLE_C1);
        const float* c4 = atom_of(f, i, ROLE_C4);
        ASSERT_TRUE(c1 && c4);
        EXPECT_NEAR(dist3(c1, c4), f->nucs[i].triad_dist[0], 1e-3f) << i;
        EXPECT_LT(dist3(c1, f->basepos(0, i)), 1e-4f) << i;
    }
}

TEST_F(EmbeddingTest, ChainWithoutPairsFacesRightEverywhere) {
    frame_t* f = load_bpl_text("flat_nopairs", bpl_text("ACGUACGUACGU", {}));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(embed_2Din3D(f, 1));
    for (int q = 1; q <= f->len; q++) {
        EXPECT_EQ(f->nucs[q].paired, 0);
        EXPECT_LT(side_of_base(f, q), 0.0f) << q;  // the last one from its 5' neighbour
    }
}

TEST_F(EmbeddingTest, BuildIsCheckedBeforeTheModelIsReplaced) {
    frame_t* f = load_bpl_text("checks", bpl_text(seq30.substr(0, 20), {{2, 19}, {3, 18}}));
    ASSERT_NE(f, nullptr);
    const std::vector<float> model = triads_of(f);
    struct Case {
        const char* what;
        int pos;
        char letter;
        int pair_base3;
        const char* message;
    };
    const Case cases[] = {
        {"letter", 3, 'X', 0, "Invalid base 'X' at position 3."},
        {"pair", 0, 0, 25, "k = 1, k2 = 25"},
        {"pair below", 0, 0, -2, "k = 1, k2 = -2"},
    };
    for (const Case& c : cases) {
        frame_t g = *f;
        if (c.letter) g.sequence[c.pos - 1] = c.letter;
        if (c.pair_base3) g.pairs[1].base3 = c.pair_base3;
        testing::internal::CaptureStderr();
        EXPECT_EQ(embed_2Din3D(&g, 0), 0) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(model, triads_of(&g)) << c.what << ": the model is kept";
        EXPECT_EQ(build_full_atom_model(&g), 0) << c.what;
    }
    frame_t g = *f;
    g.pairs[1].base5 = 40;
    testing::internal::CaptureStderr();
    EXPECT_EQ(do_embedding(&g), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("k = 1, k1 = 40"), std::string::npos);
}

TEST_F(EmbeddingTest, DegenerateDrawingGivesNoNaN) {
    frame_t* f = load_bpl_text("degenerate", bpl_text(seq30.substr(0, 20), {{2, 19}, {3, 18}, {4, 17}}));
    ASSERT_NE(f, nullptr);
    for (auto& row : f->xy) row = {0.0f, 0.0f};  // every base on one spot
    ASSERT_TRUE(embed_2Din3D(f, 0));
    std::string where;
    EXPECT_TRUE(all_atoms_finite(f, &where)) << where;
    float sum[3];
    for (int k = 0; k < 3; k++) sum[k] = f->view3d.com[k];
    EXPECT_TRUE(std::isfinite(sum[0]) && std::isfinite(sum[1]) && std::isfinite(sum[2]));
}

TEST_F(EmbeddingTest, LoadBuildsTheFullModel) {
    frame_t* f = load_bpl_text("load", bpl_text(seq30.substr(0, 22), {{2, 19}, {3, 18}, {4, 17}, {5, 16}}));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->has_3D, 1);
    EXPECT_EQ(f->nuc_show_mode, 4);
    for (int i = 1; i <= f->len; i++) EXPECT_EQ(f->nucs[i].shown, f->nucs[i].paired ? 0 : 1) << i;
    // The centre of mass of the whole model and the spline through the P atoms.
    std::vector<double> m(3, 0.0);
    for (int i = 0; i <= f->len + 1; i++) {
        for (int k = 0; k < 3; k++) {
            for (int c = 0; c < 3; c++) m[c] += f->basepos(k, i)[c];
        }
    }
    for (int c = 0; c < 3; c++) EXPECT_NEAR(f->view3d.com[c], m[c] / (3.0 * (f->len + 2)), 1e-3);
    const float* p2 = atom_of(f, 2, ROLE_P);
    ASSERT_TRUE(p2);
    EXPECT_LT(dist3(f->spline_pts[6].data(), p2), 1e-3f);  // 6 points per interval from nucleotide 1
}

// Every sample file: each frame is a full-atom model with finite atoms,
// O3'-P bonds of bonding length inside the helices and no clashes between
// stems. Nucleotides at most two apart along the chain are left out of the
// clash count: where one stem's strand runs straight into the next stem's
// (a junction without an unpaired base), the backbone link between the two
// helices is not closed by the helix rebuild but by the refinement.
TEST_F(EmbeddingTest, SampleFilesGiveSoundFullAtomModels) {
    const std::string dir = source_dir() + "/samples/BPLfiles";
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bpl") == 0) files.push_back(n);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        ASSERT_NE(load_bpl_path(dir + "/" + name), nullptr) << name;
        for (int h = 0; h < nBPL[0]; h++) {
            frame_t* f = &Model[0][h];
            const std::string what = name + " frame " + std::to_string(h);
            ASSERT_EQ(f->has_3D, 1) << what;
            std::string where;
            EXPECT_TRUE(all_atoms_finite(f, &where)) << what << " " << where;

            // Stem of every paired nucleotide, and the strand runs of the helices.
            std::vector<int> stem_of(f->len + 2, 0);
            for (int s = 1; s <= f->nstems; s++) {
                for (const region_rec& r : f->stems[s].regions) {
                    const int a = f->pairs[r.first_pair].base5, t = f->pairs[r.last_pair].base5;
                    const int b = f->pairs[r.first_pair].base3, d = f->pairs[r.last_pair].base3;
                    for (int i = a; i <= t; i++) stem_of[i] = s;
                    for (int i = d; i <= b; i++) stem_of[i] = s;
                    for (auto run : {std::make_pair(a, t), std::make_pair(d, b)}) {
                        for (int i = run.first; i < run.second; i++) {
                            const float* o3 = atom_of(f, i, ROLE_O3);
                            const float* p = atom_of(f, i + 1, ROLE_P);
                            ASSERT_TRUE(o3 && p) << what << " " << i;
                            EXPECT_NEAR(dist3(o3, p), 1.6f, 0.2f) << what << " O3'(" << i << ")-P(" << i + 1 << ")";
                        }
                    }
                }
            }

            // Atoms of different stems at least 1 A apart (grid of 2 A cells).
            std::map<std::tuple<int, int, int>, std::vector<std::pair<int, const float*>>> grid;  // nucleotide, atom
            for (int i = 1; i <= f->len; i++) {
                if (stem_of[i] == 0) continue;
                const nuc_rec& n = f->nucs[i];
                for (int a = 0; a < n.atom_count; a++) {
                    const float* p = n.atoms[a].pos;
                    grid[{int(std::floor(p[0] / 2)), int(std::floor(p[1] / 2)), int(std::floor(p[2] / 2))}].push_back(
                        {i, p});
                }
            }
            int clashes = 0;
            for (const auto& cell : grid) {
                const auto [cx, cy, cz] = cell.first;
                for (int dx = -1; dx <= 1; dx++) {
                    for (int dy = -1; dy <= 1; dy++) {
                        for (int dz = -1; dz <= 1; dz++) {
                            auto it = grid.find({cx + dx, cy + dy, cz + dz});
                            if (it == grid.end()) continue;
                            for (const auto& u : cell.second) {
                                for (const auto& v : it->second) {
                                    if (u.first + 2 < v.first && stem_of[u.first] != stem_of[v.first] &&
                                        dist3(u.second, v.second) < 1.0f) {
                                        clashes++;
                                    }
                                }
                            }
                        }
                    }
                }
            }
            EXPECT_EQ(clashes, 0) << what;
        }
    }
}
