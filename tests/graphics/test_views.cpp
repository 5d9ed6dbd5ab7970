// View transforms and fits: projections, model matrices, folds and the
// autoscaling of 2D and 3D views.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/recording_canvas.h"
#include "graphics/views.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "support/layout_svg.h"

namespace {

// Checks the view arithmetic on small frames built in memory, whose extents are simple enough to
// work out by hand. The fits store a scale and a window centre in the frame's view records; the
// matrix builders then combine these with the stored rotation, and with a pending angle when given
// an axis letter. Expected matrices are products of the elementary m4 factors, compared element by
// element within 1e-4, so a change in the order of factors shows up. The drawing tests compare the
// operations a RecordingCanvas has collected, where order counts as well.
void expect_matrix(const mat4& want, const float* got) {
    for (int i = 0; i < 16; i++) EXPECT_NEAR(want[i], got[i], 1e-4f) << "element " << i;
}

// False as soon as one of the n elements is infinite or not a number.
bool finite(const float* m, int n) {
    for (int i = 0; i < n; i++) {
        if (!std::isfinite(m[i])) return false;
    }
    return true;
}

// A hairpin of 10 bases with its 2D rows set by hand: bases on a 20 x 8 box.
std::unique_ptr<frame_t> flat_frame() {
    auto f = make_layout_frame(10, {{1, 10}, {2, 9}, {3, 8}}, "GGGAAAACCC");
    // Rows 0 and 11 lie beyond the bases and stand for the chain ends, so they need coordinates
    // too. Row i is at x = 2i, with y 0 for even and 8 for odd rows.
    for (int i = 0; i <= 11; i++) f->xy[i] = {static_cast<float>(2 * i), static_cast<float>(i % 2 ? 8 : 0)};
    // view_scene2D draws nothing while this is 0.
    f->has_2D = 1;
    return f;
}

// Triad points of nucleotides 1..len (C1' at p, the others beside it).
void set_triads(frame_t* f, const std::vector<std::array<float, 3>>& c1) {
    // Replaces all records with zeroed ones. c1 must hold at least len points, since base i takes
    // c1[i - 1].
    f->nucs.assign(f->len + 52, nuc_rec{});
    for (int i = 1; i <= f->len; i++) {
        nuc_rec& n = f->nucs[i];
        for (int k = 0; k < 3; k++) {
            // Each of the three triad atoms gets the same point, so a base has no extent of its
            // own and the fits depend on the given points alone.
            n.triad_atom[k] = k;
            for (int m = 0; m < 3; m++) n.atoms[k].pos[m] = c1[i - 1][m];
        }
    }
    f->has_3D = 1;
}

}  // namespace

TEST(ViewProjection, OrthoBoxesForZoomMargins) {
    auto f = flat_frame();
    struct row { float n; double l, r, b, t; };
    // The margin n widens x fully and y in proportion to the window: with n = 10 and 400 x 200, x
    // runs from -10 to 409.5, but y only from -5 to 204.5, as 10 * 200 / 400 = 5.
    const row table[] = {{0, 0, 399.5, 0, 199.5}, {10, -10, 409.5, -5, 204.5}};
    for (const row& e : table) {
        f->view2d.n = e.n;
        double l, r, b, t;
        getOrtho2DParams(f.get(), 400, 200, &l, &r, &b, &t);
        EXPECT_DOUBLE_EQ(e.l, l);
        EXPECT_DOUBLE_EQ(e.r, r);
        EXPECT_DOUBLE_EQ(e.b, b);
        EXPECT_DOUBLE_EQ(e.t, t);
        expect_matrix(m4_ortho(e.l, e.r, e.b, e.t, -1, 1), ortho2D_matrix(f.get(), 400, 200).data());
    }
    // 3D with the default depth centre -350 and span 1000: near -1350, far 650.
    f->view3d.depth_centre.value = -350;
    // The range counts to both sides of the centre: -350 - 1000 = -1350 and -350 + 1000 = 650.
    f->view3d.depth_range.value = 1000;
    f->view3d.n = 0;
    // Unlike the 2D box, which starts at 0, the 3D box starts half a pixel in; the margin is then
    // taken from 0.5, giving -9.5 and -4.5.
    expect_matrix(m4_ortho(0.5, 399.5, 0.5, 199.5, -1350, 650), ortho3D_matrix(f.get(), 400, 200).data());
    f->view3d.n = 10;
    expect_matrix(m4_ortho(-9.5, 409.5, -4.5, 204.5, -1350, 650), ortho3D_matrix(f.get(), 400, 200).data());
}

TEST(ViewProjection, ZeroSizedWindowStaysFinite) {
    auto f = flat_frame();
    // A margin other than 0 brings in the window's height-to-width ratio, which for width 0 would
    // be 0/0 or 200/0 if divided plainly.
    f->view2d.n = 10;
    f->view3d.n = 10;
    EXPECT_TRUE(finite(ortho2D_matrix(f.get(), 0, 0).data(), 16));
    EXPECT_TRUE(finite(ortho3D_matrix(f.get(), 0, 200).data(), 16));
}

TEST(ViewProjection, Setiris2DLoadsTheBoxAndLeavesModelview) {
    auto f = flat_frame();
    RecordingCanvas c;
    setiris2D(c, f.get(), 400, 200);
    const mat4 box = ortho2D_matrix(f.get(), 400, 200);
    const std::vector<canvas_op> want = {
        {op_kind::line_width, {2}, ""},
        {op_kind::matrix_mode, {float(matrix_kind::projection)}, ""},
        {op_kind::load_matrix, std::vector<float>(box.begin(), box.end()), ""},
        {op_kind::matrix_mode, {float(matrix_kind::modelview)}, ""}};
    // Comparing the whole list fixes the order and rules out extra operations. The mode ends on
    // modelview, ready for the model matrix, with no matrix loaded there.
    EXPECT_EQ(want, c.ops);
}

TEST(ViewMatrices, ModelMatrix2DIsTheProductOfItsFactors) {
    auto f = flat_frame();
    view_2d_rec& v = f->view2d;
    v.user_t[0] = 5;
    v.user_t[1] = -3;
    v.centre[0] = 200;
    v.centre[1] = 100;
    v.scale[0] = v.scale[1] = 4;
    // Two angles are pending, but a letter applies only its own: 't' uses neither, and 'X' takes
    // the 30 and ignores the 45 about Z.
    v.angle[0] = 30;
    v.angle[2] = 45;
    m4_store(m4_axis_rotation('Z', 10), v.rot);
    const mat4 base = m4_mul(m4_mul(m4_translate(5, -3, 0), m4_translate(200, 100, 0)), m4_scale(4, 4, 0));
    getModelMatrix2D(f.get(), 't');
    expect_matrix(m4_mul(base, m4_axis_rotation('Z', 10)), v.model);
    getModelMatrix2D(f.get(), 'X');
    // The pending turn stands to the left of the stored rotation, so it acts after it, about the
    // screen's axis and not the turned model's.
    expect_matrix(m4_mul(m4_mul(base, m4_axis_rotation('X', 30)), m4_axis_rotation('Z', 10)), v.model);
    // The z scale is 0: a point off the plane lands on it.
    EXPECT_FLOAT_EQ(0.0f, m4_apply(m4_from(v.model), 1, 1, 7)[2]);
}

TEST(ViewMatrices, FoldThenRedrawWithTShowsTheTurnedView) {
    auto f = flat_frame();
    // With a scale of 0 the rotations would vanish from the product, and the comparisons below
    // would hold whatever the fold did.
    f->view2d.scale[0] = f->view2d.scale[1] = 1;
    f->view2d.angle[2] = 15;
    f->view3d.scale[0] = f->view3d.scale[1] = f->view3d.scale[2] = 1;
    f->view3d.angle[1] = 20;
    m4_store(m4_identity(), f->view2d.rot);
    m4_store(m4_identity(), f->view3d.rot);
    getModelMatrix2D(f.get(), 'Z');
    const mat4 turned2 = m4_from(f->view2d.model);
    // Folding multiplies the pending turn into the stored rotation. The redraw with 't', which
    // ignores the angle, must then give the same matrix as the drag's last picture.
    updatemat2D(f.get(), 'Z');
    getModelMatrix2D(f.get(), 't');
    expect_matrix(turned2, f->view2d.model);
    get_M3D(f.get(), 'Y');
    const mat4 turned3 = m4_from(f->view3d.model);
    updatemat3D(f.get(), 'Y');
    get_M3D(f.get(), 't');
    expect_matrix(turned3, f->view3d.model);
    // Another letter folds nothing.
    updatemat3D(f.get(), 'q');
    get_M3D(f.get(), 't');
    expect_matrix(turned3, f->view3d.model);
}

TEST(ViewMatrices, M3DAlignmentAndRotationCentre) {
    auto f = flat_frame();
    view_3d_rec& v = f->view3d;
    v.user_t[0] = 1;
    v.centre[0] = 200;
    v.centre[1] = 100;
    v.scale[0] = v.scale[1] = v.scale[2] = 2;
    m4_store(m4_axis_rotation('X', 40), v.rot);
    v.com[0] = 3;
    v.com[1] = 4;
    v.com[2] = 5;
    m4_store(m4_axis_rotation('Z', 90), f->align_matrix);
    const mat4 head = m4_mul(m4_mul(m4_mul(m4_translate(1, 0, 0), m4_translate(200, 100, 0)), m4_scale(2, 2, 2)),
                             m4_axis_rotation('X', 40));
    struct row { int aligned, kind; bool with_align; };
    // The alignment matrix enters only with aligned set and kind 1; kind 3, or aligned 0, leaves
    // it out. Its place is between the view rotation and the shift of the centre to the origin.
    for (const row& r : {row{1, 1, true}, row{1, 3, false}, row{0, 1, false}}) {
        f->aligned = r.aligned;
        f->align_kind = r.kind;
        get_M3D(f.get(), 't');
        const mat4 a = r.with_align ? m4_axis_rotation('Z', 90) : m4_identity();
        expect_matrix(m4_mul(m4_mul(head, a), m4_translate(-3, -4, -5)), v.model);
    }
    // Switched off so that in the cases below only the choice of centre changes.
    f->aligned = 0;
    // A selected subset turns the view about its centre only while isolated.
    f->nsubsets = 1;
    f->cur_subset = 0;
    f->subset_list[0].com[0] = 7;
    f->subset_list[0].isolated = 0;
    get_M3D(f.get(), 't');
    expect_matrix(m4_mul(head, m4_translate(-3, -4, -5)), v.model);
    f->subset_list[0].isolated = 1;
    get_M3D(f.get(), 't');
    expect_matrix(m4_mul(head, m4_translate(-7, 0, 0)), v.model);
    // The rotation-base centre wins while its context is on.
    f->rot_base_active = 1;
    f->isolate_context = 1;
    f->rot_base_centre[2] = 9;
    get_M3D(f.get(), 't');
    expect_matrix(m4_mul(head, m4_translate(0, 0, -9)), v.model);
}

// The 2D fit keeps a letter's margin on each side of the bases' box.
const float letter_margins = 2 * 0.6f * xrob_eqlen;

TEST(ViewFits, Rescale2DCentresTheBoxAndFitsItsLongerSide) {
    // Bases 1..10 span x 2..20, y 0..8: centre (11, 4), longer side 18.
    struct row { unsigned w, h; float scale; };
    // The shorter window side sets the scale: 200 for the 400 x 200 window, 300 for the square
    // one.
    for (const row& r : {row{400, 200, 0.95f * 200 / (18 + letter_margins)},
                         row{300, 300, 0.95f * 300 / (18 + letter_margins)}}) {
        // The fit writes the shifted coordinates back into xy, so each size needs a fresh frame; a
        // second fit would start from an already centred box.
        auto f = flat_frame();
        const float s = rescale2D(f.get(), r.w, r.h);
        EXPECT_FLOAT_EQ(r.scale, s);
        EXPECT_FLOAT_EQ(r.scale, f->view2d.scale[1]);
        EXPECT_FLOAT_EQ(r.w / 2.0f, f->view2d.centre[0]);
        EXPECT_FLOAT_EQ(r.h / 2.0f, f->view2d.centre[1]);
        // Every row 0..len+1 moved by the centre, chain ends included.
        EXPECT_FLOAT_EQ(-11.0f, f->xy[0][0]);
        EXPECT_FLOAT_EQ(22.0f - 11.0f, f->xy[11][0]);
        EXPECT_FLOAT_EQ(-4.0f, f->xy[2][1]);
    }
}

TEST(ViewFits, Rescale2DOnABranchCentresTheWholeChainOnTheBranch) {
    // A three-way junction: stem 1 closes it, stem 2 is bases 4..9.
    auto f = make_layout_frame(20, {{1, 20}, {2, 19}, {4, 9}, {5, 8}, {11, 17}, {12, 16}});
    // A flat chain with x = i, so any shift can be read straight off a row. Raising base 5 to y =
    // 3 gives the branch a height.
    for (int i = 0; i <= 21; i++) f->xy[i] = {static_cast<float>(i), 0.0f};
    f->xy[5][1] = 3;
    ASSERT_EQ(3, f->nstems);
    f->branch_stem = 2;  // x 4..9, y 0..3: centre (6.5, 1.5), longer side 5
    rescale2D(f.get(), 400, 200);
    // Only the branch's side of 5 counts, not the 19 of the whole chain, which may then run out of
    // the window.
    EXPECT_FLOAT_EQ(0.95f * 200 / (5 + letter_margins), f->view2d.scale[0]);
    EXPECT_FLOAT_EQ(-6.5f, f->xy[0][0]);
    EXPECT_FLOAT_EQ(21 - 6.5f, f->xy[21][0]);
    // Base 20 lies outside the branch and is still shifted, from y 0 to -1.5, so the chain keeps
    // its shape.
    EXPECT_FLOAT_EQ(-1.5f, f->xy[20][1]);
}

TEST(ViewFits, DegenerateFitsStayFinite) {
    auto f = flat_frame();
    // All points coincide, so the box and the diameter are 0 and a plain division by them would
    // not be finite.
    for (int i = 0; i <= 11; i++) f->xy[i] = {5.0f, 5.0f};  // one point
    set_triads(f.get(), std::vector<std::array<float, 3>>(10, {1.0f, 2.0f, 3.0f}));
    for (unsigned w : {0u, 400u}) {
        EXPECT_TRUE(std::isfinite(rescale2D(f.get(), w, 0)));
        EXPECT_TRUE(std::isfinite(rescale2D(f.get(), w, 200)));
        EXPECT_TRUE(std::isfinite(rescale3D(f.get(), w, 200)));
        EXPECT_TRUE(std::isfinite(rescale_pdb3D(f.get(), w, w)));
        EXPECT_TRUE(finite(f->view2d.scale, 2));
        EXPECT_TRUE(finite(f->view3d.scale, 3));
        // The matrices are built from the scales and centres just stored, so a bad value in either
        // would show here too.
        getModelMatrix2D(f.get(), 't');
        get_M3D(f.get(), 't');
        EXPECT_TRUE(finite(f->view2d.model, 16));
        EXPECT_TRUE(finite(f->view3d.model, 16));
    }
    // A frame without any base keeps a finite scale too.
    auto empty = make_layout_frame(0, {});
    EXPECT_TRUE(std::isfinite(rescale2D(empty.get(), 400, 200)));
    EXPECT_TRUE(std::isfinite(rescale3D(empty.get(), 400, 200)));
}

TEST(ViewFits, Rescale3DFitsTheDiameterAboutTheCentreOfMass) {
    auto f = flat_frame();
    std::vector<std::array<float, 3>> pts(10, {0, 0, 0});
    pts[0] = {-10, 0, 0};
    pts[9] = {10, 0, 0};
    set_triads(f.get(), pts);
    const float s = rescale3D(f.get(), 300, 300);
    EXPECT_NEAR(0.0f, f->view3d.com[0], 1e-5f);
    // The diameter is twice the distance from the centre to the farthest point: 2 * 10 = 20, so
    // the scale is 0.9 * 300 / 20 = 13.5.
    EXPECT_FLOAT_EQ(0.9f * 300 / 20, s);
    EXPECT_FLOAT_EQ(s, f->view3d.scale[2]);
    EXPECT_FLOAT_EQ(150.0f, f->view3d.centre[0]);
    EXPECT_FLOAT_EQ(0.0f, f->view3d.centre[2]);
    // The PDB fit keeps the stored centre: about (10, 0, 0) the diameter is 40.
    f->view3d.com[0] = 10;
    // From x = 10 the farthest point is the one at -10, 20 away, hence 40; the shorter side gives
    // 0.9 * 200 / 40 = 4.5.
    EXPECT_FLOAT_EQ(0.9f * 200 / 40, rescale_pdb3D(f.get(), 400, 200));
    EXPECT_FLOAT_EQ(10.0f, f->view3d.com[0]);
}

TEST(ViewFits, Rescale3DWithASubsetFitsTheSubsetAndKeepsTheCentre) {
    auto f = flat_frame();
    std::vector<std::array<float, 3>> pts(10, {0, 0, 0});
    pts[1] = {4, 0, 0};
    pts[2] = {8, 0, 0};
    // Lies far outside the subset; if the fit counted it, the scale would be much smaller.
    pts[9] = {100, 0, 0};
    set_triads(f.get(), pts);
    // A value no fit of these points would produce, so finding it again at the end shows that the
    // view's centre was left alone.
    f->view3d.com[0] = -50;
    f->nsubsets = 1;
    f->cur_subset = 0;
    f->subset_list[0].nsegments = 1;
    // Bases 2 and 3 are pts[1] and pts[2], at x 4 and 8: centre 6, farthest distance 2, diameter 4
    // and scale 0.9 * 200 / 4 = 45.
    f->subset_list[0].segments[0].first = 2;
    f->subset_list[0].segments[0].last = 3;
    const float s = rescale3D(f.get(), 200, 200);
    EXPECT_FLOAT_EQ(6.0f, f->subset_list[0].com[0]);
    EXPECT_FLOAT_EQ(0.9f * 200 / 4, s);
    EXPECT_FLOAT_EQ(-50.0f, f->view3d.com[0]);
}

TEST(ViewResets, ResetsClearRotationTranslationAndZoomOnly) {
    auto f = flat_frame();
    m4_store(m4_axis_rotation('X', 30), f->view2d.rot);
    m4_store(m4_axis_rotation('X', 30), f->view3d.rot);
    m4_store(m4_axis_rotation('X', 30), f->view3d.rot_home);
    f->view2d.user_t[0] = f->view3d.user_t[2] = 4;
    f->view2d.n = f->view3d.n = 7;
    // The scale, the pending angle and rot_home get values other than their reset ones because
    // they must survive; a reset clears only the folded rotation, the translation and the zoom
    // margin.
    f->view2d.scale[0] = f->view3d.scale[0] = 3;
    f->view3d.angle[0] = 5;
    reset_view2D(f.get());
    reset_view3D(f.get());
    expect_matrix(m4_identity(), f->view2d.rot);
    expect_matrix(m4_identity(), f->view3d.rot);
    expect_matrix(m4_axis_rotation('X', 30), f->view3d.rot_home);
    EXPECT_EQ(0.0f, f->view2d.user_t[0]);
    EXPECT_EQ(0.0f, f->view3d.user_t[2]);
    EXPECT_EQ(0.0f, f->view2d.n);
    EXPECT_EQ(0.0f, f->view3d.n);
    EXPECT_EQ(3.0f, f->view2d.scale[0]);
    EXPECT_EQ(5.0f, f->view3d.angle[0]);
}

TEST(ViewScene, Redraw2DSetsViewportProjectionAndModelMatrixAroundDrawpix) {
    auto f = flat_frame();
    rescale2D(f.get(), 400, 200);
    RecordingCanvas c(1, 400, 200);
    view_scene2D(c, f.get(), 't');
    // Stops the test here if the list is too short, since the checks below index into it.
    ASSERT_GE(c.ops.size(), 8u);
    EXPECT_EQ(op_kind::make_current, c.ops[0].kind);
    EXPECT_EQ((canvas_op{op_kind::viewport, {0, 0, 400, 200}, ""}), c.ops[2]);
    const auto loads = c.of_kind(op_kind::load_matrix);
    ASSERT_GE(loads.size(), 2u);
    // The first matrix loaded is the projection, the second the model matrix, which must equal the
    // one stored in the view.
    EXPECT_EQ(std::vector<float>(f->view2d.model, f->view2d.model + 16), loads[1].v);
    // The buffers are swapped while the saved attributes are still pushed; restoring them is the
    // very last operation.
    EXPECT_EQ(op_kind::swap_buffers, c.ops[c.ops.size() - 2].kind);
    EXPECT_EQ(op_kind::pop_attrib, c.ops.back().kind);
    // Without a 2D picture nothing at all is drawn.
    f->has_2D = 0;
    // A new canvas is needed, as the first still holds the operations of the drawing above.
    RecordingCanvas none;
    view_scene2D(none, f.get(), 't');
    EXPECT_TRUE(none.ops.empty());
}
