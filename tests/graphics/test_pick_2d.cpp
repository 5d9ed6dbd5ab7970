// The 2D selection passes through the recording canvas: what is drawn under
// which name, the pick region at the pointer, and which hit counts.
#include <gtest/gtest.h>

#include "graphics/draw_2d.h"
#include "graphics/pick_2d.h"
#include "graphics/recording_canvas.h"
#include "graphics/view_drags.h"
#include "graphics/views.h"
#include "model/frame.h"
#include "support/layout_svg.h"

namespace {

// 12 bases on a line, pairs 1-12, 2-11 (the second compacted) and the
// tertiary pair 4-9.
std::unique_ptr<frame_t> line_frame() {
    auto f = make_layout_frame(12, {{1, 12}, {2, 11}}, "GGACUAGUCAUC");
    for (int i = 0; i <= 13; i++) f->xy[i] = {10.0f * i, 0.0f};
    f->pairs[2].compact = 1;
    f->ntpairs = 1;
    f->tpairs[1].base5 = 4;
    f->tpairs[1].base3 = 9;
    f->has_2D = 1;
    return f;
}

// The names loaded in the pass, in order.
std::vector<int> names(const RecordingCanvas& c) {
    std::vector<int> out;
    for (const canvas_op& op : c.of_kind(op_kind::load_name)) out.push_back(static_cast<int>(op.v[0]));
    return out;
}

// One hit record of one name, as GL writes it.
void one_hit(RecordingCanvas& c, unsigned name) {
    c.select_hits = 1;
    c.select_records = {1, 0, 0, name};
}

}  // namespace

TEST(Pick2D, BasePassNamesEveryLetterAndTakesASingleHit) {
    auto f = line_frame();
    f->base_pick = 1;
    f->npicks = 2;  // a third pick starts a new list
    mx_2D = 30;
    my_2D = 40;
    RecordingCanvas c(1, 400, 200);
    one_hit(c, 7);
    EXPECT_EQ(1, drawpix(f.get(), c, 0));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), names(c));
    // The pick region: 5 x 5 pixels at (30, 200 - 40), then the 2D box.
    const int vport[4] = {0, 0, 400, 200};
    const std::vector<canvas_op> mults = c.of_kind(op_kind::mult_matrix);
    ASSERT_GE(mults.size(), 3u);
    const mat4 pick = m4_pick(30, 160, 5, 5, vport);
    EXPECT_EQ(std::vector<float>(pick.begin(), pick.end()), mults[0].v);
    const mat4 box = ortho2D_matrix(f.get(), 400, 200);
    EXPECT_EQ(std::vector<float>(box.begin(), box.end()), mults[1].v);
    EXPECT_EQ(std::vector<float>(f->view2d.model, f->view2d.model + 16), mults[2].v);
    EXPECT_EQ(7, f->last_base);
    EXPECT_EQ(7, f->pick1);
    // Selection mode is left again and the viewport restored.
    EXPECT_EQ(c.of_kind(op_kind::push_attrib).size(), c.of_kind(op_kind::pop_attrib).size());

    // Two hits (letters closer than the region) are a miss.
    f->base_pick = 1;
    RecordingCanvas two(1, 400, 200);
    two.select_hits = 2;
    two.select_records = {1, 0, 0, 5, 1, 0, 0, 6};
    drawpix(f.get(), two, 0);
    EXPECT_EQ(0, f->last_base);
}

// Each base is picked by the square its letter fills: one filled quad of the
// letter's size about the base, so that a press on the middle of a C, G or U
// (off its strokes) picks it as a press on a stroke does.
TEST(Pick2D, BasePassPicksTheSquareOfEachLetter) {
    auto f = line_frame();
    f->base_pick = 1;
    RecordingCanvas c(1, 400, 200);
    drawpix(f.get(), c, 0);
    const float h = letter_size() / 2.0f;
    int base = 0;
    std::vector<std::vector<float>> corners;
    for (std::size_t i = 0; i < c.ops.size(); i++) {
        const canvas_op& op = c.ops[i];
        if (op.kind == op_kind::load_name) {
            base = static_cast<int>(op.v[0]);
            corners.clear();
        } else if (op.kind == op_kind::begin) {
            EXPECT_EQ(static_cast<float>(prim::quads), op.v[0]) << "base " << base;
        } else if (op.kind == op_kind::vertex) {
            corners.push_back({op.v[0] - f->xy[base][0], op.v[1] - f->xy[base][1]});
        } else if (op.kind == op_kind::end) {
            const float want[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            ASSERT_EQ(4u, corners.size()) << "base " << base;
            for (int k = 0; k < 4; k++) {
                EXPECT_NEAR(want[k][0], corners[k][0], 1e-5f) << "base " << base << " corner " << k;
                EXPECT_NEAR(want[k][1], corners[k][1], 1e-5f) << "base " << base << " corner " << k;
            }
        }
    }
    EXPECT_EQ(12, base);
}

TEST(Pick2D, PairPassNamesTheArmedPairs) {
    auto f = line_frame();
    f->bp_pick = 1;
    RecordingCanvas c(1, 400, 200);
    one_hit(c, 2);
    drawpix(f.get(), c, 0);
    EXPECT_EQ((std::vector<int>{1, 2}), names(c));
    EXPECT_EQ(3, f->picked_pair);

    // Stem picks leave the compacted pair out; a miss clears the pick.
    f->stem_pick = 1;
    RecordingCanvas stems(1, 400, 200);
    drawpix(f.get(), stems, 0);
    EXPECT_EQ(std::vector<int>{1}, names(stems));
    EXPECT_EQ(0, f->picked_pair);

    // The tertiary mode picks tertiary pairs only, as full lines.
    f->bp_pick = f->stem_pick = 0;
    f->tbp_pick = 1;
    RecordingCanvas tert(1, 400, 200);
    one_hit(tert, 1);
    drawpix(f.get(), tert, 0);
    EXPECT_EQ(std::vector<int>{1}, names(tert));
    const std::vector<canvas_op> v = tert.of_kind(op_kind::vertex);
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ((std::vector<float>{40, 0}), v[0].v);
    EXPECT_EQ((std::vector<float>{90, 0}), v[1].v);
    EXPECT_EQ(2, f->picked_tpair);

    // Nothing armed: no pass at all.
    f->tbp_pick = 0;
    RecordingCanvas none(1, 400, 200);
    drawpix(f.get(), none, 0);
    EXPECT_TRUE(none.of_kind(op_kind::render_mode).empty());
}
