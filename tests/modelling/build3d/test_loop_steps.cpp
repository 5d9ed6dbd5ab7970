// The steps of the 3D build after the helix rebuild: the clash score of
// held atoms, loops closed against them, free tails, joins of no base, and
// the entry's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modelling/build3d/build3d.h"
#include "modelling/build3d/clash_grid.h"
#include "modelling/build3d/loop_closure.h"
#include "modelling/build3d/least_squares_closure.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/ring_closure.h"
#include "modelling/build3d/strand_relax.h"
#include "modelling/build3d/tails.h"
#include "modelling/build_fixtures.h"
#include "support/test_support.h"

namespace {

vec3 pos(frame_t* f, int i, int role) { return to_vec(atom_of(f, i, role)); }

class LoopSteps : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        ASSERT_TRUE(reference_link_geometry(&link));
    }
    void TearDown() override {
        set_loads_place_only(false);
        clear_slot0();
    }
    // The frame as the helix sub-method places it, with a grid holding all
    // but what the loops and tails move.
    frame_t* placed(const std::string& text, clash_grid* held) {
        set_loads_place_only(true);
        frame_t* f = load_bpl_text("steps", text);
        if (f) hold(f, held);
        return f;
    }
    // The grid holding the frame's atoms but what the loops and tails move.
    void hold(frame_t* f, clash_grid* held) {
        std::vector<std::vector<char>> moving = loop_atoms(f, find_loops(f, link));
        for (const tail_span& t : tail_spans(f)) mark_tail_atoms(f, t, &moving);
        held->reset(f);
        for (int i = 1; i <= f->len; i++) held->add_nucleotide(f, i, moving[size_t(i)].empty() ? nullptr : &moving[size_t(i)]);
    }
    // A stem of five pairs closed by a loop of seven (6 to 12).
    static std::string hairpin() { return bpl_text("GGGACGAAAAAAGUCCC", {{1, 17}, {2, 16}, {3, 15}, {4, 14}, {5, 13}}); }
    // The hairpin's loop (5 to 13) as a chain closed by least squares from
    // its drawn place, its atoms placed; nullptr when any step fails.
    frame_t* closed_hairpin_loop(clash_grid* held, backbone_chain* c, strand_atoms* s) {
        frame_t* f = placed(hairpin(), held);
        if (!f || !make_backbone_chain(f, 5, 13, link, c) || close_by_least_squares(c).error >= 0.01) return nullptr;
        *s = strand_atoms_of(f, *c);
        place_riders(*c, &s->pos);
        return f;
    }
    // The hairpin placed in a lattice of held heavy atoms `spacing` apart
    // about its loop, none within 7 Å of the loop's anchors.
    frame_t* hairpin_in_lattice(double spacing, clash_grid* held) {
        frame_t* f = placed(hairpin(), held);
        if (!f) return nullptr;
        vec3 mid{};
        for (int i = 6; i <= 12; i++) mid = mid + (1.0 / 7) * pos(f, i, ROLE_C1);
        const vec3 a5 = pos(f, 5, ROLE_C1), a3 = pos(f, 13, ROLE_C1);
        for (int x = -4; x <= 4; x++)
            for (int y = -4; y <= 4; y++)
                for (int z = -4; z <= 4; z++) {
                    const vec3 q = mid + vec3{spacing * x + 0.7, spacing * y + 0.7, spacing * z};
                    if (distance(q, a5) >= 7 && distance(q, a3) >= 7) held->add(40, ATOM_HEAVY, q);
                }
        return f;
    }
    // Heavy atoms of nucleotide i within `d` of the point.
    static int near(frame_t* f, int i, const vec3& p, double d) {
        int n = 0;
        const nuc_rec& nuc = f->nucs[size_t(i)];
        for (int a = 0; a < nuc.atom_count; a++)
            if ((atom_kind_of(nuc.atoms[a].name) & ATOM_HEAVY) && distance(to_vec(nuc.atoms[a].pos), p) < d) n++;
        return n;
    }
    link_geometry link;
};

// An empty grid over a frame of ten nucleotides.
struct ten_nucleotides {
    frame_t frame;
    clash_grid grid;
    ten_nucleotides() {
        frame.len = 10;
        frame.nucs.assign(12, nuc_rec{});
        grid.reset(&frame);
    }
};

}  // namespace

// Pairs of atoms of two nucleotides, the second held, the first scored:
// distances under the contact of their kind score the square of the depth;
// heavy atoms of nucleotides that are not neighbours closer than 2.2 Å are
// a contact, any two closer than 1 Å an overlap; the atoms about the link
// of two neighbours, and atoms of one nucleotide but its phosphate, are not
// compared.
TEST(ClashGrid, ScoresDepthsContactsAndOverlapsByKind) {
    struct Case {
        int i, j;
        const char *a, *b;
        double d;
        double score;
        int contacts, overlaps;
    } const cases[] = {
        {1, 5, "N1", "C2", 2.0, 1.0, 1, 0},      // heavy, not neighbours: 3.0 Å least
        {1, 5, "N1", "C2", 3.5, 0.0, 0, 0},
        {1, 2, "N1", "C2", 2.4, 0.04, 0, 0},     // heavy neighbours: 2.6 Å
        {1, 2, "N1", "C2", 2.0, 0.36, 1, 0},     // ... a contact under 2.2 Å, as apart
        {1, 2, "O3'", "P", 0.5, 0.0, 0, 0},      // the link of neighbours
        {2, 1, "P", "O3'", 0.5, 0.0, 0, 0},      // the same, scored from the 3' side
        {1, 5, "H1'", "C2", 0.5, 2.25, 0, 1},    // a hydrogen and a heavy atom: 2.0 Å
        {1, 5, "H1'", "H8", 1.0, 0.36, 0, 0},    // two hydrogens: 1.6 Å
        {3, 3, "N1", "C2", 0.5, 0.0, 0, 0},      // one nucleotide
        {3, 3, "P", "C4'", 0.5, 0.0, 0, 0},      // ... its phosphate and the near side of its sugar
        {3, 3, "O2P", "O5'", 0.5, 0.0, 0, 0},
        {3, 3, "1H5'", "O1P", 0.5, 0.0, 0, 0},
        {3, 3, "O1P", "C6", 2.0, 1.0, 1, 0},     // ... its phosphate and its base, as apart
        {3, 3, "H6", "P", 1.5, 0.25, 0, 0},
        {3, 3, "O2P", "O3'", 2.0, 0.36, 1, 0},   // ... and the far side of its sugar, as neighbours
        {3, 3, "C1'", "P", 2.4, 0.04, 0, 0},
        {3, 3, "H3'", "O1P", 0.8, 1.44, 0, 1},
        {3, 3, "C3'", "O4'", 0.5, 0.0, 0, 0},    // ... but for its phosphate, nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "-" + c.b + " " + std::to_string(c.d));
        ten_nucleotides ten;
        clash_grid& g = ten.grid;
        g.add(c.j, atom_kind_of(c.b), {0, 0, 0});
        const clash_stats s = g.score({c.i}, {atom_kind_of(c.a)}, {{c.d, 0, 0}});
        EXPECT_NEAR(s.score, c.score, 1e-9);
        EXPECT_EQ(s.contacts, c.contacts);
        EXPECT_EQ(s.overlaps, c.overlaps);
        EXPECT_EQ(g.size(), 1u) << "the scored atoms leave the grid";
    }
}

// A strand's heavy atoms scored against the heavy atoms held leave the
// hydrogens out on both sides, count their pairs among themselves, and
// leave the grid's lists as they were, as do atoms held and taken back.
TEST(ClashGrid, HeavyOnlyScoresPassOverHydrogensAndLeaveTheGridAsItWas) {
    ten_nucleotides ten;
    clash_grid& g = ten.grid;
    g.add(5, atom_kind_of("C2"), {0, 0, 0});
    g.add(5, atom_kind_of("H8"), {0, -3, 0});
    g.add(8, atom_kind_of("H5'"), {2, 1.5, 0});
    // N1 2 Å from C2 (1 under 3 Å) and 1.5 Å from H5' (0.5 under 2 Å); C8
    // of nucleotide 3 2.5 Å from N1 (0.5 under 3 Å); H1' 1 Å from H8 (0.6
    // under 1.6 Å).
    const std::vector<int> nuc = {1, 3, 3};
    const std::vector<std::uint8_t> kind = {atom_kind_of("N1"), atom_kind_of("C8"), atom_kind_of("H1'")};
    const std::vector<vec3> pos = {{2, 0, 0}, {4.5, 0, 0}, {0, -4, 0}};
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        EXPECT_NEAR(g.score(nuc, kind, pos, 0, SIZE_MAX, true).score, 1.25, 1e-9);
        EXPECT_NEAR(g.score(nuc, kind, pos).score, 1.25 + 0.25 + 0.36, 1e-9);
        std::vector<vec3> grad;
        EXPECT_NEAR(g.score_gradient(nuc, kind, pos, &grad, 0, SIZE_MAX, HUGE_VAL, true).score, 1.25, 1e-9);
        EXPECT_EQ(grad[2], vec3{}) << "a hydrogen has no heavy-only gradient";
        EXPECT_LT(grad[0][0], 0.0) << "N1, between C2 and C8, goes down the gradient away from C2, the deeper clash";
        EXPECT_EQ(g.size(), 3u);
        g.add(7, atom_kind_of("C4"), {2, 0.5, 0});
        g.add(7, atom_kind_of("H5"), {2, -0.5, 0});
        g.truncate(3);
    }
}

// A strand's own pairs: within one nucleotide only its phosphate clashes
// (with its base as nucleotides apart, with the far side of its sugar as
// neighbours), its other atoms do not, and a nucleotide met again after
// another meets its own atoms as well. The score is the same in either
// order, on the heavy atoms alone too, and the gradient at every atom is
// the score's change as it moves.
TEST(ClashGrid, StrandAtomsOfOneNucleotideClashByItsPhosphate) {
    ten_nucleotides ten;
    clash_grid& g = ten.grid;
    // O1P-C6 2 Å (1 under 3 Å, a contact), O1P-C3' 2.4 Å (0.2 under 2.6 Å),
    // C6-C3' none; N1 of 4 2.5 Å from C6 of 3 (0.1 under 2.6 Å); P of 3,
    // after it, 1.5 Å from C6 (1.5 under 3 Å, a contact) and 2.19 Å from
    // C3' (a contact), none with O1P.
    // A hydrogen far from them all goes first (the heavy atoms alone are
    // counted from the second atom).
    std::vector<int> nuc = {2, 3, 3, 3, 4, 3};
    std::vector<std::uint8_t> kind = {atom_kind_of("H8"),  atom_kind_of("O1P"), atom_kind_of("C6"),
                                      atom_kind_of("C3'"), atom_kind_of("N1"),  atom_kind_of("P")};
    std::vector<vec3> pos = {{10, 10, 10}, {0, 0, 0}, {2, 0, 0}, {0, -2.4, 0}, {2, 2.5, 0}, {2, -1.5, 0}};
    const double expected = 1 + 0.04 + 0.01 + 2.25 + std::pow(2.6 - std::sqrt(4.81), 2);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        if (reversed) {
            std::reverse(nuc.begin(), nuc.end());
            std::reverse(kind.begin(), kind.end());
            std::reverse(pos.begin(), pos.end());
        }
        for (const bool heavy : {false, true}) {
            SCOPED_TRACE(heavy ? "heavy atoms" : "every atom");
            const clash_stats st = g.score(nuc, kind, pos, 0, SIZE_MAX, heavy);
            EXPECT_NEAR(st.score, expected, 1e-9);
            EXPECT_EQ(st.contacts, 3);
            EXPECT_EQ(st.overlaps, 0);
            std::vector<vec3> grad;
            EXPECT_NEAR(g.score_gradient(nuc, kind, pos, &grad, 0, SIZE_MAX, HUGE_VAL, heavy).score, expected, 1e-9);
            auto score_at = [&](size_t r, size_t m, double shift) {
                std::vector<vec3> moved = pos;
                moved[r][m] += shift;
                return g.score(nuc, kind, moved, 0, SIZE_MAX, heavy).score;
            };
            const double h = 1e-6;
            for (size_t r = 0; r < pos.size(); r++)
                for (size_t m = 0; m < 3; m++)
                    EXPECT_NEAR(grad[r][m], (score_at(r, m, h) - score_at(r, m, -h)) / (2 * h), 1e-5)
                        << "atom " << r << ", axis " << m;
        }
        EXPECT_EQ(g.size(), 0u);
    }
}

// A hairpin loop, and the same loop whose drawn place a foreign base fills:
// the strand closes clear of what is held (round the base), with the
// reference step at its last link.
TEST_F(LoopSteps, LoopClosesRoundAHeldBaseInItsWay) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "open");
        clash_grid held;
        frame_t* f = placed(hairpin(), &held);
        ASSERT_NE(f, nullptr);
        const std::vector<loop_span> loops = find_loops(f, link);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(loops[0].first, 5);
        EXPECT_EQ(loops[0].last, 13);
        // The base of nucleotide 9, as drawn, held as another nucleotide's.
        const vec3 base = pos(f, 9, ROLE_C2);
        if (blocked)
            for (int k = 0; k < 3; k++) held.add(40, ATOM_HEAVY, base + vec3{0.8 * (k - 1), 0, 0});
        const loop_result r = close_loop(f, loops[0], &held, link);
        EXPECT_TRUE(r.closed);
        EXPECT_TRUE(r.clashes.sound()) << r.clashes.contacts << " contacts, " << r.clashes.overlaps << " overlaps";
        if (blocked) {
            for (int i = 6; i <= 12; i++) EXPECT_EQ(near(f, i, base, 2.2), 0) << i;
        }
        EXPECT_NEAR(distance(pos(f, 12, ROLE_O3), pos(f, 13, ROLE_P)), link.o3_p, 0.02);
        EXPECT_NEAR(bond_angle(pos(f, 12, ROLE_C3), pos(f, 12, ROLE_O3), pos(f, 13, ROLE_P)), link.c3_o3_p, 0.02);
        EXPECT_NEAR(bond_angle(pos(f, 12, ROLE_O3), pos(f, 13, ROLE_P), pos(f, 13, ROLE_O5)), link.o3_p_o5, 0.02);
        clear_slot0();
    }
}

// A closed strand through whose base a held strand runs (a line of heavy
// atoms 1.4 Å apart across the base's ring) comes out of it with its end
// still closed: every heavy atom a contact clear, the last link the
// reference step.
TEST_F(LoopSteps, StrandThreadedThroughAHeldBaseComesOut) {
    clash_grid held;
    backbone_chain c;
    strand_atoms s;
    frame_t* f = closed_hairpin_loop(&held, &c, &s);
    ASSERT_NE(f, nullptr);
    // The ring of nucleotide 9 as the closed chain places it.
    vec3 n1{}, c4{};
    for (size_t r = 0; r < c.riders.size(); r++) {
        const std::string name = f->nucs[size_t(c.riders[r].nuc)].atoms[c.riders[r].index].name;
        if (c.riders[r].nuc == 9 && name == "N1") n1 = s.pos[r];
        if (c.riders[r].nuc == 9 && name == "C4") c4 = s.pos[r];
    }
    const vec3 mid = 0.5 * (n1 + c4), across = unit(cross(n1 - c4, vec3{0, 0, 1}));
    for (int k = -3; k <= 3; k++) held.add(40, ATOM_HEAVY, mid + (1.4 * k) * across);
    ASSERT_FALSE(held.score(s.nuc, s.kind, s.pos).sound());
    const relax_result r = relax_strand(&c, &held, &s);
    EXPECT_TRUE(r.clashes.sound()) << r.clashes.contacts << " contacts, " << r.clashes.overlaps << " overlaps";
    EXPECT_LT(r.error, 0.05);
    ASSERT_LT(close_by_least_squares(&c).error, 0.01);
    write_strand(f, c);
    EXPECT_NEAR(distance(pos(f, 12, ROLE_O3), pos(f, 13, ROLE_P)), link.o3_p, 0.02);
    EXPECT_NEAR(bond_angle(pos(f, 12, ROLE_C3), pos(f, 12, ROLE_O3), pos(f, 13, ROLE_P)), link.c3_o3_p, 0.02);
    EXPECT_NEAR(bond_angle(pos(f, 12, ROLE_O3), pos(f, 13, ROLE_P), pos(f, 13, ROLE_O5)), link.o3_p_o5, 0.02);
}

// Reliefs that score the heavy atoms first. A closed, relieved strand whose
// only clash is a held hydrogen 0.5 Å from one of its atoms, which the heavy
// atoms alone do not see, is relieved on every atom and comes out sound. A
// strand held among the lattice's heavy atoms and a hydrogen 0.6 Å from each
// of its atoms, relieved on its heavy atoms for all its steps, reports the
// stats of every atom as it is left.
TEST_F(LoopSteps, ReliefOnTheHeavyAtomsFirstEndsOnEveryAtom) {
    relax_options opt;
    {
        SCOPED_TRACE("a hydrogen alone");
        clash_grid held;
        backbone_chain c;
        strand_atoms s;
        frame_t* f = closed_hairpin_loop(&held, &c, &s);
        ASSERT_NE(f, nullptr);
        relax_options sound;
        sound.steps = 200;
        ASSERT_TRUE(relax_strand(&c, &held, &s, sound).clashes.sound());
        for (size_t r = 0; r < c.riders.size(); r++)
            if (c.riders[r].nuc == 6 && std::string(f->nucs[6].atoms[c.riders[r].index].name) == "C1'")
                held.add(40, 0, s.pos[r] + vec3{0.5, 0, 0});
        ASSERT_EQ(held.score(s.nuc, s.kind, s.pos).overlaps, 1);
        ASSERT_TRUE(held.score(s.nuc, s.kind, s.pos, 0, SIZE_MAX, true).sound());
        opt.heavy_steps = 30;
        const relax_result r = relax_strand(&c, &held, &s, opt);
        EXPECT_GT(r.steps, 0);
        EXPECT_TRUE(r.clashes.sound()) << r.clashes.contacts << " contacts, " << r.clashes.overlaps << " overlaps";
        EXPECT_LT(r.error, 0.1);
        clear_slot0();
    }
    {
        SCOPED_TRACE("heavy steps throughout");
        clash_grid held;
        frame_t* f = hairpin_in_lattice(4.4, &held);
        ASSERT_NE(f, nullptr);
        backbone_chain c;
        ASSERT_TRUE(make_backbone_chain(f, 5, 13, link, &c));
        ASSERT_LT(close_by_least_squares(&c).error, 0.01);
        strand_atoms s = strand_atoms_of(f, c);
        place_riders(c, &s.pos);
        for (const vec3& p : s.pos) held.add(40, 0, p + vec3{0, 0, 0.6});
        opt.heavy_steps = opt.steps;
        const relax_result r = relax_strand(&c, &held, &s, opt);
        const clash_stats all = held.score(s.nuc, s.kind, s.pos);
        ASSERT_GT(all.score, held.score(s.nuc, s.kind, s.pos, 0, SIZE_MAX, true).score);
        EXPECT_EQ(r.clashes.contacts, all.contacts);
        EXPECT_EQ(r.clashes.overlaps, all.overlaps);
        EXPECT_NEAR(r.clashes.score, all.score, 1e-9);
    }
}

// A closed strand that only brushes a held atom (2.6 Å from its outermost
// atom: a score, no contact) is sound: the relief leaves it as it is, unless
// asked to relieve a sound strand too, when it moves off the atom and stays
// closed.
TEST_F(LoopSteps, SoundStrandIsLeftAsItIsUnlessAsked) {
    clash_grid held;
    backbone_chain sound;
    strand_atoms s;
    ASSERT_NE(closed_hairpin_loop(&held, &sound, &s), nullptr);
    relax_options relieve;
    relieve.steps = 200;
    ASSERT_TRUE(relax_strand(&sound, &held, &s, relieve).clashes.sound());
    // Outside the strand's atom farthest from its middle.
    vec3 mid{};
    for (const vec3& p : s.pos) mid = mid + p;
    mid = (1.0 / double(s.pos.size())) * mid;
    size_t out = 0;
    for (size_t r = 0; r < s.pos.size(); r++)
        if (distance(s.pos[r], mid) > distance(s.pos[out], mid)) out = r;
    held.add(40, ATOM_HEAVY, s.pos[out] + 2.6 * unit(s.pos[out] - mid));
    const clash_stats before = held.score(s.nuc, s.kind, s.pos);
    ASSERT_TRUE(before.sound());
    ASSERT_GT(before.score, 0);
    for (const bool when_sound : {false, true}) {
        SCOPED_TRACE(when_sound ? "when sound" : "default");
        backbone_chain c = sound;
        relax_options opt;
        opt.when_sound = when_sound;
        const relax_result r = relax_strand(&c, &held, &s, opt);
        EXPECT_TRUE(r.clashes.sound());
        EXPECT_LT(r.error, 0.1);
        if (!when_sound) {
            EXPECT_EQ(r.steps, 0);
            EXPECT_EQ(c.tcos, sound.tcos);
            EXPECT_DOUBLE_EQ(r.clashes.score, before.score);
        } else {
            EXPECT_GT(r.steps, 0);
            EXPECT_LT(r.clashes.score, before.score);
        }
    }
}

// A loop no strand of its length reaches is left open and named; its last
// link keeps the gap (the anchor keeps its own phosphate).
TEST_F(LoopSteps, LoopBeyondReachIsLeftOpen) {
    clash_grid held;
    frame_t* f = placed(hairpin(), &held);
    ASSERT_NE(f, nullptr);
    // The closing pair's 3' base pulled far from its partner.
    for (int k = 0; k < 3; k++) store(to_vec(f->basepos(k, 13)) + vec3{60, 0, 0}, f->basepos(k, 13));
    update_nuc(f, 13);
    const vec3 p13 = pos(f, 13, ROLE_P);
    const loop_result r = close_loop(f, {5, 13}, &held, link);
    EXPECT_FALSE(r.closed);
    EXPECT_LT(distance(pos(f, 13, ROLE_P), p13), 1e-4);
    EXPECT_GT(distance(pos(f, 12, ROLE_O3), p13), 2.0);
    EXPECT_EQ(open_loops_warning({{5, 13}, {20, 21}}), "loops left open: 5-13 (7 nt), 20-21 (0 nt)");
    EXPECT_EQ(open_loops_warning({}), "");
}

// Free tails of four bases at both ends of a stem: each hangs on its stem
// with the reference step at every link, clear of the stem and of each
// other.
TEST_F(LoopSteps, TailsStayFree) {
    clash_grid held;
    frame_t* f = placed(bpl_text("ACAAGCCGAUCUUCGGAUCGGCAUUA", {{5, 22}, {6, 21}, {7, 20}, {8, 19}, {9, 18}, {10, 17}, {11, 16}}),
                        &held);
    ASSERT_NE(f, nullptr);
    const std::vector<tail_span> tails = tail_spans(f);
    ASSERT_EQ(tails.size(), 2u);
    EXPECT_EQ(tails[0].anchor, 5);
    EXPECT_EQ(tails[0].far, 1);
    EXPECT_EQ(tails[1].anchor, 22);
    EXPECT_EQ(tails[1].far, 26);
    for (const tail_span& t : tails) ASSERT_TRUE(grow_tail(f, t, &held, link));
    for (int i : {1, 2, 3, 4, 22, 23, 24, 25}) {
        EXPECT_NEAR(distance(pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P)), link.o3_p, 0.01) << i;
        EXPECT_NEAR(bond_angle(pos(f, i, ROLE_C3), pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P)), link.c3_o3_p, 0.01) << i;
    }
    // No heavy atom of a tail within a contact of another nucleotide's.
    for (int i : {1, 2, 3, 4, 23, 24, 25, 26}) {
        for (int j = 1; j <= f->len; j++) {
            if (std::abs(i - j) <= 1) continue;
            const nuc_rec& n = f->nucs[size_t(i)];
            for (int a = 0; a < n.atom_count; a++) {
                if (!(atom_kind_of(n.atoms[a].name) & ATOM_HEAVY)) continue;
                EXPECT_EQ(near(f, j, to_vec(n.atoms[a].pos), 2.2), 0) << i << " " << n.atoms[a].name << " - " << j;
            }
        }
    }
}

// A bulge of two bases on the 3' strand joins the stem's regions without a
// base on the 5' strand, and a stem continues its partner's helix into a
// multiple loop without a base: after the build each such join has the
// reference step's length and angles, as placed by the helix placement or
// closed on its own torsions.
TEST_F(LoopSteps, JoinsOfNoBaseHaveTheReferenceStep) {
    struct Case {
        const char* what;
        std::string seq;
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> joins;  // i of each join i -> i+1
    } const cases[] = {
        {"bulge", "GGGCCAAAAGGAAGGCCC", {{1, 18}, {2, 17}, {3, 16}, {4, 13}, {5, 12}, {6, 11}}, {3}},
        {"three-way", "GGGAGCGAAAGCGCGCAAAAGCGCCC",
         {{1, 26}, {2, 25}, {3, 24}, {4, 12}, {5, 11}, {6, 10}, {13, 21}, {14, 20}, {15, 19}}, {3, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame_t* f = load_bpl_text(std::string("join_") + c.what, bpl_text(c.seq, c.pairs));
        ASSERT_NE(f, nullptr);
        for (int i : c.joins) {
            EXPECT_NEAR(distance(pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P)), link.o3_p, 0.02) << i;
            EXPECT_NEAR(bond_angle(pos(f, i, ROLE_C3), pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P)), link.c3_o3_p, 0.035) << i;
            EXPECT_NEAR(bond_angle(pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P), pos(f, i + 1, ROLE_O5)), link.o3_p_o5, 0.035)
                << i;
        }
        clear_slot0();
    }
}

// The entry: without the later steps the loops stay as the helix rebuild
// left them; with them, every loop of the sample is closed and none named.
TEST_F(LoopSteps, EntryReportsTheLoopsItClosed) {
    frame_t* f = load_bpl_path(source_dir() + "/samples/BPLfiles/cloverleaf.bpl");
    ASSERT_NE(f, nullptr);
    build_options helices_only;
    helices_only.close_loops = false;
    const build_report bare = build_3d_model(f, helices_only);
    EXPECT_TRUE(bare.built);
    EXPECT_EQ(bare.loops, 0);
    EXPECT_GT(distance(pos(f, 9, ROLE_O3), pos(f, 10, ROLE_P)), 2.0) << "the drawing's loop, not closed";
    const build_report full = build_3d_model(f);
    EXPECT_TRUE(full.built);
    EXPECT_GT(full.loops, 5);
    EXPECT_TRUE(full.open.empty());
    EXPECT_TRUE(full.warnings.empty());
    for (int i = 1; i < f->len; i++) EXPECT_LT(distance(pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P)), 1.7) << i;
}

// A hairpin loop in a lattice of held atoms (the loop's anchors kept
// clear): the starts' short reliefs leave the closure kept clashing; it is
// relieved further, closed, to a lower score, and in the looser lattice out
// of every contact.
TEST_F(LoopSteps, ClosureKeptIsRelievedFurther) {
    for (const double spacing : {4.4, 5.8}) {
        SCOPED_TRACE(spacing);
        loop_result r[2];
        for (const int finish : {0, 1}) {
            clash_grid held;
            frame_t* f = hairpin_in_lattice(spacing, &held);
            ASSERT_NE(f, nullptr);
            loop_options opt;
            if (!finish) opt.finish = 0;
            r[finish] = close_loop(f, {5, 13}, &held, link, opt);
            EXPECT_TRUE(r[finish].closed);
            EXPECT_NEAR(distance(pos(f, 12, ROLE_O3), pos(f, 13, ROLE_P)), link.o3_p, 0.02);
            clear_slot0();
        }
        EXPECT_FALSE(r[0].clashes.sound());
        EXPECT_LT(r[1].clashes.score, r[0].clashes.score);
        EXPECT_LT(r[1].clashes.contacts, r[0].clashes.contacts);
        if (spacing > 5) {
            EXPECT_TRUE(r[1].clashes.sound()) << r[1].clashes.contacts << " contacts";
        }
    }
}

// The same hairpin loop in the tighter lattice clashes after its starts:
// it has the further spread ones, and keeps the least clashing of them all.
TEST_F(LoopSteps, StrandStillClashingAfterItsStartsHasMore) {
    loop_result r[2];
    for (const int more : {0, 1}) {
        clash_grid held;
        frame_t* f = hairpin_in_lattice(4.4, &held);
        ASSERT_NE(f, nullptr);
        loop_options opt;
        opt.finish = 0;
        if (!more) opt.more_starts = 0;
        r[more] = close_loop(f, {5, 13}, &held, link, opt);
        EXPECT_TRUE(r[more].closed);
        clear_slot0();
    }
    const loop_options defaults;
    EXPECT_EQ(r[0].tried, defaults.starts);
    EXPECT_EQ(r[1].tried, defaults.starts + defaults.more_starts);
    EXPECT_LE(r[1].clashes.score, r[0].clashes.score);
}

// A bulge of one base (4) between two stems, the inner stem and its hairpin
// (5 to 17) moved off so that the base alone cannot bridge from 3 to 5: an
// anchor of the bulge leaves its helix step, by at most 1 Å, and the loop
// closes with the reference step at its links; moved further, beyond what
// such a fray reaches, the loop is left open and its anchors where they
// stood.
TEST_F(LoopSteps, StrandOfOneBaseTooShortFraysAnAnchor) {
    const std::string text = bpl_text("GGGAGCGAAAAAAACGCCCC", {{1, 20}, {2, 19}, {3, 18}, {5, 17}, {6, 16}, {7, 15}});
    for (const double d : {3.5, 5.0}) {
        SCOPED_TRACE(d);
        clash_grid held;
        frame_t* f = placed(text, &held);
        ASSERT_NE(f, nullptr);
        const vec3 way = (1.0 / distance(pos(f, 5, ROLE_P), pos(f, 3, ROLE_O3))) * (pos(f, 5, ROLE_P) - pos(f, 3, ROLE_O3));
        for (int i = 5; i <= 17; i++) {
            for (int k = 0; k < 3; k++) store(to_vec(f->basepos(k, i)) + d * way, f->basepos(k, i));
            update_nuc(f, i);
        }
        hold(f, &held);
        const vec3 c3 = pos(f, 3, ROLE_C4), c5 = pos(f, 5, ROLE_C4);
        const loop_result r = close_loop(f, {3, 5}, &held, link);
        const double moved = std::max(distance(pos(f, 3, ROLE_C4), c3), distance(pos(f, 5, ROLE_C4), c5));
        if (d < 4) {
            EXPECT_TRUE(r.closed);
            EXPECT_GT(moved, 0.1) << "an anchor frayed";
            EXPECT_LE(moved, 1.0);
            for (int i : {3, 4}) {
                EXPECT_NEAR(distance(pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P)), link.o3_p, 0.02) << i;
                EXPECT_NEAR(bond_angle(pos(f, i, ROLE_C3), pos(f, i, ROLE_O3), pos(f, i + 1, ROLE_P)), link.c3_o3_p, 0.035)
                    << i;
            }
        } else {
            EXPECT_FALSE(r.closed);
            EXPECT_LT(moved, 1e-4);
        }
        clear_slot0();
    }
}

// Two hairpin stems joined without a base (16 -> 17), the second joined
// without a base to the closing stem's 3' strand (26 -> 27), a strand of
// two bases before the first: the stems hang free on that strand and move
// together to close each join in turn, with the reference step; the
// strand's link into them is left to its loop.
TEST_F(LoopSteps, StemsJoinedWithoutABaseAfterAStrandCloseTheirLastJoin) {
    clash_grid held;
    frame_t* f = placed(bpl_text("GGGAAGCGAAAAGCGCCGAAAAGGCGCCC", {{1, 29}, {2, 28}, {3, 27}, {6, 16}, {7, 15}, {8, 14},
                                                                    {17, 26}, {18, 25}, {19, 24}}),
                        &held);
    ASSERT_NE(f, nullptr);
    const std::vector<std::pair<int, int>> joins = {{16, 17}, {26, 27}};
    for (const auto& j : joins) ASSERT_FALSE(standard_link(f, j.first, j.second, link)) << "the drawing's join";
    EXPECT_EQ(close_rings(f, link), 2);
    for (const auto& j : joins) {
        EXPECT_NEAR(distance(pos(f, j.first, ROLE_O3), pos(f, j.second, ROLE_P)), link.o3_p, 0.02) << j.first;
        EXPECT_NEAR(bond_angle(pos(f, j.first, ROLE_C3), pos(f, j.first, ROLE_O3), pos(f, j.second, ROLE_P)),
                    link.c3_o3_p, 0.035)
            << j.first;
    }
}
