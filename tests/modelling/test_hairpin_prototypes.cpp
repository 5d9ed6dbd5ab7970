// Hairpin-loop prototypes: the built-in tables placed about the closing
// base, their capture from a model, and prototype files of the data tree.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "placement_test.h"
#include "model/dir_paths.h"
#include "model/geometry.h"
#include "modelling/build3d/embedding.h"
#include "modelling/hairpin_prototypes.h"
#include "modelling/build3d/nucleotides.h"
#include "support/test_support.h"

namespace {

// GGGC + loop + GCCC: stem 1 closes a loop of n between bases 4 and n + 5.
frame_t* hairpin(int n) {
    const std::string seq = "GGGC" + std::string(size_t(n), 'A') + "GCCC";
    return load_bpl_text("hp" + std::to_string(n), bpl_text(seq, {{1, n + 8}, {2, n + 7}, {3, n + 6}, {4, n + 5}}));
}

// Point = origin + v along the rows of axes.
std::vector<float> along(const float* origin, const float axes[3][3], const float* v) {
    std::vector<float> p(3);
    for (int m = 0; m < 3; m++) p[m] = origin[m] + v[0] * axes[0][m] + v[1] * axes[1][m] + v[2] * axes[2][m];
    return p;
}

// Nucleotide i placed from the three points of want: its C1' on the first,
// its frame that of the three (C4' and N then keep the reference geometry).
void expect_placed(frame_t* f, int i, const std::vector<float>& want, const std::string& what) {
    for (int m = 0; m < 3; m++) EXPECT_NEAR(f->basepos(0, i)[m], want[m], 1e-3f) << what;
    float e[3][3];
    ASSERT_TRUE(triad_frame(&want[0], &want[3], &want[6], e)) << what;
    for (int r = 0; r < 3; r++) {
        for (int m = 0; m < 3; m++) EXPECT_NEAR(f->nucs[i].axes[r][m], e[r][m], 1e-4f) << what;
    }
    // The atoms follow their triads (O4'-C1' keeps its bond length).
    EXPECT_NEAR(dist3(atom_of(f, i, 4), f->basepos(0, i)), 1.41f, 0.03f) << what;
}

using HairpinPrototypes = PlacementTest;

}  // namespace

// Every table holds real triads: C1'-C4' and C1'-N as in the reference forms.
TEST(HairpinTables, TriadsHaveNucleotideGeometry) {
    for (int n = 3; n <= 7; n++) {
        const float* t = hploop_table(n);
        ASSERT_NE(t, nullptr);
        for (int q = 0; q < n; q++) {
            const float* p = t + 9 * q;
            EXPECT_NEAR(dist3(p, p + 3), 2.35f, 0.1f) << n << ":" << q;
            EXPECT_NEAR(dist3(p, p + 6), 1.48f, 0.06f) << n << ":" << q;
        }
    }
    EXPECT_EQ(hploop_table(2), nullptr);
    EXPECT_EQ(hploop_table(8), nullptr);
    EXPECT_FLOAT_EQ(hploop3_crds[0], 0.687f);
    EXPECT_FLOAT_EQ(hploop3_crds[8], -4.552f);
}

TEST_F(HairpinPrototypes, TableLoopsArePlacedAboutTheFiveClosingBase) {
    for (int n : {3, 7}) {
        frame_t* f = hairpin(n);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->nstems, 1);
        ASSERT_EQ(preRefine_hploop(f, 1), 1) << n;
        get_triads(f, 4, 'V');
        const float* c1 = f->basepos(0, 4);
        for (int q = 0; q < n; q++) {
            std::vector<float> want;
            for (int k = 0; k < 3; k++) {
                const std::vector<float> p = along(c1, f->nucs[4].axes, hploop_table(n) + 9 * q + 3 * k);
                want.insert(want.end(), p.begin(), p.end());
            }
            expect_placed(f, 5 + q, want, std::to_string(n) + ":" + std::to_string(q));
        }
    }
    // A loop of 8 has no table; nothing moves.
    frame_t* f = hairpin(8);
    ASSERT_NE(f, nullptr);
    const std::vector<float> before = triads_of(f);
    EXPECT_EQ(preRefine_hploop(f, 1), 0);
    EXPECT_EQ(triads_of(f), before);
}

// Every hairpin stem with a table loop is placed; a loop of 9 (no table)
// and a stem with an inner stem are left as they are.
TEST_F(HairpinPrototypes, HploopsPlacesEveryTableLoopOfTheSlot) {
    // stem 1 (1-32) holds stem 2 (3-14, loop of 4) and stem 3 (16-30, loop of 9).
    const std::string seq = "GG" "GGGCAAAAGCCC" "A" "GGGAAAAAAAAACCC" "CC";
    frame_t* f = load_bpl_text("hp_two", bpl_text(seq, {{1, 32}, {2, 31}, {3, 14}, {4, 13}, {5, 12}, {6, 11},
                                                       {16, 30}, {17, 29}, {18, 28}}));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 3);
    const std::vector<float> before = triads_of(f);
    EXPECT_EQ(hploops(0), 1);
    const std::vector<float> after = triads_of(f);
    // Only the four loop nucleotides 7-10 moved (nine floats per nucleotide).
    for (int i = 1; i <= f->len; i++) {
        bool moved = false;
        for (int k = 0; k < 9; k++) moved |= before[9 * i + k] != after[9 * i + k];
        EXPECT_EQ(moved, i >= 7 && i <= 10) << i;
    }
    EXPECT_EQ(hploops(1), 0);  // empty slot
}

TEST_F(HairpinPrototypes, CaptureWritesTheLoopInTheClosingBaseFrame) {
    job_dir here("H_hploop_capture");
    frame_t* f = hairpin(5);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(mk_hploop_crds(0), 1);
    const std::string text = read_file_text(here.path + "/hploop5_crds");
    // Five blocks of three lines, each block ended by an empty line.
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 20u);
    get_triads(f, 4, 'V');
    for (int q = 0; q < 5; q++) {
        EXPECT_EQ(lines[4 * q + 3], "") << q;
        for (int k = 0; k < 3; k++) {
            const std::string& l = lines[4 * q + k];
            ASSERT_EQ(l.size(), 24u) << l;
            const float* p = f->basepos(k, 5 + q);
            const float* o = f->basepos(0, 4);
            for (int c = 0; c < 3; c++) {
                const float* e = f->nucs[4].axes[c];
                const float v = (p[0] - o[0]) * e[0] + (p[1] - o[1]) * e[1] + (p[2] - o[2]) * e[2];
                EXPECT_NEAR(std::stof(l.substr(8 * c, 8)), v, 6e-4f) << q << ":" << k;
            }
        }
    }
    // No model in the slot: a message, no file.
    test_ui ui;
    ui.record().interactive();
    clear_slot0();
    EXPECT_EQ(mk_hploop_crds(0), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
}

TEST_F(HairpinPrototypes, PrototypeFilesPlaceLoopsInTheClosingPairAxes) {
    const std::string dir = fresh_dir("H_proto_hp_loop.dir");
    const std::string saved = PROTO_HP_LOOP_DIR;
    PROTO_HP_LOOP_DIR = dir;
    test_ui ui;
    ui.record();
    frame_t* f = hairpin(4);
    ASSERT_NE(f, nullptr);
    ui.interactive();  // messages to the recorder (a load ends interactive mode)
    const std::vector<float> before = triads_of(f);
    EXPECT_EQ(substitute_hp_loop_prototype(f), 0);  // no file for a loop of 4

    // Codes and nine numbers per nucleotide, across lines as they come
    // (the triads of the built-in loop of four).
    std::vector<float> v(hploop4_crds, hploop4_crds + 36);
    std::string text;
    for (int q = 0; q < 4; q++) {
        text += "A\n";
        for (int k = 0; k < 9; k++) text += std::to_string(v[9 * q + k]) + (k % 3 == 2 ? "\n" : " ");
    }
    std::ofstream(dir + "/proto_hp_loop_4") << text;
    float origin[3], axes[3][3];
    ASSERT_EQ(mk_hp_loop_refvecs(f, 1, origin, axes), 1);
    // e1 across the closing pair 4-9, e2 into the loop from the pair 3-10.
    for (int m = 0; m < 3; m++) EXPECT_FLOAT_EQ(origin[m], f->basepos(0, 4)[m]);
    const float l = dist3(f->basepos(0, 4), f->basepos(0, 9));
    for (int m = 0; m < 3; m++) EXPECT_NEAR(axes[0][m], (f->basepos(0, 9)[m] - origin[m]) / l, 1e-5f);
    EXPECT_NEAR(axes[0][0] * axes[1][0] + axes[0][1] * axes[1][1] + axes[0][2] * axes[1][2], 0.0f, 1e-5f);

    EXPECT_EQ(substitute_hp_loop_prototype(f), 1);
    for (int q = 0; q < 4; q++) {
        std::vector<float> want;
        for (int k = 0; k < 3; k++) {
            const std::vector<float> p = along(origin, axes, &v[9 * q + 3 * k]);
            want.insert(want.end(), p.begin(), p.end());
        }
        expect_placed(f, 5 + q, want, std::to_string(q));
    }
    const std::vector<float> placed = triads_of(f);
    for (int i : {1, 2, 3, 4, 9, 10, 11, 12}) {
        for (int k = 0; k < 9; k++) EXPECT_EQ(placed[9 * i + k], before[9 * i + k]) << i;
    }
    EXPECT_TRUE(ui.messages.empty());

    // A malformed file is named with its line, and nothing moves.
    std::ofstream(dir + "/proto_hp_loop_4") << "A 1 2 3\n4 5 x\n";
    EXPECT_EQ(substitute_hp_loop_prototype(f), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("proto_hp_loop_4, line 2"), std::string::npos) << ui.messages[0];
    EXPECT_EQ(triads_of(f), placed);

    // A loop longer than 20 is refused.
    frame_t* g = hairpin(21);
    ASSERT_NE(g, nullptr);
    ui.interactive();
    ui.messages.clear();
    EXPECT_EQ(substitute_hp_loop_prototype(g), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "stem 1: looplen = 21 (> 20)");
    PROTO_HP_LOOP_DIR = saved;
}
