// The superposed A+B and tecto views: joint matrices and their folds, the
// common centre, the model matrices the pictures are drawn under, the tecto
// fit, and the draws and clears of one picture.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/views_3d.h"
#include "graphics/views_joint.h"
#include "model/matrix4.h"
#include "test_draw_3d_fixture.h"

using namespace g3d;

namespace {

std::array<float, 3> apply(const float* m, float x, float y, float z) { return m4_apply(m4_from(m), x, y, z); }

void expect_near3(const std::array<float, 3>& a, float x, float y, float z) {
    EXPECT_NEAR(x, a[0], 1e-4);
    EXPECT_NEAR(y, a[1], 1e-4);
    EXPECT_NEAR(z, a[2], 1e-4);
}

}  // namespace

TEST(ViewsJoint, FoldsTurnTheJointMatricesAboutTheirAxis) {
    init_cm3Dab_matrix();
    init_cm3Dcdef_matrices();
    joint_views.rx_3Dab = 90;
    updatemat3Dab('X');
    expect_near3(apply(joint_views.cm_3Dab, 0, 1, 0), 0, 0, 1);
    updatemat3Dab('t');  // another letter changes nothing
    expect_near3(apply(joint_views.cm_3Dab, 0, 1, 0), 0, 0, 1);
    joint_views.rz_3Dab = 90;
    updatemat3Dab('Z');  // R_Z . R_X: y -> z, z stays
    expect_near3(apply(joint_views.cm_3Dab, 0, 1, 0), 0, 0, 1);
    expect_near3(apply(joint_views.cm_3Dab, 1, 0, 0), 0, 1, 0);
    EXPECT_EQ(1.0f, joint_views.cm_3Dab_reset[0]);

    joint_views.ry_3Dcdef = 90;
    updatemat3Dcdef(19, 'Y');
    expect_near3(apply(joint_views.cm_3Dcdef[19], 1, 0, 0), 0, 0, -1);
    // Indices outside the 20 matrices are ignored.
    updatemat3Dcdef(20, 'Y');
    updatemat3Dcdef(-1, 'Y');
    expect_near3(apply(joint_views.cm_3Dcdef[0], 1, 0, 0), 1, 0, 0);
    joint_views.ry_3Dcdef_all = 180;
    updatemat3Dcdef_all('Y');
    expect_near3(apply(joint_views.cm_3Dcdef_all, 1, 0, 0), -1, 0, 0);
    init_cm3Dab_matrix();
    init_cm3Dcdef_matrices();
}

TEST(ViewsJoint, ModelMatrixKeepsUserTranslationInsideTheScale) {
    init_cm3Dab_matrix();
    frame_t a, b;
    init_model(&a);
    init_model(&b);
    a.view3d.centre[0] = 200, a.view3d.centre[1] = 100;
    for (float& s : a.view3d.scale) s = 2;
    for (float& s : b.view3d.scale) s = 7;  // B is drawn at A's scale
    b.view3d.centre[0] = 150;
    b.view3d.user_t[0] = 5;
    const float p[3] = {1, 1, 1};
    float m[16];
    ab_model_matrix(&b, &a, p, m);
    // (x - p) . 2 + user translation . 2 + B's window centre.
    expect_near3(apply(m, 2, 1, 1), 150 + 2 * (1 + 5), 0, 0);
}

TEST(ViewsJoint, CommonCentreRules) {
    frame_t a;
    init_model(&a);
    a.view3d.com[0] = 9;
    a.align_centre[0] = 3;
    a.aligned = 1;
    a.align_kind = 1;
    float p[3];
    ab_view_centre(&a, p);
    EXPECT_EQ(3.0f, p[0]);
    a.aligned = 0;
    a.rot_base_active = 1;
    a.isolate_context = 1;
    a.rot_base_centre[0] = 4;
    ab_view_centre(&a, p);
    EXPECT_EQ(4.0f, p[0]);
    a.rot_base_active = 0;
    a.cur_subset = 0;
    a.subset_list[0].isolated = 0;  // selected but not isolated still counts
    a.subset_list[0].com[0] = 6;
    ab_view_centre(&a, p);
    EXPECT_EQ(6.0f, p[0]);
}

TEST(ViewsAB, ModelsDrawnTogetherWithOneClear) {
    frame_t* a = load_named(0, "hairpin");
    frame_t* b = load_named(1, "hairpin");
    ASSERT_TRUE(a && b);
    init_cm3Dab_matrix();
    for (float& s : a->view3d.scale) s = 2;
    b->view3d.user_t[0] = 30;
    RecordingCanvas c(5, 400, 300);
    view_scene3DAB(c, 't');
    EXPECT_EQ(1u, c.of_kind(op_kind::clear).size());
    EXPECT_EQ(1u, c.of_kind(op_kind::swap_buffers).size());
    std::vector<canvas_op> loads = c.of_kind(op_kind::load_matrix);
    ASSERT_EQ(3u, loads.size());  // projection, A, B
    EXPECT_NE(loads[1].v, loads[2].v);
    // A base-pair alignment: B follows A's user translation exactly.
    a->align_kind = 3;
    RecordingCanvas d(5, 400, 300);
    view_scene3DAB(d, 't');
    loads = d.of_kind(op_kind::load_matrix);
    ASSERT_EQ(3u, loads.size());
    EXPECT_EQ(loads[1].v, loads[2].v);
    a->align_kind = 0;
    // Without model B nothing is drawn.
    empty_slot(1);
    RecordingCanvas e(5, 400, 300);
    view_scene3DAB(e, 't');
    EXPECT_TRUE(e.ops.empty());
    empty_slot(0);
}

TEST(ViewsTecto, AssemblyFittedAndClearedOnce) {
    frame_t* m = load_named(0, "hairpin");
    ASSERT_NE(nullptr, m);
    empty_slot(2);
    new_slot_frames(2, 4);
    for (int i = 1; i <= 3; i++) {
        copy_model(&Model[2][i], m);
        // Spread the monomers along x.
        for (int n = 0; n <= m->len + 1; n++) {
            for (int a = 0; a < Model[2][i].nucs[n].atom_count; a++) Model[2][i].nucs[n].atoms[a].pos[0] += 40.0f * i;
        }
    }
    init_cm3Dcdef_matrices();
    joint_views.trans_3Dcdef_all[0] = 12;
    RecordingCanvas c(6, 500, 300);
    view_scene3DCDEF(c, 't');
    EXPECT_EQ(1u, c.of_kind(op_kind::clear).size());
    EXPECT_EQ(1 + 3u, c.of_kind(op_kind::load_matrix).size());
    // The fit: 0.9 of the shorter side over the diameter about com_all.
    float d2 = 0;
    for (int i = 1; i <= 3; i++) {
        for (int n = 1; n <= m->len; n++) {
            const float* q = Model[2][i].basepos(0, n);
            float s = 0;
            for (int k = 0; k < 3; k++) s += (q[k] - joint_views.com_all[k]) * (q[k] - joint_views.com_all[k]);
            d2 = std::max(d2, s);
        }
    }
    EXPECT_NEAR(0.9f * 300 / (2 * std::sqrt(d2)), joint_views.all_xscale3D, 1e-4);
    EXPECT_EQ(250.0f, joint_views.all_xtrans3D);
    // Dragging never changes the fit.
    joint_views.trans_3Dcdef_all[0] = 80;
    const float scale = joint_views.all_xscale3D;
    RecordingCanvas again(6, 500, 300);
    view_scene3DCDEF(again, 't');
    EXPECT_EQ(scale, joint_views.all_xscale3D);
    joint_views.trans_3Dcdef_all[0] = 0;
    empty_slot(2);
    RecordingCanvas none(6, 500, 300);
    view_scene3DCDEF(none, 't');
    EXPECT_TRUE(none.ops.empty());
    empty_slot(0);
}
