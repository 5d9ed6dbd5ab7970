// The pick reports on a full-atom model (the cloverleaf sample): distance
// and torsion messages and list items with their exact texts, the motif's
// starting base, the nucleotide display and a picked base as view centre.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "graphics/overlays_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/pick_news.h"
#include "graphics/pick_reports.h"
#include "graphics/recording_canvas.h"
#include "graphics/views.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/build3d/nucleotides.h"
#include "test_draw_3d_fixture.h"

using namespace g3d;

namespace {

// Runs the pick reports on a loaded cloverleaf frame and compares their output to the letter. A
// test puts the frame in the state that picks leave behind, calls a report, then reads the
// messages collected by ui, the news caught by the listener and the frame's own pick fields, which
// a completed report sets back to 0. Measured values are recomputed from the frame's atoms instead
// of being stored as numbers. The listener, the canvas factory and slot 0 outlive a test, so
// TearDown resets them.
class PickReports : public ::testing::Test {
protected:
    void SetUp() override {
        f = load_named(0, "cloverleaf");
        ASSERT_NE(nullptr, f);
        ui.record().interactive();
        listen_to_picks([this](const pick_report& r) {
            // Rows replace the list instead of adding to it, so a test sees the last set sent.
            if (r.what == pick_news::dihedral_rows) list = r.rows;
            if (r.what == pick_news::dihedral_lists && r.frame == f) refilled++;
        });
    }
    void TearDown() override {
        // The listener captured this fixture, which is destroyed after TearDown; left installed,
        // it would be called on a dead object.
        listen_to_picks(nullptr);
        canvas_for_window = nullptr;
        empty_slot(0);
    }
    // Sets the state after two picks without running the dispatch; last_base is the second pick,
    // so a test can see it being cleared.
    void picks(int a, int b) {
        f->pick1 = a;
        f->pick2 = b;
        f->npicks = 2;
        f->last_base = b;
    }
    frame_t* f = nullptr;
    test_ui ui;
    std::vector<std::string> list;
    int refilled = 0;  // the dihedral constraint box told to refill its lists of f
};

// The reports print torsions with "%-5.1f", left-aligned in five places, so 60 becomes "60.0 "
// with a trailing space that the exact comparisons must include.
std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

float dist(const float* p, const float* q) {
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

}  // namespace

TEST_F(PickReports, BaseDistanceOfOneBaseTwiceIsZero) {
    picks(12, 12);
    report_base_distance(f, 1);
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("C(12) to C(12)\n\nC1'-C1':  0.00\nC3'-C3':  0.00\n    P-P:  0.00", ui.messages[0]);
    EXPECT_EQ(0, f->npicks);
    EXPECT_EQ(0, f->last_base);
}

TEST_F(PickReports, BaseDistanceMeasuresC1C3AndPTheFirstBaseFromItsAtomZero) {
    picks(1, 30);
    report_base_distance(f, 2);
    const nuc_rec& a = f->nucs[1];
    const nuc_rec& b = f->nucs[30];
    const float c1 = dist(a.atoms[a.role[ROLE_C1]].pos, b.atoms[b.role[ROLE_C1]].pos);
    const float c3 = dist(a.atoms[a.role[ROLE_C3]].pos, b.atoms[b.role[ROLE_C3]].pos);
    // The 5'-terminal form has no P: its atom 0 stands in.
    const int p1 = a.role[ROLE_P] >= 0 ? a.role[ROLE_P] : 0;
    const float pp = dist(a.atoms[p1].pos, b.atoms[b.role[ROLE_P]].pos);
    char want[160];
    std::snprintf(want, sizeof want, "G(1) to G(30)\n\nC1'-C1':%6.2f\nC3'-C3':%6.2f\n    P-P:%6.2f", c1, c3, pp);
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ(want, ui.messages[0]);
    // Equal texts would also result if all atoms lay on one point; this shows that the model is
    // really spread out.
    EXPECT_GT(c1, 5.0f);
}

TEST_F(PickReports, BaseTorsionsInTheMessageAndTheList) {
    f->last_base = 20;
    f->npicks = 1;
    report_base_dihedrals(f);
    float mid[3];
    std::string want;
    // The message names each torsion with its bond, while the list rows use the plain
    // dihedral_names and carry no newline; the values are the same in both.
    const char* labels[6] = {"alpha    (P-O5')", "beta   (O5'-C5')", "gamma  (C5'-C4')",
                             "delta  (C4'-C3')", "epsilon(C3'-O3')", "zeta    (O3'-P')"};
    ASSERT_EQ(6u, list.size());
    for (int i = 0; i < 6; i++) {
        const float v = get_dihedral(i, 20, f, mid);
        // The report leaves its six values in the shared array dh. The comparison is exact,
        // without a tolerance.
        EXPECT_EQ(v, dh[i]);
        want += std::string("20:A:") + labels[i] + ":" + fmt("%-5.1f", v) + "\n";
        EXPECT_EQ(std::string("20:A:") + dihedral_names[i] + ":" + fmt("%-5.1f", v), list[i]);
    }
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ(want, ui.messages[0]);
    EXPECT_EQ(0, f->npicks);
    // Signed torsions: inside a stem (base 3 of the acceptor stem) an A-form
    // backbone has negative alpha and zeta; base 20 lies in the D loop,
    // which the 3D build places freely.
    EXPECT_LT(get_dihedral(0, 3, f, mid), 0.0f);
    EXPECT_LT(get_dihedral(5, 3, f, mid), 0.0f);
}

TEST_F(PickReports, SegmentTorsionsUpToTwentyBases) {
    picks(40, 21);  // 20 bases, either order
    report_segment_dihedrals(f);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(21, dh_segment_b1);
    EXPECT_EQ(40, dh_segment_b2);
    EXPECT_EQ(20, ndh_segment_bases);
    // 20 bases with 6 torsions each. Row 119 = 19 * 6 + 5 is therefore the zeta of the last base,
    // 40, although 40 was picked first.
    ASSERT_EQ(120u, list.size());
    float mid[3];
    const std::string last = "40:C:zeta:" + fmt("%-5.1f", get_dihedral(5, 40, f, mid));
    EXPECT_EQ(last, list[119]);
    // dh_msg is one flat buffer with 280 characters to a base and 40 to a torsion, so the last row
    // starts at 19 * 280 + 5 * 40 = 5520.
    EXPECT_EQ(last, std::string(dh_msg + 19 * 280 + 5 * 40));
    EXPECT_EQ(0, f->npicks + f->last_base);

    // Without this the rows of the first report would still be there, and the empty list below
    // could not show that a refused segment sends none.
    list.clear();
    picks(20, 40);  // 21 bases
    report_segment_dihedrals(f);
    EXPECT_EQ(std::vector<std::string>{"Sorry - max segment length\nis 20."}, ui.messages);
    EXPECT_TRUE(list.empty());
    // The count is stored even when the segment is refused: 40 - 20 + 1 = 21.
    EXPECT_EQ(21, ndh_segment_bases);
    EXPECT_EQ(0, f->npicks);
}

TEST_F(PickReports, MotifPlacedAtItsStartingBaseRenumbersThePendingConstraints) {
    std::vector<std::string> mode;
    // Starting from the installed interface keeps the message recording and replaces the status
    // line alone. The :: is needed because the fixture's member ui hides the function.
    program_ui u = ::ui();
    u.status = [&](status_line, const std::string& t) { mode.push_back(t); };
    install_ui(u);

    std::strcpy(f->dhc_text, "CU");
    // Two motif letters with six torsions each. Pending entries are numbered by place in the
    // motif, not by base: i = 6 gives 1 + 6 / 6 = 2 and the text "2:alpha:-60.0".
    f->npending_dihedrals = 12;
    for (int i = 0; i < 12; i++) {
        std::snprintf(f->pending_dihedrals[i].text, 32, "%d:%s:-60.0", 1 + i / 6, dihedral_names[i % 6]);
        f->pending_dihedrals[i].nucleotide = 1 + i / 6;
    }
    // Three constraints are already in place, so the motif's twelve must be added from index 3 on,
    // giving 15.
    f->ndihedrals = 3;
    f->dhc_motif_pick = f->keep_picking = f->base_pick = 1;
    f->npicks = 1;

    // 41-42 read UG: refused, nothing changes, the picking stays armed.
    f->last_base = 41;
    EXPECT_EQ(0, report_starting_dhc_motif_base(f));
    EXPECT_EQ(std::vector<std::string>{"Error in motif segment starting base!"}, ui.messages);
    EXPECT_EQ(12, f->npending_dihedrals);
    EXPECT_EQ(1, f->dhc_motif_pick);
    EXPECT_EQ(1, f->npicks);

    ui.messages.clear();
    f->last_base = 40;
    ASSERT_EQ(1, report_starting_dhc_motif_base(f));
    EXPECT_EQ(std::vector<std::string>{"starting base is 'C'"}, ui.messages);
    EXPECT_EQ(15, f->ndihedrals);
    EXPECT_EQ(0, f->npending_dihedrals);
    // Starting at base 40 shifts motif place 1 to 40 and place 2 to 41, in the text as well as in
    // the nucleotide field. Entries 3..8 belong to base 40, 9..14 to base 41.
    EXPECT_STREQ("40:alpha:-60.0", f->dihedrals[3].text);
    EXPECT_EQ(40, f->dihedrals[8].nucleotide);
    EXPECT_STREQ("41:alpha:-60.0", f->dihedrals[9].text);
    EXPECT_EQ(41, f->dihedrals[14].nucleotide);
    EXPECT_EQ(1, refilled);
    EXPECT_EQ(0, f->dhc_motif_pick + f->keep_picking + f->base_pick + f->npicks);
    EXPECT_EQ(std::vector<std::string>{"Dihedral motif sequence\n'CU' accepted\nat base # 40"}, mode);
}

TEST_F(PickReports, AfterAMotifMismatchTheNextPickIsASecondPickAndRunsNothing) {
    std::strcpy(f->dhc_text, "CU");
    f->npending_dihedrals = 12;  // six to each base
    f->dhc_motif_pick = f->keep_picking = f->base_pick = 1;
    f->npicks = 0;
    // The refusal leaves npicks at 1, so the following hit counts as the second pick of the same
    // list.
    base_pick_hit(f, 41, 1);  // UG: refused
    ASSERT_EQ(1u, ui.messages.size());
    // Base 40 would match the motif, so the unchanged message count shows that it was not tried at
    // all.
    base_pick_hit(f, 40, 1);  // the list's second pick: no row takes two
    EXPECT_EQ(1u, ui.messages.size());
    EXPECT_EQ(12, f->npending_dihedrals);
    base_pick_hit(f, 40, 1);  // a new list: tried again as the starting base
    EXPECT_EQ(0, f->npending_dihedrals);
    EXPECT_EQ("starting base is 'C'", ui.messages.back());
}

TEST_F(PickReports, MotifThatWouldOverfillTheConstraintsIsRefused) {
    std::strcpy(f->dhc_text, "C");
    f->npending_dihedrals = 6;
    f->ndihedrals = 96;
    // Base 40 is a C and matches the motif; the refusal comes from the count alone, 96 + 6 = 102
    // against a limit of 100.
    f->last_base = 40;
    EXPECT_EQ(0, report_starting_dhc_motif_base(f));
    EXPECT_EQ(96, f->ndihedrals);
    EXPECT_EQ(6, f->npending_dihedrals);
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("No room for the motif's dihedral constraints:\nthe frame holds 100.", ui.messages[0]);
}

TEST_F(PickReports, NucleotideDisplayToggles) {
    const int before = f->nucs[9].shown;
    f->last_base = 9;
    f->nuc_display_pick = f->npicks = 1;
    report_nuc_display(f);
    EXPECT_EQ(before == 0 ? 1 : 0, f->nucs[9].shown);
    EXPECT_EQ(0, f->nuc_display_pick + f->npicks + f->last_base);
}

TEST_F(PickReports, PickedBaseBecomesTheCentreTheViewTurnsAbout) {
    // The 400 x 300 canvas gives the window centre (200, 150) expected below.
    canvas_for_window = [](int window) { return std::make_unique<RecordingCanvas>(window, 400, 300); };
    f->last_base = 33;
    f->com_pick = f->npicks = 1;
    compute_specified_com(f, 2);
    const float* c1 = f->basepos(0, 33);
    // Compared byte for byte: the centre is the C1' position itself, not a recomputed one.
    EXPECT_EQ(0, std::memcmp(c1, f->view3d.com, sizeof f->view3d.com));
    EXPECT_EQ(0, f->com_pick + f->npicks + f->last_base);
    // The base's C1' sits at the window centre however the view turns.
    for (float angle : {0.0f, 35.0f}) {
        // The angle is folded into the stored rotation first, because 't' builds the matrix from
        // that rotation. The picked C1' is moved to the origin before any turn, so only the window
        // centre and the user's translation remain.
        f->view3d.angle[1] = angle;
        updatemat3D(f, 'Y');
        get_M3D(f, 't');
        const auto p = m4_apply(m4_from(f->view3d.model), c1[0], c1[1], c1[2]);
        EXPECT_NEAR(200.0f + f->view3d.user_t[0], p[0], 1e-3f);
        EXPECT_NEAR(150.0f + f->view3d.user_t[1], p[1], 1e-3f);
    }

    // With a subset selected at subset level only its centre moves.
    const std::array<float, 3> com{f->view3d.com[0], f->view3d.com[1], f->view3d.com[2]};
    f->level = 2;
    f->cur_subset = 0;
    f->subset_list[0].nsegments = 1;
    f->subset_list[0].segments[0].first = 20;
    f->subset_list[0].segments[0].last = 30;
    f->last_base = 25;
    compute_specified_com(f, 2);
    EXPECT_EQ(0, std::memcmp(f->basepos(0, 25), f->subset_list[0].com, sizeof f->view3d.com));
    EXPECT_EQ(com[0], f->view3d.com[0]);
}
