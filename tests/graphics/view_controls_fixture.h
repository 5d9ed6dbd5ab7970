// Shared set-up of the arrow-unit and auto-rotation tests: one frame with a
// 3D model stand-in in slots A and B, the units bound to them, a fake event
// loop, and every chain of ticks ended afterwards.
#pragma once

#include <gtest/gtest.h>

#include "fake_view_timers.h"
#include "graphics/auto_rotation.h"
#include "graphics/views_joint.h"
#include "graphics/xyz_controls.h"
#include "model/matrix4.h"
#include "model/model_store.h"

class ViewControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int s = 0; s < 2; s++) {
            delete_model(s);
            new_slot_frames(s, 1)->has_3D = 1;
        }
        a = current_frame(0);
        b = current_frame(1);
        setup_xyzControls_2DmodelA();
        setup_xyzControls_3DmodelA();
        setup_xyzControls_2DmodelB();
        setup_xyzControls_3DmodelB();
        init_cm3Dab_matrix();
        init_cm3Dcdef_matrices();
    }
    void TearDown() override {
        for (xyz_unit* u : {&xyz_2DmodelA, &xyz_3DmodelA, &xyz_2DmodelB, &xyz_3DmodelB, &xyz_3DmodelAB,
                            &xyz_3DmodelTECTO}) {
            cleanup(*u);
            u->rot_scale = 1.0f;
        }
        end_chains();
        for (int s = 0; s < 2; s++) delete_model(s);
    }
    // Sets every mode to None and runs the queued ticks, which end.
    void end_chains() {
        for (frame_t* f : {a, b}) {
            if (f) f->view3d.autorot_mode = f->view3d.autorot_saved = 0;
        }
        tecto_autorot.mode = 0;
        while (loop.next_timeout()) {
        }
    }
    fake_view_timers loop;
    frame_t* a = nullptr;
    frame_t* b = nullptr;
};

inline void expect_matrix(const mat4& want, const float* got) {
    for (int k = 0; k < 16; k++) EXPECT_NEAR(want[k], got[k], 1e-4) << "element " << k;
}
