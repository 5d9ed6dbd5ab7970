// The 2D drawing through the recording canvas: the passes in their order,
// their colours, widths and dashing, and the overlays of picks and edits.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/draw_2d.h"
#include "graphics/overlays_3d.h"
#include "graphics/recording_canvas.h"
#include "graphics/views.h"
#include "model/frame.h"
#include "support/layout_svg.h"

namespace {

// One primitive as drawn, with the state in force at its begin.
struct prim_drawn {
    prim kind;
    std::vector<float> colour;
    float width;
    bool dashed;
    std::vector<std::array<float, 2>> pts;
};

struct picture {
    std::vector<prim_drawn> prims;
    std::vector<std::pair<std::vector<float>, std::string>> texts;  // raster position, text
};

picture read_ops(const std::vector<canvas_op>& ops) {
    picture p;
    std::vector<float> colour{1, 1, 1}, raster;
    float width = 1;
    bool dashed = false;
    for (const canvas_op& op : ops) {
        switch (op.kind) {
        case op_kind::color: colour = {op.v[0], op.v[1], op.v[2]}; break;
        case op_kind::line_width: width = op.v[0]; break;
        case op_kind::enable:
            if (op.v[0] == float(cap::line_stipple)) dashed = true;
            break;
        case op_kind::disable:
            if (op.v[0] == float(cap::line_stipple)) dashed = false;
            break;
        case op_kind::begin: p.prims.push_back({prim(int(op.v[0])), colour, width, dashed, {}}); break;
        case op_kind::vertex: p.prims.back().pts.push_back({op.v[0], op.v[1]}); break;
        case op_kind::raster_pos: raster = op.v; break;
        case op_kind::draw_string: p.texts.emplace_back(raster, op.text); break;
        default: break;
        }
    }
    return p;
}

const std::vector<float> white{1, 1, 1}, red{1, 0, 0}, green{0, 1, 0}, yellow{1, 1, 0}, black{0, 0, 0},
    magenta{1, 0, 1};
const std::vector<float> stem_colour{125 / 255.0f, 1, 1};

// Lines (GL_LINES) of a colour.
std::vector<prim_drawn> lines_of(const picture& p, const std::vector<float>& colour) {
    std::vector<prim_drawn> out;
    for (const prim_drawn& d : p.prims) {
        if (d.kind == prim::lines && d.colour == colour) out.push_back(d);
    }
    return out;
}

// Letters (line strips) of a colour, by the strip's first vertex x.
int strips_of(const picture& p, const std::vector<float>& colour) {
    int n = 0;
    for (const prim_drawn& d : p.prims) n += d.kind == prim::line_strip && d.colour == colour;
    return n;
}

bool near(const std::array<float, 2>& a, float x, float y) {
    return std::fabs(a[0] - x) < 1e-4f && std::fabs(a[1] - y) < 1e-4f;
}

// Strands of 10 bases "GGCAAAAGCC" with pairs 1-10, 2-9, 3-8 (one stem) and
// the tertiary pair 4-7; base i sits at (10 i, 0) for i <= 5, (10 (11 - i), 20) after.
std::unique_ptr<frame_t> sample_frame() {
    auto f = make_layout_frame(10, {{1, 10}, {2, 9}, {3, 8}}, "GGCAAAAGCC");
    for (int i = 0; i <= 11; i++) {
        f->xy[i] = i <= 5 ? xy_row{10.0f * i, 0.0f} : xy_row{10.0f * (11 - i), 20.0f};
    }
    f->ntpairs = 1;
    f->tpairs[1].base5 = 4;
    f->tpairs[1].base3 = 7;
    f->has_2D = 1;
    return f;
}

picture draw(frame_t* f, int window = 1) {
    RecordingCanvas c(window, 400, 200);
    EXPECT_EQ(1, drawpix(f, c, 1));
    return read_ops(c.ops);
}

// Index of the first primitive after `from` drawn in the colour.
std::size_t first_in(const picture& p, const std::vector<float>& colour, std::size_t from = 0) {
    for (std::size_t k = from; k < p.prims.size(); k++) {
        if (p.prims[k].colour == colour) return k;
    }
    return p.prims.size();
}

}  // namespace

TEST(Drawpix, ClearsThenDrawsLettersBackbonePairsAndTertiaryPairsInOrder) {
    auto f = sample_frame();
    RecordingCanvas c(1, 400, 200);
    drawpix(f.get(), c, 1);
    const std::vector<canvas_op> head = {{op_kind::make_current, {}, ""},
                                         {op_kind::push_attrib, {float(attrib_viewport)}, ""},
                                         {op_kind::viewport, {0, 0, 400, 200}, ""},
                                         {op_kind::clear_color, {0, 0, 0, 0}, ""},
                                         {op_kind::clear, {1, 0}, ""},
                                         {op_kind::flush, {}, ""}};
    ASSERT_GT(c.ops.size(), head.size());
    EXPECT_EQ(head, std::vector<canvas_op>(c.ops.begin(), c.ops.begin() + 6));
    EXPECT_EQ(op_kind::pop_attrib, c.ops.back().kind);
    EXPECT_EQ((canvas_op{op_kind::color, {1, 1, 1}, ""}), c.ops[c.ops.size() - 2]);

    const picture p = read_ops(c.ops);
    // G G C A A A A G C C: 4 A's of two strokes, 6 letters of one.
    EXPECT_EQ(14, strips_of(p, white));
    // The tenth base is thick, the others thin.
    for (const prim_drawn& d : p.prims) {
        if (d.kind != prim::line_strip) continue;
        const bool at_base10 = std::fabs(d.pts[0][1] - 20.0f) < 2 && std::fabs(d.pts[0][0] - 10.0f) < 2;
        EXPECT_EQ(at_base10 ? 3.0f : 1.0f, d.width);
    }
    // Backbone: the middle third of the 9 links, white, 1 pixel.
    const auto backbone = lines_of(p, white);
    ASSERT_EQ(9u, backbone.size());
    EXPECT_TRUE(near(backbone[0].pts[0], 13.3f, 0));
    EXPECT_TRUE(near(backbone[0].pts[1], 16.7f, 0));
    EXPECT_EQ(1.0f, backbone[0].width);
    // Pair bonds: the middle half, in the stem colour, solid.
    const auto pairs = lines_of(p, stem_colour);
    ASSERT_EQ(3u, pairs.size());
    EXPECT_TRUE(near(pairs[0].pts[0], 10, 5));   // base 1 (10, 0) to base 10 (10, 20)
    EXPECT_TRUE(near(pairs[0].pts[1], 10, 15));
    EXPECT_FALSE(pairs[0].dashed);
    // The tertiary pair: the full line, red.
    const auto tert = lines_of(p, red);
    ASSERT_EQ(1u, tert.size());
    EXPECT_TRUE(near(tert[0].pts[0], 40, 0));
    EXPECT_TRUE(near(tert[0].pts[1], 40, 20));
    // Order: letters, backbone, pair bonds, tertiary pairs.
    const std::size_t first_line = first_in(p, white, 14);
    EXPECT_EQ(prim::lines, p.prims[first_line].kind);
    EXPECT_LT(first_line, first_in(p, stem_colour));
    EXPECT_LT(first_in(p, stem_colour), first_in(p, red));
    // The dash pattern is set for the pairs.
    EXPECT_EQ(1u, c.of_kind(op_kind::line_stipple).size());
    EXPECT_EQ((std::vector<float>{1, float(0xF0FF)}), c.of_kind(op_kind::line_stipple)[0].v);
}

TEST(Drawpix, WithoutA2DPictureNothingIsDrawn) {
    auto f = sample_frame();
    f->has_2D = 0;
    RecordingCanvas c;
    EXPECT_EQ(1, drawpix(f.get(), c, 1));
    EXPECT_TRUE(c.ops.empty());
}

TEST(Drawpix, PickedBasesPairsAndPendingPairsOverdrawTheStructure) {
    auto f = sample_frame();
    f->base_pick = 1;
    f->npicks = 2;
    f->pick1 = 3;
    f->pick2 = 8;
    f->last_base = 8;
    f->bp_pick = 1;
    f->picked_pair = 2;  // pair 2 (2-9), index + 1... the last picked pair is index picked_pair - 1
    f->pairs[1].picked = 1;
    f->pairs[1].inactive = 1;
    f->npending_pairs = 2;
    f->pending_pairs[0] = {4, 7, 0, 0, 0, 0, 0, 0, 0};  // canonical: dashed
    f->pending_pairs[1] = {5, 6, 0, 1, 0, 0, 0, 0, 0};  // non-canonical: solid
    const picture p = draw(f.get());
    // The last picked base in green in the main pass, both picks red on top.
    EXPECT_EQ(1, strips_of(p, green));
    EXPECT_EQ(2, strips_of(p, red));
    ASSERT_EQ(2u, p.texts.size());
    EXPECT_EQ("C(3)", p.texts[0].second);
    EXPECT_EQ((std::vector<float>{10, 10}), p.texts[0].first);
    EXPECT_EQ("G(8)", p.texts[1].second);
    EXPECT_EQ((std::vector<float>{90, 10}), p.texts[1].first);
    // Pair 1 is the last picked pair: white among the bonds; picked, it is
    // redrawn yellow and dashed for being inactive.
    const auto yellow_lines = lines_of(p, yellow);
    ASSERT_EQ(3u, yellow_lines.size());
    EXPECT_TRUE(yellow_lines[0].dashed);
    EXPECT_TRUE(near(yellow_lines[0].pts[0], 10, 5));
    EXPECT_TRUE(yellow_lines[1].dashed);   // pending G... canonical
    EXPECT_FALSE(yellow_lines[2].dashed);  // pending non-canonical
    EXPECT_EQ(2u, lines_of(p, stem_colour).size());
}

TEST(Drawpix, HiddenStemShowsOneGreenBondAndBlanksItsInterior) {
    auto f = sample_frame();
    f->stems[1].hidden = 1;
    // With compacted outer pairs the bond is the outermost pair left; with
    // every pair compacted the skip stops at the innermost pair.
    struct row { std::vector<int> compacted; float x5; int black_letters; };
    const row table[] = {{{}, 10, 8}, {{1}, 20, 6}, {{1, 2, 3}, 30, 4}};
    for (const row& r : table) {
        for (int k = 1; k <= 3; k++) f->pairs[k].compact = 0;
        for (int k : r.compacted) f->pairs[k].compact = 1;
        const picture p = draw(f.get());
        const auto bonds = lines_of(p, green);
        ASSERT_EQ(1u, bonds.size());
        EXPECT_TRUE(near(bonds[0].pts[0], r.x5, 5));
        EXPECT_TRUE(lines_of(p, stem_colour).empty());
        int blanked = 0;
        for (const prim_drawn& d : p.prims) blanked += d.kind == prim::line_strip && d.colour == black;
        EXPECT_GE(blanked, r.black_letters);  // letters strictly inside the pair
    }
    // The backbone inside the hidden stem is redrawn black.
    for (int k = 1; k <= 3; k++) f->pairs[k].compact = 0;
    EXPECT_EQ(9u, lines_of(draw(f.get()), black).size());
}

TEST(Drawpix, PointsModeDrawsWholeLinesAndOnlyOverlayLetters) {
    auto f = sample_frame();
    f->points_mode = 1;
    f->nuser_segments = 1;
    f->user_segments[0].first = 4;
    f->user_segments[0].last = 5;
    f->user_segments[0].red.value = 255;
    f->user_segments[0].green.value = 0;
    f->user_segments[0].blue.value = 255;
    const picture p = draw(f.get());
    EXPECT_EQ(0, strips_of(p, white));
    EXPECT_EQ(4, strips_of(p, magenta));  // two A's
    const auto backbone = lines_of(p, white);
    ASSERT_EQ(9u, backbone.size());
    EXPECT_TRUE(near(backbone[0].pts[0], 10, 0));
    EXPECT_TRUE(near(backbone[0].pts[1], 20, 0));
    const auto pairs = lines_of(p, stem_colour);
    ASSERT_EQ(3u, pairs.size());
    EXPECT_TRUE(near(pairs[0].pts[0], 10, 0));
    EXPECT_TRUE(near(pairs[0].pts[1], 10, 20));
}

TEST(Drawpix, HiddenTertiaryPairsAreNotDrawn) {
    auto f = sample_frame();
    f->hide_tcbonds = 1;
    EXPECT_TRUE(lines_of(draw(f.get()), red).empty());
    f->hide_tcbonds = 0;
    f->tpairs[1].noshow = 1;
    EXPECT_TRUE(lines_of(draw(f.get()), red).empty());
}

TEST(Drawpix, BranchRangeAndItsThickLetters) {
    // Stem 2 (5-27) of a junction closed by stem 1: its branch alone is
    // drawn; thick letters count from its first base (14 and 24).
    auto f = make_layout_frame(40, {{1, 40}, {2, 39}, {5, 27}, {6, 26}, {29, 37}, {30, 36}});
    for (int i = 0; i <= 41; i++) f->xy[i] = {static_cast<float>(10 * i), 0.0f};
    f->has_2D = 1;
    ASSERT_EQ(3, f->nstems);
    f->branch_stem = 2;
    const picture p = draw(f.get());
    std::vector<float> thick_x;
    int letters = 0;
    for (const prim_drawn& d : p.prims) {
        if (d.kind != prim::line_strip || d.colour != white) continue;
        letters++;
        if (d.width == 3.0f) thick_x.push_back(std::round(d.pts[0][0] / 10));
    }
    EXPECT_EQ(2 * 23, letters);  // bases 5..27, all A
    EXPECT_EQ((std::vector<float>{14, 14, 24, 24}), thick_x);
    EXPECT_EQ(22u, lines_of(p, white).size());  // links 5-6 .. 26-27
    EXPECT_EQ(2u, lines_of(p, stem_colour).size());
}

TEST(Drawpix, StackingOverlaysSkipANullRegion) {
    auto f = sample_frame();
    f->reg_stack_pick = 1;
    f->reg_pick_state = 1;
    f->stack_reg1 = 0;
    EXPECT_TRUE(lines_of(draw(f.get()), green).empty());
    f->stack_reg1 = region_ref(1, 0);
    EXPECT_EQ(3u, lines_of(draw(f.get()), green).size());
    // Stems picked for stacking, then the stem of a length edit.
    f->reg_stack_pick = 0;
    f->stem_stack_pick = 1;
    f->stem_pick_state = 1;
    f->stack_stem1 = 1;
    f->npending_stem_stack = 1;
    f->pending_stem_stack[0] = {1, 1};
    EXPECT_EQ(9u, lines_of(draw(f.get()), green).size());
}

TEST(Drawpix, AlignmentSegmentIsGreenInModelA2DWindowOnly) {
    auto f = sample_frame();
    f->align_seg_set = 1;
    f->align_segment[0] = 1;
    f->align_segment[1] = 2;
    EXPECT_EQ(2, strips_of(draw(f.get(), 1), green));
    EXPECT_EQ(2, strips_of(draw(f.get(), 3), yellow));
    EXPECT_EQ(0, strips_of(draw(f.get(), 11), green));
}

TEST(Drawpix, RotationSegmentOfThisFrameOnly) {
    auto f = sample_frame();
    auto other = sample_frame();
    for (frame_t* g : {f.get(), other.get()}) {
        rot_segment_rec& r = g->rot_segments[0];
        r.first = 4;
        r.last = 5;
        r.color[0].value = r.color[1].value = 255;
        r.color[2].value = 0;
    }
    f->rot_seg_mode = 1;
    protseg_global = &f->rot_segments[0];
    EXPECT_EQ(4, strips_of(draw(f.get()), yellow));  // two A's
    protseg_global = &other->rot_segments[0];
    EXPECT_EQ(0, strips_of(draw(f.get()), yellow));
    protseg_global = nullptr;
}

TEST(FrontBuffer, PaintsDrawIntoTheFrontBufferUnderThe2DMatrices) {
    auto f = sample_frame();
    rescale2D(f.get(), 400, 200);
    getModelMatrix2D(f.get(), 't');
    RecordingCanvas c(1, 400, 200);
    paint_stem(f.get(), c, 1, yellowvec);
    const auto buffers = c.of_kind(op_kind::draw_buffer);
    ASSERT_EQ(2u, buffers.size());
    EXPECT_EQ(float(draw_buffer_kind::front), buffers[0].v[0]);
    EXPECT_EQ(float(draw_buffer_kind::back), buffers[1].v[0]);
    EXPECT_EQ(std::vector<float>(f->view2d.model, f->view2d.model + 16), c.of_kind(op_kind::mult_matrix).at(0).v);
    EXPECT_EQ(3u, lines_of(read_ops(c.ops), yellow).size());
    // No region, no paint at all.
    RecordingCanvas none;
    paint_reg(f.get(), none, 0, greenvec);
    EXPECT_TRUE(none.ops.empty());
    paint_reg(f.get(), none, region_ref(1, 0), greenvec);
    EXPECT_EQ(3u, lines_of(read_ops(none.ops), green).size());
}

TEST(Letters, StrokesOfEachLetter) {
    charsize();
    struct row { char letter; std::vector<std::size_t> strokes; };
    const row table[] = {{'A', {3, 2}}, {'C', {6}}, {'G', {8}}, {'U', {6}}, {'T', {6}}, {'V', {3}}, {'X', {}}};
    for (const row& r : table) {
        RecordingCanvas c;
        xdrawchar(c, r.letter, 100, 50);
        const picture p = read_ops(c.ops);
        std::vector<std::size_t> got;
        for (const prim_drawn& d : p.prims) got.push_back(d.pts.size());
        EXPECT_EQ(r.strokes, got) << r.letter;
    }
    // A's apex sits h = 0.3 x 2.97 above its centre.
    RecordingCanvas c;
    xdrawchar(c, 'A', 0, 0);
    EXPECT_TRUE(near(read_ops(c.ops).prims[0].pts[1], 0, 0.3f * 2.97f));
}
