// The 3D pick without a display: the choice of pick by the pick words, the
// 3D base-pick table as cases, the texts of a two-atom pick and the
// subset-range pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "graphics/pick_3d.h"
#include "graphics/pick_dispatch.h"
#include "graphics/views.h"
#include "modelling/build3d/nucleotides.h"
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

namespace {

// The windows a pick opens, each kept with what was drawn into it.
struct opened_windows {
    std::map<int, std::vector<canvas_op>> ops;
    opened_windows() {
        canvas_for_window = [this](int window) -> std::unique_ptr<Canvas> {
            return std::make_unique<kept>(this, window);
        };
    }
    ~opened_windows() { canvas_for_window = nullptr; }
    struct kept : RecordingCanvas {
        opened_windows* w;
        kept(opened_windows* o, int window) : RecordingCanvas(window, 400, 300), w(o) {}
        ~kept() override {
            std::vector<canvas_op>& all = w->ops[window()];
            all.insert(all.end(), ops.begin(), ops.end());
        }
    };
    RecordingCanvas of(int window) {
        RecordingCanvas c(window);
        c.ops = ops[window];
        return c;
    }
};

std::vector<int> loaded_names(const RecordingCanvas& c) {
    std::vector<int> out;
    for (const canvas_op& op : c.of_kind(op_kind::load_name)) out.push_back(static_cast<int>(op.v[0]));
    return out;
}

// The bases whose letters were drawn green: the base nearest to each green
// stroke's middle.
std::set<int> green_letters(const RecordingCanvas& c, const frame_t* f) {
    std::set<int> out;
    for (const drawn& d : primitives(c)) {
        if (!colour_is(d, 0, 1, 0) || d.v.empty() || d.kind != prim::line_strip) continue;
        float x = 0, y = 0;
        for (const auto& p : d.v) x += p[0] / d.v.size(), y += p[1] / d.v.size();
        int best = 0;
        float dist = 1e9f;
        for (int i = 1; i <= f->len; i++) {
            const float e = std::hypot(f->xy[i][0] - x, f->xy[i][1] - y);
            if (e < dist) dist = e, best = i;
        }
        out.insert(best);
    }
    return out;
}

void one_hit(RecordingCanvas& c, unsigned name) {
    c.select_hits = 1;
    c.select_records = {1, 0, 0, name};
}

}  // namespace

TEST(Pick3DSubsetRange, TwoBondPicksShowTheEndsAndStoreAGreenPickedSegment) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    opened_windows windows;
    // The pass: every bond of the chain between C1' atoms, named by its 5' base.
    RecordingCanvas first(2);
    one_hit(first, 9);
    view_scene3D(first, f, 't', 1);
    std::vector<int> all(15);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(all, loaded_names(first));
    const std::vector<drawn> bonds = primitives(first);
    ASSERT_EQ(15u, bonds.size());
    EXPECT_TRUE(joins(bonds[0], f->basepos(0, 1), f->basepos(0, 2)));
    EXPECT_TRUE(first.of_kind(op_kind::swap_buffers).empty());  // a pick draws no picture
    EXPECT_EQ(9, f->last_base);
    EXPECT_EQ(9, f->pick1);
    EXPECT_EQ(1, f->npicks);
    EXPECT_EQ(0, f->npicked_segments);
    // In model A's 2D window, front buffer: the strip cleared, the letter and
    // the number of the first end.
    RecordingCanvas in2D = windows.of(1);
    EXPECT_EQ((std::set<int>{9}), green_letters(in2D, f));
    EXPECT_EQ(std::vector<std::string>{"9"}, [&] {
        std::vector<std::string> t;
        for (const canvas_op& op : in2D.of_kind(op_kind::draw_string)) t.push_back(op.text);
        return t;
    }());
    EXPECT_EQ((std::vector<float>{50, 10}), in2D.of_kind(op_kind::raster_pos).back().v);
    const std::vector<drawn> strip = primitives(in2D);
    EXPECT_TRUE(std::any_of(strip.begin(), strip.end(), [](const drawn& d) {
        return d.kind == prim::quads && colour_is(d, 0, 0, 0) && d.v.size() == 4 && d.v[0][0] == 10 && d.v[2][0] == 100;
    }));
    EXPECT_EQ((std::vector<float>{static_cast<float>(draw_buffer_kind::front)}),
              in2D.of_kind(op_kind::draw_buffer).front().v);
    EXPECT_TRUE(windows.ops[2].empty());  // no segment yet: no 3D redraw

    // The second end, below the first: the range in green, one segment.
    windows.ops.clear();
    RecordingCanvas second(2);
    one_hit(second, 4);
    view_scene3D(second, f, 't', 1);
    EXPECT_EQ(0, f->npicks);
    ASSERT_EQ(1, f->npicked_segments);
    EXPECT_EQ(4, f->picked_segments[0].first);
    EXPECT_EQ(9, f->picked_segments[0].last);
    EXPECT_EQ(0, f->picked_segments[0].red.value);
    EXPECT_EQ(255, f->picked_segments[0].green.value);
    EXPECT_EQ(0, f->picked_segments[0].blue.value);
    in2D = windows.of(1);
    EXPECT_EQ((std::set<int>{4, 5, 6, 7, 8, 9}), green_letters(in2D, f));
    EXPECT_EQ((std::vector<float>{90, 10}), in2D.of_kind(op_kind::raster_pos).back().v);
    for (const drawn& d : primitives(in2D)) EXPECT_NE(prim::quads, d.kind);  // the strip is kept
    EXPECT_FALSE(windows.of(2).of_kind(op_kind::swap_buffers).empty());  // model A's 3D redrawn

    // Two bonds under the pointer: nothing is recorded.
    RecordingCanvas two(2);
    two.select_hits = 2;
    two.select_records = {1, 0, 0, 5, 1, 0, 0, 6};
    view_scene3D(two, f, 't', 1);
    EXPECT_EQ(0, f->npicks);
    EXPECT_EQ(1, f->npicked_segments);
    empty_slot(0);
}

TEST(Pick3DSubsetRange, AtSubsetLevelOnlyTheSubsetsBondsArePickable) {
    frame_t* f = load_named(0, "hairpin");
    ASSERT_NE(nullptr, f);
    f->level = 2;
    f->cur_subset = 0;
    subset_rec& sub = f->subset_list[0];
    sub.nsegments = 2;
    sub.segments[0].first = 3, sub.segments[0].last = 6;
    sub.segments[1].first = 10, sub.segments[1].last = 12;
    RecordingCanvas c(2);
    pick_subset3D(f, c);
    EXPECT_EQ((std::vector<int>{3, 4, 5, 10, 11}), loaded_names(c));
    // Outside the subset level the branch of branch_stem: stem 1 is the chain.
    f->level = 0;
    RecordingCanvas b(2);
    draw_obonds(f, b);
    EXPECT_EQ(15u, loaded_names(b).size());
    empty_slot(0);
}
