// Helix sub-method: the A-form step, relative triads, the rebuild of stems
// and loops, the exterior single strands and the movie pauses with their
// re-entrant callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "modelling/build_fixtures.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/embedding.h"
#include "modelling/frame_build.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/stacking_edits.h"

namespace {

using pairs_t = std::vector<std::pair<int, int>>;

// Screw motion carrying nucleotide i's frame onto j's: turn (degrees) about
// the screw axis and the rise along it (Å).
struct screw {
    double twist, rise;
};

screw screw_between(frame_t* f, int i, int j) {
    get_triads(f, i, 'V');
    get_triads(f, j, 'V');
    const float(*Ei)[3] = f->nucs[i].axes;
    const float(*Ej)[3] = f->nucs[j].axes;
    double R[3][3];
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            R[r][c] = 0;
            for (int k = 0; k < 3; k++) R[r][c] += double(Ej[k][r]) * Ei[k][c];
        }
    }
    const double tr = R[0][0] + R[1][1] + R[2][2];
    const double twist = std::acos(std::max(-1.0, std::min(1.0, (tr - 1) / 2))) * 180.0 / M_PI;
    double u[3] = {R[2][1] - R[1][2], R[0][2] - R[2][0], R[1][0] - R[0][1]};
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float* pi = f->basepos(0, i);
    const float* pj = f->basepos(0, j);
    double rise = 0;
    for (int k = 0; k < 3; k++) rise += (double(pj[k]) - pi[k]) * u[k] / l;
    return {twist, rise};
}

// Triad of i in j's frame (refreshed first).
std::vector<float> rel_of(frame_t* f, int i, int j) {
    get_triads(f, j, 'V');
    std::vector<float> v;
    const float* p0 = f->basepos(0, j);
    for (int r = 0; r < 3; r++) {
        const float* p = f->basepos(r, i);
        for (int k = 0; k < 3; k++) {
            const float* e = f->nucs[j].axes[k];
            v.push_back((p[0] - p0[0]) * e[0] + (p[1] - p0[1]) * e[1] + (p[2] - p0[2]) * e[2]);
        }
    }
    return v;
}

void expect_near_all(const std::vector<float>& a, const std::vector<float>& b, float tol, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t k = 0; k < a.size(); k++) EXPECT_NEAR(a[k], b[k], tol) << what << " at " << k;
}

void expect_pairs_have_template_geometry(frame_t* f, const std::string& what) {
    for (int p = 1; p <= f->npairs; p++) {
        const int a = f->pairs[p].base5, b = f->pairs[p].base3;
        EXPECT_NEAR(dist3(f->basepos(0, a), f->basepos(0, b)), 10.861f, 0.01f)
            << what << ": pair " << a << "-" << b;
    }
}

// Changes members of the installed program interface.
void on_ui(const std::function<void(program_ui&)>& change) {
    program_ui u = ui();
    change(u);
    install_ui(u);
}

class HelixTest : public testing::Test {
protected:
    // The helices as the sub-method places them, before the backbone closure.
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        install_ui(program_ui{});
        set_loads_place_only(true);
    }
    void TearDown() override {
        install_ui(program_ui{});
        clear_slot0();
        set_loads_place_only(false);
    }
    frame_t* load(const std::string& name, const std::string& seq, const pairs_t& pairs) {
        frame_t* f = load_bpl_text(name, bpl_text(seq, pairs));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
};

const std::string seq40 = "GGGAGCUACGGUAGCUCCCAAGGCCUUCGGGCCUUAGCAU";

}  // namespace

TEST_F(HelixTest, SteppedStrandHasConstantRiseAndTwist) {
    // No pairs: the whole chain becomes one helix from nucleotide 1.
    frame_t* f = load("strand", "ACGUACGUACGUAC", {});
    ASSERT_NE(f, nullptr);
    for (int i = 1; i < f->len; i++) {
        const screw s = screw_between(f, i, i + 1);
        EXPECT_NEAR(s.twist, 32.7, 0.05) << i;
        EXPECT_NEAR(s.rise, 2.81, 0.01) << i;
    }
}

TEST_F(HelixTest, ForwardThenBackwardIsTheIdentity) {
    frame_t* f = load("fwdbwd", "ACGUACGUAC", {});
    ASSERT_NE(f, nullptr);
    for (int i : {1, 4, 9}) {
        std::vector<float> before;
        for (int k = 0; k < 3; k++) before.insert(before.end(), f->basepos(k, i), f->basepos(k, i) + 3);
        do_fwd_helical(i + 1, i, f);
        do_bwd_helical(i, i + 1, f);
        std::vector<float> after;
        for (int k = 0; k < 3; k++) after.insert(after.end(), f->basepos(k, i), f->basepos(k, i) + 3);
        expect_near_all(before, after, 1e-3f, "forward then backward");

        do_bwd_helical(i, i + 1, f);
        before = rel_of(f, i + 1, i);
        do_fwd_helical(i + 1, i, f);
        expect_near_all(before, rel_of(f, i + 1, i), 1e-3f, "backward then forward");
    }
}

TEST_F(HelixTest, RelativeTriadCarriesANucleotideRigidly) {
    frame_t* f = load("rel", "ACGUACGUAC", {});
    ASSERT_NE(f, nullptr);
    get_triads(f, 3, 'V');
    get_nuc_relcoords(7, 3, f);
    const std::vector<float> rel = rel_of(f, 7, 3);
    do_fwd_helical(3, 1, f);  // move the reference far away
    generate_nuc(7, 3, f);
    expect_near_all(rel, rel_of(f, 7, 3), 1e-3f, "regenerated");
    // Out-of-range numbers are ignored.
    generate_nuc(f->len + 2, 3, f);
    do_fwd_helical(-1, 3, f);
    do_bwd_helical(3, f->len + 9, f);
}

TEST_F(HelixTest, EveryRebuiltPairHasTheTemplateGeometry) {
    struct Case {
        const char* name;
        std::string seq;
        pairs_t pairs;
    };
    const std::vector<Case> cases = {
        {"hairpin", seq40.substr(0, 20), {{2, 19}, {3, 18}, {4, 17}, {5, 16}, {6, 15}}},
        // A one-base bulge splits the stem into two regions.
        {"bulge", seq40.substr(0, 24), {{2, 23}, {3, 22}, {4, 21}, {6, 20}, {7, 19}, {8, 18}}},
        // An interior loop of two by two.
        {"interior", seq40.substr(0, 26), {{1, 26}, {2, 25}, {3, 24}, {6, 21}, {7, 20}, {8, 19}}},
        // Two hairpins in the exterior loop and a three-way junction.
        {"branches", seq40, {{2, 12}, {3, 11}, {4, 10}, {15, 38}, {16, 37}, {18, 25}, {19, 24}, {27, 35}, {28, 34}}},
        // H-type pseudoknot, the second stem of two regions.
        {"pknot", seq40.substr(0, 34), {{1, 20}, {2, 19}, {3, 18}, {8, 32}, {9, 31}, {10, 30}, {12, 28}, {13, 27}}},
    };
    for (const Case& c : cases) {
        frame_t* f = load(c.name, c.seq, c.pairs);
        ASSERT_NE(f, nullptr) << c.name;
        ASSERT_EQ(f->npairs, static_cast<int>(c.pairs.size())) << c.name;
        expect_pairs_have_template_geometry(f, c.name);
        for (int i = 0; i <= f->len + 1; i++) {
            for (int k = 0; k < 3; k++) {
                const float* p = f->basepos(k, i);
                ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) << c.name << " " << i;
            }
        }
    }
}

TEST_F(HelixTest, StrandsAreSteppedAndTheLoopKeepsItsPlaceRelativeToTheClosingBase) {
    // One region, closing pair 6-15, hairpin loop 7..14.
    frame_t* f = load("loop", seq40.substr(0, 20), {{2, 19}, {3, 18}, {4, 17}, {5, 16}, {6, 15}});
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 1);
    ASSERT_TRUE(embed_2Din3D(f, 1));  // flat placement only
    std::vector<std::vector<float>> flat;
    for (int i = 7; i <= 14; i++) flat.push_back(rel_of(f, i, 6));
    ASSERT_EQ(do_helixSubMethod(f), 1);
    for (int i = 7; i <= 14; i++) expect_near_all(flat[i - 7], rel_of(f, i, 6), 2e-3f, "loop " + std::to_string(i));

    make_helical_coords();
    std::vector<float> fwd, bwd;
    for (auto& row : xfwd_helical_coords) fwd.insert(fwd.end(), row, row + 3);
    for (auto& row : xbwd_helical_coords) bwd.insert(bwd.end(), row, row + 3);
    for (int i = 3; i <= 6; i++) expect_near_all(fwd, rel_of(f, i, i - 1), 2e-3f, "5' strand " + std::to_string(i));
    for (int i = 15; i <= 18; i++) expect_near_all(bwd, rel_of(f, i, i + 1), 2e-3f, "3' strand " + std::to_string(i));
}

TEST_F(HelixTest, UnstackedRegionKeepsItsPlaceStackedRegionContinuesTheHelix) {
    // An interior loop of one base on each side (5 and 20).
    const pairs_t pairs = {{2, 24}, {3, 23}, {4, 22}, {6, 20}, {7, 19}, {8, 18}};
    frame_t* f = load("stacking", seq40.substr(0, 25), pairs);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->stems[1].nregions, 2);
    std::vector<float> fwd;
    make_helical_coords();
    for (auto& row : xfwd_helical_coords) fwd.insert(fwd.end(), row, row + 3);

    f->stems[1].regions[1].stacked_prev = 1;
    ASSERT_TRUE(embed_2Din3D(f, 0));
    expect_near_all(fwd, rel_of(f, 6, 4), 2e-3f, "stacked anchor");
    expect_pairs_have_template_geometry(f, "stacked");

    f->stems[1].regions[1].stacked_prev = 0;
    ASSERT_TRUE(embed_2Din3D(f, 1));
    const std::vector<float> anchor = rel_of(f, 6, 4);
    const std::vector<float> bulge = rel_of(f, 5, 4);
    ASSERT_EQ(do_helixSubMethod(f), 1);
    expect_near_all(anchor, rel_of(f, 6, 4), 2e-3f, "unstacked anchor");
    expect_near_all(bulge, rel_of(f, 5, 4), 2e-3f, "bulge base");
}

// The loop-refinement walk: inner stems first, then a stem's regions from
// the innermost outward; the model stays as it is.
TEST_F(HelixTest, BranchLoopWalkVisitsInnerStemsThenRegionsInsideOut) {
    // Stem 1 of two regions (interior loop 5, 20), then a second hairpin.
    const pairs_t pairs = {{2, 24}, {3, 23}, {4, 22}, {6, 20}, {7, 19}, {8, 18}, {27, 38}, {28, 37}, {29, 36}};
    frame_t* f = load("walk", seq40, pairs);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 2);
    ASSERT_EQ(f->stems[1].nregions, 2);
    const std::vector<float> before = triads_of(f);
    std::vector<std::pair<int, int>> steps;
    for (const branch_loop_step& st : refine_branch_loops(0, f)) steps.emplace_back(st.stem, st.region);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {2, 0}}));
    EXPECT_EQ(triads_of(f), before);
    EXPECT_EQ(refine_branch_loops(2, f).size(), 1u);
}

// Helices that meet with no base between them are joined by the backbone:
// no single strand is there for a refinement to close the gap later.
TEST_F(HelixTest, HelicesMeetingWithoutABaseAreJoined) {
    make_helical_coords();
    std::vector<float> fwd;
    for (auto& row : xfwd_helical_coords) fwd.insert(fwd.end(), row, row + 3);
    struct Case {
        const char* what;
        int len;
        pairs_t pairs;
        int joined;    // the link joined..joined+1 closes
        int from, to;  // to continues the helix one step after from (bulge:
                       // the anchors of the bulge's base, kept apart)
        bool bulge;
    } const cases[] = {
        // A bulge of one base (5) with no base across it: the inner region
        // continues the helix of the outer one, bent about the joined link
        // until the bulged base has room between its anchors.
        {"bulge", 24, {{2, 23}, {3, 22}, {4, 21}, {6, 20}, {7, 19}, {8, 18}}, 20, 4, 6, true},
        // Two hairpins of the exterior loop, the second right after the first.
        {"siblings", 22, {{2, 10}, {3, 9}, {11, 20}, {12, 19}}, 10, 10, 11, false},
        // A stem opening its closing stem's loop with no base between them.
        {"first inner stem", 36, {{2, 35}, {3, 34}, {4, 15}, {5, 14}, {22, 31}, {23, 30}}, 3, 3, 4, false},
    };
    for (const Case& c : cases) {
        frame_t* f = load(c.what, seq40.substr(0, c.len), c.pairs);
        ASSERT_NE(f, nullptr) << c.what;
        EXPECT_LT(dist3(atom_of(f, c.joined, ROLE_O3), atom_of(f, c.joined + 1, ROLE_P)), 2.0f) << c.what;
        if (c.bulge) {
            const float span = dist3(atom_of(f, c.from, ROLE_O3), atom_of(f, c.to, ROLE_P));
            EXPECT_GT(span, 5.0f) << c.what;
            EXPECT_LE(span, 12.0f) << c.what;
        } else {
            expect_near_all(fwd, rel_of(f, c.to, c.from), 2e-3f, c.what);
        }
        expect_pairs_have_template_geometry(f, c.what);
    }
}

// A bulge base squeezed between anchors closer than a helix keeps them turns
// its phosphate into the O3' before it: the bend opens the anchors as far as
// two steps of the helix hold them apart.
TEST_F(HelixTest, BulgeOpensAsFarAsTheHelixHoldsItsBase) {
    struct Case {
        const char* what;
        int len;
        pairs_t pairs;
        int from, to;      // anchors of the bulge's one base
        int helix;         // helix..helix+2 lie in one region
    } const cases[] = {
        {"5' bulge", 24, {{2, 23}, {3, 22}, {4, 21}, {6, 20}, {7, 19}, {8, 18}}, 4, 6, 6},
        {"3' bulge", 21, {{1, 21}, {2, 20}, {3, 19}, {4, 17}, {5, 16}, {6, 15}, {7, 14}, {8, 13}}, 17, 19, 4},
    };
    for (const Case& c : cases) {
        frame_t* f = load(c.what, seq40.substr(0, c.len), c.pairs);
        ASSERT_NE(f, nullptr) << c.what;
        const float stacked = dist3(atom_of(f, c.helix, ROLE_O3), atom_of(f, c.helix + 2, ROLE_P));
        const float span = dist3(atom_of(f, c.from, ROLE_O3), atom_of(f, c.to, ROLE_P));
        EXPECT_GT(stacked, 6.5f) << c.what;
        EXPECT_GE(span, stacked - 0.05f) << c.what;
        EXPECT_LE(span, 12.0f) << c.what;
        expect_pairs_have_template_geometry(f, c.what);
    }
}

TEST_F(HelixTest, StackLinkToAnEarlierSiblingContinuesItsHelix) {
    const pairs_t pairs = {{2, 10}, {3, 9}, {12, 20}, {13, 19}};
    frame_t* f = load("stacklink", seq40.substr(0, 22), pairs);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nstems, 2);
    const std::vector<float> plain = triads_of(f);

    // A link to a stem with a larger index is ignored here.
    f->stems[1].stack_link = 2;
    ASSERT_TRUE(embed_2Din3D(f, 0));
    expect_near_all(plain, triads_of(f), 1e-4f, "link to a later stem");

    f->stems[1].stack_link = 0;
    f->stems[2].stack_link = 1;
    ASSERT_TRUE(embed_2Din3D(f, 0));
    std::vector<float> fwd;
    for (auto& row : xfwd_helical_coords) fwd.insert(fwd.end(), row, row + 3);
    expect_near_all(fwd, rel_of(f, 12, 10), 2e-3f, "anchor after the sibling's outer 3' base");
    expect_pairs_have_template_geometry(f, "stacked siblings");
}

TEST_F(HelixTest, ChainWithoutStemsStartsAtNucleotideOne) {
    frame_t* f = load("nostem", "ACGUACGUAC", {});
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(embed_2Din3D(f, 1));
    std::vector<float> first(f->basepos(0, 1), f->basepos(0, 1) + 3);
    ASSERT_EQ(do_helixSubMethod(f), 1);
    expect_near_all(first, std::vector<float>(f->basepos(0, 1), f->basepos(0, 1) + 3), 1e-4f, "nucleotide 1");
}

// Distances between every two atoms of nucleotides first..last.
static std::vector<float> atom_distances(frame_t* f, int first, int last) {
    std::vector<const float*> atoms;
    for (int i = first; i <= last; i++) {
        for (int a = 0; a < f->nucs[i].atom_count; a++) atoms.push_back(f->nucs[i].atoms[a].pos);
    }
    std::vector<float> d;
    for (size_t a = 0; a < atoms.size(); a++) {
        for (size_t b = a + 1; b < atoms.size(); b++) d.push_back(dist3(atoms[a], atoms[b]));
    }
    return d;
}

TEST_F(HelixTest, DoStackingCarriesTheRestRigidly) {
    frame_t* f = load("dostack", "ACGUACGUACGUAC", {{2, 13}, {3, 12}});
    ASSERT_NE(f, nullptr);
    const std::vector<float> tail = rel_of(f, 12, 8);
    const std::vector<float> rigid = atom_distances(f, 8, f->len);
    std::vector<float> head = triads_of(f);
    head.resize(5 * 9);  // nucleotides 0..4
    EXPECT_EQ(do_stacking(f, 4, 8), 0);
    make_helical_coords();
    std::vector<float> fwd;
    for (auto& row : xfwd_helical_coords) fwd.insert(fwd.end(), row, row + 3);
    for (int i = 5; i <= 8; i++) expect_near_all(fwd, rel_of(f, i, i - 1), 2e-3f, "stacked " + std::to_string(i));
    expect_near_all(tail, rel_of(f, 12, 8), 2e-3f, "carried");
    expect_near_all(rigid, atom_distances(f, 8, f->len), 2e-3f, "3' of last, atom by atom");
    std::vector<float> head_after = triads_of(f);
    head_after.resize(head.size());
    expect_near_all(head, head_after, 0.0f, "up to first");
    // first = last rebuilds nothing.
    const std::vector<float> all = triads_of(f);
    do_stacking(f, 6, 6);
    expect_near_all(all, triads_of(f), 0.0f, "first = last");
    // The whole chain: one helix from nucleotide 1, nothing carried.
    do_stacking(f, 1, f->len);
    for (int i = 2; i <= f->len; i++) expect_near_all(fwd, rel_of(f, i, i - 1), 2e-3f, "whole " + std::to_string(i));
}

TEST_F(HelixTest, ExteriorSingleStrandStackingOfASlot) {
    // stem_tails: a seven-pair stem 5-22 with four-base tails.
    frame_t* f = load("sstrand_stack", "ACAAGCCGAUCUUCGGAUCGGCAUUA", {{5, 22}, {6, 21}, {7, 20}, {8, 19}, {9, 18},
                                                                     {10, 17}, {11, 16}});
    ASSERT_NE(f, nullptr);
    // Tails pushed off their helices, at both ends.
    for (int i : {2, 3, 24, 26}) {
        for (int k = 0; k < 3; k++) f->basepos(k, i)[0] += 3.0f * float(i % 4 + 1);
    }
    f->view3d.com[0] = 1e6f;
    int redraws = 0;
    on_ui([&](program_ui& u) { u.slot_changed = [&](int, slot_change what) { redraws += what == slot_change::frames_changed; }; });
    do_sstrand_stacking(0);
    EXPECT_EQ(1, redraws);
    make_helical_coords();
    std::vector<float> fwd;
    for (auto& row : xfwd_helical_coords) fwd.insert(fwd.end(), row, row + 3);
    for (int i = 2; i <= 5; i++) expect_near_all(fwd, rel_of(f, i, i - 1), 2e-3f, "5' tail " + std::to_string(i));
    for (int i = 23; i <= f->len; i++) expect_near_all(fwd, rel_of(f, i, i - 1), 2e-3f, "3' tail " + std::to_string(i));
    EXPECT_LT(std::fabs(f->view3d.com[0]), 1e3f);  // the whole model's centre again
}

// ---- movie pauses --------------------------------------------------------------

class MovieTest : public HelixTest {
protected:
    const pairs_t pairs = {{2, 23}, {3, 22}, {4, 21}, {6, 20}, {7, 19}, {8, 18}};  // two regions
    frame_t* f = nullptr;
    std::vector<float> automatic;
    int pauses = 0;

    void SetUp() override {
        HelixTest::SetUp();
        f = load("movie", seq40.substr(0, 24), pairs);
        ASSERT_NE(f, nullptr);
        automatic = triads_of(f);
        on_ui([this](program_ui& u) {
            u.slot_changed = [this](int slot, slot_change what) {
                EXPECT_EQ(slot, 0);
                if (what == slot_change::frames_changed) pauses++;
            };
        });
    }
    // Starts the movie as the movie command does.
    void start_movie() {
        f->movie_mode = 1;
        f->movie_bp_step = 1;
        f->movie_stem_step = 0;
        f->movie_word = 0;
        ASSERT_TRUE(embed_2Din3D(f, 1));
    }
    // The user's answer at every pause, bounded so a fault cannot hang.
    void answer_with(std::function<void()> step) {
        on_ui([step](program_ui& u) {
            u.wait = [step](const std::function<bool()>& done) {
                for (int n = 0; n < 100 && !done(); n++) step();
            };
        });
    }
};

TEST_F(MovieTest, RegionStepsPauseAfterEveryRegionAndEndAsAutomatic) {
    start_movie();
    answer_with([this] { f->movie_bp_step = 1; });
    EXPECT_EQ(do_helixSubMethod(f), 1);
    EXPECT_EQ(pauses, 3);  // the exterior loop's region and the stem's two
    expect_near_all(automatic, triads_of(f), 1e-4f, "movie model");
}

TEST_F(MovieTest, StemStepsPauseOncePerStem) {
    start_movie();
    f->movie_bp_step = 0;
    f->movie_stem_step = 1;
    answer_with([this] { f->movie_stem_step = 1; });
    EXPECT_EQ(do_helixSubMethod(f), 1);
    EXPECT_EQ(pauses, 2);
}

TEST_F(MovieTest, AbortWordEndsThePausedRebuild) {
    start_movie();
    answer_with([this] { f->movie_word = 1; });
    EXPECT_EQ(do_helixSubMethod(f), 0);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(f->movie_word, 0);  // cleared by the rebuild
}

TEST_F(MovieTest, ResetDuringAPauseReplacesThePausedRebuild) {
    start_movie();
    int resets = 0;
    answer_with([this, &resets] {
        if (resets++ == 0) {
            // The box's Reset: flat again, then a new movie nested in this pause.
            f->movie_mode = 0;
            ASSERT_TRUE(embed_2Din3D(f, 1));
            f->movie_mode = 1;
            f->movie_bp_step = 1;
            EXPECT_EQ(do_helixSubMethod(f), 1);
        } else {
            f->movie_bp_step = 1;
        }
    });
    EXPECT_EQ(do_helixSubMethod(f), 0);  // the paused rebuild gives way
    expect_near_all(automatic, triads_of(f), 1e-4f, "model after Reset");
}

TEST_F(MovieTest, DoRemainingFinishesWithTheAutomaticModel) {
    start_movie();
    answer_with([this] {
        f->movie_mode = 0;
        ASSERT_TRUE(embed_2Din3D(f, 0));
    });
    EXPECT_EQ(do_helixSubMethod(f), 0);
    expect_near_all(automatic, triads_of(f), 1e-4f, "model after Do Remaining");
}

TEST_F(MovieTest, FramesFreedDuringAPauseAreNotTouchedAgain) {
    start_movie();
    answer_with([this] {
        EXPECT_EQ(movie_rebuild_paused(f), 1);
        clear_slot0();  // a load into slot A during the pause
    });
    EXPECT_EQ(do_helixSubMethod(f), 0);
    EXPECT_EQ(nBPL[0], 0);
}

TEST_F(MovieTest, WithoutAnEventLoopTheMovieRunsThrough) {
    start_movie();
    on_ui([](program_ui& u) { u.wait = nullptr; });  // batch mode
    EXPECT_EQ(do_helixSubMethod(f), 1);
    expect_near_all(automatic, triads_of(f), 1e-4f, "batch movie");
}
