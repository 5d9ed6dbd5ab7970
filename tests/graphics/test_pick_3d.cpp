// The 3D pick without a display: the choice of pick by the pick words, the
// 3D base-pick table as cases, and the texts of a two-atom pick.
#include <gtest/gtest.h>

#include "graphics/pick_3d.h"
#include "graphics/pick_dispatch.h"
#include "modelling/nucleotides.h"
#include "test_draw_3d_fixture.h"

using namespace g3d;

TEST(Pick3DChoice, FirstRaisedWordWinsAndTheDefaultIsTheAtomPick) {
    const struct {
        std::vector<frame_word> words;
        pick_kind_3D kind;
    } cases[] = {
        {{}, pick_kind_3D::atom},
        {{&frame_rec::atom_pick, &frame_rec::hbond_pick, &frame_rec::base_pick}, pick_kind_3D::atom},
        {{&frame_rec::hbond_pick, &frame_rec::base_pick}, pick_kind_3D::hbond},
        {{&frame_rec::base_pick, &frame_rec::bp_pick}, pick_kind_3D::base},
        {{&frame_rec::bp_pick}, pick_kind_3D::pair},
        {{&frame_rec::stem_stack_pick}, pick_kind_3D::pair},
        {{&frame_rec::reg_stack_pick}, pick_kind_3D::pair},
        {{&frame_rec::hide_stem_pick}, pick_kind_3D::pair},
        {{&frame_rec::pk_stack_pick}, pick_kind_3D::pair},
        {{&frame_rec::color_stem_pick}, pick_kind_3D::pair},
        {{&frame_rec::tbp_pick}, pick_kind_3D::pair},
        // Words that are no pair word of the 3D choice fall to the atom pick.
        {{&frame_rec::stem_length_pick}, pick_kind_3D::atom},
        {{&frame_rec::stem_group_mode}, pick_kind_3D::atom},
    };
    for (const auto& c : cases) {
        frame_rec f{};
        for (frame_word w : c.words) f.*w = 1;
        EXPECT_EQ(c.kind, choose_pick_3D(f)) << c.words.size();
    }
}

TEST(Pick3DTable, RowsInTheirOwnOrder) {
    const struct {
        std::vector<frame_word> words;
        int npicks;
        int row;
    } cases[] = {
        {{&frame_rec::com_pick}, 1, 1},
        {{&frame_rec::com_pick}, 2, 0},
        {{&frame_rec::nuc_display_pick}, 1, 2},
        {{&frame_rec::dhc_motif_pick}, 1, 4},
        // The segment-group delete and origin run at any count.
        {{&frame_rec::seg_group_del_pick}, 2, 5},
        {{&frame_rec::seg_group_axis_pick}, 1, 6},
        {{&frame_rec::bb_distance_pick, &frame_rec::rot_seg_pick}, 2, 7},
        {{&frame_rec::rot_seg_pick, &frame_rec::bp_align_pick}, 2, 8},
        {{&frame_rec::bp_align_pick}, 2, 10},
        {{&frame_rec::bp_add_mode}, 2, 12},
        {{&frame_rec::subset_pick}, 1, 0},  // the 3D subset pick needs both ends
        {{&frame_rec::subset_pick}, 2, 14},
        {{&frame_rec::ss_helicity_pick}, 2, 17},
        {{&frame_rec::ss_helicity_pick}, 1, 0},
        // 2D-only rows are not in the 3D table.
        {{&frame_rec::rot_base_active}, 1, 0},
        {{&frame_rec::seg_group_stack}, 2, 0},
    };
    for (const auto& c : cases) {
        frame_rec f{};
        for (frame_word w : c.words) f.*w = 1;
        f.npicks = c.npicks;
        EXPECT_EQ(c.row, base_pick_row_for(f, base_pick_table_3D())) << c.row;
    }
    ASSERT_EQ(17u, base_pick_table_3D().size());
    for (const base_pick_row& r : base_pick_table_3D()) EXPECT_NE(nullptr, r.action);
    for (const base_pick_row& r : base_pick_table()) EXPECT_NE(nullptr, r.action);
}

TEST(Pick3DAtoms, TextsNameBothAtomsAndRefuseBadCodes) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    const int p12 = 12 * 100 + f->nucs[12].role[ROLE_P];
    const int c45 = 14 * 100 + f->nucs[14].role[ROLE_C1];
    char text[96];
    ASSERT_TRUE(hbond_text(f, p12, c45, text, sizeof text));
    EXPECT_STREQ("12:P-14:C1'", text);
    ASSERT_TRUE(atom_distance_text(f, p12, p12, text, sizeof text));
    EXPECT_STREQ("distance(12:P to 12:P) =   0.00", text);
    // Atom codes from a file outside the model or its atoms.
    for (int bad : {-1, 0, 99, (f->len + 1) * 100, 12 * 100 + 99}) {
        EXPECT_FALSE(hbond_text(f, bad, p12, text, sizeof text)) << bad;
        EXPECT_FALSE(atom_distance_text(f, p12, bad, text, sizeof text)) << bad;
    }
    empty_slot(0);
}

TEST(Pick3DAtoms, PassNamesEveryAtomOfAShownNucleotideAndTheTraceAtomOfOthers) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    f->nucs[5].shown = 1;
    f->nucs[6].shown = 0;
    RecordingCanvas c(2);
    draw_atoms_of_stem(f, c, 0);
    std::vector<unsigned> names;
    for (const auto& op : c.ops)
        if (op.kind == op_kind::load_name) names.push_back(static_cast<unsigned>(op.v[0]));
    std::vector<unsigned> five, six;
    for (unsigned n : names) {
        if (n / 100 == 5) five.push_back(n);
        if (n / 100 == 6) six.push_back(n);
    }
    EXPECT_EQ(static_cast<std::size_t>(f->nucs[5].atom_count), five.size());
    ASSERT_EQ(1u, six.size());
    EXPECT_EQ(600u + static_cast<unsigned>(f->nucs[6].role[ROLE_P]), six[0]);  // spline_atom 2: P
    empty_slot(0);
}
