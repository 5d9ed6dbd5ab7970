// Backbone chains in torsion space, their derivatives and their closure by
// cyclic coordinate descent and by least squares, on the stem of the hairpin
// sample as the helix sub-method builds it (A-form steps of the reference
// forms).
#include <gtest/gtest.h>

#include <cmath>

#include "modelling/build3d/backbone_chain.h"
#include "modelling/build3d/ccd.h"
#include "modelling/build3d/least_squares_closure.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build_fixtures.h"
#include "support/test_support.h"

namespace {

constexpr double DEG = M_PI / 180.0;

vec3 pos(frame_t* f, int i, int role) { return to_vec(atom_of(f, i, role)); }

class BackboneChain : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        ASSERT_TRUE(reference_link_geometry(&link));
        set_loads_place_only(true);
        f = load_bpl_path(source_dir() + "/samples/BPLfiles/hairpin.bpl");
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override {
        set_loads_place_only(false);
        clear_slot0();
    }
    link_geometry link;
    frame_t* f = nullptr;
};

}  // namespace

// The reference step's link: 1.607 Å, 119.6 and 103.4 degrees, and the
// torsions of A-form RNA.
TEST_F(BackboneChain, ReferenceLinkIsAnAFormStep) {
    EXPECT_NEAR(link.o3_p, 1.607, 0.002);
    EXPECT_NEAR(link.c3_o3_p / DEG, 119.6, 0.2);
    EXPECT_NEAR(link.o3_p_o5 / DEG, 103.4, 0.2);
    const double aform[5] = {-153, -73, -61, 177, 47};  // epsilon, zeta, alpha, beta, gamma
    for (int k = 0; k < 5; k++) EXPECT_NEAR(link.aform[k] / DEG, aform[k], 1.0) << k;
}

// From the 5' anchor with A-form torsions, the chain lays a stem's 5'
// strand where the helix sub-method put it: closed, every atom it carries
// on the record's own (so its internal coordinates are the reference's).
TEST_F(BackboneChain, AFormChainRebuildsTheStemStrand) {
    backbone_chain c;
    ASSERT_TRUE(make_backbone_chain(f, 1, 4, link, &c));
    EXPECT_TRUE(c.closed);
    EXPECT_LT(end_error(c), 0.01);
    std::vector<vec3> placed;
    place_riders(c, &placed);
    ASSERT_EQ(placed.size(), c.riders.size());
    for (size_t r = 0; r < c.riders.size(); r++) {
        const chain_rider& x = c.riders[r];
        EXPECT_LT(distance(placed[r], to_vec(f->nucs[size_t(x.nuc)].atoms[x.index].pos)), 0.01)
            << x.nuc << " " << f->nucs[size_t(x.nuc)].atoms[x.index].name;
    }
}

// A loop whose 3' anchor has moved away from where the strand's A-form start
// ends is closed by either closure: the end on the anchor's atoms, and the
// last link with the reference step's length and angles.
TEST_F(BackboneChain, ClosuresCloseAnOpenedLinkWithItsGeometry) {
    const struct {
        const char* name;
        double (*close)(backbone_chain*);
    } closures[] = {
        {"descent", [](backbone_chain* c) { return close_by_ccd(c).error; }},
        {"least squares", [](backbone_chain* c) { return close_by_least_squares(c).error; }},
        {"least squares, atoms weighed",
         [](backbone_chain* c) {
             lsq_options o;
             o.weigh_atoms = true;
             return close_by_least_squares(c, o).error;
         }},
    };
    for (const auto& closure : closures)
        for (const double shift : {0.5, 1.5, 3.0}) {
            SCOPED_TRACE(std::string(closure.name) + " " + std::to_string(shift));
            backbone_chain c;
            ASSERT_TRUE(make_backbone_chain(f, 1, 6, link, &c));
            // The anchor's sugar moved along the strand, its link open by about `shift`.
            const vec3 along = unit(c.target[0] - c.atom[2]);
            for (vec3& t : c.target) t = t + shift * along;
            ASSERT_GT(end_error(c), 0.4 * shift);
            EXPECT_LT(closure.close(&c), 0.01);
            std::vector<vec3> placed;
            place_riders(c, &placed);
            // The last link: O3' of 5 to P of 6.
            vec3 c3{}, o3{}, p{}, o5{};
            for (size_t k = 0; k < c.riders.size(); k++) {
                const chain_rider& x = c.riders[k];
                const std::string name = f->nucs[size_t(x.nuc)].atoms[x.index].name;
                if (x.nuc == 5 && name == "C3'") c3 = placed[k];
                if (x.nuc == 5 && name == "O3'") o3 = placed[k];
                if (x.nuc == 6 && name == "P") p = placed[k];
                if (x.nuc == 6 && name == "O5'") o5 = placed[k];
            }
            EXPECT_NEAR(distance(o3, p), 1.607, 0.01);
            EXPECT_NEAR(bond_angle(c3, o3, p) / DEG, 119.6, 0.5);
            EXPECT_NEAR(bond_angle(o3, p, o5) / DEG, 103.4, 0.5);
        }
}

// Weighed by the move of the atoms each torsion turns, the least-squares
// closure of the same opened link moves the strand's atoms less (root mean
// square over the riders) than the plain least change of the torsions.
TEST_F(BackboneChain, WeighedClosureMovesTheAtomsLess) {
    for (const double shift : {1.5, 3.0}) {
        SCOPED_TRACE(shift);
        double moved[2];
        for (const bool weigh : {false, true}) {
            backbone_chain c;
            ASSERT_TRUE(make_backbone_chain(f, 1, 6, link, &c));
            const vec3 along = unit(c.target[0] - c.atom[2]);
            for (vec3& t : c.target) t = t + shift * along;
            std::vector<vec3> before, after;
            place_riders(c, &before);
            lsq_options o;
            o.weigh_atoms = weigh;
            ASSERT_LT(close_by_least_squares(&c, o).error, 0.01);
            place_riders(c, &after);
            double sum = 0;
            for (size_t r = 0; r < before.size(); r++) sum += distance2(before[r], after[r]);
            moved[weigh] = std::sqrt(sum / double(before.size()));
        }
        EXPECT_LT(moved[1], 0.8 * moved[0]) << moved[1] << " against " << moved[0];
    }
}

// The end's Jacobian and a score's gradient by the torsions are what small
// turns give, forward along a loop and backward along a 5' tail. The score
// is the sum over the riders of a fixed vector's product with each.
TEST_F(BackboneChain, DerivativesByTheTorsionsMatchSmallTurns) {
    clear_slot0();
    f = load_bpl_path(source_dir() + "/samples/BPLfiles/stem_tails.bpl");
    ASSERT_NE(f, nullptr);
    const vec3 w{0.3, -1.1, 0.7};
    for (const bool tail : {false, true}) {
        SCOPED_TRACE(tail ? "5' tail" : "loop");
        backbone_chain c;
        ASSERT_TRUE(tail ? make_tail_chain(f, 5, 1, link, &c) : make_backbone_chain(f, 5, 9, link, &c));
        set_torsions(&c, {{-1.2, 2.0, 1.1, 2.9, -1.0}, {-2.6, -1.3, -1.0, 3.0, 0.8}, {-1.5, 1.2, 2.8, 2.5, 0.9}});
        std::vector<vec3> pos;
        place_riders(c, &pos);
        const std::vector<vec3> grad(pos.size(), w);
        std::vector<double> jac, tg;
        end_jacobian(c, &jac);
        torsion_gradient(c, pos, grad, &tg);
        const size_t n = c.variables.size();
        ASSERT_EQ(tg.size(), n);
        auto score = [&](const backbone_chain& x) {
            std::vector<vec3> q;
            place_riders(x, &q);
            double s = 0;
            for (const vec3& p : q) s += dot(w, p);
            return s;
        };
        const double h = 1e-6;
        for (size_t v = 0; v < n; v++) {
            backbone_chain up = c, down = c;
            turn_variable(&up, v, h);
            turn_variable(&down, v, -h);
            rebuild_chain(&up);
            rebuild_chain(&down);
            EXPECT_NEAR(tg[v], (score(up) - score(down)) / (2 * h), 1e-4) << v;
            if (tail) continue;
            for (size_t m = 0; m < 3; m++)
                for (size_t k = 0; k < 3; k++)
                    EXPECT_NEAR(jac[(3 * m + k) * n + v], (up.end()[m][k] - down.end()[m][k]) / (2 * h), 1e-5) << v;
        }
    }
}

// Stored in the records, the closed conformation is the nucleotides' own:
// a rigid move of their triads and the atom rebuild keep it.
TEST_F(BackboneChain, WrittenStrandKeepsItsShapeThroughAnAtomRebuild) {
    backbone_chain c;
    ASSERT_TRUE(make_backbone_chain(f, 1, 4, link, &c));
    const vec3 along = unit(c.target[0] - c.atom[2]);
    for (vec3& t : c.target) t = t + 1.0 * along;
    close_by_ccd(&c);
    // Move the anchor onto the target the chain closed to, then write.
    const float* c4 = atom_of(f, 4, ROLE_C4);
    const vec3 shift = c.target[1] - to_vec(c4);
    for (int k = 0; k < 3; k++) store(to_vec(f->basepos(k, 4)) + shift, f->basepos(k, 4));
    update_nuc(f, 4);
    write_strand(f, c);
    const double before = distance(pos(f, 3, ROLE_O3), pos(f, 4, ROLE_P));
    EXPECT_NEAR(before, 1.607, 0.02);
    for (int i = 2; i <= 4; i++) update_nuc(f, i);
    EXPECT_NEAR(distance(pos(f, 3, ROLE_O3), pos(f, 4, ROLE_P)), before, 1e-3);
}

// A free 5' tail grown backward from its anchor, A-form: its atoms where the
// exterior strand's helix put them.
TEST_F(BackboneChain, BackwardTailChainRebuildsAHelicalTail) {
    clear_slot0();
    f = load_bpl_path(source_dir() + "/samples/BPLfiles/stem_tails.bpl");
    ASSERT_NE(f, nullptr);
    backbone_chain c;
    ASSERT_TRUE(make_tail_chain(f, 5, 1, link, &c));
    EXPECT_FALSE(c.closed);
    ASSERT_EQ(c.steps.size(), 4u);
    EXPECT_EQ(c.steps[0].nuc, 4);
    EXPECT_EQ(c.steps[3].nuc, 1);
    std::vector<vec3> placed;
    place_riders(c, &placed);
    for (size_t r = 0; r < c.riders.size(); r++) {
        const chain_rider& x = c.riders[r];
        EXPECT_LT(distance(placed[r], to_vec(f->nucs[size_t(x.nuc)].atoms[x.index].pos)), 0.02)
            << x.nuc << " " << f->nucs[size_t(x.nuc)].atoms[x.index].name;
    }
}
