// Coaxial stacks opened at their nick: the cloverleaf's T stem stacks on the
// acceptor stem across the closed link 65-66, and the O3' of 7 sits on the
// phosphate of 49 until the T stem is turned away from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "modelling/build_fixtures.h"
#include "modelling/build3d/coaxial_nicks.h"
#include "modelling/build3d/embedding.h"
#include "modelling/frame_build.h"
#include "modelling/build3d/nucleotides.h"
#include "support/test_support.h"

namespace {

float link(frame_t* f, int a, int b) { return dist3(atom_of(f, a, ROLE_O3), atom_of(f, b, ROLE_P)); }

class CoaxialNicks : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensure_reference_data()); }
    void TearDown() override {
        set_loads_place_only(false);
        clear_slot0();
    }
};

}  // namespace

// The T stem turns with all it encloses: its loop, and in the second case
// the inner region of a T stem split by an interior loop of one and one.
TEST_F(CoaxialNicks, TStemTurnsAwayFromTheNickWithItsLinkClosed) {
    const std::string split = source_dir() + "/samples/BPLfiles/cloverleaf.bpl";
    std::string text;
    ASSERT_TRUE(read_file(split, &text));
    text.replace(text.find("49 65 5"), 7, "49 65 2\n52 62 2");
    for (const bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "T stem split" : "T stem");
        set_loads_place_only(true);
        frame_t* f = inner ? load_bpl_text("split_t", text) : load_bpl_path(split);
        ASSERT_NE(f, nullptr);
        ASSERT_LT(link(f, 7, 49), 2.0f) << "the stack is built nicked";
        const std::vector<float> before = triads_of(f);
        const float inner_span = dist3(atom_of(f, 49, ROLE_C1), atom_of(f, 53, ROLE_C1));

        EXPECT_EQ(open_coaxial_nicks(f), 1);
        EXPECT_GE(link(f, 7, 49), float(NICK_GAP));
        EXPECT_LT(link(f, 7, 49), float(NICK_GAP) + 0.5f) << "turned no further than needed";
        EXPECT_LT(link(f, 65, 66), 1.7f) << "the stems stay joined";
        for (int k = 1; k <= f->npairs; k++) {
            const float d = dist3(atom_of(f, f->pairs[k].base5, ROLE_C1), atom_of(f, f->pairs[k].base3, ROLE_C1));
            EXPECT_NEAR(d, 10.86f, 0.02f) << "pair " << k;
        }
        EXPECT_NEAR(dist3(atom_of(f, 49, ROLE_C1), atom_of(f, 53, ROLE_C1)), inner_span, 1e-3f);
        // Only the T arm (49-65) moved.
        const std::vector<float> after = triads_of(f);
        for (int i = 0; i <= f->len + 1; i++) {
            float moved = 0;
            for (int k = 0; k < 9; k++)
                moved = std::max(moved, std::fabs(after[size_t(9 * i + k)] - before[size_t(9 * i + k)]));
            if (i >= 49 && i <= 65)
                EXPECT_GT(moved, 0.01f) << i;
            else
                EXPECT_EQ(moved, 0.0f) << i;
        }
        EXPECT_EQ(open_coaxial_nicks(f), 0) << "an opened nick is left";
        clear_slot0();
    }
}
