// A full-atom model saved as a 3DM file and loaded back is rebuilt from its
// triads with the same atoms.
#include <gtest/gtest.h>

#include <cmath>

#include "build_fixtures.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "support/test_support.h"

// Round trip between two slots: the model built in slot 0 is saved, loaded into slot 1, and
// compared with the original atom by atom.
TEST(ModelFileRebuild, SavedModelLoadsBackWithTheSameAtoms) {
    ASSERT_TRUE(ensure_reference_data());
    frame_t* a = load_bpl_path(source_dir() + "/samples/BPLfiles/pseudoknot.bpl");
    ASSERT_NE(nullptr, a);
    save_mix = 0;
    ASSERT_EQ(1, save_model("rebuild_test.3dm"));

    delete_model(1);
    // load_model takes no slot argument; this global picks slot 1, so the original in slot 0 stays
    // available for comparison.
    loading_model = 1;
    ASSERT_EQ(1, load_model(MODELS_DIR, "rebuild_test.3dm"));
    frame_t* b = current_frame(1);
    ASSERT_NE(nullptr, b);
    a = current_frame(0);
    ASSERT_EQ(a->len, b->len);
    float worst = 0;
    for (int i = 1; i <= a->len; i++) {
        // Equal counts must hold before the loop below uses one index k for both atom lists.
        ASSERT_EQ(a->nucs[i].atom_count, b->nucs[i].atom_count);
        for (int k = 0; k < a->nucs[i].atom_count; k++)
            for (int c = 0; c < 3; c++)
                worst = std::max(worst, std::fabs(a->nucs[i].atoms[k].pos[c] - b->nucs[i].atoms[k].pos[c]));
    }
    // worst is the largest difference in a single coordinate, not a distance between atoms.
    EXPECT_LT(worst, 1e-3f);
    EXPECT_EQ(0, std::memcmp(a->nucs[3].reset_triad, b->nucs[3].reset_triad, sizeof a->nucs[3].reset_triad));
    delete_model(1);
    // This global outlives the test, so it goes back to slot 0.
    loading_model = 0;
    clear_slot0();
}
