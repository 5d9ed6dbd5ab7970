// A structure fed by a genetic-algorithm run is carried to a 3D model by the
// modelling hooks.
#include <gtest/gtest.h>

#include <cmath>

#include "model/ga_reader.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build_fixtures.h"
#include "modelling/modelling_hooks.h"
#include "modelling/nucleotides.h"

TEST(GaFeed, FedStructureGetsA3DModel) {
    ASSERT_TRUE(ensure_reference_data());
    install_modelling_hooks();
    interactive_mode_flag = 0;
    my_update_info info;
    info.flag = 1;
    info.sequence = "fed hairpin\nGGGCGAAAGCCCAA";
    ASSERT_EQ(update_bpl(info), 1);
    info.flag = 0;
    info.pairs = "list one\n1 11\n2 10\n3 9\n4 8";
    ASSERT_EQ(update_bpl(info), 1);

    ASSERT_EQ(nBPL[0], 1);
    frame_t* f = &Model[0][0];
    ASSERT_EQ(f->len, 14);
    for (int i = 1; i <= f->len; i++) {
        const float* c1 = atom_of(f, i, ROLE_C1);
        ASSERT_NE(c1, nullptr) << i;
        for (int k = 0; k < 3; k++) EXPECT_TRUE(std::isfinite(c1[k])) << i;
    }
    // Neighbours along the chain stay bonded-close after the pre-refinement.
    for (int i = 1; i < f->len; i++)
        EXPECT_LT(dist3(atom_of(f, i, ROLE_C1), atom_of(f, i + 1, ROLE_C1)), 9.0f) << i;

    delete_model(0);
    delete[] Model[0];
    Model[0] = nullptr;
}
